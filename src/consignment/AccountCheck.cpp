/*
 * Turns account summary files into a table, totals and a printed list. ListCheckFiles gives file
 * names, ReadAccountSummaries takes full paths and fills the table, ConsolidateBySupplier can then
 * merge its rows, and CheckLines formats the table in whichever state it is. Amounts stay text in
 * the table; the totals and the merge both parse them through readAmount, so they agree on what
 * counts as a number. Table rows and columns count from 1, the string lists from 0.
 */
#include "consignment/AccountCheck.h"

#include "core/Files.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/TableHelpers.h"

#include <algorithm>

namespace {

bool allDigits(QStringView text) {
    // Empty text has to be refused here, because the loop would find nothing wrong with it.
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

// The widest amount line the accounts write: 15 significant digits, a sign
// and the decimal character.
constexpr int kAmountWidth = 17;

// An amount as the totals and the merge read it: empty is 0; false when the
// text is not a plain decimal number of the line's width.
bool readAmount(const QString& text, double* value) {
    // Blank succeeds as zero, so a caller that must refuse a blank amount tests for it first, as
    // unusableReason does.
    if (text.trimmed().isEmpty()) {
        *value = 0;
        return true;
    }
    return ReadFieldAmount(text, kAmountWidth, value);
}

// Padding by the full width before cutting means there are always enough characters to take:
// "ROSSI" in 8 becomes "ROSSI" and three blanks, while a longer text loses its end.
QString leftIn(const QString& text, int width) {
    return (text + QString(width, QLatin1Char(' '))).left(width);
}

// An amount is never cut: one wider than its column widens the line rather
// than show other digits.
QString rightIn(const QString& text, int width) {
    return text.rightJustified(width, QLatin1Char(' '));
}

} // namespace

QStringList CheckMonthNames() {
    // The order matters: month items count from 1, so "Gennaio" is item 1 and "Tutto", at index
    // 12, is kWholeYearItem.
    return {QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
            QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
            QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
            QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
            QStringLiteral("Tutto")};
}

bool IsCheckYear(const QString& year) {
    return year.size() == 4 && allDigits(year);
}

// "03151234.txt" loses its extension and then "0315", which leaves "1234". A stem of four
// characters or fewer is returned whole, so that the row still shows something to know the file
// by.
QString AccountNumberOfSummaryName(const QString& fileName) {
    QString stem = fileName;
    if (stem.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) stem.chop(4);
    return stem.size() > 4 ? stem.mid(4) : stem;
}

QStringList ListCheckFiles(const QString& folder, int monthItem) {
    if (monthItem < 1 || monthItem > kWholeYearItem) return {};
    if (!plat::FolderExists(folder)) return {};
    const QStringList all = plat::ListFolder(folder, QStringLiteral("*.txt"));
    if (monthItem == kWholeYearItem) return all;
    // "mmdd" and an account number of four digits or more (the numbers past
    // 9999 have five).
    const QString month = QStringLiteral("%1").arg(monthItem, 2, 10, QLatin1Char('0'));
    QStringList names;
    for (const QString& name : all) {
        // The "*.txt" pattern above is what makes it right to drop exactly four characters.
        const QString stem = name.left(name.size() - 4);
        // Eight is the four characters of "mmdd" plus the shortest account number: for March
        // "03151234" is taken, and "0315123" is passed over.
        if (stem.size() >= 8 && stem.startsWith(month)) names.append(name);
    }
    return names;
}

namespace {

// Why a summary file's lines cannot be totalled ("" when they can).
QString unusableReason(const QStringList& lines, double* gross, double* commission) {
    // The empty and all-blank cases come before the line count, so a file of two blank lines is
    // reported as blank and not as incomplete. The gross amount may already be stored when the
    // commission turns out unusable, so the caller must ignore both values whenever a reason comes
    // back.
    if (lines.isEmpty()) return QStringLiteral("file vuoto");
    if (std::all_of(lines.begin(), lines.end(),
                    [](const QString& l) { return l.trimmed().isEmpty(); }))
        return QStringLiteral("solo righe vuote");
    if (lines.size() < 3) return QStringLiteral("incompleto (%1 di 3 righe)").arg(lines.size());
    // These are list indexes, safe to use after the count above; the messages add 1 to give the
    // line number as a person counts it in the file.
    for (int line : {1, 2}) {
        const QString text = lines[line].trimmed();
        if (text.isEmpty()) return QStringLiteral("riga %1 vuota").arg(line + 1);
        // A text wider than an amount is named by its length, not shown.
        if (text.size() > kAmountWidth)
            return QStringLiteral("importo di %1 caratteri alla riga %2 (al massimo %3)")
                .arg(text.size())
                .arg(line + 1)
                .arg(kAmountWidth);
        if (!readAmount(text, line == 1 ? gross : commission))
            return QStringLiteral("importo non numerico alla riga %1: ").arg(line + 1) + text;
    }
    return QString();
}

} // namespace

AccountCheckLoad ReadAccountSummaries(const QStringList& paths) {
    AccountCheckLoad load;
    // All rows are made up front, so path i owns row i + 1 even when its file fails, and the rows
    // keep the order of the paths.
    load.rows.resize(SummaryField::Count, int(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        const int row = i + 1;
        const QString& path = paths[i];
        TextTable& t = load.rows;
        t(SummaryField::Number, row) = AccountNumberOfSummaryName(FileNameOfPath(path));
        t(SummaryField::Path, row) = path;
        QStringList lines;
        QString readError;
        if (!plat::ReadLines(path, &lines, &readError)) {
            // The reason without the path the message names the file by.
            if (readError.endsWith(QStringLiteral(": ") + path)) readError.chop(path.size() + 2);
            load.unusableFiles.append(
                {path, QStringLiteral("non si può leggere (") + readError + QLatin1Char(')')});
            continue;
        }
        // Each line is copied under its own count check and before the file is judged, so a file
        // that is too short still shows its supplier.
        if (lines.size() > 0) t(SummaryField::Supplier, row) = lines[0];
        if (lines.size() > 1) t(SummaryField::Gross, row) = lines[1];
        if (lines.size() > 2) t(SummaryField::Commission, row) = lines[2];
        double gross = 0, commission = 0;
        const QString reason = unusableReason(lines, &gross, &commission);
        if (!reason.isEmpty()) {
            // The list shows no amount the totals leave out.
            t(SummaryField::Gross, row).clear();
            t(SummaryField::Commission, row).clear();
            load.unusableFiles.append({path, reason});
            continue;
        }
        // Reached only when both amounts were read, so a file counts in both totals or in neither.
        load.grossTotal += gross;
        load.commissionTotal += commission;
    }
    return load;
}

QString UnusableSummariesText(const QList<UnusableSummary>& files) {
    if (files.isEmpty()) return QString();
    QString text = QStringLiteral("file riassuntivi non utilizzabili, esclusi dai totali:");
    for (const UnusableSummary& f : files)
        text += QLatin1Char('\n') + FileNameOfPath(f.path) + QStringLiteral(": ") + f.reason;
    return text;
}

QString FormatCheckLine(const TextTable& rows, int row, bool withNumber) {
    const QString sep = QStringLiteral(" | ");
    // The four blanks are as wide as a four-digit number, which keeps the later columns in place.
    const QString number = withNumber ? rows(SummaryField::Number, row) : QStringLiteral("    ");
    return number + sep + leftIn(rows(SummaryField::Supplier, row), 40) + sep +
           rightIn(rows(SummaryField::Gross, row), 10) + sep +
           rightIn(rows(SummaryField::Commission, row), 8);
}

QStringList CheckLines(const TextTable& rows, bool withNumber) {
    QStringList lines;
    lines.reserve(rows.rowCount());
    for (int row = 1; row <= rows.rowCount(); ++row)
        lines.append(FormatCheckLine(rows, row, withNumber));
    return lines;
}

void ConsolidateBySupplier(TextTable& rows) {
    bool removed = true;
    // Another pass runs only after one that removed a row, so the loop must end. A merged row
    // keeps the number and path of the first row of its run.
    while (rows.rowCount() >= 2 && removed) {
        removed = false;
        SortTableBy1Column(rows, SummaryField::Supplier);
        // Upwards, so a whole run of one supplier ends in its first row.
        for (int i = rows.rowCount() - 1; i >= 1; --i) {
            // For one supplier with 10, 20 and 5 in rows 1 to 3, i = 2 leaves 25 in row 2 and i =
            // 1 leaves 35 in row 1. Removing row i + 1 never shifts a row still to be visited.
            if (rows(SummaryField::Supplier, i)
                    .compare(rows(SummaryField::Supplier, i + 1), Qt::CaseInsensitive) != 0)
                continue;
            for (int field : {SummaryField::Gross, SummaryField::Commission}) {
                double a = 0, b = 0;
                if (!readAmount(rows(field, i), &a)) a = 0;
                if (!readAmount(rows(field, i + 1), &b)) b = 0;
                rows(field, i) = WriteSystemNumber(a + b);
            }
            RemoveTableRow(rows, i + 1);
            removed = true;
        }
    }
}

QString FormatCheckTotal(double value) {
    return plat::Format(value, QStringLiteral("#0.00"));
}

bool PrintAccountCheck(const QString& today, const QString& monthText, const QString& yearText,
                       const QStringList& listLines, const QString& grossTotal,
                       const QString& commissionTotal) {
    plat::NameDocuments(plat::DocKind::AccountCheck, yearText, monthText);
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();
    // The columns are lined up with blanks alone, so they need a fixed-width font.
    p.setFontName(QStringLiteral("Courier New"));
    const QString margin = QStringLiteral("   ");
    const QString sep = QStringLiteral(" | ");
    p.Print(margin + today + monthText + QStringLiteral(" / ") + yearText);
    p.Print(margin + QStringLiteral("    ") + sep + leftIn(QStringLiteral("   Fornitore"), 40) +
            sep + rightIn(QStringLiteral("Importo"), 10) + sep + QStringLiteral("Provvigione"));
    p.Print(QString());
    for (int i = 0; i < listLines.size(); ++i) {
        p.Print(margin + listLines[i]);
        // The break follows the line just printed, so a list of exactly 50 lines puts the closing
        // "-" and the totals on a second page. The column header is not repeated there.
        if ((i + 1) % 50 == 0) p.NewPage();
    }
    p.Print(QStringLiteral("-"));
    p.Print(margin + QStringLiteral("Totale conti vendita ") + grossTotal);
    p.Print(margin + QStringLiteral("Totale provvigioni   ") + commissionTotal);
    p.Print(QString());
    return p.EndDoc();
}
