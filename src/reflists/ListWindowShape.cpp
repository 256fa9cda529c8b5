/*
 * Supplies the parts from which list windows and their editor windows are put together: line
 * searches, writes into the day-book editor, the menu bar, the list box's look and keys, and a
 * base class for editors. A list window connects the returned menu actions itself and fills in the
 * callbacks of ListBoxBehaviour, whose event filter then decides which callback a key or click
 * reaches. An editor class adds its boxes, buttons and stepper first and calls SetupStepper
 * afterwards, since that uses hs1 unchecked.
 */
#include "reflists/ListWindowShape.h"

#include "core/EditorLink.h"
#include "core/Settings.h"
#include "platform/Vb.h"
#include "store/ListSink.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>
#include <memory>

// The search does not wrap round from the middle of the list. With Alice, Orata, Spigola, position
// 1 and Orata selected, "A" looks only at Spigola and returns 0 as the fallback. A result of 0 can
// therefore be a match or no match. The position must be at least 1.
int FindLineByLetter(const QStringList& lines, int selected, QChar ch, int position) {
    if (lines.isEmpty()) return -1;
    const int start = (selected < 0 || selected >= int(lines.size()) - 1) ? 0 : selected + 1;
    const QString wanted = QString(ch).toUpper();
    for (int i = start; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Lines shorter than the position are passed over, which keeps the index inside the
        // string.
        if (line.size() >= position && QString(line[position - 1]).toUpper() == wanted) return i;
    }
    return 0;
}

// A negative start, such as the -1 of a list without selection, counts as 0, and a start past the
// end gives -1. An empty text is contained in every line, so it returns the start line itself.
int FindLineContaining(const QStringList& lines, int start, const QString& text) {
    for (int i = std::max(0, start); i < lines.size(); ++i)
        if (lines[i].contains(text, Qt::CaseInsensitive)) return i;
    return -1;
}

void EnableEditorEntryButtons() {
    QWidget* editor = EditorWindow();
    if (!editor) return;
    // The buttons are looked up by object name, and one that is not found is skipped.
    for (const char* name : {"Command5", "Command2"})
        if (auto* b = editor->findChild<QAbstractButton*>(QLatin1String(name))) b->setEnabled(true);
}

bool WriteEditorBox(int k, const QString& text) {
    QLineEdit* box = EditorBox(k);
    if (!box) return false;
    box->setText(text);
    return true;
}

ListWindowMenu BuildListWindowMenu(QWidget* window, QVBoxLayout* layout,
                                   const QList<QAction*>& extraItems, const QString& menu2Caption,
                                   bool closeOnBar) {
    ListWindowMenu m;
    m.bar = new QMenuBar(window);
    // Keeps the bar inside the window on platforms that would otherwise move it to a shared system
    // menu bar.
    m.bar->setNativeMenuBar(false);
    m.menupop = m.bar->addMenu(QStringLiteral("(F10 Menu)"));
    m.menupop->setObjectName(QStringLiteral("menupop"));
    m.MenuCopia = m.menupop->addAction(QStringLiteral("Copia"));
    m.MenuCopia->setObjectName(QStringLiteral("MenuCopia"));
    // Adding an action to a menu does not transfer its ownership, so the caller's items need a
    // parent of their own.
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
    // F1 works wherever the focus is inside the window, not only in the menu.
    m.MenuEdit->setShortcutContext(Qt::WindowShortcut);
    if (!closeOnBar) {
        m.menupop->addSeparator();
        m.MenuChiudi = m.menupop->addAction(QStringLiteral("Chiudi"));
    }
    m.menu2 = m.bar->addAction(menu2Caption);
    m.menu2->setObjectName(QStringLiteral("menu2"));
    if (closeOnBar) m.MenuChiudi = m.bar->addAction(QStringLiteral("Chiudi"));
    // MenuChiudi has been created by one of the two branches above, so it is set whatever
    // closeOnBar says.
    m.MenuChiudi->setObjectName(QStringLiteral("MenuChiudi"));
    if (layout) layout->setMenuBar(m.bar);
    return m;
}

void SetupListBox(QListWidget* list) {
    // Qt may then measure one item and use its height for the rest, so the lines must all be
    // equally high.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont f = list->font();
    f.setPointSizeF(Settings().ListFontSize);
    list->setFont(f);
}

void CopySinkIntoList(const ListSink* sink, QListWidget* list) {
    // The box is emptied even when there is no sink. The selection comes after the lines, because
    // a row can only be selected once it exists, and an index out of range is ignored.
    list->clear();
    if (!sink) return;
    list->addItems(sink->items());
    if (sink->selected() >= 0 && sink->selected() < list->count())
        list->setCurrentRow(sink->selected());
}

// Each slot has its own spare list, kept in the static map under the slot's address, so the raw
// pointer left in the slot stays valid after the window is gone. If the slot already points at
// another sink, it is left alone. A reused spare is cleared so that old lines do not come back.
void ReleaseListSink(ListSink*& slot, const ListSink* mine) {
    static std::map<ListSink**, std::unique_ptr<MemoryListSink>> spares;
    if (slot != mine) return;
    auto& spare = spares[&slot];
    if (!spare) spare = std::make_unique<MemoryListSink>();
    spare->clear();
    slot = spare.get();
}

ListBoxBehaviour::ListBoxBehaviour(QListWidget* list) : QObject(list), list_(list) {
    // Key presses arrive at the list itself and mouse presses at its viewport, so the filter has
    // to sit on both.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] {
        if (copy) copy();
    });
}

bool ListBoxBehaviour::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A right press is consumed, even without a close callback, so it never changes the
        // selection. Other buttons go on to the list.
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
    // The window's own handler comes first and can take over any key, Enter and Esc included.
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
    if (letter) {
        letter(QChar(code));
        return true;
    }
    return false;
}

ListEditorForm::ListEditorForm(QWidget* parent) : Form(parent) {
    // Lets the form see keys before the focused entry box does, so that Esc reaches Form_KeyDown.
    KeyPreview = true;
}

// The range keeps at least one position, so an empty list gives 1 to 1 with value 1. Count 5 with
// value 9 ends on 5. If the stepper already stood there, no signal comes and hs1_Change is called
// directly. Lowering the maximum can itself move the value, so hs1_Change may run twice and must
// allow for that.
void ListEditorForm::SetupStepper(int count, int value) {
    hs1->setSingleStep(1);
    hs1->setPageStep(10);
    hs1->setMinimum(1);
    hs1->setMaximum(std::max(1, count));
    const int old = hs1->value();
    hs1->setValue(std::clamp(value, 1, std::max(1, count)));
    if (hs1->value() == old) hs1_Change(); // the shown record is set up either way
}

QLineEdit* ListEditorForm::addEntryBox(int index, int x, int y, int width, bool tabStop) {
    // Boxes may be added in any order: index 3 on empty vectors makes four entries, and 0 to 2
    // stay null until their boxes are added.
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
    // Without a tab stop the box can still be reached with the mouse.
    if (!tabStop) box->setFocusPolicy(Qt::ClickFocus);
    Text1[index] = box;
    Label1[index] = label;
    return box;
}

QPushButton* ListEditorForm::addButton(const QString& name, const QString& caption, int x, int y,
                                       int width, int height, std::function<void()> click) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // In a dialog, an auto-default button would be pressed by Enter typed in an entry box.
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
    // to 1, and hs1_Change must not run while the form is still being built.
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
