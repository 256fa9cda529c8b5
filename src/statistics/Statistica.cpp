/*
 * Shows the sales of the open day per supplier and species in a list, and prints or saves them.
 * Form_Load takes the supplier names from the day book, then FillSupplierSpeciesList builds
 * `shown_` from the book and those names and puts its lines into the list. After that `shown_` and
 * `suppliers_` belong together: a selected line is mapped back through them to one supplier, whose
 * section can be printed alone. The caption of MenuStampaFor carries state as well, an empty one
 * meaning that no supplier is chosen.
 */
#include "statistics/Statistica.h"

#include "core/Dates.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "start/Choosers.h"
#include "start/SceltaFile.h"
#include "statistics/DayStatistics.h"
#include "statistics/StatisticsWidgets.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

Statistica::Statistica()
    : StatisticsListForm(QStringLiteral("Statistica"), QStringLiteral("Statistica del giorno")) {
    MenuSalva = AddMenuEntry(Menu, QStringLiteral("MenuSalva"), QStringLiteral("Salva"));
    MenuStampa = AddMenuEntry(Menu, QStringLiteral("MenuStampa"), QStringLiteral("Stampa"));
    MenuStampaFor =
        AddMenuEntry(Menu, QStringLiteral("MenuStampaFor"), QStringLiteral("StampaFor"));
    addClosingMenuEntries();

    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));

    connect(MenuSalva, &QAction::triggered, this, [this] { SaveStatisticsList(); });
    connect(MenuStampa, &QAction::triggered, this, [this] { PrintStatisticsList(); });
    connect(MenuStampaFor, &QAction::triggered, this, [this] { PrintSupplierStatistics(); });
    connect(MenuAiuto, &QAction::triggered, this, [this] { ShowStatisticsHelp(); });
    connect(Command2, &QPushButton::clicked, this, [this] { FillSupplierSpeciesList(); });
    connect(MList2, &QListWidget::currentRowChanged, this, [this] { MList2_Click(); });
    resize(plat::TwipsToPixels(9600), plat::TwipsToPixels(7000));
}

bool Statistica::Form_Load() {
    openWithHeadings(DayStatisticsHeadings());
    MenuStampaFor->setText(QString());
    MenuStampa->setText(QStringLiteral("StampaTutto"));
    Command2->hide();
    // Must come before the list is built: BuildDayStatistics works from these names, and the
    // indexes that SupplierAtLine gives are used to look names up here.
    suppliers_ = DaySupplierNames(Data().DayBookTable);
    ResizeStatisticsWindow();
    FillSupplierSpeciesList();
    SetDayListShown(true);
    QApplication::restoreOverrideCursor();
    return true;
}

// Rebuilds `shown_` and the list together, so that a list line number stays a valid index for
// SupplierAtLine. `filling_` turns away a call that arrives while a fill is still under way.
void Statistica::FillSupplierSpeciesList() {
    if (filling_) return;
    filling_ = true;
    SetDayListShown(false);
    MList2->clear();
    shown_ = BuildDayStatistics(Data().DayBookTable, suppliers_);
    const DayStatisticsResult& result = shown_;
    ShowLines(MList2, result.lines);
    SetDayListShown(true);
    // No line is current after a fill; MList2_Click and PrintSupplierStatistics read a negative
    // supplier or row as nothing chosen.
    MList2->setCurrentRow(-1);
    filling_ = false;
    // The messages come last, when the list is visible again and `filling_` is released, because a
    // message box waits for the user.
    ReportProblems(result.problems);
    if (!result.hasSales) plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
}

// Blanks the caption first and sets it again only for a line that belongs to a supplier, so that
// the caption of an earlier selection does not remain on other lines.
void Statistica::MList2_Click() {
    MenuStampaFor->setText(QString());
    const int line = MList2->currentRow();
    if (line < 0) {
        SetDayListShown(true);
        return;
    }
    const int supplier = SupplierAtLine(shown_, line);
    if (supplier >= 0) MenuStampaFor->setText(SupplierPrintCaption(suppliers_[supplier]));
}

void Statistica::ResizeStatisticsWindow() {
    setMinimumSize(plat::TwipsToPixels(8820), plat::TwipsToPixels(3000));
}

void Statistica::PrintStatisticsList() {
    const QStringList headings = ListLines(Mtitolo);
    ::PrintStatisticsList(QStringLiteral("Statistica del giorno ") + DateKeyToText(Day().DayKey),
                          headings.value(0), headings.value(1), ListLines(MList2));
}

// Prints only while the caption names a supplier, and looks the supplier up again from the current
// line rather than reading it out of the caption.
void Statistica::PrintSupplierStatistics() {
    if (MenuStampaFor->text().trimmed().isEmpty()) return;
    const int supplier = SupplierAtLine(shown_, MList2->currentRow());
    if (supplier < 0) return;
    // The window takes no clicks or keys while the section is printed, so the selection cannot be
    // changed by the user meanwhile.
    setEnabled(false);
    PrintSupplierSection(suppliers_[supplier].trimmed(), ListLines(Mtitolo),
                         SupplierSection(shown_, supplier));
    setEnabled(true);
}

void Statistica::SaveStatisticsList() {
    // Proposed in the statistics folder under the day, like the other
    // statistics files, rather than wherever the last chooser was left.
    Choosers().FileChooserFolder = StatisticsFolder();
    Modes().ResultFileName = DayStatisticsFileName(Day().DayKey);
    const bool chosen = ChooseResultFile();
    // The proposed name lives in the shared modes, so it is cleared whether or not a file was
    // chosen; the save below uses the chosen path instead.
    Modes().ResultFileName.clear();
    FinishStatisticsSave(chosen, Modes().ResultFilePath,
                         DayStatisticsFileLines(ListLines(Mtitolo), ListLines(MList2)));
}

void Statistica::ToggleListBold() {
    ToggleBold(MList2, Mtitolo);
}

void Statistica::ShowStatisticsHelp() {
    const QString nl = Vals().NewLine;
    plat::MsgBox(QStringLiteral("Per stampare tutta la lista scegliere il Menu StampaTutto") + nl +
                     nl + QStringLiteral("Per stampare un singolo fornitore:") + nl +
                     QStringLiteral("- Selezionare il fornitore con il mouse,") + nl +
                     QStringLiteral("- Appare il Menu Stampa_Fornitore") + nl +
                     QStringLiteral("- Usare questo menu") + nl,
                 plat::vbInformation);
}

// The cancel flag is left unnamed and untouched, so this handler does not hold up a close. The day
// book is sorted only when leave() returns true.
void Statistica::Form_QueryUnload(bool&) {
    // The editor comes back with its day book in row-number order.
    if (leave()) SortDayBook(DayField::RowNumber, true);
}

void ShowDayStatistics() {
    ShowStatisticsListWindow<Statistica>();
}
