// The day book at its limit: a maximum day (BenchDay.h) loaded, saved
// (alone, and with the last-numbers file as one group), sorted by every kind
// of day-book sort and grouped. Load, save, the sorts
// and grouping are measured side by side with the outside programs doing the
// same work on the same file in the same run (iconv, GNU sort, mawk), and
// report the ratio.

#include "BenchDay.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/ProgramPaths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/DayList.h"
#include "store/DayListModel.h"
#include "store/FileRows.h"
#include "store/ListSink.h"
#include "store/TableHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>

#include <benchmark/benchmark.h>

#include <clocale>
#include <ctime>
#include <functional>
#include <memory>

#include <locale.h>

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
// copy, never to a file named by VELMO_BENCH_DAY), into a day list shown on
// screen as the program shows it: a view of the day-list model in its
// window's size, which paints the lines in sight whenever events run.
struct DayFixture {
    TextTable table; // the day as loaded, before any sort
    DayListModel list;
    DayListView view;

    DayFixture() {
        view.setUniformItemSizes(true);
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        view.setFont(font);
        list.setView(&view);
        view.resize(1600, 900);
        view.show();
        Sinks().dayList = &list;
        placeDayFile();
        LoadDayBook();
        table = Data().DayBookTable;
    }
    ~DayFixture() { resetListSinks(); }
    // The day as loaded, its list as the load leaves it.
    void restore() {
        Data().DayBookTable = table;
        list.clear();
        list.appendDayBookRows(table.rowCount());
        plat::DoEvents();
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
        const double processorAtStart = bench::ProcessorSeconds();
        const auto start = Clock::now();
        const bool saved = SaveDayBook();
        const double ours = bench::SecondsSince(start);
        processor += bench::ProcessorSeconds() - processorAtStart;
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

// The day saved with the last-numbers file as one group (what a document's
// number makes the program do) against the day saved alone, taken in turns
// in the same iterations: ours_ms is the save with the counter, alone_ms the
// plain save, ratio the one over the other. The program folder is the
// scratch folder, so the day folder lies inside it as in the program. Each
// save starts once the files the saves before it replaced are closed (their
// disk space given back on a thread of its own) and the folder sync the
// grouped save leaves to a thread (its list's removal) is done, as a save
// the agent asks for does: those threads' work is neither save's time.
void BM_SaveDayBookWithCounter(benchmark::State& state) {
    fixture().restore();
    const QByteArray folderBefore = qgetenv("VELMORINA_DIR");
    qputenv("VELMORINA_DIR", QFile::encodeName(bench::ScratchFolder()));
    InitProgramPaths();
    LoadLastNumbers();
    bench::SideBySide sides;
    const auto settle = [] {
        plat::WaitForReplacedFilesClosed();
        plat::WaitForFoldersSettled();
    };
    for (auto _ : state) {
        settle();
        auto start = Clock::now();
        const bool grouped = SaveDayBookWithLastNumbers();
        const double withCounter = bench::SecondsSince(start);
        settle();
        start = Clock::now();
        const bool alone = SaveDayBook();
        const double aloneSeconds = bench::SecondsSince(start);
        if (!grouped || !alone) state.SkipWithError("save failed");
        state.SetIterationTime(withCounter);
        sides.add(withCounter, aloneSeconds);
    }
    sides.report(state, "alone");
    if (folderBefore.isEmpty())
        qunsetenv("VELMORINA_DIR");
    else
        qputenv("VELMORINA_DIR", folderBefore);
}
BENCHMARK(BM_SaveDayBookWithCounter)
    ->Teardown(dropFixture)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// The collation of the program's sorts in the benchmarks: the Italian
// locale's, letter case not counting. GNU sort collates the same way in
// it_IT.UTF-8 (on the day as UTF-8); where that locale is not installed it
// falls back to C.UTF-8 and the benchmark says so (italian_collation 0).
bool italianLocaleInstalled() {
    const locale_t italian = newlocale(LC_ALL_MASK, "it_IT.UTF-8", locale_t(nullptr));
    if (italian == locale_t(nullptr)) return false;
    freelocale(italian);
    return true;
}

// GNU sort ordering the day by the same columns as the program orders them:
// stable (-s), letter case not counting (-f), in the program's collation.
QStringList gnuSort(const QList<int>& columns) {
    const QString locale = italianLocaleInstalled() ? "it_IT.UTF-8" : "C.UTF-8";
    QStringList arguments = {"env", "LC_ALL=" + locale, "sort", "-s", "-f", "-t", "\t"};
    for (int c : columns)
        arguments.append(QStringLiteral("-k%1,%1").arg(c));
    arguments.append(bench::DayPathUtf8());
    return arguments;
}

// The first sort of the day in a fresh process, the day just loaded into
// its list on screen.
double firstSort(void (*sort)()) {
    fixture();
    plat::DoEvents();
    const auto start = Clock::now();
    sort();
    const double seconds = bench::SecondsSince(start);
    heldFixture().reset(); // its view goes before the application
    return seconds;
}
const bench::FreshStep freshSortSupplier("sort_supplier",
                                         [] { return firstSort([] { SortDayBook(2, true); }); });
const bench::FreshStep freshSort2Keys("sort_2keys", [] {
    return firstSort([] { SortDayBook2Keys(2, 5, true); });
});
const bench::FreshStep freshReorder2Keys("reorder_2keys", [] {
    return firstSort([] { SortDayBook2Keys(2, 5, false); });
});

// A day-book sort (with the day list told to show the new order, or the
// reorder only), side by side with GNU sort by the same columns; with a
// fresh step, also the first sort in a fresh process (first_ms).
void measureSort(benchmark::State& state, const QList<int>& columns, bool refresh,
                 const std::function<void(bool refresh)>& sort, const char* freshStep = nullptr) {
    fixture(); // the day file's copy
    bench::SideBySide sides;
    const QStringList reference = gnuSort(columns);
    for (auto _ : state) {
        fixture().restore();
        const auto start = Clock::now();
        sort(refresh);
        const double ours = bench::SecondsSince(start);
        state.SetIterationTime(ours);
        sides.add(ours, bench::RunProgram(reference, QStringLiteral("/dev/null")));
    }
    if (freshStep) sides.addFreshRuns(freshStep);
    state.counters["italian_collation"] = italianLocaleInstalled() ? 1 : 0;
    sides.report(state, "gnu_sort");
}

// One column; the price (8) is keyed as a number, which GNU sort by text
// does not do: its figure there is only a rough match.
void BM_SortDayBook(benchmark::State& state) {
    const int column = int(state.range(0));
    const bool refresh = state.range(1) != 0;
    measureSort(
        state, {column}, refresh, [column](bool refresh) { SortDayBook(column, refresh); },
        column == 2 && refresh ? "sort_supplier" : nullptr);
}
BENCHMARK(BM_SortDayBook)
    ->Teardown(dropFixture)
    ->ArgNames({"column", "refresh"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Args({5, 1})
    ->Args({7, 1})
    ->Args({8, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SortDayBook2Keys(benchmark::State& state) {
    const bool refresh = state.range(0) != 0;
    measureSort(
        state, {2, 5}, refresh, [](bool refresh) { SortDayBook2Keys(2, 5, refresh); },
        refresh ? "sort_2keys" : "reorder_2keys");
}
BENCHMARK(BM_SortDayBook2Keys)
    ->Teardown(dropFixture)
    ->ArgName("refresh")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SortDayBook3Keys(benchmark::State& state) {
    measureSort(state, {4, 9, 5}, state.range(0) != 0,
                [](bool refresh) { SortDayBook3Keys(4, 9, 5, refresh); });
}
BENCHMARK(BM_SortDayBook3Keys)
    ->Teardown(dropFixture)
    ->ArgName("refresh")
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SortDayBook5Keys(benchmark::State& state) {
    measureSort(state, {2, 3, 5, 6, 8}, state.range(0) != 0,
                [](bool refresh) { SortDayBook5Keys(2, 3, 5, 6, 8, refresh); });
}
BENCHMARK(BM_SortDayBook5Keys)
    ->Teardown(dropFixture)
    ->ArgName("refresh")
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

// The question the editor's closing asks itself: would a save change what
// the day file holds? The day as its file has it (same), sorted by customer
// and saved, then put back in row order and numbered again as the invoice
// window leaves it (reordered: the same rows in another order), and one
// price changed in the middle of the day (changed).
void BM_DayBookUnsaved(benchmark::State& state) {
    enum { Same, Reordered, Changed };
    const int which = int(state.range(0));
    fixture().restore();
    if (!SaveDayBook()) state.SkipWithError("save failed");
    if (which == Reordered) {
        SortDayBook(4, false);
        if (!SaveDayBook()) state.SkipWithError("save failed");
        RenumberDayBook(false);
    }
    TextTable& t = Data().DayBookTable;
    if (which == Changed) t(8, t.rowCount() / 2) = QStringLiteral("99999,99");
    bool unsaved = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(unsaved = DayBookUnsaved());
    state.counters["rows"] = t.rowCount();
    state.counters["unsaved"] = unsaved ? 1 : 0;
}
BENCHMARK(BM_DayBookUnsaved)
    ->Teardown(dropFixture)
    ->ArgName("same0_reordered1_changed2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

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
// weight and packages (the file read and grouped as it comes), against mawk
// summing the same file by the same keys. BM_GroupDayFileAsTable2Keys2Sums
// does the same work through a whole table, the way the grouping is checked.
QStringList mawkGrouping(const QString& path) {
    return {"mawk", "-F", "\t",
            "{ k = $2 \"\\t\" $5; w = $7; sub(\",\", \".\", w); kg[k] += w; n[k] += $10 }"
            " END { for (k in kg) print k \"\\t\" kg[k] \"\\t\" n[k] }",
            path};
}

// One grouping of the day file; the number of groups, or -1 when it failed.
int groupOnce(const QString& path, bool streamed) {
    TextTable t;
    bool grouped = false;
    if (streamed)
        grouped =
            ReadGroupedFile(path, kDayBookFieldCount, {2, 5}, {7, 10}, &t, &grouped) && grouped;
    else
        grouped =
            ReadTableFile(path, kDayBookFieldCount, &t) && GroupTable2Keys2Sums(t, 2, 5, 7, 10);
    return grouped ? t.rowCount() : -1;
}

// The first grouping in a fresh process, each way.
double freshGrouping(bool streamed) {
    placeDayFile();
    const auto start = Clock::now();
    const int groups = groupOnce(Day().DayFilePath, streamed);
    const double seconds = bench::SecondsSince(start);
    return groups > 0 ? seconds : -1.0;
}
const bench::FreshStep freshGroup("group_day_file", [] { return freshGrouping(true); });
const bench::FreshStep freshGroupAsTable("group_day_file_as_table",
                                         [] { return freshGrouping(false); });

// Steady (ours_ms) beside mawk in the same iterations, then the first run in
// a fresh process (first_ms, first_ratio against the same mawk figure).
void groupDayFile(benchmark::State& state, bool streamed) {
    placeDayFile();
    bench::SideBySide sides;
    const QString path = Day().DayFilePath;
    const QStringList mawk = mawkGrouping(path);
    int groups = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        groups = groupOnce(path, streamed);
        const double ours = bench::SecondsSince(start);
        if (groups < 0) state.SkipWithError("grouping failed");
        state.SetIterationTime(ours);
        sides.add(ours, bench::RunProgram(mawk, QStringLiteral("/dev/null")));
    }
    state.counters["groups"] = groups;
    sides.addFreshRuns(streamed ? "group_day_file" : "group_day_file_as_table");
    sides.report(state, "mawk");
}

void BM_GroupDayFile2Keys2Sums(benchmark::State& state) {
    groupDayFile(state, true);
}
BENCHMARK(BM_GroupDayFile2Keys2Sums)
    ->Teardown(dropFixture)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

void BM_GroupDayFileAsTable2Keys2Sums(benchmark::State& state) {
    groupDayFile(state, false);
}
BENCHMARK(BM_GroupDayFileAsTable2Keys2Sums)
    ->Teardown(dropFixture)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
