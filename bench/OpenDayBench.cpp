// Opening a maximum day as a user does, offscreen: Enter on the start form
// loads the registries and lists, reads the day, fills the day list and
// opens the editor on the first row. Also the memory the program holds with
// that day open.

#include "BenchDay.h"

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
class ProgramFolder {
public:
    ProgramFolder() {
        previous_ = qgetenv("VELMORINA_DIR");
        qputenv("VELMORINA_DIR", dir_.path().toLocal8Bit());
        SetSystemDate(QDate(2026, 12, 13));
        const QString reference = QStringLiteral(
            "10\tORATA\tSparus aurata\tSparidae\tORATA\tOrata\t1001\tSBG\r\n"
            "10\tSPIGOLA\tDicentrarchus labrax\tMoronidae\tSPIGOL\tSpigola\t1002\tBSS\r\n");
        write("Velmor_2020.ini", "[VELMO]\r\nDS_intesta1=ITTICA PROVA s.r.l.\r\n"
                                 "CodiceCOM=0457\r\nnposteggio=07\r\n");
        write("_2020_Descri32_Brusk.txt", reference);
        write("_2020_Descri32.txt", reference);
        write("_2020_Fornitori.txt", "0001\tPescherecci Adriatico 0\tdi Rossi\tVia Porto 1\t"
                                     "47910 Orvanta\t01234567890\t6.5\tPAD\t\r\n");
        write("_2020_Vettori.txt", "Trasporti Orvanta\tVia Mare 2\t47910 Orvanta\r\n");
        QString customers;
        for (int i = 1; i < 400; ++i)
            customers += QStringLiteral("%1\tCliente %1\tC%1\tVia Roma 1\t47910 Orvanta\t"
                                        "01234567890\t-\t-\t \t\t\tG%1\r\n")
                             .arg(i, 5, 10, QLatin1Char('0'));
        write("_2020_Client32.txt", customers);
        write("_2020_RAGIONE.txt", "ITTICA PROVA s.r.l.\r\nRiga 2\r\nRiga 3\r\nRiga 4\r\n"
                                   "Riga 5\r\nRiga 6\r\nRiga 7\r\n0457\r\n");
        write("_2020_ncv.txt", "Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura\r\n"
                               "56\r\n18\r\n1\r\n9\r\n");
        QDir(dir_.path()).mkpath(QStringLiteral("2026"));
        QFile::copy(bench::DayPath(), dir_.path() + QStringLiteral("/2026/20261213.txt"));
    }
    ~ProgramFolder() {
        SetSystemDate(QDate());
        qputenv("VELMORINA_DIR", previous_);
    }

private:
    void write(const char* name, const QString& text) {
        QFile f(dir_.path() + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly)) f.write(plat::EncodeCp1252(text));
    }

    QTemporaryDir dir_;
    QByteArray previous_;
};

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The program started as it starts for the user: the main window with the
// empty day list and the start form over it, shown and painted; then the
// day chosen in the start form's boxes.
B_Inizio& startAtTheStartForm() {
    resetProgramState();
    plat::DialogScript::clear();
    plat::SetSystemDecimalChar(QLatin1Char(','));
    InstallProgramWiring();
    TheMainWindow().Form_Load();
    B_Inizio& f = TheStartForm();
    f.Text3->setText(QStringLiteral("2026"));
    f.Combo1->setCurrentIndex(11);
    f.Text1->setText(QStringLiteral("13"));
    flushDeletes();
    return f;
}

void closeProgram() {
    UnloadStartForm();
    if (FormLoaded<Edita>()) UnloadForm<Edita>();
    if (FormLoaded<Albero>()) UnloadForm<Albero>();
    UnloadMainWindow();
    flushDeletes();
    ReleaseSingleCopyLock();
    resetProgramState();
}

// The first opening of the day in a freshly started program: Enter on the
// start form until the editor shows the day's first row.
const bench::FreshStep freshOpen("open_day", [] {
    ProgramFolder folder;
    plat::LaunchRecorder launches(true);
    B_Inizio& form = startAtTheStartForm();
    const auto start = std::chrono::steady_clock::now();
    form.previewKeyDown(plat::vbKeyReturn, 0);
    QCoreApplication::processEvents();
    const double seconds = bench::SecondsSince(start);
    const bool shown = plat::DialogScript::messages().isEmpty() && FormLoaded<Edita>() &&
                       Data().DayBookTable.rowCount() > 1;
    return shown ? seconds : -1.0;
});

// Enter on the start form until the editor shows the day's first row; the
// same in freshly started programs (first_ms, first_min_ms, first_max_ms).
void BM_OpenDayToEditor(benchmark::State& state) {
    ProgramFolder folder;
    plat::LaunchRecorder launches(true);
    malloc_trim(0);
    const double before = bench::ResidentMegabytes();
    double open = 0, rows = 0;
    for (auto _ : state) {
        B_Inizio& form = startAtTheStartForm();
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
        closeProgram();
    }
    state.counters["rows"] = rows;
    std::vector<double> fresh;
    for (int i = 0; i < 5; ++i)
        fresh.push_back(bench::RunFreshStep("open_day"));
    std::sort(fresh.begin(), fresh.end());
    if (fresh.front() < 0) state.SkipWithError("the open in a fresh program failed");
    state.counters["first_min_ms"] = fresh.front() * 1e3;
    state.counters["first_ms"] = fresh[fresh.size() / 2] * 1e3;
    state.counters["first_max_ms"] = fresh.back() * 1e3;
    state.counters["rss_before_MB"] = before;
    state.counters["rss_open_MB"] = open;
    state.counters["rss_peak_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_OpenDayToEditor)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

} // namespace
