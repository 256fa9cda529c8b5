// The print-all commands as the agent meets them, through their windows on
// the benchmarks' day, to the recording printer: "Stampa tutti" of the
// whole-day document window (the day's documents numbered from 1, saved
// before or not), "Stampa Tutti i CV" of the automatic and of the manual
// account window, and "Stampa Fat+Na" of the invoice window (page files)
// and of the operator window (paper), each first and again.

#include "consignment/Zgemmit.h"
#include "consignment/Zvendita.h"
#include "core/Form.h"
#include "core/Globals.h"
#include "invoices/InvoiceLists.h"
#include "invoices/ZFatture.h"
#include "invoices/ZFattureQUBEX.h"
#include "platform/Dialogs.h"
#include "PrintDay.h"
#include "transport/DocNumbers.h"
#include "transport/Zsani.h"

#include <QCheckBox>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// First arg 0: the numbers saved before the command; 1: given in the window
// and not saved, so that the command records them. Second arg 1: the
// command made again.
void BM_WindowPrintEveryTransportDocument(benchmark::State& state) {
    auto window = std::make_shared<std::unique_ptr<Zsani>>();
    const bool savedBefore = state.range(0) == 0;
    const bool again = state.range(1) == 1;
    bench::TimePrintAll(state, again, bench::PrintDay().customers(), [window, savedBefore] {
        *window = std::make_unique<Zsani>();
        Zsani& w = **window;
        w.Check1->setChecked(true);
        w.Check4->setChecked(true);
        CheckNumbering(w.DocumentTable, 1);
        w.FillDocumentList();
        const bool saved = !savedBefore || w.SaveDocumentNumbers();
        w.MList2->setCurrentRow(0); // as the save leaves it
        return [&w, saved] {
            w.Command1_Click();
            return saved;
        };
    });
    window->reset();
}
BENCHMARK(BM_WindowPrintEveryTransportDocument)
    ->ArgNames({"unsaved", "again"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Command1 with "Stampa Tutti i CV" ticked, OK to its question: done when
// it says "fatto...".
void BM_WindowPrintEveryAccount(benchmark::State& state) {
    bench::TimePrintAll(state, state.range(0) == 1, bench::PrintDay().suppliers(), [] {
        if (FormLoaded<Zvendita>()) UnloadForm<Zvendita>();
        Zvendita& window = TheForm<Zvendita>();
        window.Form_Load();
        window.Check1->setChecked(true);
        window.Check3->setChecked(false);
        return [&window] {
            plat::DialogScript::answer(plat::vbOK);
            plat::DialogScript::answer(plat::vbOK);
            window.Command1_Click();
            return plat::DialogScript::messages().last() == QStringLiteral("fatto...");
        };
    });
    if (FormLoaded<Zvendita>()) UnloadForm<Zvendita>();
}
BENCHMARK(BM_WindowPrintEveryAccount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The manual window over the same day, whose accounts carry the numbers the
// agent typed (one a supplier, above the stored last one): Command1 with
// "Stampa Tutti i CV F4" ticked, OK to its question. Done when that question
// was the only box shown.
void BM_WindowPrintEveryManualAccount(benchmark::State& state) {
    bench::TimePrintAll(state, state.range(0) == 1, bench::PrintDay().suppliers(), [] {
        bench::PrintDay().setLastAccountNumber(0);
        if (FormLoaded<Zgemmit>()) UnloadForm<Zgemmit>();
        Zgemmit& window = TheForm<Zgemmit>();
        window.Form_Load();
        window.Check1->setChecked(true);
        return [&window] {
            plat::DialogScript::clear();
            plat::DialogScript::answer(plat::vbOK);
            window.Command1_Click();
            return plat::DialogScript::messages().size() == 1 && plat::DialogScript::pending() == 0;
        };
    });
    if (FormLoaded<Zgemmit>()) UnloadForm<Zgemmit>();
}
BENCHMARK(BM_WindowPrintEveryManualAccount)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The invoice windows' lists numbered from 1, both kinds, as "Numera
// Tutto" leaves them.
template <class Window> void numberEveryEntry(Window& w) {
    NumberInvoices(w.InvoiceEntries, 1);
    NumberCreditNotes(w.CreditNoteEntries, 1);
}

// The window opened afresh on the day, every entry numbered and "Tutte"
// ticked, as a print of every document finds it.
template <class Window> Window& openWithEveryEntry() {
    if (FormLoaded<Window>()) UnloadForm<Window>();
    Window& window = TheForm<Window>();
    window.Form_Load();
    numberEveryEntry(window);
    window.Tutte->setChecked(true);
    return window;
}

// "Stampa Fat+Na" of the invoice window with its boxes as they open and
// "Tutte" ticked: every document of both lists as page files with the
// report, OK to its question. Done when it says so.
void BM_WindowPrintEveryInvoice(benchmark::State& state) {
    bench::TimePrintAll(state, state.range(0) == 1, bench::kCountedByTheCommand, [] {
        ZFatture& window = openWithEveryEntry<ZFatture>();
        return [&window] {
            plat::DialogScript::clear();
            plat::DialogScript::answer(plat::vbOK);
            plat::DialogScript::answer(plat::vbOK);
            window.Command3_Click();
            return plat::DialogScript::messages().last() ==
                   QStringLiteral("quanto richiesto è stato fatto....");
        };
    });
    if (FormLoaded<ZFatture>()) UnloadForm<ZFatture>();
}
BENCHMARK(BM_WindowPrintEveryInvoice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// "Stampa Fat+Na" of the operator window: every document of both lists on
// paper with its record, OK to its question. Done when it says so, with
// one paper a document.
void BM_WindowPrintEveryOperatorInvoice(benchmark::State& state) {
    bench::TimePrintAll(state, state.range(0) == 1, bench::kCountedByTheCommand, [] {
        ZFattureQUBEX& window = openWithEveryEntry<ZFattureQUBEX>();
        return [&window] {
            plat::DialogScript::clear();
            plat::DialogScript::answer(plat::vbOK);
            plat::DialogScript::answer(plat::vbOK);
            const qsizetype before = bench::PrintedDocuments().size();
            window.Command3_Click();
            const qsizetype documents =
                EntryCount(window.InvoiceEntries) + EntryCount(window.CreditNoteEntries);
            return plat::DialogScript::messages().last() ==
                       QStringLiteral("quanto richiesto è stato fatto....") &&
                   bench::PrintedDocuments().size() - before == documents;
        };
    });
    if (FormLoaded<ZFattureQUBEX>()) UnloadForm<ZFattureQUBEX>();
}
BENCHMARK(BM_WindowPrintEveryOperatorInvoice)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
