#pragma once
// The day the day-book benchmarks work on, and the outside programs they are
// measured against.
//
// The day is the file named by the environment variable VELMO_BENCH_DAY when
// it is set; otherwise a maximum day (32,767 rows, about 9 MB) of the kind
// the project's day generator writes: realistic suppliers, customers,
// species, zones, lots, weights and prices, so that few fields repeat.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace bench {

constexpr int kMaxDayRows = 32767;

// A generated day of `rows` rows: CP1252 bytes, CR LF line ends.
QByteArray GeneratedDayBytes(int rows, quint32 seed = 1);

// The path of the benchmarks' day file (made once per run when
// VELMO_BENCH_DAY is not set), and the same day as UTF-8 (what iconv turns
// back into CP1252).
const QString& DayPath();
const QString& DayPathUtf8();
// A scratch folder that lives as long as the run.
QString ScratchFolder();

// Runs a program (looked up on PATH) with its standard output going to
// `outputFile` and its standard error dropped; the wall time it took in
// seconds, or a negative value when it could not run or failed.
double RunProgram(const QStringList& arguments, const QString& outputFile);

// Steps timed the first time, in a freshly started copy of this program:
// what the user meets every morning, when no memory of the process has been
// touched yet. A step prepares what it needs, times only its own work and
// gives back those seconds. Register one with a static FreshStep object in
// the benchmark's file; RunFreshStep starts the benchmark program anew on
// the same day file to run it once.
using FreshStepFunction = double (*)();
struct FreshStep {
    FreshStep(const char* name, FreshStepFunction step);
};
// The seconds the step took in a new process, or a negative value when the
// process could not run, failed or gave no time.
double RunFreshStep(const char* name);
// For main: when this process was started to run one step, runs it, writes
// its seconds on standard output and gives the exit code (0 done, 1 failed);
// otherwise -1.
int RunAskedFreshStep();

// The resident and peak memory of this process, in MB.
double ResidentMegabytes();
double PeakResidentMegabytes();

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of this process on all its threads, in seconds.
inline double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Our time and an outside program's time, taken in turns in the same
// iterations, reported as milliseconds each and their ratio; with addFirst,
// also our time in a fresh process (first_ms) and its ratio (first_ratio).
struct SideBySide {
    double ours = 0, theirs = 0, first = 0;
    int runs = 0, firstRuns = 0;
    bool failed = false;

    void add(double oursSeconds, double theirsSeconds) {
        if (theirsSeconds < 0) failed = true;
        ours += oursSeconds;
        theirs += theirsSeconds;
        ++runs;
    }
    void addFirst(double seconds) {
        if (seconds < 0) failed = true;
        first += seconds;
        ++firstRuns;
    }
    // `runs` runs of a fresh step (RunFreshStep), after the steady ones.
    void addFreshRuns(const char* step, int runs = 3) {
        for (int i = 0; i < runs; ++i)
            addFirst(RunFreshStep(step));
    }
    void report(benchmark::State& state, const std::string& other) const {
        if (failed || runs == 0) {
            state.SkipWithError((other + " could not run").c_str());
            return;
        }
        state.counters["ours_ms"] = ours / runs * 1e3;
        state.counters[other + "_ms"] = theirs / runs * 1e3;
        state.counters["ratio"] = ours / theirs;
        if (firstRuns == 0) return;
        state.counters["first_ms"] = first / firstRuns * 1e3;
        state.counters["first_ratio"] = (first / firstRuns) / (theirs / runs);
    }
};

} // namespace bench
