// Start-up as the agent sees it, measured on whole processes: the program
// started on a copy of the demo data folder until its main window and start
// form are shown and painted, ready for the user (BM_StartupToMainWindow;
// BM_StartupToFirstPaint stops at the main window's first paint, before the
// start form is in it: VELMORINA_EXIT_WHEN_SHOWN), side by side with two Qt
// Widgets programs that end once their window is painted: a bare empty main
// window (bare_qt) and the least a window of the program's shape costs,
// maximised with a status bar text and a list child window (mdi_text: no
// data, no start form). All run on the platform plugin
// of this run (offscreen unless QT_QPA_PLATFORM says otherwise, e.g. xcb
// under xvfb-run), in turns within the same iterations. Besides the wall
// times, the processor time of each process (all its threads, user and
// system) is reported as *_cpu_ms.

#include "BenchDay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A copy of the data folder the program starts on: the one VELMO_STARTUP_FOLDER
// names, or the demo folder of this build's sources (two builds compared on
// one folder compare programs, not their demo folders); empty when it could
// not be copied whole.
const QString& DataFolder() {
    static const QString folder = [] {
        const QString to = bench::ScratchFolder() + QStringLiteral("/startup-data");
        const QString given = qEnvironmentVariable("VELMO_STARTUP_FOLDER");
        const QDir from(given.isEmpty() ? QStringLiteral(VELMO_DEMO_FOLDER) : given);
        QDirIterator it(from.path(), QDir::Files | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + QLatin1Char('/') + from.relativeFilePath(file);
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
                return QString();
        }
        return to;
    }();
    return folder;
}

struct Run {
    double wall = -1; // seconds; negative when the run failed
    double cpu = 0;   // seconds
};

// Runs a program without arguments, its output dropped: the wall time from
// its start to its end and the processor time it used. The run fails when
// the program could not start, failed, or was still running after 30
// seconds (a question box waiting for an answer) and was killed.
Run RunWhole(const char* path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(path), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    std::atomic<bool> done{false};
    std::atomic<bool> killed{false};
    std::thread watchdog([&] {
        const auto limit = start + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!done) {
            killed = true;
            kill(pid, SIGKILL);
        }
    });
    int status = 0;
    struct rusage usage {};
    const bool waited = wait4(pid, &status, 0, &usage) == pid;
    const double seconds = bench::SecondsSince(start);
    done = true;
    watchdog.join();
    if (!waited || killed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto secondsOf = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {seconds, secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime)};
}

// The program's start-up against the two reference windows, in turns (the
// order rotates, so that none always finds another's pages just freed).
// `until` is the value of VELMORINA_EXIT_WHEN_SHOWN.
void StartupSideBySide(benchmark::State& state, const char* until) {
    if (DataFolder().isEmpty()) {
        state.SkipWithError("the data folder could not be copied");
        return;
    }
    qputenv("VELMORINA_DIR", DataFolder().toLocal8Bit());
    qputenv("VELMORINA_EXIT_WHEN_SHOWN", until);
    const char* const programs[] = {VELMO_PROGRAM_PATH, VELMO_BARE_WINDOW_PATH,
                                    VELMO_TEXT_WINDOW_PATH};
    // One untimed start of each: the libraries and the data in the page cache.
    for (const char* program : programs)
        if (RunWhole(program).wall < 0)
            state.SkipWithError("the program or a reference window did not start and end");
    bench::SideBySide bare, text;
    double cpu[3] = {0, 0, 0};
    int turn = 0;
    for (auto _ : state) {
        Run runs[3];
        for (int i = 0; i < 3; ++i) {
            const int which = (turn + i) % 3;
            runs[which] = RunWhole(programs[which]);
        }
        ++turn;
        const Run& ours = runs[0];
        // A failed start of ours fails the pair as a failed reference does.
        bare.add(ours.wall, ours.wall < 0 ? -1 : runs[1].wall);
        text.add(ours.wall, ours.wall < 0 ? -1 : runs[2].wall);
        for (int i = 0; i < 3; ++i)
            cpu[i] += runs[i].cpu;
        state.SetIterationTime(ours.wall < 0 ? 0 : ours.wall);
    }
    qunsetenv("VELMORINA_EXIT_WHEN_SHOWN");
    qunsetenv("VELMORINA_DIR");
    bare.report(state, "bare_qt");
    if (bare.runs == 0 || bare.failed || text.failed) return;
    state.counters["mdi_text_ms"] = text.theirs / text.runs * 1e3;
    state.counters["ratio_mdi_text"] = text.ours / text.theirs;
    state.counters["mdi_text_vs_bare_qt"] = text.theirs / bare.theirs;
    state.counters["ours_cpu_ms"] = cpu[0] / bare.runs * 1e3;
    state.counters["bare_qt_cpu_ms"] = cpu[1] / bare.runs * 1e3;
    state.counters["mdi_text_cpu_ms"] = cpu[2] / bare.runs * 1e3;
}

void BM_StartupToMainWindow(benchmark::State& state) {
    StartupSideBySide(state, "ready");
}
BENCHMARK(BM_StartupToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartupToFirstPaint(benchmark::State& state) {
    StartupSideBySide(state, "main");
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
