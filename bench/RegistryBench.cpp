// Registry loads at a realistic size: 5,000 customers, species and
// suppliers, read into their tables and lists, saved and sorted.

#include "core/Globals.h"
#include "platform/TextFile.h"
#include "store/Customers.h"
#include "store/Descriptions.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"
#include "store/Suppliers.h"
#include "store/Zones.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Used both to write the registries and to check the customer loads.
constexpr int kRegistryRows = 5000;

// Makes a capitalised word from an alphabet of 20 letters, the same 20 as in bounded(). `length`
// must be at least 1, because the first letter is changed in place.
QString word(QRandomGenerator& rng, int length) {
    static const char* letters = "abcdefghilmnoprstuvz";
    QString w;
    for (int i = 0; i < length; ++i)
        w += QLatin1Char(letters[rng.bounded(20)]);
    w[0] = w[0].toUpper();
    return w;
}

// The fixed seed gives the same customers in each run, so timings can be compared. Codes rise with
// the row while names are random, which leaves a sort by name real work to do. The fields draw
// from the generator in the order written, so moving or adding a draw changes the data after it.
QStringList customerLines() {
    QRandomGenerator rng(5000);
    QStringList lines;
    for (int i = 1; i <= kRegistryRows; ++i) {
        // Twelve fields joined by tabs. The tax number is a draw of up to eight digits padded to
        // eleven: 1234567 becomes 00001234567. About one customer in ten is excluded and one in
        // three is a restaurant.
        lines.append(QStringList{
            QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
            QStringLiteral("Ristorante ") + word(rng, 8) + QStringLiteral(" S.r.l."), word(rng, 6),
            QStringLiteral("Via ") + word(rng, 9) + QStringLiteral(" 12"),
            QStringLiteral("30015 Chioggia (VE)"),
            QStringLiteral("%1").arg(rng.bounded(99999999), 11, 10, QLatin1Char('0')),
            rng.bounded(10) == 0 ? QStringLiteral("ESCLUSO") : QStringLiteral("-"),
            rng.bounded(3) == 0 ? QStringLiteral("RISTORANTE") : QStringLiteral("-"),
            QStringLiteral("IT60X0542811101000000123456"), QString(), QString(), QString::number(i)}
                         .join(QLatin1Char('\t')));
    }
    return lines;
}

// Has its own seed, so a change to the customers' rows leaves the species as they were. The
// seventh field runs from 10001 to 15000.
QStringList speciesLines() {
    QRandomGenerator rng(5001);
    QStringList lines;
    for (int i = 1; i <= kRegistryRows; ++i)
        lines.append(QStringList{
            rng.bounded(2) ? QStringLiteral("10") : QStringLiteral("4"), word(rng, 10),
            word(rng, 7) + QLatin1Char(' ') + word(rng, 8).toLower(), word(rng, 9),
            QString::number(i), word(rng, 12), QString::number(10000 + i), word(rng, 3).toUpper()}
                         .join(QLatin1Char('\t')));
    return lines;
}

// Nine fields, the last one empty, so each line ends in a tab. Four digits are enough for codes up
// to 5000.
QStringList supplierLines() {
    QRandomGenerator rng(5002);
    QStringList lines;
    for (int i = 1; i <= kRegistryRows; ++i)
        lines.append(QStringList{QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("Pesca ") + word(rng, 8), QString(),
                                 QStringLiteral("Riva ") + word(rng, 6) + QStringLiteral(" 3"),
                                 QStringLiteral("30015 Chioggia (VE)"),
                                 QStringLiteral("01234567890"), QStringLiteral("6.5"),
                                 word(rng, 3).toUpper(), QString()}
                         .join(QLatin1Char('\t')));
    return lines;
}

// A program folder with the three registries written in it.
struct Folder {
    // The directory is deleted with this object while Paths() still names it. Each benchmark
    // therefore makes its own Folder and keeps it until its loop is over.
    QTemporaryDir dir;
    Folder() {
        FilePaths& p = Paths();
        p.CustomersFilePath = dir.filePath(QStringLiteral("_2020_Client32.txt"));
        p.SpeciesFilePath = dir.filePath(QStringLiteral("_2020_Descri32.txt"));
        p.SuppliersFilePath = dir.filePath(QStringLiteral("_2020_Fornitori.txt"));
        // Only the path is set: no zones file is written here.
        p.ZonesFilePath = dir.filePath(QStringLiteral("_2020_Zona.txt"));
        plat::WriteLines(p.CustomersFilePath, customerLines());
        plat::WriteLines(p.SpeciesFilePath, speciesLines());
        plat::WriteLines(p.SuppliersFilePath, supplierLines());
    }
};

// Making the folder and its files comes before the loop and is not timed.
void BM_LoadCustomers5000(benchmark::State& state) {
    Folder f;
    for (auto _ : state) {
        LoadCustomers();
        benchmark::DoNotOptimize(Data().Customers.rowCount());
    }
    // Also shows that each load replaces the table: if rows were added to the old ones, two rounds
    // would leave 10,000.
    if (Data().Customers.rowCount() != kRegistryRows) state.SkipWithError("wrong row count");
}
BENCHMARK(BM_LoadCustomers5000)->Unit(benchmark::kMillisecond);

// The same into a real list box (the customer window's QListWidget).
void BM_LoadCustomers5000IntoListWidget(benchmark::State& state) {
    // The list box and its sink are local, so the earlier sink must be put back before they go out
    // of scope; otherwise the program-wide pointer would be left dangling. The count at the end is
    // right only if each load empties the list before filling it.
    Folder f;
    QListWidget widget;
    widget.setUniformItemSizes(true);
    ListWidgetSink sink(&widget);
    ListSink* previous = Sinks().customers;
    Sinks().customers = &sink;
    for (auto _ : state) {
        LoadCustomers();
        benchmark::DoNotOptimize(widget.count());
    }
    Sinks().customers = previous;
    if (widget.count() != kRegistryRows) state.SkipWithError("wrong list count");
}
BENCHMARK(BM_LoadCustomers5000IntoListWidget)->Unit(benchmark::kMillisecond);

// The table is loaded once, untimed; each round then saves the same 5,000 rows.
void BM_SaveCustomers5000(benchmark::State& state) {
    Folder f;
    LoadCustomers();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveCustomers());
}
BENCHMARK(BM_SaveCustomers5000)->Unit(benchmark::kMillisecond);

void BM_SortCustomersByName5000(benchmark::State& state) {
    Folder f;
    LoadCustomers();
    // Starts with the name, since the file already lists the codes in rising order. The rounds
    // then alternate between columns 2 and 1, so the reported time is an average over both sorts.
    int column = 2;
    for (auto _ : state) {
        SortCustomerTable(short(column), true); // alternate keys so every round reorders
        column = column == 2 ? 1 : 2;
    }
}
BENCHMARK(BM_SortCustomersByName5000)->Unit(benchmark::kMillisecond);

// Times the reading of the species file into its table, again and again from the same file.
void BM_LoadSpecies5000(benchmark::State& state) {
    Folder f;
    for (auto _ : state) {
        LoadSpecies();
        benchmark::DoNotOptimize(Data().Species.rowCount());
    }
}
BENCHMARK(BM_LoadSpecies5000)->Unit(benchmark::kMillisecond);

void BM_LoadSuppliers5000(benchmark::State& state) {
    Folder f;
    for (auto _ : state) {
        LoadSuppliers();
        benchmark::DoNotOptimize(Data().Suppliers.rowCount());
    }
}
BENCHMARK(BM_LoadSuppliers5000)->Unit(benchmark::kMillisecond);

// The zones file is removed before each load, so every round starts without one even if the load
// before it wrote one. The removal is part of the time measured.
void BM_LoadBuiltInZones(benchmark::State& state) {
    Folder f;
    for (auto _ : state) {
        QFile::remove(Paths().ZonesFilePath);
        LoadZoneList();
    }
}
BENCHMARK(BM_LoadBuiltInZones)->Unit(benchmark::kMillisecond);

} // namespace
