// The invoice window on a maximum day: 32,767 rows for 800 customers, about
// one row in fifty a credit note. Both document lists; every document
// assembled and written as text pages with the report (the temporary folder
// is on the disk the run's TMPDIR names); one 40-line invoice drawn.

#include "BenchDay.h"
#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "invoices/DocumentAssembly.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/InvoiceBatch.h"
#include "invoices/InvoiceLists.h"
#include "invoices/OperatorPrint.h"
#include "invoices/PageFiles.h"
#include "platform/AtomicBatch.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 32767;
constexpr int kCustomers = 800;

QStringList blankRow(int fields) {
    QStringList r;
    for (int i = 0; i < fields; ++i)
        r << QString();
    return r;
}

struct InvoiceDayFixture {
    QTemporaryDir dir;
    TextTable day, registry;

    InvoiceDayFixture() {
        plat::SetSystemDecimalChar(QLatin1Char(','));
        qputenv("VELMORINA_DIR", dir.path().toLocal8Bit());
        InitProgramPaths();
        Day().DayKey = QStringLiteral("20240115");
        Day().DayDateText = QStringLiteral("15/01/2024");
        Day().DayYear = QStringLiteral("2024");
        Firm().AgentCode = QStringLiteral("00077");
        // The credit notes' accounting record carries the firm's tax number.
        Firm().FirmHeader[7] = QStringLiteral("P.IVA 01928374650");
        QDir().mkpath(dir.path() + QStringLiteral("/2024"));
        Day().DayFilePath = dir.path() + QStringLiteral("/2024/20240115.txt");
        StartVals().QuorReportFolder = dir.path() + QStringLiteral("/_ReportQuor");
        QRandomGenerator rng(20240115);
        const QStringList species = {"ORATA",         "SPIGOLA", "SOGLIOLA", "TRIGLIA", "CALAMARO",
                                     "GAMBERO ROSSO", "ACCIUGA", "SARDINA",  "NASELLO", "SCAMPO"};
        const QStringList zones = {"A0227 - Atlantico nord-orientale",
                                   "A083721 - Mediterraneo Adriatico",
                                   "C - Prodotto di acquacoltura"};
        TextTable& customers = Data().Customers;
        customers = TextTable(CustomerField::Count, 0);
        for (int c = 1; c <= kCustomers; ++c) {
            QStringList r = blankRow(CustomerField::Count);
            r[CustomerField::Code - 1] = QStringLiteral("%1").arg(c, 5, 10, QLatin1Char('0'));
            r[CustomerField::Name - 1] = QStringLiteral("Ristorante %1").arg(c * 7919 % 100000);
            r[CustomerField::Street - 1] = QStringLiteral("Via del Porto %1").arg(c);
            r[CustomerField::PostcodeTown - 1] = QStringLiteral("48100 Orvanta");
            r[CustomerField::VatNumber - 1] =
                QStringLiteral("0123456%1").arg(c, 4, 10, QLatin1Char('0'));
            customers.appendRow(r);
        }
        day = TextTable(DayField::Count, 0);
        for (int r = 1; r <= kRows; ++r) {
            const int c = 1 + int(rng.bounded(kCustomers));
            const bool credit = rng.bounded(50) == 0;
            QStringList f = blankRow(DayField::Count);
            auto set = [&](int field, const QString& v) { f[field - 1] = v; };
            set(DayField::RowNumber, QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')));
            set(DayField::Supplier, QStringLiteral("Pescherecci %1").arg(rng.bounded(60)));
            set(DayField::CustomerName, customers(CustomerField::Name, c));
            set(DayField::CustomerCode, customers(CustomerField::Code, c));
            set(DayField::Species, species[int(rng.bounded(species.size()))]);
            set(DayField::CatchZone, zones[int(rng.bounded(zones.size()))]);
            set(DayField::Weight,
                QString::number(rng.bounded(5, 600) / 10.0, 'f', 2).replace('.', ','));
            set(DayField::Price,
                QString::number((credit ? -1 : 1) * rng.bounded(450, 3550) / 100.0, 'f', 2)
                    .replace('.', ','));
            set(DayField::VatRate, QStringList({"10", "10", "22", "4"})[int(rng.bounded(4))]);
            set(DayField::Packages, QString::number(rng.bounded(1, 12)));
            set(DayField::Origin, QStringLiteral("IT Italia"));
            set(DayField::Lot, QStringLiteral("L%1").arg(rng.bounded(100, 999)));
            set(DayField::LatinName, QStringLiteral("Sparus aurata"));
            set(DayField::FaoCode, QStringLiteral("SBG"));
            set(DayField::FishingGear, QStringLiteral("OTB Reti a strascico"));
            day.appendRow(f);
        }
        registry = customers;
    }
};

InvoiceDayFixture& fixture() {
    static InvoiceDayFixture f;
    return f;
}

void BM_InvoiceAndCreditNoteLists(benchmark::State& state) {
    InvoiceDayFixture& fx = fixture();
    int documents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Data().DayBookTable = fx.day;
        state.ResumeTiming();
        SortDayBook(DayField::CustomerName, false);
        TextTable invoices = BuildDocumentEntries(Data().DayBookTable, DocumentKind::Invoice);
        TextTable creditNotes = BuildDocumentEntries(Data().DayBookTable, DocumentKind::CreditNote);
        const QStringList a = DocumentListLines(invoices);
        const QStringList b = DocumentListLines(creditNotes);
        documents = int(a.size() + b.size());
        benchmark::DoNotOptimize(documents);
    }
    state.counters["documents"] = documents;
}
BENCHMARK(BM_InvoiceAndCreditNoteLists)->Unit(benchmark::kMillisecond);

// How the page files reach the disk: one atomic write each (the writer a
// single document uses), or the batch of the window's run with either sync.
enum class PageWriting { OneByOne = 0, BatchFileSystemSync = 1, BatchEachFileSync = 2 };

void BM_EveryDocumentAsTextPages(benchmark::State& state) {
    const auto writing = PageWriting(state.range(0));
    InvoiceDayFixture& fx = fixture();
    Data().DayBookTable = fx.day;
    SortDayBook(DayField::CustomerName, false);
    TextTable invoices = BuildDocumentEntries(Data().DayBookTable, DocumentKind::Invoice);
    TextTable creditNotes = BuildDocumentEntries(Data().DayBookTable, DocumentKind::CreditNote);
    NumberInvoices(invoices, 1);
    NumberCreditNotes(creditNotes, 1);
    const VatRates rates = ConfiguredVatRates();
    int documents = 0, files = 0;
    double emptyingSeconds = 0, writingSeconds = 0;
    const QString folder = DayInvoiceFolder();
    for (auto _ : state) {
        documents = files = 0;
        // As the batch run does: the day's folder emptied, the rows of every
        // customer found once, the pages written, the invoices marked, the
        // report written.
        auto start = std::chrono::steady_clock::now();
        DeleteDocumentPageFiles(folder, QStringLiteral("TUTTO"));
        emptyingSeconds += bench::SecondsSince(start);
        const DocumentRowIndex index = IndexDocumentRows(Data().DayBookTable);
        plat::AtomicBatch batch(writing == PageWriting::BatchEachFileSync
                                    ? plat::AtomicBatch::Sync::EachFile
                                    : plat::AtomicBatch::Sync::FileSystem);
        std::vector<std::pair<QList<int>, std::function<void()>>> marks;
        for (auto [entries, kind] : {std::pair{&creditNotes, DocumentKind::CreditNote},
                                     std::pair{&invoices, DocumentKind::Invoice}}) {
            for (int e = 1; e <= EntryCount(*entries); ++e) {
                const QString code = (*entries)(EntryField::Code, e).trimmed();
                const QString number = (*entries)(EntryField::Number, e).trimmed();
                const QString reference = (*entries)(EntryField::Reference, e);
                FindDocumentCustomer(Data().Customers, code);
                TextTable rows;
                QList<int> dayRows;
                if (!CollectDocumentRows(Data().DayBookTable, code, kind, rates, &rows, &dayRows,
                                         nullptr, &index))
                    continue;
                GroupDocumentRows(rows, false);
                DocumentPrintData d =
                    BuildDocumentTotals(rows, Day().DayDateText, number, reference, rates);
                d.CreditNoteNumberText = number;
                const QString name = DocumentPageFileName(Current().CustCode, kind, d);
                auto mark = [&, dayRows, number] {
                    MarkDocumentRows(Data().DayBookTable, dayRows, number);
                };
                if (writing == PageWriting::OneByOne) {
                    if (WriteDocumentPages(name, kind, d, CurrentTextPageContext(), nullptr, false))
                        mark();
                    files += TextPageCount(int(d.Lines.size()));
                } else {
                    QList<int> pages;
                    QueueDocumentPages(batch, name, kind, d, CurrentTextPageContext(), &pages);
                    marks.emplace_back(pages, mark);
                }
                ++documents;
            }
        }
        if (writing != PageWriting::OneByOne) {
            start = std::chrono::steady_clock::now();
            const bool written = batch.commit();
            writingSeconds += bench::SecondsSince(start);
            if (!written) state.SkipWithError("a page file was not written");
            for (const auto& [pages, mark] : marks)
                if (std::all_of(pages.begin(), pages.end(), [&](int f) { return batch.ok(f); }))
                    mark();
            files = batch.size();
        }
        if (!WriteWholeIssuedDocumentsReport(folder))
            state.SkipWithError("the report was not written");
    }
    state.counters["documents"] = documents;
    state.counters["files"] = files;
    // Where the time goes: emptying the folder, and (batch) the commit that
    // writes, syncs and renames every page.
    state.counters["emptying_ms"] = emptyingSeconds / double(state.iterations()) * 1e3;
    state.counters["commit_ms"] = writingSeconds / double(state.iterations()) * 1e3;
}
BENCHMARK(BM_EveryDocumentAsTextPages)
    ->ArgName("writing")
    ->Arg(int(PageWriting::OneByOne))
    ->Arg(int(PageWriting::BatchFileSystemSync))
    ->Arg(int(PageWriting::BatchEachFileSync))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_GraphicInvoiceOf40Lines(benchmark::State& state) {
    fixture();
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    FindDocumentCustomer(Data().Customers, QStringLiteral("00001"));
    DocumentPrintData d;
    d.DateText = Day().DayDateText;
    d.NumberText = QStringLiteral("00042");
    d.TransportRefsText = QStringLiteral("DDT 12");
    for (int i = 0; i < 40; ++i) {
        DocumentLine l;
        l.SpeciesText = QStringLiteral("ORATA %1").arg(i);
        l.Origin = QStringLiteral("IT Italia");
        l.LatinName = QStringLiteral("Sparus aurata");
        l.Lot = QStringLiteral("L123");
        l.Weight = 12.5;
        l.Price = 9.9;
        l.VatRate = 10;
        l.Amount = l.Weight * l.Price;
        d.Taxable1 += l.Amount;
        d.Lines.append(l);
    }
    d.Vat1 = 0.1 * d.Taxable1;
    d.TaxableTotal = d.Taxable1;
    d.DocumentTotal = d.Taxable1 + d.Vat1;
    for (auto _ : state) {
        PrintGraphicDocument(GraphicLayout::CustomLayout1, d, DocumentKind::Invoice);
        state.PauseTiming();
        rec.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GraphicInvoiceOf40Lines)->Unit(benchmark::kMillisecond);

// The day a whole run works on: the invoice day above (800 customers, 1,263
// documents), or the maximum day of the day generator (bench::DayPath(), or
// the file VELMO_BENCH_DAY names: 399 customers), each customer of the
// generated day in the registry under the name its rows carry.
TextTable runDay(bool generated) {
    InvoiceDayFixture& fx = fixture();
    // Every variant starts from an empty invoice folder and register: the
    // documents of one day are not checked against the other's.
    QDir(fx.dir.path() + QStringLiteral("/2024_fat")).removeRecursively();
    QFile::remove(IssuedDocumentsFilePath());
    ForgetIssuedDocumentsRegister();
    if (!generated) {
        Data().Customers = fx.registry;
        return fx.day;
    }
    static const TextTable loaded = [] {
        QFile::remove(Day().DayFilePath);
        QFile::copy(bench::DayPath(), Day().DayFilePath);
        LoadDayBook();
        return Data().DayBookTable;
    }();
    TextTable& customers = Data().Customers;
    customers = TextTable(CustomerField::Count, 0);
    QSet<QString> seen;
    for (int r = 1; r <= loaded.rowCount(); ++r) {
        const QString code = loaded(DayField::CustomerCode, r).trimmed();
        if (seen.contains(code)) continue;
        seen.insert(code);
        QStringList c = blankRow(CustomerField::Count);
        c[CustomerField::Code - 1] = code;
        c[CustomerField::Name - 1] = loaded(DayField::CustomerName, r);
        c[CustomerField::Street - 1] = QStringLiteral("Via del Porto %1").arg(r);
        c[CustomerField::PostcodeTown - 1] = QStringLiteral("48100 Orvanta");
        c[CustomerField::VatNumber - 1] =
            QStringLiteral("0123456%1").arg(r % 10000, 4, 10, QLatin1Char('0'));
        customers.appendRow(c);
    }
    return loaded;
}

} // namespace

// The whole run of each invoice window on the biggest day, as the window
// makes it: every number given with one save of the day file and the last
// numbers, then the invoice window's page files (old pages replaced and
// removed, report rewritten) or the operator window's prints (on the
// recording printer) with its record, report and bank file. The first
// iteration writes into an empty folder, the others over the pages of the
// one before, as a run made again does: first_ms is the first run's time on
// its own, again_ms the mean of the others.
void BM_InvoiceBatchOfTheBiggestDay(benchmark::State& state) {
    const bool operatorWindow = state.range(0) != 0;
    Data().DayBookTable = runDay(state.range(1) != 0);
    SortDayBook(DayField::CustomerName, false);
    const TextTable day = Data().DayBookTable;
    TextTable invoices = BuildDocumentEntries(day, DocumentKind::Invoice);
    TextTable creditNotes = BuildDocumentEntries(day, DocumentKind::CreditNote);
    NumberInvoices(invoices, 1);
    NumberCreditNotes(creditNotes, 1);
    plat::UseRecordingPrinter();
    int documents = 0;
    double firstSeconds = -1, againSeconds = 0, firstProcessor = 0;
    int again = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Data().DayBookTable = day;
        DayBookRowCount() = day.rowCount();
        plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double processorAtStart = bench::ProcessorSeconds();
        QStringList problems;
        DocumentOutcomes outcomes;
        if (operatorWindow) {
            OperatorPrintJob job;
            problems = RunOperatorBatch(Data().DayBookTable, invoices, creditNotes, job, &outcomes,
                                        [](const QString&) {});
            documents = int(rec.documents().size());
        } else {
            DocumentRunSteps steps;
            steps.problem = [&](const QString& why) { problems << why; };
            const BatchResult done = RunDocumentBatch(Data().DayBookTable, invoices, creditNotes,
                                                      DayInvoiceFolder(), steps, outcomes);
            documents = done.invoices + done.creditNotes;
        }
        const double seconds = bench::SecondsSince(start);
        const double processor = bench::ProcessorSeconds() - processorAtStart;
        if (firstSeconds < 0) {
            firstSeconds = seconds;
            firstProcessor = processor;
        } else {
            againSeconds += seconds;
            ++again;
        }
        if (!problems.isEmpty()) {
            state.SkipWithError(problems.first().toStdString().c_str());
            break;
        }
    }
    state.counters["documents"] = documents;
    state.counters["first_ms"] = firstSeconds * 1e3;
    // The first run's processor time on all the process's threads.
    state.counters["first_cpu_ms"] = firstProcessor * 1e3;
    if (again > 0) state.counters["again_ms"] = againSeconds / again * 1e3;
}
BENCHMARK(BM_InvoiceBatchOfTheBiggestDay)
    ->ArgNames({"operator_window", "generated_day"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
