// The day-book notes and the market export on a maximum day of 32,767 rows:
// building the note window's supplier list (the day sorted by supplier, the
// entries made) and collecting one supplier's rows, and the export of the
// whole day (sorted by supplier, the work table filled, every line made and
// the file written).
//
// The day is the file named by VELMO_BENCH_DAY when set (made with the
// shared day generator: gen_day.py 32767 FILE), otherwise one generated
// here in the same shape: 64 suppliers, about 400 customers, 12 species,
// one row in fifty a credit note.

#include "core/Globals.h"
#include "core/Startup.h"
#include "notes/ExcludedCustomers.h"
#include "notes/MarketStatistics.h"
#include "notes/NoteLogic.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMaxRows = 32767;

QStringList generatedDay() {
    QRandomGenerator rng(1);
    const QStringList seas = {"Adriatico", "Tirreno", "Ionio", "Ligure",
                              "Sardo",     "Siculo",  "Egeo",  "Baleari"};
    QStringList suppliers;
    for (int i = 0; i < 64; ++i)
        suppliers << QStringLiteral("Pescherecci %1 %2").arg(seas[i % 8]).arg(i);
    const QStringList species = {"ORATA",    "SPIGOLA",       "SOGLIOLA", "TRIGLIA",
                                 "CALAMARO", "GAMBERO ROSSO", "ACCIUGA",  "SARDINA",
                                 "NASELLO",  "SCAMPO",        "POLPO",    "SEPPIA"};
    const QStringList zones = {"A0227 - Atlantico nord-orientale", "A083722 - Mediterraneo Ionio",
                               "A083721 - Mediterraneo Adriatico",
                               "A083712 - Mediterraneo Golfo del Leone",
                               "C - Prodotto di acquacoltura"};
    const double prices[] = {4.5, 6.8, 9.9, 12.5, 18.0, 24.0, 35.5};
    auto decimal = [](double v) { return QString::number(v, 'f', 2).replace('.', ','); };
    QStringList lines;
    for (int r = 1; r <= kMaxRows; ++r) {
        const int customer = int(rng.bounded(1, 400));
        const QString sp = species[int(rng.bounded(species.size()))];
        const double price = prices[rng.bounded(7)] * (rng.bounded(50) == 0 ? -1 : 1);
        const QStringList f = {
            QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')),
            suppliers[int(rng.bounded(suppliers.size()))],
            QStringLiteral("Ristorante del Porto %1").arg(customer),
            QStringLiteral("%1").arg(customer, 5, 10, QLatin1Char('0')),
            sp,
            zones[int(rng.bounded(zones.size()))],
            decimal(0.5 + rng.bounded(5950) / 100.0),
            decimal(price),
            "10",
            QString::number(rng.bounded(1, 13)),
            QString::number(rng.bounded(1, 91)),
            "13/12/2026",
            "",
            "0",
            "8",
            "",
            "SBG",
            "IT Italia",
            QStringLiteral("L%1").arg(rng.bounded(100, 1000)),
            QStringLiteral("%1").arg(rng.bounded(1, 151), 3, 10, QLatin1Char('0')),
            "",
            "Sparus aurata",
            "Pesci",
            sp.toLower(),
            QString::number(rng.bounded(1000, 10000)),
            "RDT Reti da traino",
            "SBG",
            "GRA Grande",
            "FRE Fresco",
            "XXX Non Lavorato",
            "WHL Intero",
            "",
            "",
            "",
            "Assenti"};
        lines.append(f.join('\t'));
    }
    return lines;
}

struct NotesDay {
    QTemporaryDir dir;
    TextTable table; // in order of entry
    QStringList listLines;

    NotesDay() {
        plat::SetSystemDecimalChar(QLatin1Char(','));
        QDir(dir.path()).mkpath("2026/xBanca");
        Day().DayFilePath = dir.path() + "/2026/20261213.txt";
        const QString given = qEnvironmentVariable("VELMO_BENCH_DAY");
        if (!given.isEmpty())
            QFile::copy(given, Day().DayFilePath);
        else
            plat::WriteLines(Day().DayFilePath, generatedDay());
        LoadDayBook();
        table = Data().DayBookTable;
        listLines = Sinks().dayList->items();
        StartVals().DayKeyDMY = QStringLiteral("13122026");
        Firm().AgentCode = QStringLiteral("12345");
    }
    void restore() const {
        Data().DayBookTable = table;
        Sinks().dayList->clear();
        Sinks().dayList->appendMany(listLines);
    }
    QString exportPath() const { return dir.path() + "/2026/xBanca/20261213.txt"; }
};

NotesDay& day() {
    static NotesDay d;
    return d;
}

// The note window's opening list: the day sorted by supplier, the entries
// with origin; then the rows of the supplier of the middle entry.
void BM_NoteListAndOneSupplier(benchmark::State& state) {
    QString supplier;
    for (auto _ : state) {
        state.PauseTiming();
        day().restore();
        state.ResumeTiming();
        SortDayBook(DayField::Supplier, false);
        const QList<NoteEntry> entries = BuildNoteEntries(Data().DayBookTable, false);
        const NoteEntry& entry = entries.at(entries.size() / 2);
        const TextTable rows =
            CollectNoteRows(Data().DayBookTable, entry.supplier, entry.origin, false, false);
        supplier = entry.supplier;
        benchmark::DoNotOptimize(rows.rowCount());
        state.counters["entries"] = double(entries.size());
        state.counters["rows"] = double(rows.rowCount());
    }
    state.SetLabel(supplier.toStdString());
}
BENCHMARK(BM_NoteListAndOneSupplier)->Unit(benchmark::kMillisecond);

// The export of the whole day, without the drive chooser and the messages.
void BM_MarketExport(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        day().restore();
        state.ResumeTiming();
        SortDayBook(DayField::Supplier, false);
        Data().WorkTable = Data().DayBookTable;
        MarketExportInput input;
        input.dayKeyDMY = StartVals().DayKeyDMY;
        input.agentCode = Firm().AgentCode;
        const ExcludedCustomerLookup registry(Data().Customers);
        input.isExcludedCustomer = [&registry](const QString& code) {
            return registry.isExcluded(code);
        };
        const MarketExportLines out = ComposeMarketStatistics(Data().WorkTable, input);
        if (!out.error.isEmpty() || !plat::WriteLines(day().exportPath(), out.lines))
            state.SkipWithError("export failed");
        state.counters["lines"] = double(out.written);
    }
}
BENCHMARK(BM_MarketExport)->Unit(benchmark::kMillisecond);

} // namespace
