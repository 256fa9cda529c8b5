#pragma once
// The two statistics of the open day that count the day book's rows by a
// name: per customer (rows, kilograms and amount of the sales, credit notes
// counted apart) and per supplier (rows, the net amount and the kilograms
// sold, the day's balance). Both work on the day book as given, sorted by the
// name's field.

#include "core/TextTable.h"
#include "statistics/StatisticsCommon.h"

#include <QString>
#include <QStringList>

// ---- per customer ----------------------------------------------------------------

struct CustomerStatistics {
    QStringList lines; // customer lines, then the summary lines
    int customers = 0;
    int rows = 0;
    double kilos = 0, amount = 0;
    int creditNotes = 0; // rows with a price not above 0
    StatisticsProblems problems;
    bool hasSales = false;
};

// The customer lines and the summary of a day book sorted by customer name
// (field 3). A customer is marked " //" when the code of the last row of its
// run is one of `excludedCodes`. A row whose price is not above 0 counts as a
// credit note and adds no kilograms; a row whose weight or price is not a
// number is counted in its customer's rows, adds nothing and is named in the
// problems.
CustomerStatistics BuildCustomerStatistics(const TextTable& dayBook,
                                           const QStringList& excludedCodes);

// The first form of a customer line: count "00", the marker, "> ", the name.
QString CustomerRunLine(int count, bool excluded, const QString& name);

// The saved file: an empty line, the title with the day, "calcolato il " with
// the date and time, an empty line, the list.
QStringList CustomerStatisticsFileLines(const QString& dayDateText, const QString& computedAt,
                                        const QStringList& lines);

// Prints the list: a heading, then every line numbered "000", 50 a page.
void PrintCustomerStatistics(const QString& dayDateText, const QStringList& lines);

// ---- per supplier: the day's balance --------------------------------------------

struct SupplierBalance {
    QStringList lines;
    double total = 0; // the net amount of the day
    double kilos = 0; // the kilos sold, over every supplier
    StatisticsProblems problems;
    bool hasSales = false;
};

// One line per supplier of a day book sorted by supplier (field 2): rows,
// amount (credit notes lower it) and the kilograms sold (a row whose price
// is not above 0 adds none, as in the per-customer statistics). Rows whose
// weight or price is not a number are counted, add nothing and are named in
// the problems.
SupplierBalance BuildSupplierBalance(const TextTable& dayBook);

// The window caption of a balance: "Saldo totale = " total " euro".
QString BalanceCaption(double total);
