// Opening a maximum day as a user does, offscreen: Enter on the start form
// loads the registries and lists, reads the day, fills the day list and
// opens the editor on the first row. Also the memory the program holds with
// that day open.

#include "BenchDay.h"
#include "ProgramRun.h"

#include "app/ProgramWiring.h"
#include "core/Albero2.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "editor/EntryRules.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/B_Inizio.h"
#include "start/ProgramStart.h"
#include "store/DayListModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <vector>

namespace {

// A program folder that starts without a question, holding the benchmarks'
// day as 13 December 2026 (the system date while it lives).
// With `yesterday`, the folder holds that folder's files instead: the
// program folder as the day before left it.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& yesterday = QString()) {
        previous_ = qgetenv("VELMORINA_DIR");
        qputenv("VELMORINA_DIR", dir_.path().toLocal8Bit());
        SetSystemDate(QDate(2026, 12, 13));
        if (!yesterday.isEmpty()) {
            copyFolder(yesterday, dir_.path());
            copyDay();
            return;
        }
        bench::WriteProgramFiles(dir_.path());
        copyDay();
    }
    ~ProgramFolder() {
        SetSystemDate(QDate());
        qputenv("VELMORINA_DIR", previous_);
    }

    QString path() const { return dir_.path(); }

    // Every file and folder under `from` copied into `to`, but lock files.
    static void copyFolder(const QString& from, const QString& to) {
        QDir(to).mkpath(QStringLiteral("."));
        const QDir source(from);
        for (const QFileInfo& entry :
             source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isDir())
                copyFolder(entry.filePath(), target);
            else if (!entry.fileName().endsWith(QLatin1String(".lock")))
                QFile::copy(entry.filePath(), target);
        }
    }

private:
    void copyDay() {
        QDir(dir_.path()).mkpath(QStringLiteral("2026"));
        QFile::copy(bench::DayPath(), dir_.path() + QStringLiteral("/2026/20261213.txt"));
    }

    QTemporaryDir dir_;
    QByteArray previous_;
};

// The first opening of a day in a freshly started program: Enter on the
// start form until the editor shows the day's first row; negative when the
// editor does not show the day (the one placeholder row of a day without a
// file, more rows of the benchmarks' day).
double firstOpenIn(ProgramFolder&, const QString& day, bool withoutFile) {
    plat::LaunchRecorder launches(true);
    B_Inizio& form = bench::StartAtTheStartForm(day);
    const auto start = std::chrono::steady_clock::now();
    form.previewKeyDown(plat::vbKeyReturn, 0);
    QCoreApplication::processEvents();
    const double seconds = bench::SecondsSince(start);
    const bool shown = plat::DialogScript::messages().isEmpty() && FormLoaded<Edita>() &&
                       (Data().DayBookTable.rowCount() > 1) != withoutFile;
    return shown ? seconds : -1.0;
}
double firstOpen(const QString& day, bool withoutFile, const QString& yesterday = QString()) {
    ProgramFolder folder(yesterday);
    return firstOpenIn(folder, day, withoutFile);
}
const bench::FreshStep freshOpen("open_day", [] { return firstOpen(QStringLiteral("13"), false); });
// The reference: a day without a file (its one placeholder row), opened the
// same way.
const bench::FreshStep freshOpenEmpty("open_empty_day",
                                      [] { return firstOpen(QStringLiteral("12"), true); });

// The first open of a program folder writes the lists it misses; the
// agent's mornings find them written. The folder as a working day left it
// is made once per run, by a fresh program that opens a day without a file
// and is closed, into the folder this variable names.
constexpr char kYesterdayVariable[] = "VELMO_BENCH_YESTERDAY";
const bench::FreshStep makeYesterday("make_yesterday", [] {
    const QString into = qEnvironmentVariable(kYesterdayVariable);
    ProgramFolder folder;
    if (firstOpenIn(folder, QStringLiteral("12"), true) < 0) return -1.0;
    bench::CloseProgram();
    ProgramFolder::copyFolder(folder.path(), into);
    return 0.0;
});
const QString& yesterdaysFolder() {
    static const QString path = [] {
        const QString made = bench::ScratchFolder() + QStringLiteral("/yesterday");
        qputenv(kYesterdayVariable, made.toLocal8Bit());
        return bench::RunFreshStep("make_yesterday") < 0 ? QString() : made;
    }();
    return path;
}
// The agent's morning: the first open of the day in a freshly started
// program, in the folder the day before left.
const bench::FreshStep freshMorningOpen("open_day_morning", [] {
    const QString yesterday = qEnvironmentVariable(kYesterdayVariable);
    return yesterday.isEmpty() ? -1.0 : firstOpen(QStringLiteral("13"), false, yesterday);
});

// Enter on the start form until the editor shows the day's first row; the
// same in freshly started programs (first_ms, first_min_ms, first_max_ms),
// in turns with the open of a day without a file in freshly started programs
// (empty_first_ms and its least and most) and with the morning's open, in a
// freshly started program on the folder the day before left
// (morning_first_ms and its least and most).
void BM_OpenDayToEditor(benchmark::State& state) {
    ProgramFolder folder;
    plat::LaunchRecorder launches(true);
    malloc_trim(0);
    const double before = bench::ResidentMegabytes();
    double open = 0, rows = 0;
    for (auto _ : state) {
        B_Inizio& form = bench::StartAtTheStartForm();
        const auto start = std::chrono::steady_clock::now();
        form.previewKeyDown(plat::vbKeyReturn, 0);
        QCoreApplication::processEvents();
        const double seconds = bench::SecondsSince(start);
        state.SetIterationTime(seconds);

        const TextTable& t = Data().DayBookTable;
        if (!plat::DialogScript::messages().isEmpty())
            state.SkipWithError(plat::DialogScript::messages().join(QLatin1Char('|')).toUtf8());
        else if (!FormLoaded<Edita>() || t.rowCount() != TheDayList().ListaVoci->count() ||
                 TheEditor().Text1[box::RowNumber]->text() != t(1, 1))
            state.SkipWithError("the editor does not show the day's first row");
        rows = t.rowCount();
        malloc_trim(0);
        open = bench::ResidentMegabytes();
        bench::CloseProgram();
        // The closed program's memory goes back to the system before the next
        // open, as it does when a program ends: the next day's reading threads
        // may take other allocator arenas, and the peak would otherwise hold
        // two days where the program only ever holds one.
        malloc_trim(0);
    }
    state.counters["rows"] = rows;
    const bool morning = !yesterdaysFolder().isEmpty();
    std::vector<double> fresh, freshEmpty, freshMorning;
    for (int i = 0; i < 5; ++i) {
        fresh.push_back(bench::RunFreshStep("open_day"));
        freshEmpty.push_back(bench::RunFreshStep("open_empty_day"));
        freshMorning.push_back(morning ? bench::RunFreshStep("open_day_morning") : -1.0);
    }
    auto report = [&state](std::vector<double>& seconds, const std::string& name) {
        std::sort(seconds.begin(), seconds.end());
        if (seconds.front() < 0) state.SkipWithError("the open in a fresh program failed");
        state.counters[name + "_min_ms"] = seconds.front() * 1e3;
        state.counters[name + "_ms"] = seconds[seconds.size() / 2] * 1e3;
        state.counters[name + "_max_ms"] = seconds.back() * 1e3;
    };
    report(fresh, "first");
    report(freshEmpty, "empty_first");
    report(freshMorning, "morning_first");
    state.counters["rss_before_MB"] = before;
    state.counters["rss_open_MB"] = open;
    state.counters["rss_peak_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_OpenDayToEditor)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

} // namespace
