// The operator invoice window: the record, report and bank transaction file
// of a day with 500 invoices, and every document of a 10,000-row day printed with
// the transport block to the recording printer.

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "invoices/OperatorPrint.h"
#include "invoices/OperatorRecord.h"
#include "invoices/TransactionFile.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times two jobs of the operator invoice work, the day's files and the printing of its documents,
// each in a temporary folder of its own. Both benchmarks start with useProgramFolder, which points
// the program's shared state (paths, day, firm, settings) at that folder. This state outlives the
// benchmark while the folder is deleted with its QTemporaryDir, so a new benchmark has to make the
// same call before anything else. The data is built ahead of the timed loop, and problems reported
// by the timed call mark the run as failed.
void useProgramFolder(const QTemporaryDir& dir) {
    plat::SetSystemDecimalChar(QLatin1Char(','));
    // Set before InitProgramPaths, so that the paths are worked out with this folder already
    // named.
    qputenv("VELMORINA_DIR", dir.path().toLocal8Bit());
    InitProgramPaths();
    // One day in three forms; the year folder and file name below repeat it, so a change of day
    // has to reach all of them.
    Day().DayKey = QStringLiteral("20240115");
    Day().DayDateText = QStringLiteral("15/01/2024");
    Day().DayYear = QStringLiteral("2024");
    Firm().AgentCode = QStringLiteral("00077");
    // A credit note's accounting record takes the firm's tax number from the
    // end of the firm file's seventh line.
    Firm().FirmHeader[7] = QStringLiteral("P.IVA 01928374650");
    StartVals().QuorReportFolder = dir.path() + QStringLiteral("/_ReportQuor");
    // The numbers go to the day file before the first sheet.
    QDir().mkpath(dir.path() + QStringLiteral("/2024"));
    Day().DayFilePath = dir.path() + QStringLiteral("/2024/20240115.txt");
}

void BM_OperatorDayFiles500Invoices(benchmark::State& state) {
    QTemporaryDir dir;
    useProgramFolder(dir);
    // 500 invoices and 20 credit notes in the window's record.
    QList<OperatorDocument> docs;
    // The running number goes on across both kinds while credit notes also count from 1: i = 500
    // is invoice 00500 with 617000, i = 501 is record 00501, note NA001, with -18537.
    for (int i = 1; i <= 520; ++i) {
        const bool credit = i > 500;
        docs.append({credit ? DocumentKind::CreditNote : DocumentKind::Invoice,
                     QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                     credit ? QStringLiteral("NA%1").arg(i - 500, 3, 10, QLatin1Char('0'))
                            : QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                     credit ? -(i * 37) : i * 1234});
    }
    // Every pass writes the same documents into the same folder, so passes after the first run
    // where an earlier one has already written.
    for (auto _ : state) {
        QStringList problems;
        if (!WriteOperatorDayFiles(docs, &problems))
            state.SkipWithError(problems.join(QLatin1Char(' ')).toStdString().c_str());
    }
}
BENCHMARK(BM_OperatorDayFiles500Invoices)->Unit(benchmark::kMillisecond);

void BM_PrintAllDocuments10000Rows(benchmark::State& state) {
    QTemporaryDir dir;
    useProgramFolder(dir);
    constexpr int kRows = 10000, kCustomers = 400;
    // The fixed seed gives the same day on every run; adding, dropping or reordering a draw below
    // changes the rows that follow and makes timings hard to compare.
    QRandomGenerator rng(20240115);
    TextTable& customers = Data().Customers;
    // A reference to the program's own table, so this empties the shared customer list and the
    // rows appended below land in it.
    customers = TextTable(CustomerField::Count, 0);
    auto blank = [](int n) {
        QStringList r;
        for (int i = 0; i < n; ++i)
            r << QString();
        return r;
    };
    for (int c = 1; c <= kCustomers; ++c) {
        QStringList r = blank(CustomerField::Count);
        // Field numbers count from 1 and the list from 0, hence the -1 here and in the day's rows;
        // a TextTable takes the field number as it is.
        r[CustomerField::Code - 1] = QStringLiteral("%1").arg(c, 5, 10, QLatin1Char('0'));
        r[CustomerField::Name - 1] = QStringLiteral("Ristorante %1").arg(c);
        r[CustomerField::Street - 1] = QStringLiteral("Via del Porto %1").arg(c);
        r[CustomerField::PostcodeTown - 1] = QStringLiteral("48100 Orvanta");
        r[CustomerField::VatNumber - 1] =
            QStringLiteral("0123456%1").arg(c, 4, 10, QLatin1Char('0'));
        customers.appendRow(r);
    }
    const QStringList species = {"ORATA",   "SPIGOLA",  "SOGLIOLA",
                                 "TRIGLIA", "CALAMARO", "GAMBERO ROSSO"};
    TextTable day(DayField::Count, 0);
    for (int r = 1; r <= kRows; ++r) {
        // Between 1 and 400, matching the table's rows, which also count from 1.
        const int c = 1 + int(rng.bounded(kCustomers));
        const bool credit = rng.bounded(50) == 0;
        QStringList f = blank(DayField::Count);
        f[DayField::CustomerCode - 1] = customers(CustomerField::Code, c);
        f[DayField::CustomerName - 1] = customers(CustomerField::Name, c);
        f[DayField::Species - 1] = species[int(rng.bounded(species.size()))];
        f[DayField::CatchZone - 1] = QStringLiteral("A0227 - Atlantico nord-orientale");
        // Draws 5 to 599, so weights run from "0,50" to "59,90", with the decimal comma set in
        // useProgramFolder.
        f[DayField::Weight - 1] =
            QString::number(rng.bounded(5, 600) / 10.0, 'f', 2).replace('.', ',');
        // The sign alone makes a row a credit: a draw of 1234 becomes "12,34", or "-12,34" for
        // about one row in fifty.
        f[DayField::Price - 1] =
            QString::number((credit ? -1 : 1) * rng.bounded(450, 3550) / 100.0, 'f', 2)
                .replace('.', ',');
        f[DayField::VatRate - 1] = QStringList({"10", "22", "4"})[int(rng.bounded(3))];
        f[DayField::Packages - 1] = QString::number(rng.bounded(1, 12));
        f[DayField::Lot - 1] = QStringLiteral("L%1").arg(rng.bounded(100));
        day.appendRow(f);
    }
    // The window lists the documents of the day book sorted by customer
    // name: one document a customer and sign.
    Data().DayBookTable = day;
    // The sort works on the shared table, so the day is put there first and taken back afterwards,
    // before the entries are built from it.
    SortDayBook(DayField::CustomerName, false);
    day = Data().DayBookTable;
    TextTable invoices = BuildDocumentEntries(day, DocumentKind::Invoice);
    TextTable notes = BuildDocumentEntries(day, DocumentKind::CreditNote);
    NumberInvoices(invoices, 1);
    NumberCreditNotes(notes, 1);
    plat::UseRecordingPrinter();
    OperatorPrintJob job;
    job.Transport.Costs = 10;
    job.Transport.VatRate = 22;
    int documents = 0;
    qsizetype pages = 0;
    for (auto _ : state) {
        plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
        // A fresh copy for each pass, inside the timing, keeps changes to the book from reaching
        // the next pass; the invoice and note lists are shared by all passes.
        TextTable book = day;
        QStringList problems;
        documents = int(PrintAllOperatorDocuments(book, invoices, notes, job, &problems).size());
        if (!problems.isEmpty()) state.SkipWithError(problems.first().toStdString().c_str());
        // Reset on each pass, so the counter shows the pages of the last pass and not a sum over
        // all.
        pages = 0;
        for (const plat::RecordedDocument& d : rec.documents())
            pages += d.pages.size();
    }
    state.counters["documents"] = documents;
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PrintAllDocuments10000Rows)->Unit(benchmark::kMillisecond);

} // namespace
