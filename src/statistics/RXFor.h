#pragma once
// RXFor ("Righe immesse per fornitore"), opened modally by the editor's
// "Saldo". Without the setting FlagSaldoDaA it shows the open day's balance
// per supplier (rows, amount, kilograms; the day's total in the caption).
// With it, the panel of the range statistics: two days of one year, the
// options and the commands "Cliente e Specie" and "Fornitore e Specie",
// which read the saved day files of the range. Both modes print and save.

#include "statistics/RangeStatistics.h"
#include "statistics/StatisticsWidgets.h"

#include <QString>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QWidget;

class RXFor : public StatisticsForm {
    Q_OBJECT
public:
    RXFor();

    QListWidget* List1 = nullptr;
    QWidget* Picture1 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command2 = nullptr, *Command3 = nullptr,
                *Command25 = nullptr, *Command26 = nullptr;
    QMenuBar* Menu = nullptr;
    QAction *MenuStampa = nullptr, *MenuSalva = nullptr, *MenuAiuto = nullptr,
            *MenuChiudi = nullptr;

    // The heading of the printout: the range's, or the day balance's.
    QString ReportTitle;
    // The folder of the year whose day files the last command read.
    QString DayFolder() const { return folder_; }

    void Form_Load();
    void BuildSupplierBalance();
    void Command1_Click(); // "Cliente e Specie"
    void Command4_Click(); // "Fornitore e Specie"
    void Command26_Click();
    void Command25_Click();
    void Command2_Click();
    void Command3_Click();
    void Text1_Change();
    void SaveResultList();
    // "Stampa": the list under its heading; the day balance also names the
    // day and ends with its total.
    void PrintList();
    void MenuAiuto_Click();

private:
    void runCommand(RangeCommand command);
    // "fatto..." only when `done`.
    void ending(bool done);
    QString folder_;
    bool rangeMode_ = false;
    QString balanceTotal_; // the day balance's total line
};

// The editor's "Saldo": shows the window modally and discards it.
void ShowRangeStatistics();
