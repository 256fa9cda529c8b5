// The day book at its limit: 32,767 rows of realistic sale lines, loaded,
// saved, sorted by every kind of day-book sort and grouped.

#include "core/Globals.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/TableHelpers.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 32767;

QStringList names(const char* stem, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("%1 %2").arg(QLatin1String(stem)).arg(i * 7919 % 1000));
    return out;
}

// A generated day of sale and credit-note lines, the way the editor writes
// them (decimal comma).
QStringList generatedDay() {
    QRandomGenerator rng(20240105);
    const QStringList suppliers = names("Pescheria", 40);
    const QStringList customers = names("Ristorante da", 300);
    const QStringList species = {"ORATA",   "BRANZINO",       "sogliola",   "Calamari",
                                 "SEPPIE",  "Alici",          "SARDINE",    "Gamberi rossi",
                                 "Scampi",  "Vongole veraci", "Cozze",      "Rombo chiodato",
                                 "Triglie", "Merluzzo",       "Pesce spada"};
    const QStringList zones = {"A0227 - Atlantico nord-orientale", "A3715 - Mar Adriatico",
                               "A3712 - Mar Tirreno", "A3721 - Mar Egeo",
                               "A0234 - Atlantico centro-orientale"};
    const QStringList origins = {"IT Italia", "ES Spagna", "GR Grecia", "FR Francia",
                                 "001 IT Laguna Orvanta"};
    const QStringList gears = {"GNS Reti da posta", "OTB Reti a strascico", "LLS Palangari",
                               "XXX Allevato"};
    QStringList lines;
    lines.reserve(kRows);
    for (int r = 1; r <= kRows; ++r) {
        const bool credit = rng.bounded(50) == 0;
        const double weight = rng.bounded(1, 20000) / 10.0;
        const double price = (credit ? -1 : 1) * rng.bounded(50, 250000) / 100.0;
        const QString num = [](double v) {
            return QString::number(v, 'f', 2).replace('.', ',');
        }(price);
        const int c = int(rng.bounded(customers.size()));
        QStringList f = {QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')),
                         suppliers[int(rng.bounded(suppliers.size()))],
                         customers[c],
                         QStringLiteral("%1").arg(c + 100, 5, 10, QLatin1Char('0')),
                         species[int(rng.bounded(species.size()))],
                         zones[int(rng.bounded(zones.size()))],
                         QString::number(weight, 'f', 1).replace('.', ','),
                         num,
                         QStringList({"10", "22", "4"})[int(rng.bounded(3))],
                         QString::number(rng.bounded(1, 40)),
                         QString::number(rng.bounded(1, 500)),
                         "05/01/2024",
                         "DDT " + QString::number(rng.bounded(1, 900)),
                         "0",
                         "8,5",
                         "",
                         "SP" + QString::number(rng.bounded(100, 999)),
                         origins[int(rng.bounded(origins.size()))],
                         "L240104" + QString::number(rng.bounded(10)),
                         QString::number(rng.bounded(1, 400)) + " (ddt)",
                         credit ? "NA" + QString::number(rng.bounded(1, 99))
                                : QString::number(rng.bounded(1, 999)),
                         "Sparus aurata",
                         "Sparidae",
                         "Orata",
                         QString::number(rng.bounded(1000, 9999)),
                         gears[int(rng.bounded(gears.size()))],
                         "SBG",
                         "T3 Taglia 3",
                         "FRE Fresco",
                         "INT Intero",
                         "WHL Intero",
                         "",
                         rng.bounded(10) == 0 ? "consegna entro le 9, fattura a fine mese" : "",
                         "Chioggia",
                         "Pesce"};
        lines.append(f.join('\t'));
    }
    return lines;
}

struct DayFixture {
    QTemporaryDir dir;
    TextTable table; // the day as loaded, before any sort
    QStringList listLines;

    DayFixture() {
        plat::SetSystemDecimalChar(QLatin1Char(','));
        QDir(dir.path()).mkpath("2024");
        Day().DayFilePath = dir.path() + "/2024/20240105.txt";
        plat::WriteLines(Day().DayFilePath, generatedDay());
        LoadDayBook();
        table = Data().DayBookTable;
        listLines = Sinks().dayList->items();
    }
    void restore() const {
        Data().DayBookTable = table;
        Sinks().dayList->clear();
        Sinks().dayList->appendMany(listLines);
    }
};

DayFixture& fixture() {
    static DayFixture f;
    return f;
}

void BM_LoadDayBook(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        LoadDayBook();
        benchmark::DoNotOptimize(Data().DayBookTable.rowCount());
    }
    state.counters["rows"] = Data().DayBookTable.rowCount();
}
BENCHMARK(BM_LoadDayBook)->Unit(benchmark::kMillisecond);

void BM_SaveDayBook(benchmark::State& state) {
    fixture().restore();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDayBook());
}
BENCHMARK(BM_SaveDayBook)->Unit(benchmark::kMillisecond);

void BM_SortDayBook(benchmark::State& state) {
    const int column = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        state.ResumeTiming();
        SortDayBook(column, true);
    }
}
BENCHMARK(BM_SortDayBook)->Arg(1)->Arg(2)->Arg(5)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SortDayBook2Keys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        state.ResumeTiming();
        SortDayBook2Keys(2, 5, true);
    }
}
BENCHMARK(BM_SortDayBook2Keys)->Unit(benchmark::kMillisecond);

void BM_SortDayBook3Keys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        state.ResumeTiming();
        SortDayBook3Keys(4, 9, 5, true);
    }
}
BENCHMARK(BM_SortDayBook3Keys)->Unit(benchmark::kMillisecond);

void BM_SortDayBook5Keys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        state.ResumeTiming();
        SortDayBook5Keys(2, 3, 5, 6, 8, true);
    }
}
BENCHMARK(BM_SortDayBook5Keys)->Unit(benchmark::kMillisecond);

void BM_RenumberDayBook(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        SortDayBook(5, false); // out of row-number order first
        state.ResumeTiming();
        RenumberDayBook(true);
    }
}
BENCHMARK(BM_RenumberDayBook)->Unit(benchmark::kMillisecond);

// Grouping a working copy of the whole day: per supplier and species, adding
// up weight and packages.
void BM_GroupTable2Keys2Sums(benchmark::State& state) {
    fixture().restore();
    for (auto _ : state) {
        state.PauseTiming();
        CopyDayBookToWork(kDayBookFieldCount, Data().DayBookTable.rowCount());
        state.ResumeTiming();
        benchmark::DoNotOptimize(GroupTable2Keys2Sums(Data().WorkTable, 2, 5, 7, 10));
    }
    state.counters["groups"] = Data().WorkTable.rowCount();
}
BENCHMARK(BM_GroupTable2Keys2Sums)->Unit(benchmark::kMillisecond);

void BM_GroupTable4Keys2Sums(benchmark::State& state) {
    fixture().restore();
    for (auto _ : state) {
        state.PauseTiming();
        CopyDayBookToWork(kDayBookFieldCount, Data().DayBookTable.rowCount());
        state.ResumeTiming();
        benchmark::DoNotOptimize(GroupTable4Keys2Sums(Data().WorkTable, 4, 5, 6, 9, 7, 10));
    }
    state.counters["groups"] = Data().WorkTable.rowCount();
}
BENCHMARK(BM_GroupTable4Keys2Sums)->Unit(benchmark::kMillisecond);

} // namespace
