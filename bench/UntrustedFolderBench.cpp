// A year of working days in a program folder whose file system keeps no
// stamps a reader can trust (a FAT stick mounted in user space: fusefat,
// or exfat-fuse), side by side with the same year on the local disk: the
// agent's day open from the start form, the question of the editor's
// automatic transport document (F5 on a sale for a new customer) and the
// accounts window (F2), each the first of its command (more than a second
// after the one before).
//
// The program folder is the one the environment variable VELMO_YEAR_ROOT
// names (made there on the first run, kept for later ones), by default one
// in the system's temporary folder; VELMO_YEAR_DAYS and VELMO_YEAR_ROWS
// give the year's size (246 days of 8,000 rows unless said). Run it once
// with the variable naming a folder on the stick's mount and once without,
// and set the figures side by side.

#include "ProgramRun.h"

#include "core/Form.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "editor/Edita.h"
#include "editor/RowStore.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/B_Inizio.h"
#include "store/YearLedger.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

int fromEnvironment(const char* name, int byDefault) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok && n > 0 ? n : byDefault;
}

// The program folder with the year 2026: the working days up to Sunday 13
// December (the system date while the benchmark runs), each made by the
// day-file generator and numbered as a real day of its own, the
// last-numbers file where the year's documents leave it.
struct YearFolder {
    QString root = qEnvironmentVariable("VELMO_YEAR_ROOT",
                                        QDir::tempPath() + QStringLiteral("/velmo_untrusted_year"));
    int days = fromEnvironment("VELMO_YEAR_DAYS", 246);
    int rows = fromEnvironment("VELMO_YEAR_ROWS", 8000);
    bool ok = false;
    QString error;

    YearFolder() {
        const QString folder = root + QStringLiteral("/2026");
        const QString done = root + QStringLiteral("/year-complete.txt");
        const QString sizes = QString::number(days) + QLatin1Char('x') + QString::number(rows);
        if (QFile f(done); f.open(QIODevice::ReadOnly) && f.readAll() == sizes.toLatin1()) {
            ok = true;
            return;
        }
        QDir(root).removeRecursively();
        QDir().mkpath(folder);
        QStringList names{QStringLiteral("20261213")};
        for (QDate day(2026, 12, 11); names.size() < days; day = day.addDays(-1))
            if (day.dayOfWeek() <= 5) names.prepend(day.toString(QStringLiteral("yyyyMMdd")));
        const std::optional<QList<QByteArray>> lines = bench::GeneratedDayLines(
            rows, QDir::tempPath() + QStringLiteral("/velmo_untrusted_source.txt"));
        if (!lines) {
            error = QStringLiteral("the day-file generator gen_day.py is missing or failed");
            return;
        }
        int transport = 1, invoice = 1, account = 1;
        for (const QString& name : names) {
            if (account > 9000) account = 1;
            QFile out(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
            if (!out.open(QIODevice::WriteOnly) ||
                out.write(bench::NumberedDay(*lines, &transport, &invoice, &account)) < 0) {
                error = QStringLiteral("cannot write ") + out.fileName();
                return;
            }
        }
        // The counters where the year's documents leave them (the accounts
        // of the last day, numbered round from 1, stay below the last).
        bench::WriteProgramFiles(root, {9000, transport - 1, 1, invoice - 1});
        QFile mark(done);
        ok = mark.open(QIODevice::WriteOnly) && mark.write(sizes.toLatin1()) > 0;
    }
};

const YearFolder& yearFolder() {
    static const YearFolder y;
    return y;
}

double secondsOf(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the agent does between two commands: the next one's questions look
// at the folder again.
void nextCommand() {
    QThread::msleep(1100);
    QCoreApplication::processEvents();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// What a look off the questions' path leaves running ends before the next
// program starts.
void waitForTheLook(const YearFolder& y) {
    WaitForYearContentLook(y.root + QStringLiteral("/2026"));
}

// Each iteration: a fresh program opens the day from the start form (the
// timed part), then, each as the first question of its command, the
// automatic transport document's number for a new customer (question_ms,
// twice), the accounts window opened and closed (f2_ms) and the look at the
// year's days a print makes before paper (paper_ms). The figures
// are medians over the iterations. Without the folder's year said
// otherwise, on the local disk.
void BM_YearOnAStick(benchmark::State& state) {
    const YearFolder& y = yearFolder();
    if (!y.ok) {
        state.SkipWithError(y.error.isEmpty() ? "the year could not be made" : y.error.toUtf8());
        return;
    }
    const QByteArray previousDir = qgetenv("VELMORINA_DIR");
    qputenv("VELMORINA_DIR", y.root.toLocal8Bit());
    SetSystemDate(QDate(2026, 12, 13));
    plat::LaunchRecorder launches(true);
    // The first open of the year in the folder makes its index of the
    // day files: not the agent's every day.
    bench::StartAtTheStartForm().previewKeyDown(plat::vbKeyReturn, 0);
    QCoreApplication::processEvents();
    waitForTheLook(y);
    bench::CloseProgram();
    std::vector<double> question, f2, paper;
    bool warm = false;
    for (auto _ : state) {
        B_Inizio& form = bench::StartAtTheStartForm();
        const double open = secondsOf([&form] {
            form.previewKeyDown(plat::vbKeyReturn, 0);
            QCoreApplication::processEvents();
        });
        state.SetIterationTime(open);
        if (!plat::DialogScript::messages().isEmpty() || !FormLoaded<Edita>()) {
            state.SkipWithError(
                ("the day did not open: " + plat::DialogScript::messages().join(QLatin1Char('|')))
                    .toUtf8());
            break;
        }
        for (int i = 0; i < 2; ++i) {
            nextCommand();
            std::optional<QString> number;
            question.push_back(
                secondsOf([&number] { number = NextTransportDocNumber(QStringLiteral("09999")); }));
            if (!number) state.SkipWithError("no transport document number was given");
        }
        nextCommand();
        plat::DialogScript::modal([](QWidget*) {});
        f2.push_back(secondsOf([] { TheEditor().Command16_Click(); }));
        if (!plat::DialogScript::messages().isEmpty())
            state.SkipWithError(plat::DialogScript::messages().join(QLatin1Char('|')).toUtf8());
        nextCommand();
        paper.push_back(
            secondsOf([&y] { CheckYearContentBeforePaper(y.root + QStringLiteral("/2026")); }));
        waitForTheLook(y);
        bench::CloseProgram();
        warm = true;
    }
    if (!warm) return;
    state.counters["question_ms"] = median(question) * 1e3;
    state.counters["question_max_ms"] = *std::max_element(question.begin(), question.end()) * 1e3;
    state.counters["f2_ms"] = median(f2) * 1e3;
    state.counters["paper_ms"] = median(paper) * 1e3;
    const std::optional<plat::FileStamp> stamp = plat::StampOfFile(y.root);
    state.counters["untrusted"] = stamp && stamp->untrusted ? 1 : 0;
    SetSystemDate(QDate());
    qputenv("VELMORINA_DIR", previousDir);
}
BENCHMARK(BM_YearOnAStick)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
