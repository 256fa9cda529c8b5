// The statistics on a year of day files (250 working days of 2,000 rows,
// made by the day-file generator): the range statistics over the whole year
// and the monthly species statistics over one month, each measured beside
// awk summing the same files by the same keys in the same run (the counter
// "ratio" is our time over awk's); and the day statistics of a day at the
// 32,767-row limit.

#include "core/Globals.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "statistics/DayStatistics.h"
#include "statistics/MonthlyStatistics.h"
#include "statistics/RangeStatistics.h"
#include "store/DayBook.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDays = 250;
constexpr int kRowsPerDay = 2000;
constexpr int kMaxDayRows = 32767;

QString generator() {
    const QString path = qEnvironmentVariable("VELMO_GEN_DAY", "/work/shared/tools/gen_day.py");
    return QFile::exists(path) ? path : QString();
}

bool generate(int rows, const QString& out, int seed) {
    QProcess p;
    p.start(QStringLiteral("python3"),
            {generator(), QString::number(rows), out, QString::number(seed)});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The program folder of the measurements, with the year 2026: 250 working
// days (Monday to Friday from 2 January) of 2,000 rows. Generated once into
// the system's temporary folder and kept there for later runs.
struct Year {
    QString root = QDir::tempPath() + QStringLiteral("/velmo_statistics_year");
    QString folder;
    QStringList files; // names, in date order
    bool ok = false;

    QString path() const { return root; }

    Year() {
        folder = root + QStringLiteral("/2026");
        QDir().mkpath(folder);
        const bool made = QFile::exists(folder + QStringLiteral("/complete"));
        if (!made && generator().isEmpty()) return;
        QDate day(2026, 1, 2);
        int seed = 1;
        while (files.size() < kDays) {
            if (day.dayOfWeek() <= 5) {
                const QString name =
                    day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
                if (!made && !generate(kRowsPerDay, folder + QLatin1Char('/') + name, seed)) return;
                ++seed;
                files.append(name);
            }
            day = day.addDays(1);
        }
        QFile(folder + QStringLiteral("/complete")).open(QIODevice::WriteOnly);
        ok = true;
    }
    QStringList paths(const QStringList& names) const {
        QStringList out;
        for (const QString& n : names)
            out.append(folder + QLatin1Char('/') + n);
        return out;
    }
    QStringList month(const QString& yyyymm) const {
        QStringList out;
        for (const QString& n : files)
            if (n.startsWith(yyyymm)) out.append(n);
        return out;
    }
};

Year& year() {
    static Year y;
    return y;
}

// Runs awk over the files; the seconds it took (negative on failure).
double awkSeconds(const QString& program, const QStringList& paths) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("awk"), QStringList{QStringLiteral("-F\t"), program} + paths);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
    return t.nsecsElapsed() / 1e9;
}

// awk summing by the keys of a range command: the key (customer name, field
// 3, or supplier, field 2) and species, and the key alone, as the species
// and key lines do. As the command does, rows whose key begins with
// "Modificare" (letter case ignored) are skipped, and credit notes
// (price beginning with "-") are counted and summed as zero under their key
// and species (the decimal comma read as a point).
QString awkByKeyAndSpecies(int keyField) {
    const QString k = QStringLiteral("$%1").arg(keyField);
    return QStringLiteral("tolower(substr(%1,1,10)) == \"modificare\" {next}"
                          " {w=$7; p=$8; sub(/,/,\".\",w); sub(/,/,\".\",p);"
                          " if (p ~ /^-/) {c++; w=0; p=0}"
                          " k=%1 \"\\t\" $5; kg[k]+=w; eur[k]+=w*p; t[%1]+=w*p}"
                          " END {for (k in kg) print k, kg[k], eur[k]; for (s in t) print s, t[s];"
                          " print c}")
        .arg(k);
}

// awk by species and price for the monthly statistics: rows whose supplier
// begins with "Modificare" (letter case ignored) skipped, credit notes
// (price below 0) left out of the sums and listed with their file and
// fields 1 to 8, as the credit-note list holds them.
const QString kAwkBySpeciesAndPrice = QStringLiteral(
    "tolower(substr($2,1,10)) == \"modificare\" {next}"
    " {w=$7; p=$8; sub(/,/,\".\",w); sub(/,/,\".\",p);"
    " if (p < 0) {print \"Nota di Accredito in: \" FILENAME;"
    " print $1 \"\\t\" $2 \"\\t\" $3 \"\\t\" $4 \"\\t\" $5 \"\\t\" $6 \"\\t\" w \"\\t\" p; next}"
    " k=$5 \"\\t\" p; kg[k]+=w; kt+=w; et+=w*p}"
    " END {for (k in kg) print k, kg[k]; print kt, et}");

void prepare(benchmark::State& state, const Year& y) {
    resetProgramState();
    plat::SetSystemDecimalChar(QLatin1Char(','));
    Paths().AppFolder = y.path();
    (void)state;
}

void BM_RangeStatisticsYear(benchmark::State& state) {
    const Year& y = year();
    if (!y.ok) {
        state.SkipWithError("the day-file generator gen_day.py is missing");
        return;
    }
    prepare(state, y);
    const RangeCommand command = state.range(0) ? RangeCommand::Supplier : RangeCommand::Customer;
    const QString temp = PeriodTotalsTempPath();
    const QStringList paths = y.paths(y.files);
    double ours = 0, theirs = 0;
    int lines = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile::remove(temp);
        StatisticsProblems problems;
        RangeReader reader(command, false, temp);
        reader.appendAll(paths, &problems);
        const RangeResult r = EvaluateReadRange(reader, command, true, true, &problems);
        benchmark::DoNotOptimize(r.lines.size());
        lines = int(r.lines.size());
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        ours += s;
        theirs += awkSeconds(awkByKeyAndSpecies(command == RangeCommand::Customer ? 3 : 2), paths);
    }
    state.counters["rows"] = double(kDays) * kRowsPerDay;
    state.counters["lines"] = lines;
    state.counters["ours_s"] = ours / double(state.iterations());
    state.counters["awk_s"] = theirs / double(state.iterations());
    state.counters["ratio"] = ours / theirs;
}
// 0: the customer command (one line per sale line), 1: the supplier command.
BENCHMARK(BM_RangeStatisticsYear)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_MonthlySpeciesStatistics(benchmark::State& state) {
    const Year& y = year();
    if (!y.ok) {
        state.SkipWithError("the day-file generator gen_day.py is missing");
        return;
    }
    prepare(state, y);
    const QStringList files = y.month(QStringLiteral("202603"));
    const QStringList paths = y.paths(files);
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile::remove(PeriodTotalsTempPath());
        QFile::remove(CreditNoteListPath());
        const MonthlyResult r = ComputeMonthlyTotals(y.folder, files, true);
        benchmark::DoNotOptimize(r.lines.size());
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        ours += s;
        theirs += awkSeconds(kAwkBySpeciesAndPrice, paths);
    }
    state.counters["days"] = double(files.size());
    state.counters["ours_s"] = ours / double(state.iterations());
    state.counters["awk_s"] = theirs / double(state.iterations());
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_MonthlySpeciesStatistics)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_DayStatisticsMaximumDay(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/20261212.txt");
    if (generator().isEmpty() || !generate(kMaxDayRows, path, 7)) {
        state.SkipWithError("the day-file generator gen_day.py is missing");
        return;
    }
    resetProgramState();
    plat::SetSystemDecimalChar(QLatin1Char(','));
    QStringList lines;
    plat::ReadLines(path, &lines);
    TextTable& day = Data().DayBookTable;
    day.resize(kDayBookFieldCount, 0);
    for (const QString& line : lines)
        day.appendRow(ParseDayBookLine(line));
    SortDayBook(DayField::Supplier, false); // as the editor's "Stat" hands it over
    for (auto _ : state) {
        const DayStatisticsResult r = BuildDayStatistics(day, DaySupplierNames(day));
        benchmark::DoNotOptimize(r.lines.size());
    }
    state.counters["rows"] = day.rowCount();
}
BENCHMARK(BM_DayStatisticsMaximumDay)->Unit(benchmark::kMillisecond);

} // namespace
