#pragma once
// Statistica: the statistics of the open day per supplier and species, with
// weights, amounts and average prices and the day's totals, computed once
// when the window opens from the day book (which the editor has sorted by
// supplier). Opened without blocking; printed whole or per supplier, saved
// as text through the file chooser. Closing it puts the day book back in
// row-number order and shows the editor again.

#include "statistics/DayStatistics.h"
#include "statistics/StatisticsWidgets.h"

#include <QStringList>

class QAction;
class QListWidget;
class QMenuBar;
class QPushButton;

class Statistica : public StatisticsListForm {
    Q_OBJECT
public:
    Statistica();

    QPushButton* Command2 = nullptr; // hidden: runs the list builder
    QAction *MenuSalva = nullptr, *MenuStampa = nullptr, *MenuStampaFor = nullptr;

    bool Form_Load(); // always true
    void FillSupplierSpeciesList();
    void MList2_Click();
    void ResizeStatisticsWindow();

    void PrintStatisticsList();     // "StampaTutto"
    void PrintSupplierStatistics(); // "Stampa_" and a supplier
    void SaveStatisticsList();      // "Salva"
    void ToggleListBold();          // "Grassetto"
    void ShowStatisticsHelp();      // "Aiuto"

protected:
    void Form_QueryUnload(bool& cancel) override;

private:
    bool filling_ = false;
    QStringList suppliers_;     // the suppliers of the day, in list order
    DayStatisticsResult shown_; // what the list shows, line by line
};

// The editor's "Stat": opens the day statistics without blocking (one
// window at a time).
void ShowDayStatistics();
