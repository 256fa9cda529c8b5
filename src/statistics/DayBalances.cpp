/*
 * Turns the rows of a day book into two summaries, kilos and amount per customer and the balance
 * per supplier. Each is built in two passes: the first adds up the readable rows under a key made
 * from the name, the second walks the runs of neighbouring equal names and looks those sums up to
 * write the lines. The rows are therefore expected grouped by name, as a run takes the whole sum
 * of its name. Placeholder rows are left out of both passes, and unreadable numbers are collected
 * in the result's problems. The remaining functions add headings to finished lines, print them or
 * format the total.
 */
#include "statistics/DayBalances.h"

#include "core/Globals.h"
#include "core/Money.h"
#include "core/PrintHelpers.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/RecordFields.h"

#include <QHash>

#include <algorithm>

namespace {

// The sums of one name over the whole day. For customers both fields cover sales only; for
// suppliers the amount also includes the rows priced at 0 or below.
struct NameSums {
    double kilos = 0, amount = 0;
};

// One run of neighbouring rows with equal names (case ignored).
struct Run {
    QString name;
    int count = 0;
    // The row from which the customer statistics take the customer's code for the whole run.
    int lastRow = 0;
};

// Names in the order A, a, B, A give three runs: A with 2 rows, B with 1 and A again with 1. A
// skipped placeholder row does not break a run, and the run keeps the spelling of its first row.
QList<Run> runsOf(const TextTable& dayBook, int field) {
    QList<Run> runs;
    for (int r = 1; r <= dayBook.rowCount(); ++r) {
        if (IsPlaceholderText(dayBook(DayField::Supplier, r))) continue;
        const QString& name = dayBook(field, r);
        // A new run starts with count 0 because the line after the test counts the current row in
        // either case.
        if (runs.isEmpty() || plat::CompareText(runs.last().name, name) != 0)
            runs.append(Run{name, 0, r});
        ++runs.last().count;
        runs.last().lastRow = r;
    }
    return runs;
}

// Reads weight and price of a row; a field that is not a number is named in
// the problems and the row adds nothing.
bool rowNumbers(const TextTable& dayBook, int r, double* weight, double* price,
                StatisticsProblems& problems) {
    // Both fields are read before anything is decided, so a row with two bad fields is reported
    // twice, once for each.
    const bool weightOk = ReadDayNumber(dayBook(DayField::Weight, r), weight);
    const bool priceOk = ReadDayNumber(dayBook(DayField::Price, r), price);
    // The row number is needed only for a report, so it is not worked out for a good row.
    const int rowNumber = weightOk && priceOk ? 0 : int(plat::Val(dayBook(DayField::RowNumber, r)));
    if (!weightOk)
        problems.addRow(QStringLiteral("giorno"), rowNumber, QStringLiteral("peso"),
                        dayBook(DayField::Weight, r));
    if (!priceOk)
        problems.addRow(QStringLiteral("giorno"), rowNumber, QStringLiteral("prezzo"),
                        dayBook(DayField::Price, r));
    return weightOk && priceOk;
}

// A row priced at 0 or below is a credit note (or goods given away): its
// kilos came back or were never sold, so no statistic of the day counts them
// as sold.
bool isSale(double price) {
    return price > 0;
}

// The sums are stored and looked up through this one key, so both passes must use it; names that
// differ only in outer blanks share a sum.
QByteArray nameKey(const QString& name) {
    return plat::TextSortKeyBytes(name.trimmed());
}

} // namespace

// Four rows give "04 -> " before the name, or "04 //> " when the customer is excluded.
QString CustomerRunLine(int count, bool excluded, const QString& name) {
    return plat::Format(count, QStringLiteral("00")) +
           (excluded ? QStringLiteral(" //") : QStringLiteral(" -")) + QStringLiteral("> ") + name;
}

CustomerStatistics BuildCustomerStatistics(const TextTable& dayBook,
                                           const QStringList& excludedCodes) {
    CustomerStatistics s;
    QHash<QByteArray, NameSums> sums;
    for (int r = 1; r <= dayBook.rowCount(); ++r) {
        if (IsPlaceholderText(dayBook(DayField::Supplier, r))) continue;
        double weight = 0, price = 0;
        if (!rowNumbers(dayBook, r, &weight, &price, s.problems)) continue;
        NameSums& n = sums[nameKey(dayBook(DayField::CustomerName, r))];
        // Credit notes are counted, but add neither kilos nor amount.
        if (!isSale(price)) {
            ++s.creditNotes;
            continue;
        }
        // A row with weight 0 does not count as a sale here, even when it has a price.
        if (weight != 0) s.hasSales = true;
        n.kilos += weight;
        n.amount += LineAmount(weight, price).euros();
    }
    for (const Run& run : runsOf(dayBook, DayField::CustomerName)) {
        const QString& code = dayBook(DayField::CustomerCode, run.lastRow);
        bool excluded = false;
        // Exclusion changes only the mark in the line: the customer's kilos, amount and rows still
        // enter the totals.
        for (const QString& e : excludedCodes)
            if (code.compare(e, Qt::CaseInsensitive) == 0) excluded = true;
        const QString first = CustomerRunLine(run.count, excluded, run.name);
        // A name whose rows were all unreadable has no entry, and value() then gives zero sums, so
        // its line still appears.
        const NameSums n = sums.value(nameKey(run.name));
        s.kilos += n.kilos;
        s.amount += n.amount;
        // Counts the rows of the run, credit notes and unreadable rows included, so it can exceed
        // the number of rows behind the sums.
        s.rows += run.count;
        s.lines.append(PadTo(first, 30) + QStringLiteral(" -> ") + FormatKilos(n.kilos) +
                       QStringLiteral("Kg. per € ") + Format00(n.amount));
    }
    // Must be taken before the closing lines are appended: up to here the list holds exactly one
    // line per run.
    s.customers = int(s.lines.size());
    s.lines.append(QString());
    s.lines.append(QStringLiteral("Numero di clienti diversi in questa lista = ") +
                   QString::number(s.customers));
    s.lines.append(QStringLiteral("Totale  registrazioni in tabella = ") + QString::number(s.rows));
    s.lines.append(QStringLiteral("Totale  Kg. = ") + FormatKilos(s.kilos));
    s.lines.append(QStringLiteral("Totale  € = ") + Format00(s.amount));
    s.lines.append(QStringLiteral("Note di Accredito (non conteggiate) = ") +
                   QString::number(s.creditNotes));
    return s;
}

QStringList CustomerStatisticsFileLines(const QString& dayDateText, const QString& computedAt,
                                        const QStringList& lines) {
    QStringList out{QString(), QStringLiteral("Peso totale per Cliente del giorno ") + dayDateText,
                    QStringLiteral("calcolato il ") + computedAt, QString()};
    out += lines;
    return out;
}

// Expects the lines as BuildCustomerStatistics leaves them; the blank line and the totals are
// numbered like the others.
void PrintCustomerStatistics(const QString& dayDateText, const QStringList& lines) {
    plat::NameDocuments(plat::DocKind::Statistics, QString(), QStringLiteral("Clienti"),
                        Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();
    // Courier New throughout, so that the columns of the lines stay aligned.
    const QString font = QStringLiteral("Courier New");
    auto heading = [&](const QString& title) {
        PrintTextAt(10, 10, title + dayDateText, font, 10, kTrue);
        PrintTextAt(10, 15, QStringLiteral("N   Righe      Cliente  "), font, 8, kTrue);
        // The headings are bold, so bold is switched off again before the lines that follow.
        p.setFontBold(false);
    };
    heading(QStringLiteral("Peso e totale imponibile per Cliente del "));
    const double y = 20;
    int k = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // k is the position on the page and starts again after 50 lines, while i numbers the lines
        // through all pages. The first line stands at 20 + 5 * 1 = 25, the fiftieth at 20 + 5 * 50
        // = 270.
        ++k;
        PrintStatisticsLine(10, y + 5 * k,
                            plat::Format(i + 1, QStringLiteral("000")) + QStringLiteral("  ") +
                                lines[i],
                            font, 8, false);
        if (k == 50) {
            p.NewPage();
            k = 0;
            heading(QStringLiteral("Peso per Cliente del "));
        }
    }
    p.EndDoc();
}

SupplierBalance BuildSupplierBalance(const TextTable& dayBook) {
    SupplierBalance b;
    QHash<QByteArray, NameSums> sums;
    for (int r = 1; r <= dayBook.rowCount(); ++r) {
        if (IsPlaceholderText(dayBook(DayField::Supplier, r))) continue;
        double weight = 0, price = 0;
        if (!rowNumbers(dayBook, r, &weight, &price, b.problems)) continue;
        NameSums& n = sums[nameKey(dayBook(DayField::Supplier, r))];
        // The balance is net: a credit note lowers the amount owed for the
        // day, but its kilos are goods returned, not sold.
        n.amount += LineAmount(weight, price).euros();
        if (!isSale(price)) continue;
        // Reached only by rows with a price above 0, so a day of credit notes alone has a balance
        // but no sales.
        if (weight != 0) b.hasSales = true;
        n.kilos += weight;
    }
    for (const Run& run : runsOf(dayBook, DayField::Supplier)) {
        const QString first =
            plat::Format(run.count, QStringLiteral("000")) + QStringLiteral(" -> ") + run.name;
        const NameSums n = sums.value(nameKey(run.name));
        b.total += n.amount;
        b.kilos += n.kilos;
        // Thirty blanks after the name, the line cut at 40 characters, but
        // never into the name.
        b.lines.append(
            (first + QString(30, QLatin1Char(' '))).left(std::max<qsizetype>(40, first.size())) +
            QStringLiteral(" -> € = ") + Format00(n.amount) + QStringLiteral(" per ") +
            FormatKilos(n.kilos) + QStringLiteral(" Kg."));
    }
    return b;
}

QString BalanceCaption(double total) {
    return QStringLiteral("Saldo totale = ") + plat::Format(total, QStringLiteral("0#.00")) +
           QStringLiteral(" euro");
}
