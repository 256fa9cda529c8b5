// The day-book editor on a busy day of 10,000 rows: adding one sale line
// (checks, supplier account number, transport-document number, merge codes,
// storing the row and its day-list line) and the automatic save that writes
// the whole day file.

#include "core/Globals.h"
#include "core/Settings.h"
#include "editor/Edita.h"
#include "editor/EntryRules.h"
#include "editor/RowStore.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"
#include "store/TableHelpers.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDayRows = 10000;

QStringList titles() {
    QStringList t;
    for (int i = 1; i <= 35; ++i)
        t.append(QStringLiteral("F%1").arg(i));
    return t;
}

// A sale line that passes every check; a supplier and a customer that have
// no rows yet, so every lookup runs through the whole day.
EntryBoxes newSale() {
    EntryBoxes b;
    using namespace box;
    b[Supplier] = QStringLiteral("Pescheria Nuova");
    b[CustomerName] = QStringLiteral("Ristorante Nuovo");
    b[CustomerCode] = QStringLiteral("C9999");
    b[Species] = QStringLiteral("Orata");
    b[Zone] = QStringLiteral("A0237 - Mediterraneo");
    b[Weight] = QStringLiteral("20,5");
    b[Price] = QStringLiteral("30c");
    b[Vat] = QStringLiteral("10");
    b[Packages] = QStringLiteral("4");
    b[Origin] = QStringLiteral("IT Italia");
    b[Lot] = QStringLiteral("NUO240314");
    b[LatinName] = QStringLiteral("Sparus aurata");
    b[Family] = QStringLiteral("Sparidae");
    b[CommonName] = QStringLiteral("Orata");
    b[FishingGear] = QStringLiteral("GNS Reti da posta");
    b[Fao] = QStringLiteral("SBG");
    b[Size] = QStringLiteral("002 Media");
    b[PhysicalState] = QStringLiteral("FRE Fresco");
    b[Processing] = QStringLiteral("NON Non lavorato");
    b[Presentation] = QStringLiteral("WHL Intero");
    b[Comment] = QStringLiteral("fresco di giornata");
    b[FirstLanding] = QStringLiteral("MARIA LUISA");
    return b;
}

// A day of kDayRows rows in memory, on disk and in a day list backed by a
// real list widget (as the day list window has it).
struct BusyDay {
    QTemporaryDir dir;
    std::unique_ptr<QListWidget> listWidget = std::make_unique<QListWidget>();
    std::unique_ptr<ListWidgetSink> sink = std::make_unique<ListWidgetSink>(listWidget.get());

    BusyDay() {
        resetProgramState();
        listWidget->setUniformItemSizes(true);
        Sinks().dayList = sink.get();
        Paths().AppFolder = dir.path();
        Paths().SettingsFilePath = dir.path() + QStringLiteral("/Velmor_2020.ini");
        Vals().DayBookFieldTitles = titles();
        Day().DayYear = QStringLiteral("2024");
        Day().DayDateText = QStringLiteral("14/03/2024");
        QDir().mkpath(dir.path() + QStringLiteral("/2024"));
        Day().DayFilePath = dir.path() + QStringLiteral("/2024/20240314.txt");
        Data().Suppliers.resize(9, 1);
        Data().Suppliers(2, 1) = QStringLiteral("Pescheria Nuova");
        Data().Suppliers(7, 1) = QStringLiteral("8,5");
        QStringList lines;
        for (int r = 1; r <= kDayRows; ++r) {
            EntryBoxes b = newSale();
            b[box::RowNumber] = QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0'));
            b[box::Supplier] = QStringLiteral("Pescheria %1").arg(r % 40);
            b[box::CustomerName] = QStringLiteral("Ristorante %1").arg(r % 300);
            b[box::CustomerCode] = QStringLiteral("C%1").arg(r % 300, 4, 10, QLatin1Char('0'));
            b[box::AccountNumber] = QStringLiteral("-");
            b[box::TransportDocNumber] =
                QStringLiteral("%1").arg(r % 300 + 1, 3, 10, QLatin1Char('0'));
            b[box::Weight] = QStringLiteral("80,00");
            b[box::Price] = QStringLiteral("1,50");
            BuildMergeCodes(b);
            lines.append(QStringList(b.begin(), b.end()).join(QLatin1Char('\t')));
        }
        plat::WriteLines(Day().DayFilePath, lines);
        LoadDayBook();
    }
    ~BusyDay() {
        if (FormLoaded<Edita>()) UnloadForm<Edita>();
        resetProgramState();
    }

    // Takes the last row off again, so every addition finds the same day.
    static void dropLastRow() {
        TextTable& t = Data().DayBookTable;
        Sinks().dayList->remove(t.rowCount() - 1);
        t.removeRow(t.rowCount());
        DayBookRowCount() = t.rowCount();
    }
};

// The rules of an addition, without the window: check, price per package,
// supplier account number, transport-document number, merge codes, a new row
// stored with its day-list line.
void BM_AddRowRules(benchmark::State& state) {
    BusyDay day;
    for (auto _ : state) {
        EntryBoxes b = newSale();
        ValidateEntry(b, QString());
        FindSupplierAccountNumber(b);
        ConvertCasePrice(b);
        AssignTransportDocNumber(b, b[box::CustomerCode]);
        BuildMergeCodes(b);
        const int row = AppendEmptyDayBookRow();
        StoreDayBookRow(b, row);
        benchmark::DoNotOptimize(Data().DayBookTable.rowCount());
        state.PauseTiming();
        BusyDay::dropLastRow();
        state.ResumeTiming();
    }
    state.counters["rows"] = Data().DayBookTable.rowCount();
}
BENCHMARK(BM_AddRowRules)->Unit(benchmark::kMillisecond);

// The editor's add command (F5) on the same day, window included.
void BM_AddRowCommand(benchmark::State& state) {
    BusyDay day;
    Settings().AutoSave = kFalse; // the automatic save is measured below
    Edita& e = TheEditor();
    const EntryBoxes sale = newSale();
    for (auto _ : state) {
        state.PauseTiming();
        e.SetBoxes(sale);
        e.Text1[box::Weight]->setText(QStringLiteral("20"));
        e.Text1[box::Weight]->setText(sale[box::Weight]);
        state.ResumeTiming();
        e.Command5_Click();
        state.PauseTiming();
        if (Data().DayBookTable.rowCount() != kDayRows + 1) state.SkipWithError("row not added");
        BusyDay::dropLastRow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddRowCommand)->Unit(benchmark::kMillisecond);

// The automatic save of that day: the whole day file written.
void BM_AutoSaveDay(benchmark::State& state) {
    BusyDay day;
    for (auto _ : state) {
        Data().DayBookChanged = true;
        if (!SaveDayBook()) state.SkipWithError("save failed");
    }
    state.counters["rows"] = Data().DayBookTable.rowCount();
}
BENCHMARK(BM_AutoSaveDay)->Unit(benchmark::kMillisecond);

} // namespace
