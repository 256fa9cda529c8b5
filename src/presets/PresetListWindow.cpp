/*
 * Runs the species and the supplier preset list as one class, with kind_ choosing the table,
 * folder, code column, captions and commands' details. Construction creates the widgets and
 * connects their signals, then reads the preset folder and fills the list. From then on the list
 * and the shared preset table describe the same presets side by side, list line p standing for
 * table row p + 1, and deleting and renaming must change both to keep that pairing. Searches work
 * on plain string lists and hand back a line number, which the window turns into the current row;
 * the commands act on that row.
 */
#include "presets/PresetListWindow.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "presets/DescPre.h"
#include "presets/DescPreFOR.h"
#include "presets/PresetFiles.h"
#include "presets/PresetLists.h"
#include "store/TableHelpers.h"
#include "widgets/ListWindowShape.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kStripHeight = 585;   // twips
constexpr int kWindowHeight = 3270; // twips

int px(int twips) {
    return plat::TwipsToPixels(twips);
}

// Takes no instance, because it is registered as a plain callback; it therefore unloads both
// window classes, whichever kind registered it.
void unloadPresetListWindows() {
    UnloadForm<DescPreFOR>();
    UnloadForm<DescPre>();
}

// Finds the button by its Qt object name among the editor's descendants. Without an editor, or
// without a button of that name, nothing happens, so a misspelt name passes unnoticed.
void setEditorButtonEnabled(const char* name, bool enabled) {
    if (QWidget* editor = EditorWindow())
        if (auto* b = editor->findChild<QAbstractButton*>(QLatin1String(name)))
            b->setEnabled(enabled);
}

// Uses the full screen geometry, which includes space taken by task bars, and falls back to 1024 x
// 768 when Qt reports no primary screen.
QRect screenArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

// The order matters: kind_ is set first because both steps read it, and buildControls must come
// before Form_Load, which uses the widgets without null checks.
PresetListWindow::PresetListWindow(Kind kind) : kind_(kind) {
    registerStateReset(&unloadPresetListWindows);
    KeyPreview = true;
    buildControls();
    Form_Load();
}

void PresetListWindow::buildControls() {
    const bool supplier = kind_ == Kind::Supplier;
    setObjectName(supplier ? QStringLiteral("DescPreFOR") : QStringLiteral("DescPre"));
    // A provisional title; Form_Load replaces it, finally with one that carries the number of
    // presets.
    setWindowTitle(supplier ? QStringLiteral("Descrizioni Predefinite Fornitori")
                            : QStringLiteral("Descrizioni Predefinite"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Menus.
    MenuBar = new QMenuBar(this);
    // Keeps the menu bar inside the window on platforms that would otherwise move it to a global
    // bar.
    MenuBar->setNativeMenuBar(false);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    // Takes the member by reference, so one call both creates the action and fills the field. The
    // window is the parent and owns the action even before a menu shows it; placing it is a
    // separate step because the print action's place depends on the kind.
    auto action = [this](QAction*& member, const char* name, const QString& caption) {
        member = new QAction(caption, this);
        member->setObjectName(QLatin1String(name));
        return member;
    };
    MenuFile = MenuBar->addMenu(QStringLiteral("File"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    action(MenuStampa, "MenuStampa", QStringLiteral("Stampa"));
    action(MenuChiudi, "MenuChiudi", QStringLiteral("Chiudi"));
    action(MenuCopia, "MenuCopia", QStringLiteral("Copia"));
    action(MenuElimina, "MenuElimina", QStringLiteral("Elimina"));
    action(MenuRinomina, "MenuRinomina", QStringLiteral("Rinomina"));
    action(MenuAiuto, "MenuAiuto", QStringLiteral("Aiuto"));
    // The print action goes into the File menu for suppliers, but directly on the bar, before the
    // help action, for species.
    if (supplier) MenuFile->addAction(MenuStampa);
    MenuFile->addAction(MenuChiudi);
    MenuBar->addAction(MenuCopia);
    MenuBar->addAction(MenuElimina);
    MenuBar->addAction(MenuRinomina);
    if (!supplier) MenuBar->addAction(MenuStampa);
    MenuBar->addAction(MenuAiuto);
    layout->setMenuBar(MenuBar);
    connect(MenuStampa, &QAction::triggered, this, [this] { MenuStampa_Click(); });
    connect(MenuChiudi, &QAction::triggered, this, [this] { MenuChiudi_Click(); });
    connect(MenuCopia, &QAction::triggered, this, [this] { MenuCopia_Click(); });
    connect(MenuElimina, &QAction::triggered, this, [this] { MenuElimina_Click(); });
    connect(MenuRinomina, &QAction::triggered, this, [this] { MenuRinomina_Click(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { MenuAiuto_Click(); });

    // The strip with the code box, "Co&pia", the search box and "&Cerca".
    auto* client = new QWidget(this);
    // This widget has no layout of its own: the strip and the list are placed by layoutClient
    // whenever it is resized.
    client->setObjectName(QStringLiteral("client"));
    layout->addWidget(client, 1);
    Picture1 = new QLabel(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);

    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(px(90), px(60), px(1425), px(435));
    QFont codeFont(QStringLiteral("MS Sans Serif"));
    codeFont.setStyleHint(QFont::SansSerif);
    codeFont.setPointSize(12);
    codeFont.setBold(true);
    Text1->setFont(codeFont);
    QPalette codePalette = Text1->palette();
    codePalette.setColor(QPalette::Text, supplier ? QColor(Qt::red) : QColor(0, 128, 0));
    Text1->setPalette(codePalette);

    Command2 = new QPushButton(QStringLiteral("Co&pia"), Picture1);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(px(1560), px(60), px(1665), px(435));
    // In a Qt dialog an auto-default button can be pressed by Enter typed in another control. It
    // is off here because eventFilter gives Enter its own meaning in each text box.
    Command2->setAutoDefault(false);

    Text2 = new QLineEdit(Picture1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(px(supplier ? 3360 : 3300), px(120), px(2505), px(315));
    QPalette searchPalette = Text2->palette();
    searchPalette.setColor(QPalette::Text, QColor(Qt::blue));
    Text2->setPalette(searchPalette);

    Command1 = new QPushButton(QStringLiteral("&Cerca"), Picture1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(px(supplier ? 5880 : 5820), px(120), px(1665), px(315));
    Command1->setAutoDefault(false);

    ListaDescr = new QListWidget(client);
    ListaDescr->setObjectName(QStringLiteral("ListaDescr"));
    ListaDescr->setUniformItemSizes(true);
    ListaDescr->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are text lines with padded columns, which line up only in a fixed-pitch font; the style
    // hint asks for another such font where Courier New is absent.
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::Monospace);
    listFont.setBold(true);
    listFont.setPointSizeF(supplier ? Settings().ListFontSize : 8.25);
    ListaDescr->setFont(listFont);

    File1 = new QListWidget(client);
    File1->setObjectName(QStringLiteral("File1"));
    File1->hide();
    // The filter is installed only now because eventFilter reads ListaDescr on a resize, so the
    // list must exist first.
    client->installEventFilter(this);

    connect(Command2, &QPushButton::clicked, this, [this] { MenuCopia_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);

    auto* behaviour = new ListBoxBehaviour(ListaDescr);
    behaviour->selectFirstOnKey = false;
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { MenuChiudi_Click(); };
    // Returning false lets the key go on to the list. With an empty list the answer is true for
    // every key but Escape, so no jump is tried on it.
    behaviour->keyDown = [this](int code, int /*shift*/) {
        if (ListaDescr->count() == 0) return code != plat::vbKeyEscape;
        switch (code) {
        case 0:
        case plat::vbKeyReturn:
        case plat::vbKeyEscape:
        case plat::vbKeyUp:
        case plat::vbKeyDown:
        case plat::vbKeyTab:
        case plat::vbKeyShift:
        case plat::vbKeyControl:
        case plat::vbKeyMenu:
            return false;
        default:
            break;
        }
        // Keypad digits jump as the digits they stand for.
        const QChar ch = (code >= plat::vbKeyNumpad0 && code <= plat::vbKeyNumpad0 + 9)
                             ? QChar('0' + (code - plat::vbKeyNumpad0))
                             : QChar(code);
        // VB codes of letters and digits equal their capital ASCII characters, but keypad digits
        // start at 96. Keypad 5 has code 101, which becomes '5' here; taken directly as a
        // character it would be 'e' and jump to the wrong lines.
        ListaDescr_KeyJump(ch);
        return false; // the list's own handling of the key follows
    };
}

// Sizes the window, then reads the folder into the list. The title is set twice because the count
// is known only after the list is filled.
void PresetListWindow::Form_Load() {
    const bool supplier = kind_ == Kind::Supplier;
    plat::SetBusyPointer(true);

    // Size and place.
    const QRect screen = screenArea();
    int width = 0, left = 0;
    if (Settings().LargePresetWindow != 0) {
        // Nearly the full width: 30 twips stay free on the left, and taking 60 off the width
        // leaves about the same on the right.
        left = screen.x() + px(30);
        width = screen.width() - px(60);
    } else {
        // Three quarters of the screen, against its right edge: on a screen 1920 wide starting at
        // 0, width is 1440 and left is 480. Multiplying before dividing keeps the integer rounding
        // below one pixel.
        width = screen.width() * 3 / 4;
        left = screen.x() + screen.width() - width;
    }
    setMinimumHeight(px(kWindowHeight));
    resize(width, px(kWindowHeight));
    move(left, screen.y());

    Text1->clear();
    Text2->clear();
    setWindowTitle(supplier ? QStringLiteral("Lista dei Fornitori Predefiniti")
                            : QStringLiteral("Lista delle Specie Predefinite"));
    // Gives the strip the list's background colour, so the two look like one surface.
    QPalette strip = Picture1->palette();
    strip.setColor(QPalette::Window, ListaDescr->palette().color(QPalette::Base));
    Picture1->setPalette(strip);
    File1->hide();
    ListaDescr->clear();

    const QString dir = folder();
    File1->addItems(PresetFolderFiles(dir));
    // The lines must come back in the order of the table's rows, since each command turns a list
    // line into a table row by adding 1.
    ListaDescr->addItems(supplier ? LoadSupplierPresetTable(dir) : LoadSpeciesPresetTable(dir));

    setWindowTitle(
        (supplier ? QStringLiteral("Lista delle Fornitori Predefiniti - presenti ")
                  : QStringLiteral("Lista delle Specie Predefinite (massimo 99) - presenti ")) +
        QString::number(ListaDescr->count()));
    // Typing can start at once as a search by code.
    Text1->setFocus();
    plat::SetBusyPointer(false);
}

// Called from eventFilter on each resize of the client widget. The list gets what is left below
// the strip, less a margin; the lower bound of 0 prevents negative sizes when the window is
// smaller than strip and margins.
void PresetListWindow::layoutClient() {
    QWidget* client = ListaDescr->parentWidget();
    const int strip = px(kStripHeight);
    Picture1->setGeometry(0, 0, client->width(), strip);
    ListaDescr->setGeometry(px(30), strip, std::max(0, client->width() - px(60)),
                            std::max(0, client->height() - px(60) - strip));
}

// Copies the displayed texts, because the text search and the key jump work on strings and know
// nothing of widgets.
QStringList PresetListWindow::lines() const {
    QStringList out;
    for (int i = 0; i < ListaDescr->count(); ++i)
        out.append(ListaDescr->item(i)->text());
    return out;
}

// The reference leads to the shared table in Presets(), not to a copy, so a change made through it
// reaches every other user of that table even though this method is const.
TextTable& PresetListWindow::presetTable() const {
    return kind_ == Kind::Supplier ? Presets().SupplierPresetTable : Presets().SpeciesPresetTable;
}

// Table rows count from 1 and the result from 0, so the code of row 1 lands at index 0 and an
// index found here serves directly as a list line.
QStringList PresetListWindow::codes() const {
    const TextTable& table = presetTable();
    QStringList out;
    out.reserve(table.rowCount());
    for (int row = 1; row <= table.rowCount(); ++row)
        out.append(table(codeField(), row));
    return out;
}

QString PresetListWindow::folder() const {
    return kind_ == Kind::Supplier ? Paths().SupplierPresetFolder : Paths().SpeciesPresetFolder;
}

// Copying, deleting, renaming and the code search all read the code through this column number, so
// it must match the layout of the table that presetTable returns.
int PresetListWindow::codeField() const {
    return kind_ == Kind::Supplier ? 5 : 8;
}

// Builds the line from the table's present contents, so the table has to be changed before this is
// called.
QString PresetListWindow::rowLine(int row) const {
    if (kind_ == Kind::Supplier)
        return FormatSupplierPresetLine(
            Presets().SupplierPresetTable(SupplierPresetField::Code, row), row);
    return FormatSpeciesPresetLine(row);
}

// ---- commands ------------------------------------------------------------------------

void PresetListWindow::MenuCopia_Click() {
    const int selected = ListaDescr->currentRow();
    if (selected < 0) return;
    const TextTable& table = presetTable();
    // The code of the row itself: a code longer than the list's code column
    // applies too.
    const QString code = plat::Trim(table(codeField(), selected + 1));
    // The name is looked up in the editor window; it does not mean this window's own Command2
    // field.
    setEditorButtonEnabled("Command2", false);
    // The window closes whether or not the preset could be applied: a
    // preset whose file has gone leaves the boxes as the applier left them.
    if (kind_ == Kind::Supplier) {
        static_cast<void>(LoadSupplierPreset(code));
        // The boxes the applier empties first change while the editor is
        // enabled; "&Modifica F4" stays disabled all the same.
        setEditorButtonEnabled("Command2", false);
    } else {
        static_cast<void>(LoadSpeciesPreset(code));
        setEditorButtonEnabled("Command5", true);
    }
    close();
}

void PresetListWindow::MenuElimina_Click() {
    const int selected = ListaDescr->currentRow();
    if (selected < 0) return;
    // The second button, Cancel, is the default, so a hasty Enter deletes nothing.
    const int answer = plat::MsgBox(
        QStringLiteral("OK per eliminare") + Vals().NewLine + ListaDescr->item(selected)->text(),
        plat::vbOKCancel | plat::vbInformation | plat::vbDefaultButton2);
    if (answer != plat::vbOK) return;
    // Blocks input to the window while file, list and table are brought into step; both the
    // success and the failure path reach the line that enables it again.
    setEnabled(false);
    TextTable& table = presetTable();
    const int row = selected + 1;
    // The file goes first. Only when that succeeds do the line and the row follow, so a failed
    // deletion leaves list and table as they were.
    if (DeletePresetFile(folder(), table(codeField(), row))) {
        // takeItem hands ownership of the item to the caller, hence the delete.
        delete ListaDescr->takeItem(selected);
        // Qt makes a neighbouring line current after a removal. Clearing it means a repeated
        // delete command needs a fresh choice.
        ListaDescr->setCurrentRow(-1);
        // The last remaining row is removed by shrinking the table to zero rows, with its number
        // of fields kept.
        if (table.rowCount() == 1)
            table.resize(table.fieldCount(), 0);
        else
            RemoveTableRow(table, row);
    } else {
        plat::MsgBox(QStringLiteral("cancellazione non riuscita"), plat::vbExclamation);
    }
    setEnabled(true);
}

void PresetListWindow::MenuRinomina_Click() {
    const int selected = ListaDescr->currentRow();
    if (selected < 0) return;
    TextTable& table = presetTable();
    const int row = selected + 1;
    const QString oldCode = table(codeField(), row);
    const QString answer = plat::Trim(plat::InputBox(QStringLiteral("Rinominare") + Vals().NewLine +
                                                     oldCode + QStringLiteral(" in:")));
    // Besides success there are two outcomes: "7" (too short) or "100" (above 99) is ignored
    // without a message, while a badly formed or already used code is refused with one. Neither
    // touches the table.
    const PresetRename r = RenamePresetFile(folder(), oldCode, answer);
    if (r.outcome == PresetRename::Refused) {
        plat::MsgBox(r.message, plat::vbExclamation);
        return;
    }
    if (r.outcome != PresetRename::Renamed) return;
    // The table is updated before the line because rowLine reads the new code from it. The preset
    // keeps its position even if its new code would sort elsewhere, so lines and rows still match.
    table(codeField(), row) = answer;
    ListaDescr->item(selected)->setText(rowLine(row));
}

void PresetListWindow::MenuStampa_Click() {
    // An empty list returns before the printer is touched. Otherwise the printout is made from the
    // table, not from the displayed lines.
    if (ListaDescr->count() == 0) return;
    if (kind_ == Kind::Supplier)
        PrintSupplierPresetList(Presets().SupplierPresetTable);
    else
        PrintSpeciesPresetList(Presets().SpeciesPresetTable);
}

void PresetListWindow::MenuAiuto_Click() {
    plat::MsgBox(kind_ == Kind::Supplier ? SupplierPresetHelpText() : SpeciesPresetHelpText(),
                 plat::vbOKOnly);
}

void PresetListWindow::MenuChiudi_Click() {
    close();
}

void PresetListWindow::Command1_Click() {
    // An unsuccessful search answers 0, not -1, and so moves the selection to the first line. Only
    // an empty list or an empty search text gives -1 and leaves the selection alone.
    const int line = PresetTextSearch(lines(), ListaDescr->currentRow(), plat::Trim(Text2->text()));
    if (line >= 0) ListaDescr->setCurrentRow(line);
}

// Runs on every change of the box, including those it makes itself. Each nested round works on a
// shorter text, and an empty one returns early, so the chain ends.
void PresetListWindow::Text1_Change() {
    if (kind_ == Kind::Supplier && ListaDescr->count() == 0) return;
    const QString t = plat::Trim(Text1->text());
    if (t.isEmpty()) {
        // With no current row, Enter in the box and the copy command do nothing until a line is
        // chosen again.
        ListaDescr->setCurrentRow(-1);
        ListaDescr->clearSelection();
        // Removes blanks left in the box. The signal this causes comes back here with an empty
        // text, and clearing that changes nothing further.
        if (kind_ == Kind::Supplier) Text1->clear();
        return;
    }
    // Suppose SC1 is the only code beginning with SC. Typing SCX finds nothing, so the text is cut
    // to SC; that change calls this method again, which selects the line of SC1, and the outer
    // call then simply ends.
    const int line = FindPresetLineByCode(codes(), t);
    if (line >= 0) {
        ListaDescr->setCurrentRow(line);
        // Scrolling the match to the top shows the codes that follow it as well.
        ListaDescr->scrollToItem(ListaDescr->item(line), QAbstractItemView::PositionAtTop);
        return;
    }
    // A typed character that matches nothing is taken back (the change runs
    // the search again).
    Text1->setText(t.left(t.size() - 1));
}

void PresetListWindow::ListaDescr_KeyJump(QChar key) {
    // When nothing matches, suppliers go to the first line, while species get the present row
    // back. That row may be -1, which the test below filters out.
    const int line = PresetKeyJump(lines(), ListaDescr->currentRow(), key, kind_ == Kind::Supplier);
    if (line >= 0 && line != ListaDescr->currentRow()) ListaDescr->setCurrentRow(line);
}

// ---- keys ------------------------------------------------------------------------------------

bool PresetListWindow::Form_KeyDown(int keyCode, int /*shift*/) {
    if (keyCode == plat::vbKeyEscape) {
        close();
        return true;
    }
    return false;
}

bool PresetListWindow::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed: it is not a key press, so the next test passes it on to the
    // base class.
    if (event->type() == QEvent::Resize && watched == ListaDescr->parentWidget()) layoutClient();
    if (event->type() != QEvent::KeyPress || (watched != Text1 && watched != Text2))
        return Form::eventFilter(watched, event);
    const auto* ke = static_cast<QKeyEvent*>(event);
    // The keypad flag is passed along so that keypad keys can get VB codes of their own.
    const int code = plat::VbKeyCode(ke->key(), ke->modifiers() & Qt::KeypadModifier);
    const bool rows = ListaDescr->count() > 0;
    const bool selected = ListaDescr->currentRow() >= 0;
    if (watched == Text1) {
        if (code == plat::vbKeyReturn) {
            // Applies the line that the code search has selected. Enter is consumed even when
            // there is none.
            if (rows && selected) MenuCopia_Click();
            return true;
        }
        if (code == plat::vbKeyUp || code == plat::vbKeyDown) {
            // Up and Down only move the focus into the list; the key itself is consumed, so the
            // selected line stays the same.
            if (rows) ListaDescr->setFocus();
            return true;
        }
        return false;
    }
    // Only Text2 gets this far. Enter searches onward from the selected line and is consumed in
    // either case; other keys go on to the box for normal editing.
    if (code == plat::vbKeyReturn) {
        if (selected) Command1_Click();
        return true;
    }
    return false;
}
