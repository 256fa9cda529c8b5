// The year's ledger on a year of maximum days: 250 working days of 32,767
// rows each (one day made by the day-file generator, then numbered as a
// real day of its own: a transport document and an invoice for each
// customer, an account for each supplier, numbers going on from day to
// day). Measured: the first look at the year in a fresh program with the
// index beside the days (what every first open of the year costs), the
// same without the index (the one time it is built from the day files), and
// the questions a door asks of the year once it is looked at.

#include "ProgramRun.h"

#include "core/Globals.h"
#include "platform/TextFile.h"
#include "store/DocumentKinds.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDays = 250;
constexpr int kRows = 32767;

// The program folder with the year 2026 of maximum days, made once into the
// system's temporary folder and kept for later runs.
struct Year {
    QString root = QDir::tempPath() + QStringLiteral("/velmo_ledger_year");
    QString folder = root + QStringLiteral("/2026");
    QString lastDay;
    bool ok = false;

    Year() {
        QDir().mkpath(folder);
        const QString done = folder + QStringLiteral("/complete");
        QDate day(2026, 1, 2);
        QStringList names;
        while (names.size() < kDays) {
            if (day.dayOfWeek() <= 5) names << day.toString(QStringLiteral("yyyyMMdd"));
            day = day.addDays(1);
        }
        lastDay = names.last();
        if (QFile::exists(done)) {
            ok = true;
            return;
        }
        const std::optional<QList<QByteArray>> lines =
            bench::GeneratedDayLines(kRows, root + QStringLiteral("/source.txt"));
        if (!lines) return;
        int transport = 1, invoice = 1, account = 1;
        for (const QString& name : names) {
            // The accounts of a year stop at 9,998: each day's suppliers
            // number on from the last, round the year as far as they go.
            if (account > 9000) account = 1;
            QFile out(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
            if (!out.open(QIODevice::WriteOnly)) return;
            out.write(bench::NumberedDay(*lines, &transport, &invoice, &account));
        }
        QFile(done).open(QIODevice::WriteOnly);
        ok = true;
    }
};

const Year& year() {
    static const Year y;
    return y;
}

void prepare(const Year& y) {
    resetProgramState();
    Paths().AppFolder = y.root;
    Vals().Today = QDate(2026, 12, 31);
}

// A fresh program's first look at the year, the index beside the days.
void BM_YearLedgerFirstLookWithIndex(benchmark::State& state) {
    const Year& y = year();
    if (!y.ok) {
        state.SkipWithError("the day-file generator gen_day.py is missing");
        return;
    }
    prepare(y);
    RefreshYearLedger(y.folder, y.lastDay); // makes the index once
    for (auto _ : state) {
        ForgetYearLedgers();
        RefreshYearLedger(y.folder, y.lastDay);
        benchmark::DoNotOptimize(LedgerHighest(y.folder, IssuedKind::TransportDoc, y.lastDay));
    }
}
BENCHMARK(BM_YearLedgerFirstLookWithIndex)->Unit(benchmark::kMillisecond);

// The one time the index is built from the 250 day files.
void BM_YearLedgerBuiltFromTheDays(benchmark::State& state) {
    const Year& y = year();
    if (!y.ok) {
        state.SkipWithError("the day-file generator gen_day.py is missing");
        return;
    }
    prepare(y);
    for (auto _ : state) {
        ForgetYearLedgers();
        QFile::remove(LedgerIndexFileIn(y.folder));
        RefreshYearLedger(y.folder, y.lastDay);
    }
    RefreshYearLedger(y.folder, y.lastDay); // leaves the index for the others
}
BENCHMARK(BM_YearLedgerBuiltFromTheDays)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a door asks once the year is looked at: the last number of a kind
// and who carries a number.
void BM_YearLedgerQuestions(benchmark::State& state) {
    const Year& y = year();
    if (!y.ok) {
        state.SkipWithError("the day-file generator gen_day.py is missing");
        return;
    }
    prepare(y);
    RefreshYearLedger(y.folder, y.lastDay);
    for (auto _ : state) {
        benchmark::DoNotOptimize(YearLastNumber(y.folder, IssuedKind::Invoice, y.lastDay));
        benchmark::DoNotOptimize(
            LedgerEntriesIn(y.folder, IssuedKind::TransportDoc, 4000, 4000, y.lastDay));
    }
}
BENCHMARK(BM_YearLedgerQuestions)->Unit(benchmark::kMicrosecond);

// The look before paper where the file system's stamps cannot be trusted (a
// FUSE or network mount): every day file of the year looked at by its
// content (size and hash), none changed since the last look. (A question
// there reads no day file: the same look runs off its path.)
void BM_YearLedgerLookByContent(benchmark::State& state) {
    const Year& y = year();
    if (!y.ok) {
        state.SkipWithError("the day-file generator gen_day.py is missing");
        return;
    }
    prepare(y);
    plat::SetUntrustedStampsForTests(true);
    RefreshYearLedger(y.folder, y.lastDay); // the first look reads every day once
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(y.folder).entryInfoList({QStringLiteral("2026*.txt")}))
        bytes += f.size();
    WaitForYearContentLook(y.folder);
    for (auto _ : state) {
        CheckYearContentBeforePaper(y.folder);
        benchmark::DoNotOptimize(LedgerHighest(y.folder, IssuedKind::TransportDoc, y.lastDay));
    }
    WaitForYearContentLook(y.folder);
    state.SetBytesProcessed(state.iterations() * bytes);
    plat::SetUntrustedStampsForTests(false);
}
// The hashing runs on every core: the CPU time is the whole process's.
BENCHMARK(BM_YearLedgerLookByContent)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
