/*
 * Supplies the shared parts of list windows and of the editors behind them: menus, search strips,
 * entry boxes, line searches, key handling, and the cycle of adding, changing and deleting
 * records. A list window puts a sink for its widget into a slot of Sinks(), and gives the slot a
 * memory sink when it is destroyed, so the slot keeps a valid target. In the editors the scroll
 * bar hs1 holds the shown position, counted from 1, and its change handler brings the matching
 * record or line into the boxes. Table editors write to the shared table, save, reload, and then
 * set the position again. The boxes, buttons and hs1 must be created before the methods that use
 * them run.
 */
#include "widgets/ListWindowShape.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Vb.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>

QStringList ListLines(const QListWidget* list) {
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

int FindLineByLetter(const QStringList& lines, int selected, QChar ch, int position) {
    if (lines.isEmpty()) return -1;
    const int start = (selected < 0 || selected >= int(lines.size()) - 1) ? 0 : selected + 1;
    const QString wanted = QString(ch).toUpper();
    for (int i = start; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.size() >= position && QString(line[position - 1]).toUpper() == wanted) return i;
    }
    return 0;
}

// A negative start counts as 0, and the line at start is itself searched, so a "find next" has to
// pass the line after the last hit. An empty text matches the first line looked at.
int FindLineContaining(const QStringList& lines, int start, const QString& text) {
    for (int i = std::max(0, start); i < lines.size(); ++i)
        if (lines[i].contains(text, Qt::CaseInsensitive)) return i;
    return -1;
}

void SelectLineByLetter(QListWidget* list, QChar ch, int position) {
    const int line = FindLineByLetter(ListLines(list), list->currentRow(), ch, position);
    // The result is negative for an empty list alone; a letter that is not found therefore moves
    // the selection to the first line.
    if (line >= 0) list->setCurrentRow(line);
}

void EnableEditorEntryButtons() {
    QWidget* editor = EditorWindow();
    if (!editor) return;
    // The buttons are found by object name, so renaming them in the editor would silently leave
    // them disabled.
    for (const char* name : {"Command5", "Command2"})
        if (auto* b = editor->findChild<QAbstractButton*>(QLatin1String(name))) b->setEnabled(true);
}

bool WriteEditorBox(int k, const QString& text) {
    QLineEdit* box = EditorBox(k);
    if (!box) return false;
    box->setText(text);
    return true;
}

// A null entry in extraItems stands for a separator. The menu does not take ownership of the extra
// actions, so the caller must keep them alive. closeOnBar chooses whether "Chiudi" sits on the bar
// itself or at the end of the popup; MenuChiudi is set in both cases.
ListWindowMenu BuildListWindowMenu(QWidget* window, QVBoxLayout* layout,
                                   const QList<QAction*>& extraItems, const QString& menu2Caption,
                                   bool closeOnBar) {
    ListWindowMenu m;
    m.bar = new QMenuBar(window);
    // Keeps the bar inside the window on platforms such as macOS, which would otherwise move it to
    // the system's menu bar.
    m.bar->setNativeMenuBar(false);
    m.menupop = m.bar->addMenu(QStringLiteral("(F10 Menu)"));
    m.menupop->setObjectName(QStringLiteral("menupop"));
    m.MenuCopia = m.menupop->addAction(QStringLiteral("Copia"));
    m.MenuCopia->setObjectName(QStringLiteral("MenuCopia"));
    for (QAction* a : extraItems) {
        if (a)
            m.menupop->addAction(a);
        else
            m.menupop->addSeparator();
    }
    m.menupop->addSeparator();
    m.MenuEdit = m.menupop->addAction(QStringLiteral("Aggiungi/Modifica"));
    m.MenuEdit->setObjectName(QStringLiteral("MenuEdit"));
    m.MenuEdit->setShortcut(QKeySequence(Qt::Key_F1));
    m.MenuEdit->setShortcutContext(Qt::WindowShortcut);
    if (!closeOnBar) {
        m.menupop->addSeparator();
        m.MenuChiudi = m.menupop->addAction(QStringLiteral("Chiudi"));
    }
    m.menu2 = m.bar->addAction(menu2Caption);
    m.menu2->setObjectName(QStringLiteral("menu2"));
    if (closeOnBar) m.MenuChiudi = m.bar->addAction(QStringLiteral("Chiudi"));
    m.MenuChiudi->setObjectName(QStringLiteral("MenuChiudi"));
    if (layout) layout->setMenuBar(m.bar);
    return m;
}

SearchStrip AddSearchStrip(QWidget* window, QVBoxLayout* layout) {
    SearchStrip s;
    s.Picture1 = new QWidget(window);
    s.Picture1->setObjectName(QStringLiteral("Picture1"));
    s.row = new QHBoxLayout(s.Picture1);
    s.row->setContentsMargins(2, 2, 2, 2);
    s.Text1 = new QLineEdit(s.Picture1);
    s.Text1->setObjectName(QStringLiteral("Text1"));
    // The stretch of 1 lets the box take the spare width, while buttons added to the row later
    // keep their own.
    s.row->addWidget(s.Text1, 1);
    layout->addWidget(s.Picture1);
    return s;
}

QPushButton* StripButton(QWidget* strip, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, strip);
    b->setObjectName(name);
    // In a dialog an auto-default button can be pressed by Enter in a box, which would get in the
    // way of the Enter search.
    b->setAutoDefault(false);
    return b;
}

void SizePickerWindow(QWidget* window) {
    window->resize(plat::TwipsToPixels(5265), plat::TwipsToPixels(6405));
    window->setMinimumWidth(plat::TwipsToPixels(3945));
}

// Uses the window's present size, so it has to be sized first. At 15 twips to the pixel the gap is
// 8 pixels: a window 351 wide on a 1920 screen gets its left edge at 1561.
void PlaceAtScreenRight(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        window->move(s.width() - window->width() - plat::TwipsToPixels(120),
                     (s.height() - window->height()) / 2);
    }
}

void PaintLikeList(QWidget* strip, const QListWidget* list) {
    // A plain widget does not paint its palette background by itself; without this the colour set
    // below would not show.
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, list->palette().color(QPalette::Base));
    strip->setPalette(pal);
}

void PaintEntryBox(QLineEdit* box) {
    QPalette pal = box->palette();
    // Set for the three groups, so the tint stays when the window loses focus or the box is
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, QColor(255, 255, 224));
    box->setPalette(pal);
}

// Reads the box's geometry, so the box must be placed before its caption. With the box at 200
// pixels and the caption at 16, the width is 200 - 16 - 6 = 178; a box too far left gives 0
// instead of a negative width.
void PlaceCaptionLeft(QLabel* caption, const QLineEdit* box, int leftTwips) {
    const QRect b = box->geometry();
    const int left = plat::TwipsToPixels(leftTwips);
    caption->setGeometry(left, b.y(), std::max(0, b.x() - left - 6), b.height());
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

namespace {

// A Yes/No question about an entry of a list, No the default answer.
bool askAboutEntry(const QString& before, const QString& entry, const QString& after) {
    const QString& nl = Vals().NewLine;
    return plat::MsgBox(before + nl + entry + nl + after,
                        plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2) == plat::vbYes;
}

} // namespace

bool ConfirmDeletion(const QString& entry) {
    return askAboutEntry(QStringLiteral("Eliminare"), entry, QStringLiteral("dalla lista?"));
}

bool ConfirmReplacement(const QString& entry) {
    return askAboutEntry(QStringLiteral("Sostituire"), entry,
                         QStringLiteral("con i dati dei campi?"));
}

// Drops the empty columns of a list line: "Rossi -  - Milano" splits into "Rossi", "" and "Milano"
// and comes back as "Rossi - Milano". A line of bare dashes gives an empty string, which
// shownRecordName() takes as a sign to use the fields instead.
QString EntryNameOfListLine(const QString& line) {
    QStringList parts;
    for (const QString& part : line.split(QStringLiteral(" - "))) {
        const QString p = part.trimmed();
        if (!p.isEmpty() && p != QLatin1String("-")) parts << p;
    }
    return parts.join(QStringLiteral(" - "));
}

bool IsEnterKey(const QEvent* event) {
    // The type is tested before the cast, because other events are not QKeyEvent objects.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

namespace {

// Runs an action on Enter in the box it watches.
class EnterAction : public QObject {
public:
    // The box is the parent, so the filter is deleted together with it and needs no other owner.
    EnterAction(QLineEdit* box, std::function<void()> action)
        : QObject(box), action_(std::move(action)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (!IsEnterKey(event)) return false;
        action_();
        // Swallows the key, so that neither the box nor the window's own Enter handling acts on it
        // as well.
        return true;
    }

private:
    std::function<void()> action_;
};

} // namespace

void ConnectSearch(QPushButton* button, QLineEdit* box, std::function<void()> search) {
    // The click takes a copy of search before the next line moves it away; in the other order the
    // button would be left with an emptied function. With the box as context, the link ends when
    // the box is destroyed.
    QObject::connect(button, &QPushButton::clicked, box, search);
    new EnterAction(box, std::move(search));
}

void SetupListBox(QListWidget* list) {
    // Lets the view measure one line and use its height for the rest, which keeps long lists
    // quick; lines of different heights would be drawn wrongly.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont f = list->font();
    f.setPointSizeF(Settings().ListFontSize);
    list->setFont(f);
}

// A null sink still empties the list. The selection is copied when it lies inside the new lines;
// otherwise it is left as addItems() leaves it.
void CopySinkIntoList(const ListSink* sink, QListWidget* list) {
    list->clear();
    if (!sink) return;
    list->addItems(sink->items());
    if (sink->selected() >= 0 && sink->selected() < list->count())
        list->setCurrentRow(sink->selected());
}

// Acts when the slot still holds this window's sink; if a newer window has installed its own, the
// slot is left alone. The spares are static, one for each slot address, so the pointer stays valid
// after the window is gone. A reused spare is cleared first, so old lines do not come back.
void ReleaseListSink(ListSink*& slot, const ListSink* mine) {
    static std::map<ListSink**, std::unique_ptr<MemoryListSink>> spares;
    if (slot != mine) return;
    auto& spare = spares[&slot];
    if (!spare) spare = std::make_unique<MemoryListSink>();
    spare->clear();
    slot = spare.get();
}

ListWindowForm::ListWindowForm(ListSink* ListSinks::*slot) : slot_(slot) {
    KeyPreview = true;
}

ListWindowForm::~ListWindowForm() {
    // Runs before the member sink_ is destroyed, so the slot is turned away while the old sink
    // still exists.
    ReleaseListSink(Sinks().*slot_, sink_.get());
}

ListSink* ListWindowForm::storeList() const {
    return Sinks().*slot_;
}

void ListWindowForm::installListSink(QListWidget* list, bool takeLines) {
    // The lines must be copied before the slot changes, because afterwards storeList() would
    // return the new sink of this same list. The window owns the sink through sink_; the slot
    // holds a bare pointer to it.
    if (takeLines) CopySinkIntoList(storeList(), list);
    sink_ = std::make_unique<ListWidgetSink>(list);
    Sinks().*slot_ = sink_.get();
}

// With escapeCloses off the window is just hidden, so it keeps its list and its sink for the next
// showing.
bool ListWindowForm::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode != plat::vbKeyEscape) return false;
    if (escapeCloses)
        close();
    else
        hide();
    return true;
}

ListBoxBehaviour::ListBoxBehaviour(QListWidget* list) : QObject(list), list_(list) {
    list->installEventFilter(this);
    // Mouse presses arrive at the viewport and keys at the list itself, so both have to be
    // watched.
    list->viewport()->installEventFilter(this);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] {
        if (copy) copy();
    });
}

// A right press closes, other mouse presses go on to the list. For keys the order matters: the
// first line is selected, then keyDown may claim the key by returning true, then Enter and Escape
// act, and what remains becomes a letter search. Enter and Escape are swallowed even when no
// callback is set.
bool ListBoxBehaviour::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            if (close) close();
            return true;
        }
        return false;
    }
    if (watched != list_ || event->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // Before any key: a list without selection gets its first line selected.
    if (selectFirstOnKey && list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
    const int code = plat::VbKeyCode(ke->key(), ke->modifiers() & Qt::KeypadModifier);
    int shift = 0;
    if (ke->modifiers() & Qt::ShiftModifier) shift |= plat::vbShiftMask;
    if (ke->modifiers() & Qt::ControlModifier) shift |= plat::vbCtrlMask;
    if (ke->modifiers() & Qt::AltModifier) shift |= plat::vbAltMask;
    if (keyDown && keyDown(code, shift)) return true;
    switch (code) {
    case plat::vbKeyReturn:
        if (copy) copy();
        return true;
    case plat::vbKeyEscape:
        if (close) close();
        return true;
    case plat::vbKeyUp:
    case plat::vbKeyDown:
    case plat::vbKeyLeft:
    case plat::vbKeyRight:
    case plat::vbKeyPageUp:
    case plat::vbKeyPageDown:
    case plat::vbKeyHome:
    case plat::vbKeyEnd:
        return false; // the list's own movement
    default:
        break;
    }
    // Any other key: the letter search, with the character whose code is the
    // key code (letters give capitals). Tab keeps moving the focus.
    if (code == 0 || code == plat::vbKeyTab) return false;
    // Without a letter callback the key goes on to the list and its built-in keyboard search.
    if (letter) {
        letter(QChar(code));
        return true;
    }
    return false;
}

ListEditorForm::ListEditorForm(QWidget* parent) : Form(parent) {
    KeyPreview = true;
}

void ListEditorForm::SetupStepper(int count, int value) {
    hs1->setSingleStep(1);
    hs1->setPageStep(10);
    hs1->setMinimum(1);
    hs1->setMaximum(std::max(1, count));
    // Read after the range is set, since a new range can already move the value. setValue()
    // signals a change alone: from 1 to 3 it runs hs1_Change() by itself, from 1 to 1 it does not,
    // so the handler is called directly. An empty list still gets the range 1 to 1.
    const int old = hs1->value();
    hs1->setValue(std::clamp(value, 1, std::max(1, count)));
    if (hs1->value() == old) hs1_Change(); // the shown record is set up either way
}

QStringList ListEditorForm::boxTexts() const {
    QStringList out;
    for (const QLineEdit* box : Text1)
        out.append(box->text());
    return out;
}

// Missing texts count as empty, so a short list clears the remaining boxes and an empty one clears
// them all. Equal texts are skipped, because setText() would move the cursor to the end.
void ListEditorForm::setBoxTexts(const QStringList& texts) {
    for (int i = 0; i < int(Text1.size()); ++i)
        if (Text1[size_t(i)]->text() != texts.value(i)) Text1[size_t(i)]->setText(texts.value(i));
}

void ListEditorForm::clearBoxes() {
    for (QLineEdit* box : Text1)
        box->clear();
}

// hs1_Change() does not run here, so the caller has to show the record itself, as setPosition()
// does.
void ListEditorForm::setStepperValueQuietly(int value) {
    const QSignalBlocker block(hs1);
    hs1->setValue(value);
}

// Lowering the maximum can pull the value down with it; the block keeps that from loading a record
// halfway through an update.
void ListEditorForm::setStepperMaximumQuietly(int maximum) {
    const QSignalBlocker block(hs1);
    hs1->setMaximum(maximum);
}

// Enter goes round the first ring boxes: with ring 3, box 2 leads to (2 + 1) % 3 = 0. In a later
// box the key is swallowed and the focus stays. With ring 0 that holds for every box, and the test
// before the modulo avoids a division by zero.
bool ListEditorForm::enterMovesFocus(QObject* watched, QEvent* event, int ring) {
    if (!IsEnterKey(event)) return false;
    for (int i = 0; i < int(Text1.size()); ++i) {
        if (watched != Text1[size_t(i)]) continue;
        if (i < ring) Text1[size_t((i + 1) % ring)]->setFocus();
        return true;
    }
    return false;
}

void ListEditorForm::focusFirstBox() {
    if (!Text1.empty() && Text1[0] && isVisible()) {
        Text1[0]->setFocus();
        Text1[0]->selectAll();
    }
}

bool ListEditorForm::refuseIncomplete(bool incomplete) {
    if (!incomplete) return false;
    plat::MsgBox(QStringLiteral("Dati incompleti..."), plat::vbExclamation);
    return true;
}

QLineEdit* ListEditorForm::addEntryBox(int index, int x, int y, int width) {
    // An index that skips ahead leaves null entries in between. They must be filled before
    // boxTexts(), setBoxTexts() or clearBoxes() run, as these use the pointers without a test.
    if (int(Text1.size()) <= index) {
        Text1.resize(index + 1, nullptr);
        Label1.resize(index + 1, nullptr);
    }
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1_%1").arg(index));
    label->setGeometry(plat::TwipsToPixels(x), plat::TwipsToPixels(y - 330),
                       plat::TwipsToPixels(width), 20);
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Text1_%1").arg(index));
    box->setGeometry(plat::TwipsToPixels(x), plat::TwipsToPixels(y), plat::TwipsToPixels(width),
                     plat::TwipsToPixels(345));
    Text1[index] = box;
    Label1[index] = label;
    return box;
}

QPushButton* ListEditorForm::addButton(const QString& name, const QString& caption, int x, int y,
                                       int width, int height, std::function<void()> click) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(plat::TwipsToPixels(x), plat::TwipsToPixels(y), plat::TwipsToPixels(width),
                   plat::TwipsToPixels(height));
    connect(b, &QPushButton::clicked, this, [click] { click(); });
    return b;
}

void ListEditorForm::addStepper(int x, int y, int width, int height) {
    hs1 = new QScrollBar(Qt::Horizontal, this);
    hs1->setObjectName(QStringLiteral("hs1"));
    hs1->setGeometry(plat::TwipsToPixels(x), plat::TwipsToPixels(y), plat::TwipsToPixels(width),
                     plat::TwipsToPixels(height));
    // The range is set before the signal is connected: raising the minimum moves the value from 0
    // to 1, which would otherwise call hs1_Change() while the form is still being built.
    hs1->setMinimum(1);
    hs1->setMaximum(1);
    connect(hs1, &QScrollBar::valueChanged, this, [this] { hs1_Change(); });
}

bool ListEditorForm::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        close();
        return true;
    }
    return false;
}

// ---- TableEditorForm ---------------------------------------------------------------

TableEditorForm::TableEditorForm(const RegistryTable& registry) : registry_(registry) {}

// The table belongs to Data(), not to the form, so a change made through this reference is at once
// visible to other readers of Data().
TextTable& TableEditorForm::table() const {
    return Data().*registry_.table;
}

ListSink* TableEditorForm::list() const {
    return Sinks().*registry_.list;
}

// The click handlers put the focus back into the first box, not the CommandN_Click methods, so
// calling those from code leaves the focus alone.
void TableEditorForm::addButtonRow(int y, int modifyX) {
    Command5 = addButton(QStringLiteral("Command5"), QStringLiteral("&Elimina"), 240, y, 1485, 555,
                         [this] {
                             Command5_Click();
                             focusFirstBox();
                         });
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Aggiugi &Nuovo"), 1710, y,
                         1485, 555, [this] {
                             Command2_Click();
                             focusFirstBox();
                         });
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Modifica"), modifyX, y, 1485,
                         555, [this] {
                             Command3_Click();
                             focusFirstBox();
                         });
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("&Pulisci Campi"),
                         modifyX + 1500, y, 1485, 555, [this] {
                             Command4_Click();
                             focusFirstBox();
                         });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Chiudi"), 6270, y, 1485, 555,
                         [this] { close(); });
}

void TableEditorForm::chainTabOrder() {
    std::vector<QWidget*> chain(Text1.begin(), Text1.end());
    // Boxes are taken from top to bottom as placed, and the stable sort keeps index order for
    // boxes at the same height. Boxes and buttons must already exist and be placed.
    std::stable_sort(chain.begin(), chain.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (QWidget* b : {Command2, Command3, Command4, Command5, Command1})
        chain.push_back(b);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

QString TableEditorForm::shownRecordName() const {
    const int v = hs1->value();
    const TextTable& t = table();
    if (v < 1 || v > t.rowCount()) return {};
    const QString line = EntryNameOfListLine(list()->items().value(LineOfRow(v)));
    if (!line.isEmpty()) return line;
    // A list line without a name falls back to the fields. They are trimmed first, so blank ones
    // are dropped too: "Rossi", " ", "Milano" becomes "Rossi Milano".
    QStringList fields = t.row(v).toList();
    for (QString& f : fields)
        f = f.trimmed();
    fields.removeAll(QString());
    return fields.join(QLatin1Char(' '));
}

// A record without a name, or a position outside the table, is refused without a question.
bool TableEditorForm::confirmDeleteShown() const {
    const QString name = shownRecordName();
    return !name.isEmpty() && ConfirmDeletion(name);
}

// True without a question when no row is shown or the fields equal the row. The fields must
// already be fitted to the table, as modifyRecord() does, or the comparison would see a difference
// in length.
bool TableEditorForm::confirmReplaceShown(const QStringList& fields) const {
    // A stray key on "Modifica" must not write over the entry shown.
    const int v = hs1->value();
    const TextTable& t = table();
    if (v < 1 || v > t.rowCount() || fields == t.row(v).toList()) return true;
    return ConfirmReplacement(shownRecordName());
}

void TableEditorForm::Command2_Click() {
    addRecord();
}

void TableEditorForm::Command3_Click() {
    modifyRecord();
}

void TableEditorForm::Command4_Click() {
    clearBoxes();
}

void TableEditorForm::addRecordBoxes(int count) {
    for (int i = 0; i < count; ++i) {
        // Box 2 lies at 480 + 360 * 2 = 1200 twips; boxes are 345 high, which leaves 15 between
        // them.
        QLineEdit* box = addEntryBox(i, 3000, 480 + 360 * i, 4755);
        PaintEntryBox(box);
        PlaceCaptionLeft(Label1[size_t(i)], box, 240);
        box->installEventFilter(this);
    }
}

// With no row chosen, opening_ makes hs1_Change() return at once, so the stepper stands at 1 but
// no record is loaded and Command3 stays off until the user scrolls. With a row, SetupStepper()
// shows it.
void TableEditorForm::openOnRow(int row) {
    const bool hadSelection = row >= 1;
    opening_ = !hadSelection;
    SetupStepper(list()->count(), hadSelection ? row : 1);
    opening_ = false;
    Command3->setEnabled(hadSelection);
}

void TableEditorForm::showRecord() {
    const int v = hs1->value();
    if (LineOfRow(v) < list()->count()) list()->select(LineOfRow(v));
    const TextTable& t = table();
    // A position outside the table passes an empty list, which clears the boxes.
    setBoxTexts(v >= 1 && v <= t.rowCount() ? t.row(v).toList() : QStringList());
}

// Moving quietly and then showing loads the record once, whether or not the value changed.
// Command3 is not touched on this path.
void TableEditorForm::setPosition(int value) {
    setStepperValueQuietly(value);
    showRecord();
}

bool TableEditorForm::checkRecordBoxes() {
    QStringList boxes = boxTexts();
    const bool incomplete = registry_.incomplete(boxes);
    // The texts go back into the boxes even when found incomplete, so callers read boxTexts()
    // after this check.
    setBoxTexts(boxes);
    return incomplete;
}

void TableEditorForm::hs1_Change() {
    if (opening_) return;
    showRecord();
    if (list()->count() >= 1) Command3->setEnabled(true);
}

// Compares the key field without regard to case or outer spaces. A blank key, or one not found
// after the reload, gives otherwise, which addRecord() sets to the old position.
int TableEditorForm::rowOfAddedRecord(const QStringList& fields, int otherwise) const {
    // Box k holds field k + 1.
    const QString key = plat::Trim(fields.value(registry_.keyField - 1));
    const TextTable& t = table();
    // The file is read back in its order and the new record is its last
    // line: of two records with one key, the later is the one added.
    for (int r = t.rowCount(); r >= 1 && !key.isEmpty(); --r)
        if (plat::Trim(t(registry_.keyField, r)).compare(key, Qt::CaseInsensitive) == 0) return r;
    return otherwise;
}

void TableEditorForm::addRecord() {
    const int p = hs1->value();
    if (refuseIncomplete(checkRecordBoxes())) return;
    const QStringList fields = boxTexts();
    const bool added = appendRecord(fields);
    Command3->setEnabled(true);
    loadRecords();
    // The range must grow before the position is set: with 10 records and a new one in row 11, the
    // scroll bar would hold the value at 10. If nothing was added, the position stays at p.
    setStepperMaximumQuietly(std::max(1, table().rowCount()));
    setPosition(added ? rowOfAddedRecord(fields, p) : p);
}

void TableEditorForm::modifyRecord() {
    if (refuseIncomplete(checkRecordBoxes())) return;
    const int v = hs1->value();
    TextTable& t = table();
    if (v < 1 || v > t.rowCount()) return;
    const QStringList changed = t.fitted(boxTexts());
    if (!confirmReplaceShown(changed)) return;
    t.row(v) = changed;
    saveRecords();
    loadRecords();
    // Steps on to the next record, so a run of entries can be changed in turn: 4 of 9 leads to 5,
    // while 9 stays at 9.
    setPosition(v < hs1->maximum() ? v + 1 : v);
}

void TableEditorForm::deleteRecord(int fields) {
    if (!confirmDeleteShown()) return;
    SetFormBusy(this, false);
    const int p = hs1->value();
    clearBoxes();
    TextTable& t = table();
    // Blanks the first fields of the row but does not remove the row here. The row count is
    // therefore read again after saving and reloading, and the position returns to 1, which stays
    // within the stepper's range even for an empty table.
    if (p >= 1 && p <= t.rowCount())
        for (int f = 1; f <= fields; ++f)
            t(f, p).clear();
    saveRecords();
    loadRecords();
    setStepperMaximumQuietly(std::max(1, t.rowCount()));
    setPosition(1);
    SetFormBusy(this, true);
}

// ---- ListLineEditorForm ------------------------------------------------------------

void ListLineEditorForm::openOnSelectedLine() {
    QListWidget* list = editedList();
    // Taken before SetupStepper(), which runs hs1_Change(): with nothing selected that selects the
    // first line and enables the button, and the last line here switches it off again.
    const bool selected = list->currentRow() >= 0;
    SetupStepper(list->count(), list->currentRow() + 1);
    modifyButton()->setEnabled(selected);
}

void ListLineEditorForm::showLine(int line) {
    QListWidget* list = editedList();
    if (line >= 0 && line < list->count()) {
        list->setCurrentRow(line);
        Text1[0]->setText(list->item(line)->text());
    }
}

// Changes the text in the list widget and nothing else; false tells the caller that no line was
// selected.
bool ListLineEditorForm::changeSelectedLine() {
    QListWidget* list = editedList();
    const int line = list->currentRow();
    if (line < 0) return false;
    list->item(line)->setText(Text1[0]->text());
    return true;
}

void ListLineEditorForm::hs1_Change() {
    showLine(LineOfRow(hs1->value()));
    if (editedList()->count() >= 1) modifyButton()->setEnabled(true);
}

bool ListLineEditorForm::eventFilter(QObject* watched, QEvent* event) {
    // Ring 0 swallows Enter in the boxes without moving the focus.
    if (enterMovesFocus(watched, event, 0)) return true;
    return ListEditorForm::eventFilter(watched, event);
}
