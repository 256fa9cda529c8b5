// The two print-all commands as the agent meets them, through their windows
// on the benchmarks' day, to the recording printer: "Stampa tutti" of the
// whole-day document window (the day's documents numbered from 1 and saved
// before) and "Stampa Tutti i CV" of the account window, first and again.

#include "PrintDay.h"
#include "consignment/Zvendita.h"
#include "core/Form.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "transport/DocNumbers.h"
#include "transport/Zsani.h"

#include <QCheckBox>
#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_WindowPrintEveryTransportDocument(benchmark::State& state) {
    bench::PrintDayFolder& day = bench::PrintDay();
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    for (auto _ : state) {
        state.PauseTiming();
        day.reset();
        rec.clear();
        plat::DialogScript::clear();
        bool done = false;
        {
            Zsani window;
            window.Check1->setChecked(true);
            window.Check4->setChecked(true);
            CheckNumbering(window.DocumentTable, 1);
            window.FillDocumentList();
            if (window.SaveDocumentNumbers()) {
                state.ResumeTiming();
                window.Command1_Click();
                state.PauseTiming();
                done = rec.documents().size() == day.customers();
            }
        }
        if (!done) {
            state.SkipWithError(("not every document printed: " +
                                 plat::DialogScript::messages().join(QLatin1Char('|')))
                                    .toUtf8());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["documents"] = day.customers();
}
BENCHMARK(BM_WindowPrintEveryTransportDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

// Command1 with "Stampa Tutti i CV" ticked, OK to its question.
void printEveryAccountThroughTheWindow(Zvendita& window) {
    window.Check1->setChecked(true);
    window.Check3->setChecked(false);
    plat::DialogScript::answer(plat::vbOK);
    plat::DialogScript::answer(plat::vbOK); // "fatto..."
    window.Command1_Click();
}

void BM_WindowPrintEveryAccount(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    bench::PrintDayFolder& day = bench::PrintDay();
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    for (auto _ : state) {
        state.PauseTiming();
        day.reset();
        plat::DialogScript::clear();
        Zvendita& window = TheForm<Zvendita>();
        window.Form_Load();
        if (again) printEveryAccountThroughTheWindow(window);
        rec.clear();
        state.ResumeTiming();
        printEveryAccountThroughTheWindow(window);
        state.PauseTiming();
        const QStringList told = plat::DialogScript::messages();
        UnloadForm<Zvendita>();
        if (rec.documents().size() != day.suppliers() || told.size() != (again ? 4 : 2)) {
            state.SkipWithError(("not every account printed: " + told.join(QLatin1Char('|')))
                                    .toUtf8());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["accounts"] = day.suppliers();
}
BENCHMARK(BM_WindowPrintEveryAccount)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
