/*
 * Runs the window that prints the day's invoices and credit notes. build makes the controls once;
 * Form_Load then reads the saved choices, loads the entries and filters them, and only if it
 * returns true does ShowInvoiceWindow show the window. The option boxes are the working state:
 * PrintOptions turns them into an InvoicePrintOptions, which printRun hands on for whole lists and
 * printOneDocument for one document. Neither changes the boxes or the printer before the "issued"
 * callback, so a cancelled print leaves them as they were. Problems met on the way are gathered in
 * runProblems_.
 */
#include "invoices/ZFatture.h"
#include "invoices/InvoiceWindowFlows.h"

#include "core/Files.h"
#include "core/frmStampaRARA.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/PrintHelpers.h"
#include "core/ScopedFlag.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/WindowHelpers.h"
#include "invoices/DocumentListModes.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/PageFiles.h"
#include "invoices/PageProgress.h"
#include "notes/ExcludedCustomers.h"
#include "notes/NotesState.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/FormBusy.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

// The second custom layout ("Personalizzata 2"), kept like the first so that
// "Completa" comes back with the layout it goes with. Only this window reads
// and writes it.
static constexpr SettingDef kSecondInvoiceLayout{"FlagPersonalizzata2", SettingKind::Flag, "0"};

namespace {

// Wide enough for the three sort buttons' captions side by side.
constexpr int kWidthTwips = 8400;
// In twips, 1440 to the inch: at 96 pixels per inch a pixel is 15 twips, which makes this 613
// pixels and the width above 560.
constexpr int kMinHeightTwips = 9195;
const QString CRLF = QStringLiteral("\r\n");

} // namespace

// Returned by reference: Form_Load, writeWindowSettings and printOneDocument all change the same
// flags, and code outside the window sees their latest values.
InvoiceLayoutFlags& InvoiceFlags() {
    return ProgramState<InvoiceLayoutFlags>();
}

// Only the controls are made here. Everything that depends on the day waits for Form_Load, which
// can refuse to open the window.
ZFatture::ZFatture() {
    setObjectName(QStringLiteral("ZFatture"));
    build();
}

void ZFatture::build() {
    // Must come first: the next lines use menus and entries, such as MenuPreferenza, MenuMostra
    // and menuaiuto1, that build does not create itself.
    buildMenuBar();
    MenuPreferenza->setShortcut(QKeySequence(Qt::Key_F1));
    MenuStampante->setShortcut(QKeySequence(Qt::Key_F5));
    MenuTransazioni =
        Named(new QAction(QStringLiteral("Transazioni"), MenuMostra), "MenuTransazioni");
    // insertAction places the new entry just before MenuMostraFat; addAction would put it at the
    // end of the menu.
    MenuMostra->insertAction(MenuMostraFat, MenuTransazioni);
    MenuQuor = MenuEntry(menuaiuto1, "MenuQuor", QStringLiteral("Formato record Quor"));
    MenuSemplice = MenuEntry(menuaiuto1, "MenuSemplice", QStringLiteral("Formato Record semplice"));
    connect(MenuTransazioni, &QAction::triggered, this, [this] { MenuTransazioni_Click(); });
    connect(MenuMostraFat, &QAction::triggered, this, [this] { MenuMostraFat_Click(); });
    connect(MenuMostraReport, &QAction::triggered, this, [this] { MenuMostraReport_Click(); });
    connect(MenuEsclusi, &QAction::triggered, this, [this] { MenuEsclusi_Click(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { MenuAiuto_Click(); });
    connect(MenuAiuto2, &QAction::triggered, this, [this] { MenuAiuto2_Click(); });
    connect(MenuSemplice, &QAction::triggered, this, [this] { MenuSemplice_Click(); });

    ListaTitolo = Named(new QListWidget(this), "ListaTitolo");
    MList2 = Named(new QListWidget(this), "MList2");
    ListNA = Named(new QListWidget(this), "ListNA");
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    Label1[0]->setText(QStringLiteral("Destinatario"));
    Label1[1]->setText(QStringLiteral("data"));
    Label1[2]->setText(QStringLiteral("riferimento DDT"));
    Label1[3]->setText(QStringLiteral("numero fattura"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));

    // The object names of these boxes are more than labels: eventFilter finds the hint for a
    // control by its name, so a renamed box loses its hint without any error.
    Check1 = Named(new QCheckBox(QStringLiteral("Personalizzata 2"), this), "Check1");
    Personalizzata = Named(new QCheckBox(QStringLiteral("Personalizzata"), this), "Personalizzata");
    Completa = Named(new QCheckBox(QStringLiteral("Completa"), this), "Completa");
    Tutte = Named(new QCheckBox(QStringLiteral("Tutte"), this), "Tutte");
    Stampale = Named(new QCheckBox(QStringLiteral("Stampa"), this), "Stampale");
    Stampale->setToolTip(QStringLiteral("Stampa sulla stampante predefinita"));
    // The box can still be ticked with the mouse, but it never takes the keyboard focus, so a
    // click on it does not move the focus away from the list in use.
    Stampale->setFocusPolicy(Qt::NoFocus);
    Paginax2 = Named(new QCheckBox(QStringLiteral("2 x pagina"), this), "Paginax2");
    Paginax2->setToolTip(QStringLiteral("Solo per stamoa"));
    Check2 = Named(new QCheckBox(QStringLiteral("Solo gli Esclusi (fatture) "), this), "Check2");
    Check3 = Named(new QCheckBox(QStringLiteral("Ristoranti"), this), "Check3");
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));

    Command1 = CommandButton(this, "Command1", QStringLiteral("Ordina per Codice Codice"));
    Command4 = CommandButton(this, "Command4", QStringLiteral("Ordina per Numero Fattura"));
    Command5 = CommandButton(this, "Command5", QStringLiteral("Ordina Nome per Cliente"));
    Command3 = CommandButton(this, "Command3", QStringLiteral("Stampa Fat+Na"));
    Command6 = CommandButton(this, "Command6", QStringLiteral("Archivio"));
    Command7 = CommandButton(this, "Command7", QStringLiteral("Report"));
    ModificaFAT = CommandButton(this, "ModificaFAT", QStringLiteral("Modifica FAT"));
    ModificaNA = CommandButton(this, "ModificaNA", QStringLiteral("Modifica NA"));
    Command2 = CommandButton(this, "Command2", QStringLiteral("&Chiudi"));
    setUpDocumentControls();
    // Room for a single row: the height of the list's font and 8 pixels for the frame. It holds
    // the column titles over MList2.
    ListaTitolo->setFixedHeight(QFontMetrics(DocumentListFont()).height() + 8);
    ListNA->setMaximumHeight(150);

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menuBar);
    auto* sorts = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command4, Command5})
        sorts->addWidget(b);
    top->addLayout(sorts);
    auto* boxes = new QGridLayout;
    // "Destinatario" (Label1(0)) is the caption of the name box Text1(1),
    // "data" (Label1(1)) that of the date box Text1(0).
    for (int i = 0; i < 4; ++i) {
        // Swaps the first two captions and leaves the others: label 0 goes to column 1, label 1 to
        // column 0, labels 2 and 3 to their own columns. The boxes on the next line are not
        // swapped.
        boxes->addWidget(Label1[i], 0, i < 2 ? 1 - i : i);
        boxes->addWidget(Text1[i], 1, i);
    }
    // The name takes the widest column; the day's date keeps the room its
    // text needs and no more.
    dateBox()->setFixedWidth(
        dateBox()->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 14);
    // The other boxes share the rest by the columns' stretch, whatever width
    // they would ask for.
    for (int i = 1; i < 4; ++i)
        Text1[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The name and reference columns share the free width 3 to 2: of 300 pixels they get 180 and
    // 120. The outer columns have no stretch and take only the width they need.
    boxes->setColumnStretch(0, 0);
    boxes->setColumnStretch(1, 3);
    boxes->setColumnStretch(2, 2);
    boxes->setColumnStretch(3, 0);
    top->addLayout(boxes);
    auto* fix = new QHBoxLayout;
    fix->addWidget(ModificaFAT);
    fix->addWidget(ModificaNA);
    fix->addStretch();
    fix->addWidget(new QLabel(QStringLiteral("Città"), this));
    fix->addWidget(Text2);
    top->addLayout(fix);
    top->addWidget(ListaTitolo);
    // The only row with a stretch factor, so a taller window lengthens the invoice list and leaves
    // the other rows at their height.
    top->addWidget(MList2, 1);
    top->addWidget(ListNA);
    auto* options = new QGridLayout;
    options->addWidget(Personalizzata, 0, 0);
    options->addWidget(Check1, 0, 1);
    options->addWidget(Completa, 0, 2);
    options->addWidget(Combo2, 0, 3);
    options->addWidget(Tutte, 1, 0);
    options->addWidget(Stampale, 1, 1);
    options->addWidget(Paginax2, 1, 2);
    options->addWidget(Check2, 2, 0, 1, 2);
    options->addWidget(Check3, 2, 2);
    options->addWidget(Label2, 2, 3);
    top->addLayout(options);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command6, Command7})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(Command2);
    top->addLayout(commands);
    top->addWidget(Label3);
    KeepPlacesWhenHidden(this); // the sorts hide the lists while they refill them

    setFixedWidth(plat::TwipsToPixels(kWidthTwips));
    setMinimumHeight(plat::TwipsToPixels(kMinHeightTwips));

    // clicked is sent for the user's clicks and not for setChecked. Form_Load can therefore
    // restore the boxes without running these handlers, and the two custom layout boxes can untick
    // each other without calling each other in turn. Connecting toggled instead would break both.
    connect(Personalizzata, &QCheckBox::clicked, this, [this] { Personalizzata_Click(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    // The hints follow the pointer's moves over the boxes: a window that
    // opens under a pointer standing still shows the line of its list.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Paginax2, Personalizzata, Stampale, Tutte, Check1,
                                         Completa, Check2, Command6, Command2}) {
        // Without tracking, Qt sends move events only while a mouse button is held down, and the
        // hints would not appear.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

// ---- opening and closing -----------------------------------------------------------

bool ZFatture::Form_Load() {
    // Loads the window's state in a fixed order: saved choices, boxes, entries, filters, lists.
    // While loading_ is set, the handlers that would close the window return at once. A false
    // result means the window must not be shown.
    ScopedFlag loading(loading_);
    // The layouts and page writers show their progress in this caption.
    SetProgressWindow(this);
    MenuQuor->setVisible(false);
    MenuTransazioni->setVisible(false);

    const TextTable& customers = Data().Customers;

    // Neither box is among the settings that writeWindowSettings keeps, so both start unticked at
    // each load.
    Stampale->setChecked(false);
    Paginax2->setChecked(false);
    Command6->setText(QStringLiteral("Scegli..."));

    InvoiceFlags().CustomInvoiceLayout = ReadSettingShort(Ini::CustomInvoiceLayout);
    InvoiceFlags().CompleteInvoiceLayout = ReadSettingShort(Ini::CompleteInvoiceLayout);
    // Read before the call below, whose message tells the user whether the excluded customers'
    // invoices are the only ones listed or are left out.
    ExcludedOnly = ReadSettingShort(Ini::InvoicesExcludedOnly);
    // The excluded customers of the registry: their count in the menu
    // caption; the lists leave them out by the registry itself. Those who
    // bought on the day are named, with what becomes of their invoices.
    excludedCodes_ = ShowExcludedCustomers(
        nullptr, MenuEsclusi, &Data().DayBookTable,
        ExcludedOnly != 0 ? QStringLiteral("Solo le loro fatture del ") + Day().DayDateText +
                                QStringLiteral(" sono nella lista (\"Solo gli Esclusi\").")
                          : QStringLiteral("Le loro fatture del ") + Day().DayDateText +
                                QStringLiteral(" non sono nella lista."));
    RestaurantsOnly = ReadSettingShort(Ini::InvoicesRestaurantsOnly);
    // When the mode is off, a restaurant choice saved earlier must not go on filtering behind a
    // hidden box. The flag is cleared here, the box is unticked below, and writeWindowSettings
    // then stores the choice as off.
    if (Settings().RestaurantsMode == 0) {
        Check3->hide();
        RestaurantsOnly = 0;
    }
    Check2->setChecked(ExcludedOnly != 0);
    Check3->setChecked(RestaurantsOnly != 0);
    Personalizzata->setChecked(InvoiceFlags().CustomInvoiceLayout != 0);
    Completa->setChecked(InvoiceFlags().CompleteInvoiceLayout != 0);
    // The layout boxes come back as they were left: the two custom layouts
    // exclude each other.
    Check1->setChecked(ReadSettingShort(kSecondInvoiceLayout) != 0 && !Personalizzata->isChecked());

    setCaption(QStringLiteral("Stampa Fatture del ") + Day().DayDateText);
    ModificaNA->hide();
    // The filters below work on the entries loaded here, and the count of MList2 tells whether
    // there are any invoices to filter.
    if (!loadEntries()) return false;

    Label2->clear();
    if (MList2->count() > 0) {
        const int listed = EntryCount(InvoiceEntries);
        const int leftOut = FilterExcludedEntries(InvoiceEntries, customers, ExcludedOnly != 0);
        // With "Solo gli Esclusi" on, nothing remains when the filter drops as many invoices as
        // were listed, say 12 of 12, and there is no credit note either. A single credit note is
        // enough to open the window with an empty invoice list.
        if (ExcludedOnly != 0 && leftOut == listed && ListNA->count() == 0) {
            plat::MsgBox(QStringLiteral(" le liste sono vuote...nulla da fare"),
                         plat::vbInformation);
            Check2->setChecked(false);
            ExcludedOnly = 0;
            // The choice is switched off and the loading flag released before Form_Unload, so that
            // it works on the corrected state and not on one still being loaded.
            loading.release();
            Form_Unload();
            return false;
        }
        Label2->setText(CountOf(leftOut, QStringLiteral("Escluso"), QStringLiteral("Esclusi")));
    } else {
        Label2->setText(QStringLiteral("0 Esclusi"));
    }
    // Applied to what the first filter left, so with both choices on an invoice must pass both.
    // Credit notes are not touched here.
    if (Settings().RestaurantsMode != 0 && RestaurantsOnly != 0 && EntryCount(InvoiceEntries) > 0)
        FilterRestaurantEntries(InvoiceEntries, customers);
    // The filters change InvoiceEntries and not the list on screen. Refilling has to come after
    // both of them, or the rows shown would no longer match the entries that are printed.
    fillList(MList2, InvoiceEntries);
    showLoadedEntries();
    return true;
}

// Copies the boxes into the members, the shared flags and the settings, then writes each value.
// Returns false if any write failed.
bool ZFatture::writeWindowSettings() {
    ExcludedOnly = Check2->isChecked() ? kTrue : kFalse;
    RestaurantsOnly = Check3->isChecked() ? kTrue : kFalse;
    InvoiceFlags().CustomInvoiceLayout = Personalizzata->isChecked() ? kTrue : kFalse;
    InvoiceFlags().CompleteInvoiceLayout = Completa->isChecked() ? kTrue : kFalse;
    // The place is kept like the window's other boxes: the documents printed
    // took it from the box.
    Settings().ConsignmentCity = Text2->text().trimmed();
    bool written =
        WriteSettingFlag(Ini::CustomInvoiceLayout, InvoiceFlags().CustomInvoiceLayout != 0);
    plat::DoEvents();
    // &= on bool evaluates its right side whatever the left one is, so a failed write does not
    // keep the later ones from being tried. With && the first failure would drop the rest.
    written &=
        WriteSettingFlag(Ini::CompleteInvoiceLayout, InvoiceFlags().CompleteInvoiceLayout != 0);
    // This choice has no flag in memory like the other layouts, so it is read straight from the
    // box, after the first DoEvents. The other boxes were read before any pending event could run.
    written &= WriteSettingFlag(kSecondInvoiceLayout, Check1->isChecked());
    plat::DoEvents();
    written &= WriteSettingText(Ini::ConsignmentCity, Settings().ConsignmentCity);
    plat::DoEvents();
    written &= WriteSettingFlag(Ini::InvoicesExcludedOnly, ExcludedOnly != 0);
    plat::DoEvents();
    written &= WriteSettingFlag(Ini::InvoicesRestaurantsOnly, RestaurantsOnly != 0);
    plat::DoEvents();
    return written;
}

bool ZFatture::eventFilter(QObject* watched, QEvent* event) {
    // Built on the first call and kept, since this filter runs for every event of the watched
    // controls. Command2 has an empty hint on purpose: it is still found by contains, so moving
    // over the button clears the line.
    static const QHash<QString, QString> hints = {
        {QStringLiteral("Paginax2"),
         QStringLiteral("Stampa due fatture per pagina (foglio verticale)")},
        {QStringLiteral("Personalizzata"), QStringLiteral("Stampa le fatture con grafica")},
        {QStringLiteral("Stampale"), QStringLiteral("Stampa le fatture con la stampante")},
        {QStringLiteral("Tutte"),
         QStringLiteral("Scrive tutte le fatture in formato Testo su disco")},
        {QStringLiteral("Check1"), QStringLiteral("Stampa le fatture con grafica (alternativa)")},
        {QStringLiteral("Completa"),
         QStringLiteral("Grafica Completa, insieme a Personalizzata o Personalizzata 2")},
        {QStringLiteral("Check2"), QStringLiteral("Stampa solo le fatture degli esclusi")},
        {QStringLiteral("Command6"), QStringLiteral("Opzioni predefinite")},
        {QStringLiteral("Command2"), QString()},
    };
    // Names that are not in the table pass through untouched, whatever other objects the base
    // class may watch.
    const bool hinted = hints.contains(watched->objectName());
    if (event->type() == QEvent::MouseMove && hinted) {
        Label3->setText(hints.value(watched->objectName()));
    } else if (event->type() == QEvent::Leave && hinted) {
        // The pointer gone, the line says again which list the window works on.
        Label3->setText(DocumentListHint(InvoiceMode));
    }
    // The event always goes on to the base class and is not consumed here, so the boxes and
    // buttons still react to the mouse as usual.
    return InvoiceWindowBase::eventFilter(watched, event);
}

// ---- lists and modes --------------------------------------------------------------------

void ZFatture::MList2_GotFocus() {
    // A sort hides the lists while it refills them. Focus that moves in that moment is not the
    // user's choice and must not change the mode the window works in.
    if (MList2->isVisible()) ShowInvoiceMode();
}

void ZFatture::ListNA_GotFocus() {
    // The same guard as for the invoice list.
    if (ListNA->isVisible()) ShowCreditNoteMode();
}

void ZFatture::Modifica_Vet_Tabella_Tutto(int field) {
    // The sort buttons and ToggleArchiveRun all come through here with a value of EntryField, so
    // one order applies to the window's document lists together.
    SortDocumentListsOf(*this, field);
}

// ---- option boxes and buttons ---------------------------------------------------------

void ZFatture::Personalizzata_Click() {
    // Unticks the other layout even when this click only cleared its own box. Together with
    // Check1_Click and the test in Form_Load this keeps at most one of the two ticked; both may be
    // off.
    Check1->setChecked(false);
}

void ZFatture::Check1_Click() {
    Personalizzata->setChecked(false);
}

void ZFatture::Check2_Click() {
    CloseToListExcludedOnly();
}

void ZFatture::CloseToListExcludedOnly() {
    // The filter is applied only in Form_Load, so a new choice cannot act on the entries already
    // loaded: the window says so and closes, to be opened again. The test keeps this from
    // happening while the window is still being loaded or is not yet on screen.
    if (!isVisible() || loading_) return;
    plat::MsgBox(QStringLiteral("Riavviare la Procedura..."), plat::vbInformation);
    close();
}

void ZFatture::Check3_Click() {
    CloseToListRestaurantsOnly();
}

void ZFatture::CloseToListRestaurantsOnly() {
    // Works as CloseToListExcludedOnly does, since the restaurant filter too is applied only
    // during loading.
    if (!isVisible() || loading_) return;
    plat::MsgBox(QStringLiteral("Solo Ristoranti: Riavviare la Procedura..."), plat::vbInformation);
    close();
}

void ZFatture::Command1_Click() {
    SortListsByCode();
}

void ZFatture::SortListsByCode() {
    // Order by customer code goes with one document per sheet, for handing out to the customers,
    // so "2 x pagina" is taken off. A caller who wants it must tick it after the sort.
    Modifica_Vet_Tabella_Tutto(EntryField::Code);
    Paginax2->setChecked(false);
}

void ZFatture::Command4_Click() {
    SortListsByNumber();
}

void ZFatture::SortListsByNumber() {
    // Order by number is the archive order, which is printed two to a sheet; the tick is set along
    // with the sort. Sorting by name, in Command5_Click, leaves the box alone.
    Modifica_Vet_Tabella_Tutto(EntryField::Number);
    Paginax2->setChecked(true);
}

void ZFatture::Command5_Click() {
    Modifica_Vet_Tabella_Tutto(EntryField::Name);
}

void ZFatture::Command6_Click() {
    ToggleArchiveRun();
}

void ZFatture::ToggleArchiveRun() {
    // Three ticks mean that the archive set is in force, and only then does the click switch to
    // the customers' set. Any other state leads to the archive set: from the state after loading,
    // the first click ticks all three and sorts by number, the second leaves only "Tutte" and
    // sorts by code. If the user clears one box by hand, the sum is 2 and the next click restores
    // the archive set.
    const int s = int(Stampale->isChecked()) + int(Tutte->isChecked()) + int(Paginax2->isChecked());
    if (s != 3) {
        Stampale->setChecked(true);
        Tutte->setChecked(true);
        Paginax2->setChecked(true);
        Modifica_Vet_Tabella_Tutto(EntryField::Number);
        Command6->setText(QStringLiteral("Archivio"));
    } else {
        Stampale->setChecked(false);
        Paginax2->setChecked(false);
        Tutte->setChecked(true);
        Modifica_Vet_Tabella_Tutto(EntryField::Code);
        // The caption names the set that has just been chosen, not what the next click will do.
        Command6->setText(QStringLiteral("x Clienti"));
    }
}

void ZFatture::Command7_Click() {
    WriteIssuedDocumentsReport();
}

void ZFatture::WriteIssuedDocumentsReport() {
    // The report run writes text pages: no graphic layout goes with it. The
    // boxes come back as the agent left them when the run is not made.
    QCheckBox* const boxes[] = {Personalizzata, Completa, Stampale, Tutte, Paginax2};
    // Keeps the ticks in the same order as boxes, so that each goes back to its own box if the run
    // is not made.
    bool ticked[std::size(boxes)];
    for (size_t i = 0; i < std::size(boxes); ++i)
        ticked[i] = boxes[i]->isChecked();
    Personalizzata->setChecked(false);
    Completa->setChecked(false);
    Stampale->setChecked(false);
    Tutte->setChecked(true);
    Paginax2->setChecked(false);
    // Cleared before the run, because a value left by an earlier run would look like a
    // confirmation. The "issued" callback in printRun sets it once the run's last question is
    // answered.
    runConfirmed_ = false;
    PrintAllDocuments();
    // Covers each way in which the run ends before its documents are issued, such as Cancel at the
    // question. After a confirmed run the boxes are not put back.
    if (!runConfirmed_) {
        for (size_t i = 0; i < std::size(boxes); ++i)
            boxes[i]->setChecked(ticked[i]);
        return;
    }
    const QString report = IssuedDocumentsReportPath();
    // Opens the folder that holds the report and not the report itself, which
    // OpenIssuedDocumentsReport does. An empty path opens nothing.
    if (!report.isEmpty()) plat::OpenFolder(FolderOfPath(report));
}

bool ZFatture::anyCustomLayout() const {
    return Personalizzata->isChecked() || Check1->isChecked();
}

bool ZFatture::exactlyOneCustomLayout() const {
    // Different values mean that just one of the two is ticked: true and false give true, equal
    // values give false.
    return Personalizzata->isChecked() != Check1->isChecked();
}

bool ZFatture::refuseCompleteLayoutAlone() {
    // Returns true when the print is refused, so callers stop on true. "Completa" only modifies
    // one of the custom layouts, and alone it does not choose between them.
    if (!Completa->isChecked() || anyCustomLayout()) return false;
    plat::MsgBox(QStringLiteral("\"Completa\" stampa con la grafica Completa solo insieme a "
                                "\"Personalizzata\" o \"Personalizzata 2\".") +
                     CRLF +
                     QStringLiteral("Spuntare anche una delle due, oppure togliere la spunta a "
                                    "\"Completa\" per i documenti in formato testo.") +
                     CRLF + QStringLiteral("Nulla è stato stampato."),
                 plat::vbExclamation);
    // In this window SetFormBusy is given false when a run starts and true when it ends. Passing
    // true here leaves the window as it is after a finished run.
    SetFormBusy(this, true);
    return true;
}

int ZFatture::copies() const {
    // The entries of Combo2 stand for 1, 2, 3 copies and so on: index 2 gives 3. With nothing
    // selected the index is -1, and the maximum turns that into 1 copy.
    return std::max(0, Combo2->currentIndex()) + 1;
}

void ZFatture::setCaption(const QString& text) {
    setWindowTitle(text);
}

void ZFatture::problem(const QString& text) {
    // Shown at once and also kept, because the closing message of printRun depends on whether the
    // list is empty and gives the number of problems.
    runProblems_ << text;
    plat::MsgBox(text, plat::vbExclamation);
}

QString ZFatture::PrinterOrientationPrompt(int wanted) const {
    return OrientationHint(wanted);
}

void ZFatture::refusingOneAtATime() {
    Paginax2->setChecked(false);
}

// Works in three steps: decide paper, orientation and sheets from the boxes, ask the user with a
// text built from those decisions, then print and report. Up to the answer only local variables
// change, so Cancel leaves the boxes, the printer and the lists as they were.
void ZFatture::printRun() {
    // What the run will print with, worked out before the question and set
    // only after its OK.
    int wanted = plat::vbPRORLandscape;
    bool printPages = Stampale->isChecked();
    // "2 x pagina" is a way to print: without "Stampa" the run writes its
    // pages only, as its question says.
    bool twoPerSheet = Paginax2->isChecked() && printPages;
    // A custom layout prints in portrait, one document to a sheet, whatever "2 x pagina" says.
    // Otherwise two to a sheet is portrait too, and a single text page keeps the landscape set
    // above.
    if (exactlyOneCustomLayout()) {
        twoPerSheet = false;
        printPages = true;
        wanted = plat::vbPRORPortrait;
    } else if (twoPerSheet) {
        wanted = plat::vbPRORPortrait;
    }

    QString text = PrinterOrientationText() + CRLF + CRLF;
    // Tested before printPages, which the custom layout has set to true as well; in the other
    // order the question would describe a text print.
    if (anyCustomLayout()) {
        text +=
            QStringLiteral("Stampa tutte le fatture e note di accredito personalizzate ") + CRLF;
        text += QStringLiteral("la stampa avviene nell'ordine che si vede in lista.") + CRLF;
        text += PrinterOrientationPrompt(1) + CRLF;
    } else if (printPages && twoPerSheet) {
        text += QStringLiteral(
                    "Stampa (sulla stampante) ed esporta tutte le fatture e le note di credito") +
                CRLF;
        text += QStringLiteral(
                    "Stampa due fatture per pagina (in verticale) ordinate per numero di fattura") +
                CRLF;
        text += QStringLiteral("per ARCHIVIAZIONE.") + CRLF;
        text += PrinterOrientationPrompt(1) + CRLF;
    } else if (printPages) {
        text += QStringLiteral(
                    "Stampa (sulla stampante) ed esporta tutte le fatture e le note di credito") +
                CRLF;
        text += QStringLiteral("la stampa avviene nell'ordine che si vede in lista.") + CRLF;
        text += QStringLiteral("Stampa una fatture per pagina (in orizzontale) ") + CRLF;
        text += PrinterOrientationPrompt(2) + CRLF;
    } else {
        text += QStringLiteral(
                    "Salva su disco le fatture (un file per pagina) ordinate per codice cliente") +
                CRLF;
        text += QStringLiteral("per i clienti (e casellario).") + CRLF;
    }
    text += RunDocumentsText(InvoiceEntries, CreditNoteEntries) + CRLF;
    text += CRLF + QStringLiteral("i dati devono essere giusti.") + CRLF +
            QStringLiteral("OK per continuare...");
    // A return here leaves runConfirmed_ false, which is how WriteIssuedDocumentsReport learns
    // that it must put its boxes back.
    if (plat::MsgBox(text, plat::vbOKCancel + plat::vbInformation) != plat::vbOK) return;

    SetFormBusy(this, false);
    // Emptied for each run, so that the count in the closing message covers this run alone.
    runProblems_.clear();
    setCaption(QStringLiteral("Controlo numerazione...."));
    // A graphic run prints on paper only, one layout for all documents.
    if (MList2->count() > 0 && Personalizzata->isChecked()) {
        twoPerSheet = false;
        printPages = false;
    }
    // PrintOptions reads the boxes, which still show the user's choice and not the run's. The two
    // values decided above therefore have to be put over it afterwards.
    InvoicePrintOptions options = PrintOptions();
    options.twoPerSheet = twoPerSheet;
    options.printPages = printPages;
    // The boxes and the printer take the run's choice once its last
    // question (a customer's details, the register) is answered.
    options.issued = [&] {
        // The callback holds the local variables by reference. That works because
        // PrintInvoiceLists is called below within the same function; the callback must not be
        // kept and called after printRun has returned.
        runConfirmed_ = true;
        Paginax2->setChecked(twoPerSheet);
        Stampale->setChecked(printPages);
        plat::CurrentPrinter().setOrientation(wanted);
    };
    // The run takes each document from its entry; the correction boxes stay
    // on the entry the user selected, so that a correction made after the
    // run applies what they show to the entry they show.
    const BatchResult done =
        PrintInvoiceLists(Data().DayBookTable, InvoiceEntries, CreditNoteEntries, options,
                          outcomes_, [this](const QString& why) { problem(why); });
    // A stopped run is reported with its own problems, or with a fixed text when it gives none.
    // The return comes before DayBookChanged is set, so the day is not marked as changed by it.
    if (done.stopped) {
        SetFormBusy(this, true);
        setCaption(QStringLiteral("Fatturazione"));
        plat::MsgBox(done.problems.isEmpty()
                         ? QStringLiteral("Nessun documento è stato stampato o scritto: il file "
                                          "del giorno non è stato salvato.")
                         : done.problems.join(CRLF),
                     plat::vbExclamation);
        return;
    }
    SetFormBusy(this, true);
    // Set even when some documents met problems, since the run was not stopped and others may have
    // been issued.
    Data().DayBookChanged = true;
    setCaption(QStringLiteral("Fatturazione"));
    // Success is announced only when problem() was not called during the run. Otherwise the
    // message gives the number of problems, whose texts have already been shown one by one, and
    // the counts of the run.
    if (runProblems_.isEmpty())
        plat::MsgBox(QStringLiteral("quanto richiesto è stato fatto...."), plat::vbInformation);
    else
        plat::MsgBox(QStringLiteral("Non tutto è stato fatto: ") +
                         CountOf(runProblems_.size(), QStringLiteral("problema"),
                                 QStringLiteral("problemi")) +
                         QStringLiteral(" (vedere i messaggi precedenti); ") + done.countsText() +
                         QLatin1Char('.'),
                     plat::vbExclamation);
}

// ---- printing one document --------------------------------------------------------------

void ZFatture::openInvoiceFolder() {
    // The day's folder is made when the day is opened; a day opened before
    // any document was written may still lack it.
    const QString folder = DayInvoiceFolder();
    // mkpath also returns true when the folder is already there, so this both creates and opens.
    // It differs from OpenInvoiceFolder, with a capital, which creates nothing and says when the
    // folder is not there.
    if (!folder.isEmpty() && QDir().mkpath(folder)) plat::OpenFolder(folder);
}

bool ZFatture::readyToPrintOne() {
    // This check comes first, so that "Completa" ticked alone gets its explanation instead of the
    // folder being opened. A false result means that the request has been dealt with and nothing
    // is to be printed.
    if (refuseCompleteLayoutAlone()) return false;
    // Without "Stampa" nor a custom layout the double click shows the
    // documents written: the day's folder.
    if (!Stampale->isChecked() && !anyCustomLayout()) {
        openInvoiceFolder();
        SetFormBusy(this, true);
        return false;
    }
    return true;
}

int ZFatture::singlePrintOrientation() const {
    // The same rule as in printRun without two to a sheet: portrait for a custom layout, landscape
    // for a text page.
    return exactlyOneCustomLayout() ? plat::vbPRORPortrait : plat::vbPRORLandscape;
}

void ZFatture::printOneDocument(DocumentKind kind, const TextTable& entries, const QString& code) {
    // Cleared here as well, so that problems of an earlier run are not mixed with those of this
    // document.
    runProblems_.clear();
    const int wanted = singlePrintOrientation();
    // One document goes to paper on its own, never two to a sheet. The
    // flags, the boxes and the printer take the print's choice once its
    // last question (a customer's details, the register) is answered.
    InvoicePrintOptions options = PrintOptions();
    // Set in the options directly, because they have already been copied from the boxes and the
    // box itself is cleared only in the callback below.
    options.twoPerSheet = false;
    options.issued = [&] {
        // The shared flags follow the boxes from here on; they are not written to the settings at
        // this point. If the user gives up at a question, the callback does not run, and flags,
        // boxes and orientation stay as they were.
        InvoiceFlags().CompleteInvoiceLayout = Completa->isChecked() ? kTrue : kFalse;
        InvoiceFlags().CustomInvoiceLayout = Personalizzata->isChecked() ? kTrue : kFalse;
        Tutte->setChecked(false);
        Paginax2->setChecked(false);
        plat::CurrentPrinter().setOrientation(wanted);
    };
    PrintInvoiceDocument(Data().DayBookTable, entries, code, kind, options, outcomes_,
                         [this](const QString& why) { problem(why); });
}

InvoicePrintOptions ZFatture::PrintOptions() const {
    InvoicePrintOptions options;
    // The layout the box shows, for a single document and for the batch.
    const bool complete = Completa->isChecked();
    // Without a layout tick both layout fields keep their default values. Check1 tells
    // InvoiceLayoutFor which of the two custom layouts is meant.
    if (anyCustomLayout() || Completa->isChecked())
        options.invoiceLayout = InvoiceLayoutFor(complete, Check1->isChecked());
    // The credit note layout follows the firm's agent code and "Completa", not the choice between
    // the two custom layouts. Switching between "Personalizzata" and "Personalizzata 2" therefore
    // changes the invoices alone.
    if (anyCustomLayout())
        options.creditNoteLayout = CreditNoteLayoutForAgent(Firm().AgentCode, complete);
    options.copies = copies();
    options.printPages = Stampale->isChecked();
    options.twoPerSheet = Paginax2->isChecked();
    // Taken from the box and not from the settings, so a place just typed is printed before it is
    // saved. It is trimmed as in writeWindowSettings, so the printed and the saved text agree.
    options.city = Text2->text().trimmed();
    return options;
}

// ---- help, folders and report -------------------------------------------------------------

QString InvoiceHelpText() {
    // Each item of the list becomes one line of the message. A comma starts a new line, while
    // literals joined by + stay on the same one, and an empty QString gives a blank line.
    return QStringList{
        QStringLiteral("La stampa delle fatture è l'ultima operazione e si intende che tutti i "
                       "dati sono corretti."),
        QStringLiteral("Utilizzare le numerazioni automatiche (NumeraFat e NumeraNA).") +
            QStringLiteral("che possono essere fatte e rifatte più volte."),
        QStringLiteral("Per correggere un dato (per esempio un numero di DDT): "),
        QStringLiteral("- selezionare la voce da modificare "),
        QStringLiteral("- apportare le modifiche nelle caselle di testo corrispondente"),
        QStringLiteral("- dare il comando Modifica FAT o Modifica NA"),
        QStringLiteral("- per ordinare la lista usare i 3 bottoni in alto"),
        QString(),
        QStringLiteral("Ci sono due tipi di stampe:"),
        QString(),
        QStringLiteral("STAMPA per Archiviazione"),
        QStringLiteral(
            "Ordinare per numero fattura, se si chiede la stampa di due fatture per pagina ") +
            QStringLiteral("l'ordinamento viene fatto in automatico."),
        QString(),
        QStringLiteral("STAMPA per i clienti"),
        QStringLiteral("Ordinare per codice cliente, stampare un documento per foglio "),
        QString(),
        QStringLiteral(
            "Completata la stampa o l'espertazione tutti i file necessari sono disponibili:"),
        QStringLiteral("Fatture, note di credito, report fatture."),
        QStringLiteral("Esiste la procedura per copiare tutto automaticamente su una chiavetta "
                       "(Servizio Stampa)")}
        .join(CRLF);
}

QString InvoicePrintHelpText() {
    return QStringList{
               QStringLiteral("per la stampa:"),
               QStringLiteral("opzioni Stampa e Tutte selezionate:") +
                   QStringLiteral(
                       "- con il bottone Stampa FAT+NA  Stampa tutte le fatture e note di credito"),
               QStringLiteral("opzioni Stampa (ed eventualmente Stampa Personalizzata):") +
                   QStringLiteral("- Stampa un documento alla volta (doppio click sul documento di "
                                  "interesse) "),
               QStringLiteral("opzioni Stampa NON selezionata e opzione Tutte selezionata:") +
                   QStringLiteral("il programma produce solo le fatture su file e non stampa sulla "
                                  "stampante."),
               QString(),
               QStringLiteral(
                   "Per l'archiviazione le fatture possono essere stampoate 2 per pagina"),
               QStringLiteral("in tal caso vengono ordinate per numero di fattura."),
               QString(),
               QStringLiteral(
                   "Le fatture da consegnare ai clienti (casellario) vanno ordinate per codice "
                   "cliente e stampate su una sola pagina")}
               .join(CRLF) +
           CRLF;
}

QString SimpleRecordHelpText() {
    return QStringList{
        QStringLiteral("Formato del file .txt con la lista delle transazioni."),
        QStringLiteral("  campo  :  contenuto"),
        QString(),
        QStringLiteral("1 : numero fattura"),
        QStringLiteral("2 : data=data Fattura"),
        QStringLiteral("3 : IBAN Cliente"),
        QStringLiteral(
            "4 : importo da accreditare moltiplicato per 100 (senza separatore decimale)"),
        QStringLiteral("5 : IBAN commmissionario beneficiario"),
        QString(),
        QStringLiteral("il file si trova temporaneamente nella cartella .\\xbanca32")}
        .join(CRLF);
}

namespace {

// Opens the folder, or says that it is not there.
void openFolderOrSay(const QString& folder) {
    // An empty path is treated like a missing folder, and the message then shows an empty line in
    // place of the name.
    if (folder.isEmpty() || !plat::FolderExists(folder)) {
        plat::MsgBox(QStringLiteral("la cartella") + CRLF + folder + CRLF +
                         QStringLiteral("non siste..."),
                     plat::vbExclamation);
        return;
    }
    plat::OpenFolder(folder);
}

} // namespace

void ZFatture::MenuEsclusi_Click() {
    // Shows the codes collected in Form_Load. A change to the registry made while the window is
    // open appears only after the next load.
    TellExcludedCustomers(excludedCodes_);
}

void ZFatture::MenuAiuto_Click() {
    plat::MsgBox(InvoiceHelpText(), plat::vbInformation);
}

void ZFatture::MenuAiuto2_Click() {
    plat::MsgBox(InvoicePrintHelpText(), plat::vbInformation);
}

void ZFatture::MenuSemplice_Click() {
    plat::MsgBox(SimpleRecordHelpText(), plat::vbInformation);
}

void ZFatture::MenuMostraFat_Click() {
    OpenInvoiceFolder();
}

void ZFatture::OpenInvoiceFolder() {
    openFolderOrSay(DayInvoiceFolder());
}

void ZFatture::MenuTransazioni_Click() {
    OpenBankFolder();
}

void ZFatture::OpenBankFolder() {
    openFolderOrSay(Paths().BankFolder);
}

void ZFatture::MenuMostraReport_Click() {
    OpenIssuedDocumentsReport();
}

void ZFatture::OpenIssuedDocumentsReport() {
    const QString path = IssuedDocumentsReportPath();
    // The report exists only after a run has written it, so its absence is an ordinary case and is
    // answered with a message that names the path.
    if (path.isEmpty() || !plat::FileExists(path)) {
        plat::MsgBox(path + CRLF + QStringLiteral("non esiste...."), plat::vbExclamation);
        return;
    }
    plat::OpenDocument(path);
}

void ShowInvoiceWindow() {
    ZFatture& w = TheForm<ZFatture>();
    // ShowModal returns only when the window has been closed. If loading was refused, the window
    // is not shown at all, Form_Load having already told the user why where it has a message of
    // its own.
    if (w.Form_Load()) plat::ShowModal(&w);
    // Done in both cases, so that the next opening does not start from a half-loaded form. The
    // reference w must not be used after this line.
    UnloadForm<ZFatture>();
}
