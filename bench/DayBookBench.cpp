// The day book at its limit: a maximum day (BenchDay.h) loaded, saved,
// sorted by every kind of day-book sort and grouped. Load, save and grouping
// are measured side by side with the outside programs doing the same work on
// the same file in the same run (iconv, awk), and report the ratio.

#include "BenchDay.h"

#include "core/Globals.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/TableHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The day file copied where a day of the program lies (not timed).
void placeDayFile() {
    plat::SetSystemDecimalChar(QLatin1Char(','));
    const QString folder = bench::ScratchFolder() + QStringLiteral("/2026");
    QDir().mkpath(folder);
    Day().DayFilePath = folder + QStringLiteral("/20261213.txt");
    QFile::remove(Day().DayFilePath);
    QFile::copy(bench::DayPath(), Day().DayFilePath);
}

// The day loaded from a copy of the benchmarks' day file (saves go to the
// copy, never to a file named by VELMO_BENCH_DAY).
struct DayFixture {
    TextTable table; // the day as loaded, before any sort
    QStringList listLines;

    DayFixture() {
        placeDayFile();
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

// Made on first use, dropped after each benchmark here (so that what later
// benchmarks measure of memory is their own).
std::unique_ptr<DayFixture>& heldFixture() {
    static std::unique_ptr<DayFixture> f;
    return f;
}

DayFixture& fixture() {
    if (!heldFixture()) heldFixture() = std::make_unique<DayFixture>();
    return *heldFixture();
}

void dropFixture(const benchmark::State&) {
    heldFixture().reset();
    resetProgramState();
}

// The first load of the day in a fresh process.
const bench::FreshStep freshLoad("load_day", [] {
    placeDayFile();
    const auto start = Clock::now();
    const bool loaded = LoadDayBook();
    const double seconds = bench::SecondsSince(start);
    return loaded && Data().DayBookTable.rowCount() > 1 ? seconds : -1.0;
});

// The load of the day (table and day list) against iconv decoding the same
// file: steady (ours_ms, after a first load whose memory later loads reuse)
// and the first load in a fresh process (first_ms).
void BM_LoadDayBook(benchmark::State& state) {
    fixture();
    bench::SideBySide sides;
    const QStringList iconv = {"iconv", "-f", "CP1252", "-t", "UTF-8", Day().DayFilePath};
    LoadDayBook();
    for (auto _ : state) {
        const auto start = Clock::now();
        LoadDayBook();
        const double ours = bench::SecondsSince(start);
        state.SetIterationTime(ours);
        sides.add(ours, bench::RunProgram(iconv, QStringLiteral("/dev/null")));
    }
    state.counters["rows"] = Data().DayBookTable.rowCount();
    sides.addFreshRuns("load_day");
    sides.report(state, "iconv");
}
BENCHMARK(BM_LoadDayBook)
    ->Teardown(dropFixture)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// The whole process: a program that starts, loads the day file as the
// program opens a day (velmo_loadday) and exits, against iconv's whole process
// decoding the same file. Both read the file from the system's cache; each
// run of ours is a fresh process, start-up and first touch of its memory
// included.
void BM_LoadDayWholeProcess(benchmark::State& state) {
    bench::SideBySide sides;
    const QStringList ours = {QStringLiteral(VELMO_LOADDAY), bench::DayPath()};
    const QStringList iconv = {"iconv", "-f", "CP1252", "-t", "UTF-8", bench::DayPath()};
    for (auto _ : state) {
        const double seconds = bench::RunProgram(ours, QStringLiteral("/dev/null"));
        if (seconds < 0) {
            state.SkipWithError("velmo_loadday failed");
            break;
        }
        state.SetIterationTime(seconds);
        sides.add(seconds, bench::RunProgram(iconv, QStringLiteral("/dev/null")));
    }
    sides.report(state, "iconv");
}
BENCHMARK(BM_LoadDayWholeProcess)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// The processor time of this process on all its threads, in seconds.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The save of the whole day against iconv encoding the same text back to
// CP1252 into a file of the same folder. ours_cpu_ms is the processor time
// the save took on all its threads (the rest of its time is the disk's).
void BM_SaveDayBook(benchmark::State& state) {
    fixture().restore();
    bench::SideBySide sides;
    const QStringList iconv = {"iconv", "-f", "UTF-8", "-t", "CP1252", bench::DayPathUtf8()};
    const QString iconvOut = QFileInfo(Day().DayFilePath).path() + QStringLiteral("/iconv.txt");
    double processor = 0;
    for (auto _ : state) {
        const double processorAtStart = processorSeconds();
        const auto start = Clock::now();
        const bool saved = SaveDayBook();
        const double ours = bench::SecondsSince(start);
        processor += processorSeconds() - processorAtStart;
        if (!saved) state.SkipWithError("save failed");
        state.SetIterationTime(ours);
        sides.add(ours, bench::RunProgram(iconv, iconvOut));
    }
    sides.report(state, "iconv");
    if (sides.runs > 0) state.counters["ours_cpu_ms"] = processor / sides.runs * 1e3;
}
BENCHMARK(BM_SaveDayBook)
    ->Teardown(dropFixture)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

void BM_SortDayBook(benchmark::State& state) {
    const int column = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        state.ResumeTiming();
        SortDayBook(column, true);
    }
}
BENCHMARK(BM_SortDayBook)
    ->Teardown(dropFixture)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(7)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond);

void BM_SortDayBook2Keys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        state.ResumeTiming();
        SortDayBook2Keys(2, 5, true);
    }
}
BENCHMARK(BM_SortDayBook2Keys)->Teardown(dropFixture)->Unit(benchmark::kMillisecond);

void BM_SortDayBook3Keys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        state.ResumeTiming();
        SortDayBook3Keys(4, 9, 5, true);
    }
}
BENCHMARK(BM_SortDayBook3Keys)->Teardown(dropFixture)->Unit(benchmark::kMillisecond);

void BM_SortDayBook5Keys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        state.ResumeTiming();
        SortDayBook5Keys(2, 3, 5, 6, 8, true);
    }
}
BENCHMARK(BM_SortDayBook5Keys)->Teardown(dropFixture)->Unit(benchmark::kMillisecond);

void BM_RenumberDayBook(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fixture().restore();
        SortDayBook(5, false); // out of row-number order first
        state.ResumeTiming();
        RenumberDayBook(true);
    }
}
BENCHMARK(BM_RenumberDayBook)->Teardown(dropFixture)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_GroupTable2Keys2Sums)->Teardown(dropFixture)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_GroupTable4Keys2Sums)->Teardown(dropFixture)->Unit(benchmark::kMillisecond);

// The whole grouping of the day file by supplier and species, adding up
// weight and packages (read the file, group), against awk summing the same
// file by the same keys.
void BM_GroupDayFile2Keys2Sums(benchmark::State& state) {
    fixture();
    bench::SideBySide sides;
    const QString path = Day().DayFilePath;
    const QStringList awk = {
        "awk", "-F", "\t",
        "{ k = $2 \"\\t\" $5; w = $7; sub(\",\", \".\", w); kg[k] += w; n[k] += $10 }"
        " END { for (k in kg) print k \"\\t\" kg[k] \"\\t\" n[k] }",
        path};
    int groups = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        TextTable t;
        if (!ReadTableFile(path, kDayBookFieldCount, &t) || !GroupTable2Keys2Sums(t, 2, 5, 7, 10))
            state.SkipWithError("grouping failed");
        groups = t.rowCount();
        const double ours = bench::SecondsSince(start);
        state.SetIterationTime(ours);
        sides.add(ours, bench::RunProgram(awk, QStringLiteral("/dev/null")));
    }
    state.counters["groups"] = groups;
    sides.report(state, "awk");
}
BENCHMARK(BM_GroupDayFile2Keys2Sums)
    ->Teardown(dropFixture)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
