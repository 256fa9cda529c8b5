/*
 * Fills a window with the open day's totals per customer and hands the same lines to the printer
 * or a text file. Form_Load places the window and runs BuildCustomerStatistics, which sorts the
 * shared day book by customer, has the lines computed from it and then restores the row order.
 * From there on the list is the source: printing and saving read its lines back through ListLines,
 * so both give what is shown.
 */
#include "statistics/RXcli.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "registries/ExcludedCodes.h"
#include "start/Choosers.h"
#include "start/SceltaFile.h"
#include "statistics/DayBalances.h"
#include "statistics/StatisticsWidgets.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QAction>
#include <QEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QVBoxLayout>

RXcli::RXcli()
    : StatisticsForm(QStringLiteral("RXcli"),
                     QStringLiteral("Numero Immissioni e Peso totale per Cliente")) {
    auto* layout = new QVBoxLayout(this);
    Menu = new QMenuBar(this);
    layout->setMenuBar(Menu);
    MenuStampa = AddMenuEntry(Menu, QStringLiteral("MenuStampa"), QStringLiteral("Stampa"));
    MenuSalva = AddMenuEntry(Menu, QStringLiteral("MenuSalva"), QStringLiteral("Salva"));
    MenuChiudi = AddMenuEntry(Menu, QStringLiteral("MenuChiudi"), QStringLiteral("Chiudi"));
    List1 = MakeStatisticsList(this, QStringLiteral("List1"), Settings().ListFontSize);
    closeOnPress(List1);
    layout->addWidget(List1);
    connect(MenuStampa, &QAction::triggered, this, [this] { MenuStampa_Click(); });
    connect(MenuSalva, &QAction::triggered, this, [this] { MenuSalva_Click(); });
    connect(MenuChiudi, &QAction::triggered, this, &QWidget::close);
    setMinimumWidth(plat::TwipsToPixels(4920));
    resize(plat::TwipsToPixels(9000), plat::TwipsToPixels(8000));
}

void RXcli::Form_Load() {
    move(plat::TwipsToPixels(30), plat::TwipsToPixels(30));
    SetDayListShown(false);
    BuildCustomerStatistics();
    SetDayListShown(true);
}

void RXcli::BuildCustomerStatistics() {
    List1->clear();
    // The shared day book itself is reordered here, so the sort by row number further down has to
    // run before the day list is shown again.
    SortDayBook(DayField::CustomerName, false);
    // The leading :: is needed: inside the class the plain name finds this method, which takes no
    // arguments. mid(1) leaves out the first element of the excluded codes.
    const CustomerStatistics s =
        ::BuildCustomerStatistics(Data().DayBookTable, ExcludedCodesCopy().mid(1));
    ShowLines(List1, s.lines);
    SortDayBook(DayField::RowNumber, true);
    if (QWidget* editor = EditorWindow())
        if (auto* hd = editor->findChild<QScrollBar*>(QStringLiteral("hd"))) hd->setValue(1);
    SetDayListShown(true);
    ReportProblems(s.problems);
    if (!s.hasSales) plat::MsgBox(QStringLiteral("nulla da fare..."), plat::vbExclamation);
}

void RXcli::MenuStampa_Click() {
    PrintCustomerStatistics(Day().DayDateText, ListLines(List1));
}

void RXcli::MenuSalva_Click() {
    Choosers().FileChooserCaption = QStringLiteral("Esporta Dati");
    const QString folder = StatisticsFolder();
    Choosers().FileChooserFolder = folder;
    // The proposed name is set for the chooser alone and cleared straight after it, chosen or not,
    // so it cannot linger into a later choice.
    Modes().ResultFileName = Day().DayKey + QStringLiteral("_Peso_x_Cliente.txt");
    const bool chosen = ChooseResultFile();
    Modes().ResultFileName.clear();
    FinishStatisticsSave(
        chosen, Modes().ResultFilePath,
        CustomerStatisticsFileLines(Day().DayDateText, ComputedAtText(), ListLines(List1)));
    ShowStatisticsFolder();
}

void ShowCustomerStatistics() {
    ShowFreshModal<RXcli>();
}
