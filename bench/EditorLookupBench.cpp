// The editor's drop-down lookup while typing: one keystroke in the customer
// box over 5,000 customers, or in the species box over 3,000 species, refills
// and shows the list under the box. The broad cases list every entry (the
// worst case: a first letter all names share); the narrow one a handful.

#include "core/Globals.h"
#include "editor/Edita.h"
#include "editor/EntryRules.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/ListSink.h"
#include "store/ListWidgetSink.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Members are destroyed in reverse order, so the sink goes before the list widget it was given,
// and the temporary folder goes last.
struct LookupDay {
    QTemporaryDir dir;
    std::unique_ptr<QListWidget> listWidget = std::make_unique<QListWidget>();
    std::unique_ptr<ListWidgetSink> sink = std::make_unique<ListWidgetSink>(listWidget.get());

    LookupDay() {
        // Has to come first: the paths, day values and tables set below are program-wide state,
        // which a later reset would wipe.
        resetProgramState();
        Sinks().dayList = sink.get();
        Paths().AppFolder = dir.path();
        Paths().SettingsFilePath = dir.path() + QStringLiteral("/Velmor_2020.ini");
        QStringList titles;
        for (int i = 1; i <= 35; ++i)
            titles.append(QStringLiteral("F%1").arg(i));
        Vals().DayBookFieldTitles = titles;
        Day().DayYear = QStringLiteral("2024");
        Day().DayDateText = QStringLiteral("14/03/2024");
        QDir().mkpath(dir.path() + QStringLiteral("/2024"));
        Day().DayFilePath = dir.path() + QStringLiteral("/2024/20240314.txt");
        TextTable& c = Data().Customers;
        c.resize(12, 0);
        // Codes run from C00001 to C05000, so both "C" and "C0" begin every one of them.
        for (int i = 1; i <= 5000; ++i)
            c.appendRow({QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')),
                         QStringLiteral("Ristorante %1 del Porto").arg(i)});
        TextTable& s = Data().Species;
        s.resize(8, 0);
        for (int i = 1; i <= 3000; ++i)
            s.appendRow({QStringLiteral("10"), QStringLiteral("Specie %1").arg(i),
                         QStringLiteral("Latinus %1").arg(i)});
        // A day of one row: 35 fields joined by 34 tabs, with only the first two filled. The file
        // must exist before LoadDayBook runs.
        QStringList line;
        for (int i = 0; i < 35; ++i)
            line.append(QString());
        line[0] = QStringLiteral("0001");
        line[1] = QStringLiteral("Pescheria");
        plat::WriteLines(Day().DayFilePath, {line.join(QLatin1Char('\t'))});
        LoadDayBook();
    }
    ~LookupDay() {
        // Runs while the sink and list widget still exist, since members are destroyed only after
        // this body. The editor goes first, before the state is reset.
        if (FormLoaded<Edita>()) UnloadForm<Edita>();
        resetProgramState();
    }
};

// Each iteration is one keystroke: the box's text changes and the list is
// filled again.
void typeInto(benchmark::State& state, int k, const QString& a, const QString& b) {
    // Declared before the editor is fetched, so the tables are full by then; its destructor
    // unloads the editor, which ends the use of box.
    LookupDay day;
    Edita& e = TheEditor();
    QLineEdit* box = e.Text1[size_t(k)];
    bool flip = false;
    for (auto _ : state) {
        // QLineEdit signals a change only when the text differs, so the two texts must alternate;
        // repeating one would time no refill. The first pass types b.
        box->setText(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(e.List1->count());
    }
    // Counts the list left by the last keystroke, so an odd number of iterations reports b and an
    // even number reports a.
    state.counters["entries"] = e.List1->count();
    // isHidden() tests the list's own hidden flag, so the check does not depend on the editor
    // window being on screen.
    if (e.List1->isHidden()) state.SkipWithError("the list is not shown");
}

void BM_CustomerLookupKeystrokeAll(benchmark::State& state) {
    typeInto(state, box::CustomerName, QStringLiteral("R"), QStringLiteral("Ri"));
}
BENCHMARK(BM_CustomerLookupKeystrokeAll)->Unit(benchmark::kMillisecond);

// Of the 5,000 names, 111 begin with "Ristorante 12" (12, 120 to 129, 1200 to 1299) and 11 with
// "Ristorante 123".
void BM_CustomerLookupKeystrokeNarrow(benchmark::State& state) {
    typeInto(state, box::CustomerName, QStringLiteral("Ristorante 12"),
             QStringLiteral("Ristorante 123"));
}
BENCHMARK(BM_CustomerLookupKeystrokeNarrow)->Unit(benchmark::kMillisecond);

void BM_CustomerCodeLookupKeystrokeAll(benchmark::State& state) {
    typeInto(state, box::CustomerCode, QStringLiteral("C"), QStringLiteral("C0"));
}
BENCHMARK(BM_CustomerCodeLookupKeystrokeAll)->Unit(benchmark::kMillisecond);

void BM_SpeciesLookupKeystrokeAll(benchmark::State& state) {
    typeInto(state, box::Species, QStringLiteral("S"), QStringLiteral("Sp"));
}
BENCHMARK(BM_SpeciesLookupKeystrokeAll)->Unit(benchmark::kMillisecond);

} // namespace
