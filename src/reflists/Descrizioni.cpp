/*
 * Builds the species list window and carries out its commands: picking a species into the day-book
 * editor, opening the species editor, searching, sorting and changing a VAT rate. The constructor
 * creates the widgets, connects them to the handlers and then installs the list box as the list
 * the data store fills. Handlers take the selected line, turn it into a table row with RowOfLine
 * where a row is needed, and leave the table and file work to functions outside the class. The VAT
 * change and the sorts also write the table to its file. Closing only hides the window, so one
 * instance serves repeated picks.
 */
#include "reflists/Descrizioni.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "reflists/DescriptionRules.h"
#include "reflists/ModDescr.h"
#include "reflists/ModDescrLista.h"
#include "reflists/ScreenRect.h"
#include "store/DayBook.h"
#include "store/Descriptions.h"
#include "store/FormBusy.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

Descrizioni::Descrizioni() : ListWindowForm(&ListSinks::species) {
    UnloadOnReset<ModDescrLista, ModDescr, Descrizioni>();
    setObjectName(QStringLiteral("Descrizioni"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* rows = new QVBoxLayout(Picture1);
    rows->setContentsMargins(2, 2, 2, 2);
    auto* strip = new QHBoxLayout;
    auto* vatRow = new QHBoxLayout;
    rows->addLayout(strip);
    rows->addLayout(vatRow);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = StripButton(Picture1, QStringLiteral("Command1"), QStringLiteral("&Cerca"));
    Command1->setToolTip(QStringLiteral("Cercanome personalizzato"));
    Command3 = StripButton(Picture1, QStringLiteral("Command3"), QStringLiteral("Ce&rca ALFA"));
    Command3->setToolTip(QStringLiteral("Cerca codice ALFA"));
    // "Cambia IVA da [Text2] a [Text3]": the boxes stand in the caption's gaps.
    Label1 = new QLabel(QStringLiteral("Cambia IVA da             a"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* vatFrom = new QLabel(QStringLiteral("Cambia IVA da"), Picture1);
    auto* vatTo = new QLabel(QStringLiteral("a"), Picture1);
    Label1->hide(); // its text is shown by the two parts around the boxes
    Text2 = new QLineEdit(Picture1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(Picture1);
    Text3->setObjectName(QStringLiteral("Text3"));
    for (QLineEdit* box : {Text2, Text3})
        box->setFixedWidth(40);
    Command2 = StripButton(Picture1, QStringLiteral("Command2"), QStringLiteral("Esegui"));
    strip->addWidget(Text1, 1);
    strip->addWidget(Command1);
    strip->addWidget(Command3);
    vatRow->addWidget(vatFrom);
    vatRow->addWidget(Text2);
    vatRow->addWidget(vatTo);
    vatRow->addWidget(Text3);
    vatRow->addWidget(Command2);
    vatRow->addStretch(1);
    layout->addWidget(Picture1);

    ListaDescr = new QListWidget(this);
    ListaDescr->setObjectName(QStringLiteral("ListaDescr"));
    SetupListBox(ListaDescr);
    layout->addWidget(ListaDescr, 1);
    PaintLikeList(Picture1, ListaDescr);

    menuDPL = new QAction(QStringLiteral("Cerca la Descrizione più lunga"), this);
    menuDPL->setObjectName(QStringLiteral("menuDPL"));
    menu = BuildListWindowMenu(this, layout, {menuDPL}, QStringLiteral("(F1 Aggiung/Modifica)"));
    MenuCancella = new QAction(QStringLiteral("Cancella Descrizione"), this);
    MenuCancella->setObjectName(QStringLiteral("MenuCancella"));
    // At this point the drop-down holds Copia, menuDPL, a separator, MenuEdit, a separator and
    // Chiudi. MenuEdit is at index 3, so MenuCancella is inserted before index 4 and stands
    // directly under it. Were MenuEdit the last entry, value() would give null and insertAction
    // would append.
    const QList<QAction*> items = menu.menupop->actions();
    const int editAt = int(items.indexOf(menu.MenuEdit));
    menu.menupop->insertAction(items.value(editAt + 1), MenuCancella);
    QMenu* sort = new QMenu(QStringLiteral("Ordina"), this);
    sort->setObjectName(QStringLiteral("MenuOrdina"));
    MenuOrdinaIVA = sort->addAction(QStringLiteral("IVA"));
    MenuOrdinaIVA->setObjectName(QStringLiteral("MenuOrdinaIVA"));
    MenuOrdinaAlfa3 = sort->addAction(QStringLiteral("Codice Alfa 3"));
    MenuOrdinaAlfa3->setObjectName(QStringLiteral("MenuOrdinaAlfa3"));
    MenuOrdinaDenem = sort->addAction(QStringLiteral("Specie"));
    MenuOrdinaDenem->setObjectName(QStringLiteral("MenuOrdinaDenem"));
    MenuOrdinaNomeLatino = sort->addAction(QStringLiteral("Nome Latino"));
    MenuOrdinaNomeLatino->setObjectName(QStringLiteral("MenuOrdinaNomeLatino"));
    menu.bar->addMenu(sort);
    MenuReset = menu.bar->addAction(QStringLiteral("Reset"));
    MenuReset->setObjectName(QStringLiteral("MenuReset"));
    MenuAiuto = menu.bar->addAction(QStringLiteral("Chiudi"));
    MenuAiuto->setObjectName(QStringLiteral("MenuAiuto"));

    // BuildListWindowMenu creates the actions but connects none of them, so it is done here.
    // MenuEdit and the bar's menu2 share one handler, and both Chiudi entries hide the window.
    connect(menu.MenuCopia, &QAction::triggered, this, [this] { MenuCopia_Click(); });
    connect(menuDPL, &QAction::triggered, this, [this] { menuDPL_Click(); });
    connect(menu.MenuEdit, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(menu.menu2, &QAction::triggered, this, [this] { MenuEdit_Click(); });
    connect(MenuCancella, &QAction::triggered, this, [this] { MenuCancella_Click(); });
    connect(menu.MenuChiudi, &QAction::triggered, this, [this] { hide(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { hide(); });
    // The argument is a field number of the species table, not a position in the menu. Reset sorts
    // by the same field as Specie.
    connect(MenuOrdinaIVA, &QAction::triggered, this, [this] { SortBy(1); });
    connect(MenuOrdinaAlfa3, &QAction::triggered, this, [this] { SortBy(8); });
    connect(MenuOrdinaDenem, &QAction::triggered, this, [this] { SortBy(2); });
    connect(MenuOrdinaNomeLatino, &QAction::triggered, this, [this] { SortBy(3); });
    connect(MenuReset, &QAction::triggered, this, [this] { SortBy(2); });
    ConnectSearch(Command1, Text1, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { vatBoxesChanged(); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { vatBoxesChanged(); });

    // The list: arrow keys move as in every other list; a selection change
    // only selects (the list is never re-sorted under the user's pick).
    auto* behaviour = new ListBoxBehaviour(ListaDescr);
    // keyDown stays unset and selectFirstOnKey stays true, so Enter in a filled list without a
    // selection copies its first line. The behaviour object belongs to the list and goes away with
    // it.
    behaviour->copy = [this] { MenuCopia_Click(); };
    behaviour->close = [this] { hide(); };
    behaviour->letter = [this](QChar c) { ListaDescr_Letter(c); };

    // Read before installListSink makes this window's list box the store's list; it is applied
    // below, after the default title.
    const QString filledCaption = storeList()->caption();
    installListSink(ListaDescr, true);

    // Loading; a list filled before the window existed keeps its caption.
    setWindowTitle(QStringLiteral("Lista delle Specie"));
    if (!filledCaption.isEmpty()) setWindowTitle(filledCaption);
    // Both VAT boxes start empty, so Esegui starts disabled. loading_ is still true here, which
    // makes vatBoxesChanged ignore signals from the boxes until the constructor ends.
    Command2->setEnabled(false);
    Text1->clear();
    Text2->clear();
    Text3->clear();
    // The window takes nearly the full screen height and stands 120 twips from the right edge.
    // ShowSpeciesPicker moves it again when there is an editor window.
    const QRect screen = PrimaryScreenRect();
    const int w = plat::TwipsToPixels(7268);
    resize(w, screen.height() - plat::TwipsToPixels(630));
    setMinimumWidth(plat::TwipsToPixels(3945));
    move(screen.width() - w - plat::TwipsToPixels(120), plat::TwipsToPixels(30));
    loading_ = false;
}

// One filled box is enough to enable Esegui; Command2_Click is where both are required. With "10"
// in Text2 and nothing in Text3 the button can be pressed, but the click changes no rate.
void Descrizioni::vatBoxesChanged() {
    if (loading_) return;
    Command2->setEnabled(!Text2->text().isEmpty() || !Text3->text().isEmpty());
}

// Without a selection nothing happens and the window stays open. Otherwise SpeciesCopyBoxes gives
// pairs of editor box number and text for the row, and hiding the window ends the modal display
// started by ShowSpeciesPicker. With no editor window the writes do nothing, and the window still
// hides.
void Descrizioni::MenuCopia_Click() {
    const int line = ListaDescr->currentRow();
    if (line < 0) return;
    for (const auto& box : SpeciesCopyBoxes(RowOfLine(line)))
        WriteEditorBox(box.first, box.second);
    EnableEditorEntryButtons();
    hide();
}

void Descrizioni::menuDPL_Click() {
    const int row = LongestDescriptionRow();
    ListaDescr->setCurrentRow(row > 0 ? LineOfRow(row) : -1);
}

void Descrizioni::MenuEdit_Click() {
    if (ListaDescr->count() == 0) return; // no species to open the editor on
    // The editor is opened with a line selected, the first one when the user has picked none.
    if (ListaDescr->currentRow() < 0) ListaDescr->setCurrentRow(0);
    ShowModalThenUnload<ModDescr>();
}

// Deletes nothing: the entry only sends the user to the F1 editor, where deletions are made.
void Descrizioni::MenuCancella_Click() {
    plat::MsgBox(QStringLiteral("Usare il menu Aggiungi/modifica F1"),
                 plat::vbInformation | plat::vbOKOnly);
}

// The search gets the current line, -1 when there is none, and a negative result leaves the
// selection where it was.
void Descrizioni::Command1_Click() {
    const QString text = plat::Trim(Text1->text());
    if (text.isEmpty() || ListaDescr->count() == 0) return;
    const int line = SpeciesTextSearch(ListLines(ListaDescr), ListaDescr->currentRow(), text);
    if (line >= 0) ListaDescr->setCurrentRow(line);
}

// SetFormBusy takes false when the work starts and true when it ends, so a new way out of this
// method must make the closing call too.
void Descrizioni::Command2_Click() {
    SetFormBusy(this, false);
    const QString oldRate = plat::Trim(Text2->text());
    const QString newRate = plat::Trim(Text3->text());
    // A rate whose Val is 0 is refused on either side. Old "10" with new "0" returns here with the
    // table untouched and both boxes still filled.
    if (oldRate.isEmpty() || newRate.isEmpty() || plat::Val(oldRate) == 0 ||
        plat::Val(newRate) == 0) {
        SetFormBusy(this, true);
        return;
    }
    // The order matters: the change is made in the table, the table is saved, and only then is the
    // file read back. Reloading before the save would throw the change away.
    ChangeSpeciesVat(oldRate, newRate);
    const bool written = SaveSpecies();
    LoadSpecies(); // the file is the master copy: a failed save leaves the table as the file is
    Text2->clear();
    Text3->clear();
    Command2->setEnabled(false);
    SetFormBusy(this, true);
    if (written) plat::MsgBox(QStringLiteral("fatto..."), plat::vbInformation | plat::vbOKOnly);
}

// The title is reset first, so after a search without a match it no longer names an earlier find.
void Descrizioni::Command3_Click() {
    setWindowTitle(QStringLiteral("Lista descrizioni"));
    if (ListaDescr->count() == 1) return;
    const QString code = plat::Trim(Text1->text()).toUpper();
    Text1->setText(code);
    if (code.isEmpty()) return;
    SetFormBusy(this, false);
    const int row = FindSpeciesByAlfa(code, RowOfLine(ListaDescr->currentRow()) + 1);
    if (row > 0) {
        setWindowTitle(QStringLiteral("Ultimo trovato: ") +
                       Data().Species.at(SpeciesField::FaoCode, row));
        ListaDescr->setCurrentRow(LineOfRow(row));
        // Selecting a line scrolls only as far as needed to show it; this puts the found line at
        // the top of the list.
        ListaDescr->scrollToItem(ListaDescr->item(LineOfRow(row)),
                                 QAbstractItemView::PositionAtTop);
    }
    SetFormBusy(this, true);
}

void Descrizioni::SortBy(int field) {
    SetFormBusy(this, false);
    // The list box is hidden while the table is sorted and saved, so the user does not see it
    // change in between.
    ListaDescr->setVisible(false);
    SortSpeciesTable(short(field), true);
    // The new order is saved at once, because LoadSpecies takes the table from the file and would
    // otherwise bring the old order back.
    SaveSpecies();
    ListaDescr->setVisible(true);
    SetFormBusy(this, true);
}

void Descrizioni::ListaDescr_Letter(QChar c) {
    SelectLineByLetter(ListaDescr, c, 4);
}

void ShowSpeciesPicker() {
    Descrizioni& window = TheForm<Descrizioni>();
    // Places the list against the right side of the editor's frame and keeps its height on screen:
    // an editor at x 100 with a frame 640 wide puts the list at x 740. Without an editor the list
    // stays where it was.
    if (QWidget* editor = EditorWindow())
        window.move(editor->x() + editor->frameGeometry().width(), window.y());
    plat::ShowModal(&window);
}
