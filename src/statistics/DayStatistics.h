#pragma once
// The lists of the day statistics (per supplier and species, from the day
// book in memory) and of the period statistics (per supplier, from the day
// files of a range of days of the current year).

#include "core/TextTable.h"
#include "statistics/StatisticsCommon.h"

#include <QString>
#include <QStringList>

#include <functional>

// ---- the day, per supplier and species -------------------------------------

// The two heading lines of the day list (73 characters each).
QStringList DayStatisticsHeadings();

// The supplier names of the day, one per supplier: walking the rows from the
// last to the first, a name is taken when it differs (case ignored) from the
// name taken last; then sorted without regard to case, as the hidden sorted
// list keeps them. The day book comes sorted by supplier.
QStringList DaySupplierNames(const TextTable& dayBook);

struct DayStatisticsResult {
    QStringList lines;           // supplier, species, separator and total lines
    QList<int> supplierLines;    // the position in `lines` of each supplier's name
    StatisticsProblems problems; // rows left out: weight or price not a number
    bool hasSales = false;       // some row with a weight and a positive price
    double weightTotal = 0, amountTotal = 0;
};

// The list of the day: for every supplier its name, one line per species
// (credit notes as species of their own, "ACC. " in front) with weight,
// amount and average price, and a line of one blank; then the amount and
// weight totals. The placeholder row of an empty day is no sale and is left
// out; a row whose weight or price is not a number is left out and named in
// the problems. A group without weight shows the average 0.
DayStatisticsResult BuildDayStatistics(const TextTable& dayBook, const QStringList& suppliers);

// One species line (74 characters, bars under the headings' ones).
QString DaySpeciesLine(const QString& species, const QString& weight, const QString& amount,
                       const QString& average);

// Which supplier (its position among the suppliers the list was built for)
// has its name at list line `line`; -1 for any other line.
int SupplierAtLine(const DayStatisticsResult& list, int line);

// The print-menu caption of a supplier: "Stampa_" and the name without the
// blanks around it; "" for a blank name.
QString SupplierPrintCaption(const QString& supplier);

// The lines of one supplier's section (`supplier` as for SupplierAtLine):
// from the line after its name up to, not including, the next supplier's
// name; the last supplier's reach the end, its blank line and the totals.
QStringList SupplierSection(const DayStatisticsResult& list, int supplier);

// The file the day list is saved as: an empty line, the two headings, an
// empty line, every list line.
QStringList DayStatisticsFileLines(const QStringList& headings, const QStringList& lines);

// The name the day list is proposed to be saved as: the day key and
// "_Statistica.txt".
QString DayStatisticsFileName(const QString& dayKey);

// Prints one supplier's section: its name, the headings, its lines (10 pt).
void PrintSupplierSection(const QString& supplier, const QStringList& headings,
                          const QStringList& section);

// ---- a period, per supplier --------------------------------------------------

// The header line of the period list.
QString PeriodHeading();

struct PeriodTotal {
    QString supplier; // as written in the earliest row of the period
    double amount = 0;
};

struct PeriodResult {
    QList<PeriodTotal> totals; // in supplier order
    QStringList lines;
    StatisticsProblems problems;
    int daysTaken = 0;
};

// Totals weight x price per supplier over the day files of `names` (in the
// folder) whose day lies within [from, to]. `progress` (may be empty) is
// called with each name examined. The placeholder row of a day without
// sales gives its text as a supplier with the total 0; rows whose weight or
// price is not a countable number are left out and named in the problems.
PeriodResult ComputePeriodTotals(const QString& folder, const QStringList& names, qint64 from,
                                 qint64 to,
                                 const std::function<void(const QString&)>& progress = {});

// The line of one supplier: the name in 40 characters, " =  ", the total, " €".
QString PeriodLine(const PeriodTotal& total);
