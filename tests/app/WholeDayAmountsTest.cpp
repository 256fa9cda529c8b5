// A full market day (32,767 sale rows, the most a day holds) reconciled to
// the cent: every invoice, credit note, consignment account and manual
// account adds up on its own paper, gives the same figures from the rows in
// reverse order, and the yearly check's totals are the sums of the printed
// accounts. The day is made here like the measuring days of the project; a
// day file named by VELMO_RECONCILE_DAY (35 TAB-separated fields per line)
// is checked instead when that variable is set.

#include "../consignment/AccountChecks.h"
#include "../invoices/DocumentChecks.h"
#include "../invoices/InvoiceFixture.h"

#include "consignment/AccountCheck.h"
#include "platform/TextFile.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds or loads one day table, makes a copy with its rows reversed, and runs both through the
// same document and account calculations, comparing the results in whole cents. Each account that
// passes its checks leaves a summary file and adds its gross and commission to two running sums,
// which the yearly check must then reproduce from the files alone. The made day comes from a
// generator with a fixed seed, so its rows repeat from run to run; adding, removing or reordering
// a draw changes the values that follow.
TextTable generatedDay(int rows) {
    QRandomGenerator g(13122026);
    // Columns are trade name, Latin name and code; the code fills both SpeciesCode and FaoCode.
    // The sizes of this and the next three tables are repeated as literals in the bounded() calls
    // (8, 4, 9 and 4), so a table and its bound must change together.
    static const char* species[][3] = {
        {"ORATA", "Sparus aurata", "SBG"},      {"SPIGOLA", "Dicentrarchus labrax", "BSS"},
        {"SOGLIOLA", "Solea solea", "SOL"},     {"TRIGLIA", "Mullus barbatus", "MUT"},
        {"CALAMARO", "Loligo vulgaris", "SQR"}, {"GAMBERO ROSSO", "Aristaeomorpha", "ARS"},
        {"ACCIUGA", "Engraulis", "ANE"},        {"SCAMPO", "Nephrops norvegicus", "NEP"},
    };
    static const char* zones[] = {"A0227 - Atlantico", "A083722 - Ionio", "A083721 - Adriatico",
                                  "C - Acquacoltura"};
    static const char* prices[] = {"4,5", "6,8", "9,9", "12,5", "18", "24", "35,5", "12,4", "7,99"};
    // "10" stands twice, so about half the rows carry that rate and a quarter each of the others.
    static const char* rates[] = {"10", "10", "22", "4"};
    TextTable day(DayField::Count, 0);
    day.rows().reserve(size_t(rows));
    for (int r = 1; r <= rows; ++r) {
        QStringList f;
        for (int i = 0; i < DayField::Count; ++i)
            f << QString();
        // DayField numbers count from 1 and the list from 0, hence the shift.
        auto set = [&](int field, const QString& v) { f[field - 1] = v; };
        const auto& sp = species[g.bounded(8)];
        const int customer = 1 + int(g.bounded(399));
        // The upper bound is exclusive, so weights run from 500 to 59999 grams. Grams are split
        // into whole thousands and a remainder padded to three digits: 5007 becomes "5,007", where
        // an unpadded remainder would read "5,7".
        const int grams = 500 + int(g.bounded(59500));
        set(DayField::RowNumber, QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')));
        set(DayField::Supplier, QStringLiteral("Pescherecci %1").arg(g.bounded(64)));
        set(DayField::CustomerName, QStringLiteral("Cliente %1").arg(customer));
        set(DayField::CustomerCode, QStringLiteral("%1").arg(customer, 5, 10, QLatin1Char('0')));
        set(DayField::Species, sp[0]);
        set(DayField::CatchZone, zones[g.bounded(4)]);
        set(DayField::Weight, QString::number(grams / 1000) + "," +
                                  QStringLiteral("%1").arg(grams % 1000, 3, 10, QLatin1Char('0')));
        set(DayField::Price, (g.bounded(50) == 0 ? "-" : "") + QString(prices[g.bounded(9)]));
        set(DayField::VatRate, rates[g.bounded(4)]);
        set(DayField::Packages, QString::number(1 + g.bounded(12)));
        set(DayField::AccountNumber, QString::number(1 + g.bounded(90)));
        set(DayField::AdvanceExpenses, "0");
        set(DayField::Commission, "8");
        set(DayField::SpeciesCode, sp[2]);
        set(DayField::Origin, "IT Italia");
        // Few lots, so that many rows of a customer merge into one line.
        set(DayField::Lot, QStringLiteral("L%1").arg(100 + g.bounded(3)));
        set(DayField::LatinName, sp[1]);
        set(DayField::FaoCode, sp[2]);
        day.appendRow(f);
    }
    return day;
}

TextTable dayToCheck() {
    // A variable that is set but empty counts as unset and gives the made day.
    const QByteArray file = qgetenv("VELMO_RECONCILE_DAY");
    if (file.isEmpty()) return generatedDay(32767);
    QStringList lines;
    EXPECT_TRUE(plat::ReadLines(QString::fromLocal8Bit(file), &lines)) << file.constData();
    TextTable day(DayField::Count, 0);
    for (const QString& line : lines) {
        QStringList f = line.split(QLatin1Char('\t'));
        // Short lines are filled with empty fields and longer ones cut below, so every row has
        // exactly DayField::Count columns.
        while (f.size() < DayField::Count)
            f << QString();
        day.appendRow(f.mid(0, DayField::Count));
    }
    return day;
}

// The expenses "0" and commission "8" match what generatedDay writes in its rows.
QStringList accountRow(const QString& number, const QString& supplier) {
    // number, date, supplier, reference, expenses, commission
    return {number,    QStringLiteral("13/12/2026"), supplier,
            QString(), QStringLiteral("0"),          QStringLiteral("8")};
}

TextTable reversed(const TextTable& day) {
    TextTable out(DayField::Count, 0);
    out.rows().reserve(day.rows().size());
    // Rows count from 1, so row r of n lands at n + 1 - r: of 32767 rows, the first becomes the
    // last.
    for (int r = day.rowCount(); r >= 1; --r)
        out.appendRow(day.row(r).toList());
    return out;
}

TEST(WholeDayAmounts, EveryDocumentAndAccountOfAFullDayReconciles) {
    InvoiceDay fx;
    const TextTable day = dayToCheck();
    const TextTable back = reversed(day);
    ASSERT_GT(day.rowCount(), 0);

    // Invoices and credit notes, in day order and in reverse.
    const DocumentRowIndex index = IndexDocumentRows(day), backIndex = IndexDocumentRows(back);
    int documents = 0;
    for (auto it = index.cbegin(); it != index.cend(); ++it) {
        for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CreditNote}) {
            TextTable rows, backRows;
            QString problem;
            ASSERT_TRUE(CollectDocumentRows(day, it.key(), kind, VatRates{}, &rows, nullptr,
                                            &problem, &index))
                << problem.toStdString();
            ASSERT_TRUE(CollectDocumentRows(back, it.key(), kind, VatRates{}, &backRows, nullptr,
                                            &problem, &backIndex));
            // A key with no rows of this kind has no document to check, and must not raise the
            // count.
            if (rows.rowCount() == 0) continue;
            ++documents;
            SCOPED_TRACE(it.key().toStdString());
            const DocumentPrintData d = documentOf(rows);
            expectAddsUp(d);
            const DocumentPrintData e = documentOf(backRows);
            EXPECT_EQ(PrintedCents(e.DocumentTotal), PrintedCents(d.DocumentTotal));
            EXPECT_EQ(PrintedCents(e.VatTotal), PrintedCents(d.VatTotal));
            EXPECT_EQ(e.Lines.size(), d.Lines.size());
        }
    }
    // Keeps the loop from passing with little or nothing checked. An invoice and a credit note
    // under one key count as two, and a day read from a file must pass this limit too.
    EXPECT_GT(documents, 300);

    // Consignment accounts, one per supplier, and manual accounts, one per
    // account number; their summary files for the yearly check.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList summaries;
    qint64 printedGross = 0, printedCommission = 0;
    const SaleAccountOptions options;
    // A failed ASSERT in here leaves only this lambda, and the test goes on with the next account.
    // The path and both sums are added after the last ASSERT, so a failed account is missing from
    // the file list and the sums alike.
    auto account = [&](const SaleAccount& a, const SaleAccount& fromBack, bool manual,
                       const QString& name) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(a.UnclassedLines.isEmpty());
        expectAccountAddsUp(a, options, manual);
        EXPECT_EQ(PrintedCents(fromBack.Totals.Total), PrintedCents(a.Totals.Total));
        EXPECT_EQ(PrintedCents(fromBack.Totals.Commission), PrintedCents(a.Totals.Commission));
        const QString path = folder.filePath(name + QStringLiteral(".txt"));
        ASSERT_TRUE(plat::WriteLines(path, SummaryFileLines(QStringLiteral("x"), a.Totals)));
        summaries << path;
        printedGross += PrintedCents(a.Totals.Gross);
        printedCommission += PrintedCents(a.Totals.Commission);
    };
    const SupplierRowIndex suppliers(day), backSuppliers(back);
    // One account per distinct trimmed supplier, at its first row. The name is inserted before the
    // size is read, so the files are numbered from cv1.
    QSet<QString> seen;
    for (int r = 1; r <= day.rowCount(); ++r) {
        const QString supplier = day(DayField::Supplier, r).trimmed();
        if (seen.contains(supplier)) continue;
        seen.insert(supplier);
        const QStringList row = accountRow("1", supplier);
        TextTable lines = CollectAccountLines(day, supplier, false, &suppliers);
        TextTable backLines = CollectAccountLines(back, supplier, false, &backSuppliers);
        account(ComputeSaleAccount(row, lines, options),
                ComputeSaleAccount(row, backLines, options), false,
                QStringLiteral("cv%1").arg(seen.size()));
    }
    // The set has no fixed order, which does no harm as the accounts are only summed. The day's
    // rows are gathered a second time here, by number instead of supplier, so both kinds of
    // account enter the same sums; the "man" prefix keeps their files apart from the "cv" ones.
    QSet<QString> numbers;
    for (int r = 1; r <= day.rowCount(); ++r)
        numbers.insert(day(DayField::AccountNumber, r).trimmed());
    for (const QString& number : numbers) {
        const QStringList row = accountRow(number, "Pescherecci");
        TextTable lines = CollectManualAccountRows(day, number);
        TextTable backLines = CollectManualAccountRows(back, number);
        account(ComputeManualSaleAccount(row, lines, options),
                ComputeManualSaleAccount(row, backLines, options), true,
                QStringLiteral("man%1").arg(number));
    }

    const AccountCheckLoad check = ReadAccountSummaries(summaries);
    EXPECT_TRUE(check.unusableFiles.isEmpty());
    // The sums were built from amounts already in cents, so the totals read back are rounded to
    // cents once and must match exactly, with no tolerance.
    EXPECT_EQ(Cents::Round(check.grossTotal).cents(), printedGross);
    EXPECT_EQ(Cents::Round(check.commissionTotal).cents(), printedCommission);
}

} // namespace
