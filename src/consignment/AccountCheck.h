#pragma once
// The check of the consignment accounts of a year or a month: the summary
// files of the year's "CV_NO" folder listed one line each (number, supplier,
// gross amount, commission), totalled, merged per supplier and printed. The
// window ControlloCV shows what these functions give.

#include "core/TextTable.h"

#include <QString>
#include <QStringList>

// The columns of SummaryRows.
namespace SummaryField {
constexpr int Number = 1;     // the account number taken from the file name
constexpr int Supplier = 2;   // line 1 of the file
constexpr int Gross = 3;      // line 2, as written
constexpr int Commission = 4; // line 3, as written
constexpr int Path = 5;       // the file, not shown
constexpr int Count = 5;
} // namespace SummaryField

// The month list of the window; the thirteenth item takes the whole year.
QStringList CheckMonthNames();
constexpr int kWholeYearItem = 13;

// A year the check builds a folder path from: exactly four digits.
bool IsCheckYear(const QString& year);

// The summary-file names of a month (1..12) or of the whole year (13) in the
// folder, in name order. A month takes "mm" + the day + the account number
// of four or more digits; the whole year every ".txt" file.
QStringList ListCheckFiles(const QString& folder, int monthItem);

// The account number a summary-file name carries: what follows "mmdd".
QString AccountNumberOfSummaryName(const QString& fileName);

// A summary file the totals cannot use, and why in words.
struct UnusableSummary {
    QString path;
    QString reason;
    bool operator==(const UnusableSummary&) const = default;
};

struct AccountCheckLoad {
    TextTable rows{SummaryField::Count, 0}; // one row per file, in listing order
    double grossTotal = 0;
    double commissionTotal = 0;
    // Files the totals leave out, in listing order: still listed, each named.
    QList<UnusableSummary> unusableFiles;
};

// Reads the files (full paths) into rows and totals them. A file is left out
// of the totals, and named with its reason, when it cannot be read, is
// empty or holds only blank lines, has fewer than the three lines the check
// reads, or its gross amount or commission (lines 2 and 3) is blank, not a
// plain decimal number (no exponent, no thousands separator) or longer than
// the 17 characters the accounts write. Every file keeps its row: its
// number, supplier and path; a file left out shows no amounts.
AccountCheckLoad ReadAccountSummaries(const QStringList& paths);

// The message naming the files the totals left out, one per line with its
// reason ("" when there are none).
QString UnusableSummariesText(const QList<UnusableSummary>& files);

// One list line: number (or four blanks when withNumber is false), supplier
// left-aligned in 40 (cut to it), gross right-aligned in 10, commission
// right-aligned in 8 (an amount wider than its column is never cut: it
// widens the line), joined by " | ".
QString FormatCheckLine(const TextTable& rows, int row, bool withNumber);
QStringList CheckLines(const TextTable& rows, bool withNumber);

// Merges the rows of one supplier (letter case ignored) into the first row
// of its run, adding the amounts; the merged amounts are plain numbers with
// the system's decimal character. Amounts that do not read as the totals
// read them count as 0.
void ConsolidateBySupplier(TextTable& rows);

// The totals as the total boxes show them ("#0.00", system decimal).
QString FormatCheckTotal(double value);

// The printed list: heading (date, month text, year), column header, the
// list lines, the closing "-" and the two totals; a new page after every
// 50th list line. True when the document was sent to the printer.
bool PrintAccountCheck(const QString& today, const QString& monthText, const QString& yearText,
                       const QStringList& listLines, const QString& grossTotal,
                       const QString& commissionTotal);
