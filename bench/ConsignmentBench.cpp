// The consignment accounts of a maximum day: 32,767 sale lines of 60
// suppliers. Building the account list (the day book sorted by supplier, the
// list rows taken, sorted by number and formatted), and computing and
// printing every account to the recording printer; and "Stampa Tutti i CV"
// of the account window on the benchmarks' day, first and again.

#include "consignment/AccountPrintFlow.h"
#include "consignment/AccountSummaryFile.h"
#include "consignment/SaleAccount.h"
#include "consignment/SaleAccountLayouts.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "PrintDay.h"
#include "store/DayBookSort.h"
#include "store/RecordFields.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 32767;
constexpr int kSuppliers = 60;

// A day of sale and credit-note lines as the editor writes them, each
// supplier's account numbered (the day opened again).
TextTable generatedDayBook() {
    QRandomGenerator rng(20261213);
    const QStringList species = {"ORATA",    "SPIGOLA",       "SOGLIOLA", "TRIGLIA",
                                 "CALAMARO", "GAMBERO ROSSO", "ACCIUGA",  "SARDINA",
                                 "NASELLO",  "SCAMPO",        "POLPO",    "SEPPIA"};
    const QStringList fao = {"SBG", "BSS", "SOL", "MUT", "SQR", "ARS",
                             "ANE", "PIL", "HKE", "NEP", "OCC", "CTC"};
    const QStringList prices = {"4,50", "6,80", "9,90", "12,50", "18,00", "24,00", "35,50"};
    TextTable t(DayField::Count, kRows);
    for (int r = 1; r <= kRows; ++r) {
        const int s = int(rng.bounded(kSuppliers));
        const int sp = int(rng.bounded(species.size()));
        const bool credit = rng.bounded(50) == 0;
        t(DayField::RowNumber, r) = QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
        t(DayField::Supplier, r) = QStringLiteral("Pescherecci %1").arg(s * 37 % 101);
        t(DayField::CustomerName, r) = QStringLiteral("Ristorante %1").arg(rng.bounded(400));
        t(DayField::CustomerCode, r) =
            QStringLiteral("%1").arg(rng.bounded(400), 5, 10, QLatin1Char('0'));
        t(DayField::Species, r) = species[sp];
        t(DayField::CatchZone, r) = QStringLiteral("A083721 - Mediterraneo Adriatico");
        t(DayField::Weight, r) =
            QString::number(rng.bounded(5, 6000) / 100.0, 'f', 2).replace('.', ',');
        t(DayField::Price, r) =
            (credit ? QStringLiteral("-") : QString()) + prices[int(rng.bounded(prices.size()))];
        t(DayField::VatRate, r) = QStringList({"10", "10", "22", "4"})[int(rng.bounded(4))];
        t(DayField::Packages, r) = QString::number(rng.bounded(1, 12));
        t(DayField::AccountNumber, r) = QString::number(100 + s);
        t(DayField::AccountDate, r) = QStringLiteral("13/12/2026");
        t(DayField::AdvanceExpenses, r) = QStringLiteral("0");
        t(DayField::Commission, r) = QStringLiteral("8");
        t(DayField::FaoCode, r) = fao[sp];
        t(DayField::Size, r) = QStringLiteral("GRA Grande");
        t(DayField::Processing, r) = QStringLiteral("XXX Non Lavorato");
    }
    return t;
}

const TextTable& dayBook() {
    static const TextTable book = generatedDayBook();
    return book;
}

void prepareDay() {
    plat::SetSystemDecimalChar(QLatin1Char(','));
    Day().DayDateText = QStringLiteral("13/12/2026");
    Data().DayBookTable = dayBook();
}

// The account list as the window builds it when it opens: the day book by
// supplier, the accounts dated with the day, the list by number.
TextTable windowAccountList() {
    SortDayBook(DayField::Supplier, true);
    TextTable& book = Data().DayBookTable;
    for (int row = 1; row <= book.rowCount(); ++row)
        book(DayField::AccountDate, row) = Day().DayDateText;
    TextTable list = BuildAccountRows(book);
    SortAccountRowsByNumber(list);
    return list;
}

// What the window does as it opens, on a day whose accounts are numbered.
void BM_BuildAccountList(benchmark::State& state) {
    prepareDay();
    for (auto _ : state) {
        state.PauseTiming();
        Data().DayBookTable = dayBook();
        state.ResumeTiming();
        const TextTable list = windowAccountList();
        QStringList lines;
        for (int i = 1; i <= list.rowCount(); ++i)
            lines << FormatAccountListLine(list, i);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_BuildAccountList)->Unit(benchmark::kMillisecond);

// Every account of the day collected, computed, printed in the layout given
// and its summary lines made, as "Stampa Tutti i CV" does.
void BM_ComputeAndPrintEveryAccount(benchmark::State& state) {
    prepareDay();
    SortDayBook(DayField::Supplier, true);
    const TextTable list = BuildAccountRows(Data().DayBookTable);
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    const int layout = int(state.range(0));
    const SaleAccountOptions options = SaleAccountOptionsFromSettings();
    for (auto _ : state) {
        const SupplierRowIndex index(Data().DayBookTable);
        for (int i = 1; i <= list.rowCount(); ++i) {
            const QString supplier = plat::Trim(list(AccountColumn::Supplier, i));
            TextTable lines = CollectAccountLines(Data().DayBookTable, supplier, false, &index);
            SaleAccount account = ComputeSaleAccount(list.row(i).toList(), lines, options);
            SaleAccountPrintJob job;
            job.Lines = &account.Lines;
            job.Totals = &account.Totals;
            job.Paper = AccountPaperNow(SupplierAddressee(), QString(), false, 0, false);
            if (layout >= 0) PrintSaleAccountLayout(job, layout);
            benchmark::DoNotOptimize(SummaryFileLines(supplier, account.Totals));
        }
        state.PauseTiming();
        rec.clear();
        state.ResumeTiming();
    }
    state.counters["accounts"] = list.rowCount();
}
// Layout -1: computed only, not printed.
BENCHMARK(BM_ComputeAndPrintEveryAccount)
    ->Arg(-1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond);

// Every account of the list printed as "Stampa Tutti i CV" prints them.
bool printEveryAccount(const TextTable& list) {
    QList<int> rows;
    for (int r = 1; r <= list.rowCount(); ++r)
        rows.append(r);
    const AccountRunResult run = PrintEveryAccount(list, rows, false, AccountPrintOptions());
    return run.allDone && run.printed.size() == list.rowCount();
}

// "Stampa Tutti i CV" to the recording printer on the day whose accounts
// are numbered: the first time (every account registered, the day saved
// before the first paper), and again with the register already holding
// every account as printed.
void BM_PrintEveryAccountOfTheDay(benchmark::State& state) {
    bench::TimePrintAll(state, state.range(0) == 1, bench::PrintDay().suppliers(), [] {
        return [list = windowAccountList()] { return printEveryAccount(list); };
    });
}
BENCHMARK(BM_PrintEveryAccountOfTheDay)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
