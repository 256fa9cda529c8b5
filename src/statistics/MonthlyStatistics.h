#pragma once
// The monthly species statistics: the kilograms and euros sold per species
// and price over a run of days of one month, read from the saved day files
// through the work file, credit notes left out of the sums and listed apart
// in "ZZZ_NA.txt".

#include "core/TextTable.h"
#include "statistics/StatisticsCommon.h"

#include <QString>
#include <QStringList>

// "01 Gennaio" .. "12 Dicembre".
QStringList MonthItems();

// The days of a month (1..12): February has 29 in a year divisible by 4.
int MonthLength(int month, int year);

// The name, without extension, of the saved results of a month and the copy
// of its credit-note list: "KiliMese_", year and month ("yyyymm"), "_", the
// first day, "_", the last day (KiliMese_202603_01_31).
QString MonthlyFileStem(const QString& year, const QString& month, const QString& firstDay,
                        const QString& lastDay);

// The credit-note list "ZZZ_NA.txt" in the program folder.
QString CreditNoteListPath();

// Appends the rows of one day file to the work file (species TAB kilograms
// TAB price, decimal point ".") and its credit notes (price below 0) to the
// credit-note list (two lines each: "Nota di Accredito in: " and the path,
// then the fields 1 to 8). The placeholder row is skipped; a row of fewer
// than 8 fields counts its missing weight or price as 0; a row whose weight
// or price is not a countable number is left out of both and named in the
// problems. The credit-note list exists afterwards even when empty. False
// when the day file cannot be read (named in the problems) or a file cannot
// be written.
bool AppendMonthDayFile(const QString& path, const QString& tempPath, const QString& creditPath,
                        StatisticsProblems* problems);

// Removes the rows whose price begins with "-"; when nothing else is left,
// the last of them stays with kilograms and price "0".
void DropCreditNoteRows(TextTable& totals);

// Merges neighbouring rows of equal species (case ignored) and equal price
// (as numbers), adding the kilograms.
void MergeEqualSpeciesAndPrice(TextTable& totals);

struct MonthlyTotals {
    double kilos = 0, euros = 0;
};
MonthlyTotals SumMonthlyTotals(const TextTable& totals);

// One line of the complete list: species (30), " ", " kg = ", kilograms (14),
// " € = ", price (14); the two numbers with the program's decimal character.
QString SpeciesTotalLine(const QStringList& row);

// The lines after the species lines: the two totals between lines of two
// blanks, then, when the credit-note list is not empty, where it is.
QStringList MonthlyTotalLines(const MonthlyTotals& totals, const QString& creditPath,
                              bool creditNotesListed);

// The computation over the chosen files of a month, from the work files
// (made afresh) to the result lines. The files are read several at a time;
// the work files, the rows and the problems come out as reading them one
// after the other gives them, and the totals as the steps above over the
// work file read back give them. `progress` (may be empty) gets each
// caption.
struct MonthlyResult {
    TextTable totals;
    MonthlyTotals sums;
    QStringList lines;
    StatisticsProblems problems;
    bool hasSales = false;
};
MonthlyResult ComputeMonthlyTotals(const QString& yearFolder, const QStringList& files,
                                   bool completeList,
                                   const std::function<void(const QString&)>& progress = {});
