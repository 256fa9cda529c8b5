// The check of the consignment accounts over a busy year: 15,000 summary
// files listed for the whole year, read and totalled, then merged per
// supplier.

#include "consignment/AccountCheck.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Also the row count the whole-year benchmark expects: it reports an error unless the summaries
// read give exactly this many rows.
constexpr int kSummaryFiles = 15000;

// A year folder of summary files, made once: 60 suppliers, accounts spread
// over the days of the year.
const QString& yearFolder() {
    // Declared before `folder`, whose initialiser writes into it. Both are static, so the files
    // are written on the first call only and the directory goes when the program ends.
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString f = dir.path() + QStringLiteral("/2026/CV_NO");
        QDir().mkpath(f);
        for (int n = 1; n <= kSummaryFiles; ++n) {
            // This runs from 0 to 364, so the month below is 1 to 12 and the day 1 to 28, which
            // exists in each month. The file number keeps names unique: n = 400 gives day 35 and
            // 02080400.txt. Its width of 4 is a minimum, so names grow by one character from n =
            // 10000.
            const int day = n % 365;
            const QString name = QStringLiteral("%1%2%3.txt")
                                     .arg(day / 31 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(day % 28 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(n, 4, 10, QLatin1Char('0'));
            // For n = 400 the lines are Fornitore 40, then 500,00 and 58,00. The decimal comma
            // matches the character both benchmarks set before reading.
            const QString text = QStringLiteral("Fornitore %1\r\n%2,%3\r\n%4,%5\r\n")
                                     .arg(n % 60)
                                     .arg(100 + n % 900)
                                     .arg(n % 100, 2, 10, QLatin1Char('0'))
                                     .arg(8 + n % 70)
                                     .arg(n % 100, 2, 10, QLatin1Char('0'));
            QFile file(f + QLatin1Char('/') + name);
            if (file.open(QIODevice::WriteOnly)) file.write(plat::EncodeCp1252(text));
        }
        return f;
    }();
    return folder;
}

void BM_AccountCheckWholeYear(benchmark::State& state) {
    plat::SetSystemDecimalChar(QLatin1Char(','));
    const QString folder = yearFolder();
    for (auto _ : state) {
        const QStringList names = ListCheckFiles(folder, kWholeYearItem);
        QStringList paths;
        paths.reserve(names.size());
        for (const QString& name : names)
            paths.append(folder + QLatin1Char('/') + name);
        AccountCheckLoad load = ReadAccountSummaries(paths);
        const QStringList lines = CheckLines(load.rows, true);
        benchmark::DoNotOptimize(lines);
        if (load.rows.rowCount() != kSummaryFiles) state.SkipWithError("files missing");
    }
}
BENCHMARK(BM_AccountCheckWholeYear)->Unit(benchmark::kMillisecond);

// Reading the year happens once, before the loop, so only the merge and the table copy it needs
// are timed.
void BM_AccountCheckMerge(benchmark::State& state) {
    plat::SetSystemDecimalChar(QLatin1Char(','));
    const QString folder = yearFolder();
    QStringList paths;
    for (const QString& name : ListCheckFiles(folder, kWholeYearItem))
        paths.append(folder + QLatin1Char('/') + name);
    const TextTable rows = ReadAccountSummaries(paths).rows;
    for (auto _ : state) {
        // Merging works on the table it is given, so each iteration starts again from the unmerged
        // rows.
        TextTable merged = rows;
        ConsolidateBySupplier(merged);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_AccountCheckMerge)->Unit(benchmark::kMillisecond);

} // namespace
