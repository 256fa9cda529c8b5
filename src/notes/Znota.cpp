/*
 * Runs the window that prints the day-book notes and starts the market export, as one modal
 * session. ShowDayBookNote loads it, waits until it goes and sees that the closing steps have run.
 * Form_Load sorts the day book by supplier and fills the list and the boxes; Form_Unload writes
 * the boxes back to the settings. A print run first filters the day book into the shared work
 * table, then prints that table whole or collects from it the rows of one list entry at a time.
 * NoteEntries and the list share their row numbers, so they must be filled together.
 */
#include "notes/Znota.h"

#include "core/EditorLink.h"
#include "core/Files.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "notes/ExcludedCustomers.h"
#include "notes/MarketExport.h"
#include "notes/NoteLogic.h"
#include "notes/NotePrint.h"
#include "notes/NotesState.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "registries/RegistryWindows.h"
#include "settings/SettingsWindows.h"
#include "store/DayBookSort.h"
#include "store/FormBusy.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window's options in the settings file, in the order the opening
// reads them.
struct OptionKey {
    const SettingDef* key;
    QCheckBox* Znota::*check;
};
// Form_Load stores the values read in this order and picks them out by index (3 is the zone flag,
// 4 the species order), so a new or moved entry must be matched there.
const OptionKey kOptionKeys[] = {{&Ini::NotePrintAll, &Znota::Check1},
                                 {&Ini::NoteOneDocument, &Znota::Check2},
                                 {&Ini::NoteWriteTotal, &Znota::Check4},
                                 {&Ini::NoteTrimZoneCodes, &Znota::Check6},
                                 {&Ini::NoteSortBySpecies, &Znota::Check5}};

// A check box shows a flag of -1 ticked; the flag takes minus its value.
short flagOf(const QCheckBox* c) {
    return c->isChecked() ? kTrue : kFalse;
}

// The second pass handles events that the first one caused to be queued.
void runTwice() {
    plat::DoEvents();
    plat::DoEvents();
}

} // namespace

// Only makes the widgets and their connections. The list, the options and the day are filled by
// Form_Load, which has to run before the window is shown.
Znota::Znota() {
    setObjectName(QStringLiteral("Znota"));
    setWindowTitle(QStringLiteral("Velmorina"));
    KeyPreview = true;
    FixedSizeWhileShown = true;
    build();
}

void Znota::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    // Keeps the bar inside the window's own layout on platforms that would otherwise move it to a
    // system-wide menu bar.
    MenuBar->setNativeMenuBar(false);
    outer->addWidget(MenuBar);
    auto action = [this](QAction*& member, const char* name, const QString& caption,
                         QMenu* menu = nullptr, const QKeySequence& key = {}) {
        // Without a menu the entry goes straight onto the bar, where a click triggers it at once.
        member = menu ? menu->addAction(caption) : MenuBar->addAction(caption);
        member->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            member->setShortcut(key);
            member->setShortcutContext(Qt::WindowShortcut);
        }
    };
    MenuMenu = MenuBar->addMenu(QStringLiteral("&Menu"));
    MenuMenu->setObjectName(QStringLiteral("MenuMenu"));
    action(MenuPreferenza, "MenuPreferenza", QStringLiteral("&Preferenze"), MenuMenu,
           QKeySequence(Qt::Key_F1));
    action(MenuStampante, "MenuStampante", QStringLiteral("&Stampante"), MenuMenu,
           QKeySequence(Qt::Key_F5));
    action(Menuesporta, "Menuesporta", QStringLiteral("&Esporta"), MenuMenu,
           QKeySequence(Qt::Key_F6));
    // The shortcuts work while the menu is closed.
    addActions({MenuPreferenza, MenuStampante, Menuesporta});
    action(MenuStampante1, "MenuStampante1", QStringLiteral("Stampante"));
    action(MenuPP, "MenuPP", QStringLiteral("Preferenze"));
    action(MenuClienti, "MenuClienti", QStringLiteral("C&lienti"));
    action(MenuAiuto, "MenuAiuto", QStringLiteral("?"));
    action(MenuEsclusi, "MenuEsclusi", QStringLiteral("&Esclusi"));

    auto* body = new QWidget(this);
    outer->addWidget(body, 1);
    auto* grid = new QGridLayout(body);

    auto lineBox = [this](int i) {
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    };
    lineBox(0);
    lineBox(1);
    Label1[1]->setText(QStringLiteral("Velmorina del"));
    // Labels and boxes are paired crosswise: Label1[1] heads Text1[0], the day, and Label1[0]
    // heads Text1[1], the entry being printed.
    grid->addWidget(Label1[1], 0, 0);
    grid->addWidget(Text1[0], 0, 1);
    grid->addWidget(Label1[0], 1, 0);
    grid->addWidget(Text1[1], 1, 1);

    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setUniformItemSizes(true);
    grid->addWidget(List2, 2, 0, 1, 2);

    auto check = [this](QCheckBox*& member, const char* name, const QString& caption) {
        member = new QCheckBox(caption, this);
        member->setObjectName(QLatin1String(name));
    };
    check(Check1, "Check1", QStringLiteral("Stampa Tutte le Note (F4)"));
    check(Check2, "Check2", QStringLiteral("Stampa Tutte in un unico documento"));
    Check2->setToolTip(QStringLiteral("utile per fare un unico documento pdf"));
    check(Check3, "Check3", QStringLiteral("Tante NA"));
    Check3->setToolTip(QStringLiteral("se ci sono tante note di accredito..."));
    check(Check4, "Check4", QStringLiteral("Scrivi ImportoTotale"));
    check(Check5, "Check5", QStringLiteral("Ordina per Specie (altrimenti per immissione)"));
    check(Check6, "Check6",
          QStringLiteral("Limita la Zona di pesca A ai primi 5 caratteri (6 per Mediterraneo)"));

    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));

    auto button = [this](QPushButton*& member, const char* name, const QString& caption) {
        member = new QPushButton(caption, this);
        member->setObjectName(QLatin1String(name));
        // In a Qt dialog an auto-default button can be pressed by Enter; this turns that off, so
        // Enter starts no print by this route.
        member->setAutoDefault(false);
    };
    button(Command1, "Command1", QStringLiteral("Stampa Nota (F2)"));
    button(Command2, "Command2", QStringLiteral("&Chiudi"));
    button(Command3, "Command3", QString());

    auto* options = new QVBoxLayout;
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(Command1, 1);
    copiesRow->addWidget(Combo2);
    options->addLayout(copiesRow);
    for (QCheckBox* c : {Check1, Check2, Check3, Check4, Check5, Check6})
        options->addWidget(c);
    options->addWidget(Command3);
    options->addWidget(Command2);
    grid->addLayout(options, 3, 0, 1, 2);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(Label2, 4, 0, 1, 2);
    grid->addWidget(Label3, 5, 0, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    // Shown over the whole window by "&Esclusi", outside the layout.
    ListaEsclusi = new QListWidget(this);
    ListaEsclusi->setObjectName(QStringLiteral("ListaEsclusi"));
    ListaEsclusi->hide();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Menuesporta, &QAction::triggered, this, [this] { Command3_Click(); });
    // Follows the current row however it changes: by mouse, by arrow keys, or by setCurrentRow
    // from F8, F9 and the print run.
    connect(List2, &QListWidget::currentRowChanged, this, [this] { List2_Click(); });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });
    // The toggled signal comes only when the state changes, so the two boxes clearing each other
    // cannot go round: ticking Check1 clears Check2, whose handler then finds itself unticked and
    // does nothing.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
    // Text set by the program counts as well as typed text, so selecting a list entry also sets
    // this flag.
    for (QLineEdit* t : Text1)
        connect(t, &QLineEdit::textChanged, this, [] { Data().DayBookChanged = true; });
    connect(ListaEsclusi, &QListWidget::itemClicked, this, [this] { ListaEsclusi_Click(); });
    connect(MenuEsclusi, &QAction::triggered, this, [this] { MenuEsclusi_Click(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { MenuAiuto_Click(); });
    connect(MenuClienti, &QAction::triggered, this, [this] { MenuClienti_Click(); });
    connect(MenuPreferenza, &QAction::triggered, this, [this] { MenuPreferenza_Click(); });
    connect(MenuPP, &QAction::triggered, this, [this] { MenuPreferenza_Click(); });
    connect(MenuStampante, &QAction::triggered, this, [this] { MenuStampante_Click(); });
    connect(MenuStampante1, &QAction::triggered, this, [this] { MenuStampante1_Click(); });
}

// ---------------------------------------------------------------------------
// Opening and closing

void Znota::Form_Load() {
    // Arms Form_Unload again; while this is true the closing steps are skipped.
    unloaded_ = false;
    QPalette pal = List2->palette();
    pal.setColor(QPalette::Text, Qt::black);
    List2->setPalette(pal);
    Command3->setText(QStringLiteral("F6 - Esporta Velmorina con codici FAO"));
    plat::CurrentPrinter().setOrientation(plat::vbPRORPortrait);
    showPrinter();

    // The editor's place and size, kept while shown as the editor keeps its
    // own (FixedSizeWhileShown).
    if (QWidget* editor = EditorWindow()) setGeometry(editor->geometry());

    Combo2->clear();
    Combo2->addItems(
        {QStringLiteral("1 copia"), QStringLiteral("2 copie"), QStringLiteral("3 copie")});
    Combo2->setCurrentIndex(0);
    ListaEsclusi->hide();
    // The codes are kept for the whole session: the print run filters with them and the export
    // receives them.
    ExcludedCodes = ShowExcludedCustomers(ListaEsclusi, MenuEsclusi);
    Label2->setText(QStringLiteral("La Velmorina deve essere inviata a chi redige le fatture"));

    // With click focus only, the Tab key passes these widgets by; the list gets the focus by the
    // calls to setFocus.
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Command3), static_cast<QWidget*>(Check1),
                       static_cast<QWidget*>(Text1[0]), static_cast<QWidget*>(List2)})
        w->setFocusPolicy(Qt::ClickFocus);
    List2->setFocus();
    NoteVals().NoteSupplierCode.clear();
    Text1[1]->setEnabled(false);
    // Both text boxes are display only: they are disabled, and the program alone writes to them.
    Text1[0]->setText(Day().DayDateText);
    Text1[0]->setEnabled(false);

    // Setting a check box runs its click rule: with both FlagC1pn and
    // FlagC2pn set, Check2 stays ticked and Check1 ends clear.
    short flags[std::size(kOptionKeys)];
    // All the settings are read before any box is touched, so the click rules that run below
    // cannot change a value still to be read.
    for (size_t i = 0; i < std::size(kOptionKeys); ++i) {
        flags[i] = ReadSettingShort(*kOptionKeys[i].key);
        plat::DoEvents();
    }
    NotePrintAll = flags[0];
    NoteOneDocument = flags[1];
    NoteWriteTotal = flags[2];
    NoteVals().TrimZoneCodes = flags[3];
    NoteVals().NoteSortBySpecies = flags[4];
    // The order of these two calls decides which box wins when both flags are set: ticking Check2
    // last clears Check1. The print run takes its mode from the boxes, not from the flags read
    // here.
    Check1->setChecked(NotePrintAll == kTrue);
    Check2->setChecked(NoteOneDocument == kTrue);
    Check4->setChecked(NoteWriteTotal == kTrue);
    Check5->setChecked(NoteVals().NoteSortBySpecies == kTrue);
    Check6->setChecked(NoteVals().TrimZoneCodes == kTrue);
    // "Tante NA" has no setting: it starts clear at each opening and holds for this session only.
    Check3->setChecked(false);

    setWindowTitle(QStringLiteral("Stampa Velmorina del ") + Day().DayDateText +
                   (NoteVals().NoteSortBySpecies == kTrue
                        ? QStringLiteral(" Ordinata per Specie")
                        : QStringLiteral(" Ordinata per Immissione")));

    BuildSupplierList();

    // Selecting row 0 normally runs List2_Click through the signal. The direct call after it
    // covers an empty list, where no row changes and the entry box must be emptied.
    if (List2->count() > 0) List2->setCurrentRow(0);
    List2_Click();
    List2->setFocus();
    // Stays set while the window is open; Form_Unload clears it, so the closing steps must not be
    // skipped.
    Modes().CustomerPickForNote = kTrue;
    if (QWidget* editor = EditorWindow()) editor->hide();
    // The day's market export is kept: the day may have changed since.
    SayMarketExportOutOfDate(QStringLiteral("è già stato fatto: se la giornata è cambiata rifare "
                                            "l'esportazione per il mercato (F6)."));
}

void Znota::BuildSupplierList() {
    // BuildNoteEntries expects rows already sorted by supplier, since it compares each row with
    // the entry added last. This sorts the shared day book itself, not a copy.
    SortDayBook(DayField::Supplier, false);
    Label1[0]->setText(QStringLiteral("Velmorina in stampa : "));
    // Replaced before the list is cleared: clearing can fire List2_Click, which checks its row
    // against these entries. Row i of the list must stay entry i here, so the list widget must not
    // sort itself. Without origin, a supplier stored as "Alfa" is listed as " ::: Alfa".
    NoteEntries = BuildNoteEntries(Data().DayBookTable, Settings().NoteWithoutOrigin == kTrue);
    List2->clear();
    for (const NoteEntry& entry : NoteEntries)
        List2->addItem(NoteEntryLine(entry));
}

void Znota::Form_QueryUnload(bool& /*cancel*/) {
    // Closing is never refused: the cancel argument is left as it came and the closing steps run
    // right away.
    Form_Unload();
}

void Znota::Form_Unload() {
    // Both Form_QueryUnload and ShowDayBookNote can lead here; the flag is set before any work, so
    // a second call, even one arriving during DoEvents below, does nothing.
    if (unloaded_) return;
    unloaded_ = true;
    plat::SetBusyPointer(true);
    RenumberDayBook(true);
    // The boxes are the source of what is stored, so options changed without printing are kept
    // too. As Check1 and Check2 exclude each other, at most one of their two settings is written
    // as set.
    NotePrintAll = flagOf(Check1);
    NoteOneDocument = flagOf(Check2);
    NoteWriteTotal = flagOf(Check4);
    NoteVals().NoteSortBySpecies = flagOf(Check5);
    NoteVals().TrimZoneCodes = flagOf(Check6);
    // The pairs copy the flag values, so this table has to be built after the assignments above.
    const std::pair<const SettingDef*, short> keys[] = {
        {&Ini::NoteSortBySpecies, NoteVals().NoteSortBySpecies},
        {&Ini::NotePrintAll, NotePrintAll},
        {&Ini::NoteOneDocument, NoteOneDocument},
        {&Ini::NoteWriteTotal, NoteWriteTotal},
        {&Ini::NoteTrimZoneCodes, NoteVals().TrimZoneCodes}};
    for (const auto& [key, value] : keys) {
        WriteSettingInt(*key, value);
        plat::DoEvents();
    }
    Modes().CustomerPickForNote = kFalse;
    plat::SetBusyPointer(false);
}

// ---------------------------------------------------------------------------
// Printing

int Znota::copies() const {
    // The index counts from 0, so "3 copie" (index 2) gives 3. With nothing selected the index is
    // -1, which gives 0 and is raised to 1.
    return std::clamp(Combo2->currentIndex() + 1, 1, 3);
}

void Znota::Command1_Click() {
    // The run lets events through between notes, so the print and close buttons stay off until it
    // ends.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    SetFormBusy(this, false);
    // Options may have changed since the opening, so they are taken again from the boxes. The zone
    // flag is left out: Command3_Click reads it for the export.
    NotePrintAll = flagOf(Check1);
    NoteOneDocument = flagOf(Check2);
    NoteWriteTotal = flagOf(Check4);
    NoteVals().NoteSortBySpecies = flagOf(Check5);
    DataTables& d = Data();
    // Fills the work table anew for each run from the current day book and excluded codes. All
    // three print modes read that table, so this must come before any of them.
    FilterExcludedRows(ExcludedCodes, d.DayBookTable, d.WorkTable);

    // Three modes: Check2 prints the whole day as one document, Check1 one note for each list
    // entry, and neither box just the selected entry.
    if (Check2->isChecked()) {
        Text1[1]->setText(NoteEntryLine({NoteOrigin, NoteVals().NoteSupplierCode}));
        setWindowTitle(QStringLiteral("Tutto..."));
        // The whole-day note later groups the rows by supplier with a stable sort, so the order
        // set here survives within each supplier. Single notes get the same choice of order from
        // CollectNoteRows.
        SortTableBy1Column(d.WorkTable, NoteVals().NoteSortBySpecies == kTrue
                                            ? DayField::Species
                                            : DayField::RowNumber);
        const NotePrintContext context = noteContext();
        // A copy that did not print ends the run: the note said why.
        for (int copy = 0; copy < copies(); ++copy) {
            if (!PrintSupplierNote(d.WorkTable, QStringLiteral("TUTTO"), context)) break;
            plat::DoEvents();
        }
    } else if (!Check1->isChecked()) {
        // The current row is -1 when nothing is selected; the user is then asked to choose, and
        // nothing prints.
        if (List2->currentRow() >= 0)
            PrintSelectedNote(List2->currentRow());
        else
            plat::MsgBox(QStringLiteral("Scegliere un cliente sulla lista e ridare il comando"),
                         plat::vbExclamation);
    } else {
        // A note that did not print ends the run, so one failure is said
        // once and the list stays on the note that failed.
        bool printed = true;
        // Copies are the outer loop, so sets come out collated: two copies of entries A and B
        // print as A, B, A, B. An empty list prints nothing and gives no message.
        for (int copy = 0; copy < copies() && printed; ++copy) {
            for (int i = 0; i < List2->count() && printed; ++i) {
                List2->setCurrentRow(i);
                // An entry with no rows left also gives true, so it does not stop the run; only a
                // failed print does.
                printed = PrintSelectedNote(i);
                plat::DoEvents();
            }
        }
    }

    plat::DoEvents();
    // Reached after a failed or empty run as well, since no branch above returns early; the window
    // would otherwise stay disabled.
    setEnabled(true);
    Command1->setEnabled(true);
    Command2->setEnabled(true);
    setWindowTitle(QStringLiteral("Stampa Velmorina ... "));
    SetFormBusy(this, true);
}

bool Znota::PrintSelectedNote(int position) {
    // True means that the run may go on, so a position outside the entries is passed over like an
    // entry without rows.
    if (position < 0 || position >= NoteEntries.size()) return true;
    const NoteEntry& entry = NoteEntries[position];
    List2->setCurrentRow(position);
    Text1[1]->setText(NoteEntryLine(entry));
    setWindowTitle(QStringLiteral("Eleborazione in corso ... "));

    // CollectNoteRows trims field 2 of each row but compares it with the supplier as given, so a
    // name kept with its blanks ("Alfa ") would match no row.
    const QString supplier = entry.supplier.trimmed();
    // The origin and the supplier must be stored before noteContext is called below, because it
    // reads them from these two places.
    NoteOrigin = entry.origin.trimmed();
    NoteVals().NoteSupplierCode = supplier;
    setWindowTitle(supplier + QStringLiteral("   ") + NoteOrigin);

    NoteRows = CollectNoteRows(Data().WorkTable, supplier, NoteOrigin,
                               Settings().NoteWithoutOrigin == kTrue,
                               NoteVals().NoteSortBySpecies == kTrue);
    // A supplier whose rows all belong to listed excluded customers has no
    // note, and nothing is said.
    if (NoteRows.rowCount() == 0) return true;

    // The supplier's name travels in the context and not as the argument: a supplier called
    // "TUTTO" would otherwise get the whole-day layout.
    return PrintSupplierNote(NoteRows, QString(), noteContext());
}

NotePrintContext Znota::noteContext() {
    NotePrintContext context;
    context.supplier = NoteVals().NoteSupplierCode;
    context.origin = NoteOrigin;
    // Read from the box at the moment of the call, while the total option comes from the flag
    // taken when the run began. Single notes build a context each; the copies of a whole-day note
    // share one.
    context.manyCreditNotes = Check3->isChecked();
    context.writeTotal = NoteWriteTotal == kTrue;
    // Holds this window's pointer, so the context must not outlive the window; here it is used
    // only during the print call.
    context.caption = [this](const QString& t) { setWindowTitle(t); };
    return context;
}

// ---------------------------------------------------------------------------
// Controls

void Znota::List2_Click() {
    const int row = List2->currentRow();
    // Without a current row, as when the list is cleared, the row is -1 and the box is emptied.
    Text1[1]->setText(row >= 0 && row < NoteEntries.size() ? NoteEntryLine(NoteEntries[row])
                                                           : QString());
}

void Znota::List2_DblClick() {
    // With both boxes clear, Command1_Click takes the branch for the selected entry. The boxes are
    // not ticked again afterwards, so closing the window stores them as clear.
    Check1->setChecked(false);
    Check2->setChecked(false);
    Command1_Click();
}

void Znota::Check1_Click() {
    if (Check1->isChecked()) Check2->setChecked(false);
}

void Znota::Check2_Click() {
    if (Check2->isChecked()) Check1->setChecked(false);
}

void Znota::Command3_Click() {
    runTwice();
    // Stored before the export so that it works with the box as it stands now, not as it was at
    // the opening.
    NoteVals().TrimZoneCodes = flagOf(Check6);
    Modes().TransferDrive.clear();
    ExportMarketStatistics(ExcludedCodes);
    SetFormBusy(this, true);
}

void Znota::ListaEsclusi_Click() {
    ListaEsclusi->hide();
}

void Znota::MenuEsclusi_Click() {
    // The list is visible only while TellExcludedCustomers runs and is hidden when that returns.
    // With no codes it is not shown at all, but the call is still made.
    ListaEsclusi->hide();
    if (!ExcludedCodes.isEmpty()) {
        // The list belongs to no layout, so it is sized to the window at each showing and raised
        // above the other widgets.
        ListaEsclusi->setGeometry(rect());
        ListaEsclusi->raise();
        ListaEsclusi->show();
    }
    TellExcludedCustomers(ExcludedCodes);
    ListaEsclusi->hide();
}

void Znota::MenuAiuto_Click() {
    plat::MsgBox(MarketExportHelpText(), plat::vbInformation);
}

void Znota::MenuClienti_Click() {
    ShowCustomerList(false);
    // Exclusions may have been changed in the customer list, so the codes are read again. The work
    // table follows at the next print, which filters it anew.
    ExcludedCodes = ShowExcludedCustomers(ListaEsclusi, MenuEsclusi);
}

void Znota::MenuPreferenza_Click() {
    ShowPreferences();
}

void Znota::MenuStampante_Click() {
    ChoosePrinter(QStringLiteral("stampante"));
}

void Znota::MenuStampante1_Click() {
    ChoosePrinter(QStringLiteral("stampante"));
    showPrinter();
}

void Znota::showPrinter() {
    // The printer's text is put in the label's window title, which a label inside a window does
    // not display, so it is copied to the label's visible text.
    ShowPrinterInCaption(Label3);
    Label3->setText(Label3->windowTitle());
}

// ---------------------------------------------------------------------------
// Keys

bool Znota::Form_KeyDown(int keyCode, int /*shift*/) {
    // Gives true for the keys handled here and false for the rest. F1, F5 and F6 are absent
    // because they are shortcuts of the menu actions made in build.
    const int count = List2->count();
    switch (keyCode) {
    case plat::vbKeyEscape:
        close();
        return true;
    case plat::vbKeyF2:
        Command1_Click();
        return true;
    case plat::vbKeyF3:
        Command3_Click();
        return true;
    case plat::vbKeyF4:
        // Goes through the toggled signal, so ticking by F4 also clears Check2.
        Check1->setChecked(!Check1->isChecked());
        return true;
    case plat::vbKeyF8: {
        List2->setFocus();
        // Stops here on an empty list, where the last row, count - 1, would be -1.
        if (count == 0) return true;
        const int row = List2->currentRow();
        // One row up, wrapping round: with 3 entries, row 1 goes to 0 and row 0 to 2. No selection
        // (-1) also goes to the last.
        List2->setCurrentRow(row <= 0 ? count - 1 : row - 1);
        return true;
    }
    case plat::vbKeyF9: {
        if (count == 0) return true;
        const int row = List2->currentRow();
        // One row down, wrapping round: with 3 entries, row 1 goes to 2 and row 2 to 0. No
        // selection starts at the first.
        List2->setCurrentRow(row < 0 || row >= count - 1 ? 0 : row + 1);
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------

void ShowDayBookNote() {
    // A window left from an earlier call is dropped first, so each session starts with newly built
    // widgets.
    if (FormLoaded<Znota>()) UnloadForm<Znota>();
    // Becomes null if the window is deleted while it is shown, which is why each step after
    // ShowModal tests it first.
    QPointer<Znota> note = &TheForm<Znota>();
    note->Form_Load();
    plat::ShowModal(note);
    // However it went away, its closing steps run once.
    if (note && !note->Unloaded()) note->close();
    // Covers a close that did not reach the closing steps: without them the options would not be
    // saved and CustomerPickForNote would stay set.
    if (note && !note->Unloaded()) note->Form_Unload();
    UnloadForm<Znota>();
}
