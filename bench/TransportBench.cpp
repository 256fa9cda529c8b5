// The transport and sanitary documents at the day's limits: composing every
// document of a 32,767-row day of 800 customers, the numbering check of 800
// documents, drawing a 30-line document on the recording printer, and
// "Stampa tutti" of the whole-day window on the benchmarks' day.

#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "PrintDay.h"
#include "store/RecordFields.h"
#include "transport/DocComposition.h"
#include "transport/DocLayouts.h"
#include "transport/DocNumbers.h"
#include "transport/DocPrintFlow.h"

#include <QRandomGenerator>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

// The day's row limit, which is also the largest signed 16-bit value. Spread over the 800
// customers below, it gives about 41 sale lines to each.
constexpr int kRows = 32767;
constexpr int kCustomers = 800;

// QString::number ignores the locale and writes a point, so the point is swapped for the comma
// that the day's fields use: 1234.5 becomes "1234,50". There is no thousands separator.
QString decimal(double v) {
    return QString::number(v, 'f', 2).replace('.', ',');
}

// A day of sale lines with their traceability fields, the way the editor
// writes them, spread over 800 customers; one line in fifty a credit note.
TextTable generatedDay() {
    // The fixed seed gives the same day on every run, so timings can be compared. All fields draw
    // from this one sequence, so adding, removing or moving a draw changes every value after it.
    QRandomGenerator rng(20261211);
    const QStringList kinds = {"Ristorante", "Pescheria", "Trattoria", "Hotel", "Mercato", "Bar"};
    QStringList customers;
    // The numbers never repeat, because 10007 is prime and i stays below it, so the 800 names are
    // distinct: i = 1 gives "Pescheria del Porto 7919", i = 2 gives 15838 % 10007, "Trattoria del
    // Porto 5831".
    for (int i = 0; i < kCustomers; ++i)
        customers.append(
            QStringLiteral("%1 del Porto %2").arg(kinds[i % kinds.size()]).arg(i * 7919 % 10007));
    // One record per species keeps the name, Latin name, FAO code and family of a row consistent
    // with each other.
    struct Species {
        const char *name, *latin, *fao, *family;
    };
    const Species species[] = {{"ORATA", "Sparus aurata", "SBG", "Pesci"},
                               {"BRANZINO", "Dicentrarchus labrax", "BSS", "Pesci"},
                               {"Calamari", "Loligo vulgaris", "SQR", "Molluschi"},
                               {"Gamberi rossi", "Aristaeomorpha foliacea", "ARS", "Crostacei"},
                               {"Vongole veraci", "Ruditapes decussatus", "CTG", "Molluschi"},
                               {"Alici", "Engraulis encrasicolus", "ANE", "Pesci"}};
    const QStringList zones = {"A0227 - Atlantico nord-orientale", "A3715 - Mar Adriatico",
                               "A - Acquicoltura marina", "C - Prodotto di acquacoltura"};
    const QStringList origins = {"IT Italia", "ES Spagna", "GR Grecia", "FR Francia"};
    // The table gets its full size at once and is filled in place. Rows count from 1 up to and
    // including the row count, here and in the loops over the document lists.
    TextTable day(DayField::Count, kRows);
    for (int r = 1; r <= kRows; ++r) {
        // The bound 6 is the length of the species array and has to change with it.
        const Species& s = species[rng.bounded(6)];
        // Only the price carries the credit note: a draw of 1250 is written "-12,50" instead of
        // "12,50", while the weight stays positive (0,10 to 1999,90, as the upper bound is
        // excluded).
        const bool credit = rng.bounded(50) == 0;
        // Captures r by reference, so each call writes field f of the row the loop is on.
        auto set = [&](int f, const QString& v) { day(f, r) = v; };
        set(DayField::RowNumber, QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')));
        set(DayField::Supplier, QStringLiteral("Pescherecci %1").arg(rng.bounded(60)));
        set(DayField::CustomerName, customers[int(rng.bounded(kCustomers))]);
        set(DayField::Species, QLatin1String(s.name));
        set(DayField::CatchZone, zones[int(rng.bounded(zones.size()))]);
        set(DayField::Weight, decimal(rng.bounded(1, 20000) / 10.0));
        set(DayField::Price, decimal((credit ? -1 : 1) * rng.bounded(50, 5000) / 100.0));
        set(DayField::Packages, QString::number(rng.bounded(1, 20)));
        set(DayField::Origin, origins[int(rng.bounded(origins.size()))]);
        set(DayField::Lot, QStringLiteral("L%1").arg(rng.bounded(40)));
        set(DayField::LatinName, QLatin1String(s.latin));
        set(DayField::Family, QLatin1String(s.family));
        set(DayField::FishingGear, QStringLiteral("OTB Reti a strascico"));
        set(DayField::FaoCode, QLatin1String(s.fao));
        set(DayField::PhysicalState, QStringLiteral("FRE Fresco / Refrigerato"));
        set(DayField::Processing, QStringLiteral("XXX Non Lavorato"));
        set(DayField::Presentation, QStringLiteral("WHL Intero"));
        set(DayField::FirstLanding, QStringLiteral("Orvanta"));
        set(DayField::Allergens, QStringLiteral("XXX Presenti"));
    }
    return day;
}

// Matches the comma that decimal() writes. These are global values, so they stay in force for
// whatever runs later in the process.
void setDecimalComma() {
    Vals().DecimalSeparator = QStringLiteral(",");
    Vals().ForeignDecimalChar = QStringLiteral(".");
}

// The window's rows and list, then every document gathered and composed.
void BM_ComposeEveryDocumentOfAMaxDay(benchmark::State& state) {
    setDecimalComma();
    // Built before the loop, so generating the day is not part of the measured time.
    const TextTable day = generatedDay();
    const TextTable zones(2, 0);
    CompositionOptions options;
    // The options keep only a pointer, so the empty zone table must live as long as they are used.
    options.zones = &zones;
    int documents = 0;
    for (auto _ : state) {
        // Rows, index and list are made anew in each iteration and so are timed along with the
        // composing. The index is built from these same rows and is passed on together with them.
        TextTable rows = DocumentWindowRows(day);
        const CustomerRowIndex index(rows);
        const TextTable list = BuildDocumentList(rows);
        documents = list.rowCount();
        for (int d = 1; d <= list.rowCount(); ++d) {
            bool changed = false;
            const TextTable mine = CollectDocumentRows(
                rows, index,
                DocumentKey(list(DocListField::Code, d), list(DocListField::Customer, d)), {}, {},
                &changed);
            benchmark::DoNotOptimize(ComposeDocument(mine, options));
        }
    }
    state.counters["documents"] = documents;
}
BENCHMARK(BM_ComposeEveryDocumentOfAMaxDay)->Unit(benchmark::kMillisecond);

// 800 documents numbered as a busy day leaves them: gaps, doubles, missing
// and printed numbers; and the worst case, none numbered.
void BM_NumberingCheckOf800Documents(benchmark::State& state) {
    const bool noneNumbered = state.range(0) == 1;
    QRandomGenerator rng(800);
    TextTable base(DocListField::Count, 0);
    for (int i = 0; i < 800; ++i) {
        QString number;
        if (!noneNumbered) {
            // Of ten picks, 0 leaves the number missing, 1 marks it printed, as in "12 (ds)", and
            // the other eight give a plain number. Numbers run from 1 to 820, so 800 documents
            // leave at least 20 unused, and independent draws produce the doubles.
            const int pick = int(rng.bounded(10));
            const int n = 1 + int(rng.bounded(820));
            number = pick == 0   ? QString()
                     : pick == 1 ? QStringLiteral("%1 (ds)").arg(n)
                                 : ThreeDigits(n);
        }
        base.appendRow({QStringLiteral("Cliente %1").arg(i), number});
    }
    for (auto _ : state) {
        // CheckNumbering works on a fresh copy, so no iteration starts from a list that an earlier
        // one has already checked. The copy counts in the measured time.
        TextTable t = base;
        CheckNumbering(t, 1);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_NumberingCheckOf800Documents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One document of 30 lines (several pages) drawn on the recording printer,
// in each layout.
void BM_Draw30LineDocument(benchmark::State& state) {
    setDecimalComma();
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    Settings().PrintOval = -1;
    // The header lines are filled from index 1; slot 0 is left as it is.
    for (int k = 1; k <= 6; ++k)
        Firm().DocHeader[size_t(k)] = QStringLiteral("Intestazione %1").arg(k);
    Current().CustName = QStringLiteral("Mare Nostrum Distribuzione S.p.A.");
    Current().CustStreet = QStringLiteral("Via del Commercio 90");
    ComposedDocument doc;
    for (int k = 1; k <= 30; ++k) {
        doc.Packages.push_back(short(k));
        doc.Weights.push_back(123.4 * k);
        doc.Prices.push_back(12.5);
        doc.Descriptions.append(QStringLiteral("L%1 - orata").arg(k));
        doc.LatinNames.append(QStringLiteral("Sparus aurata"));
        doc.FirstLandings.append(QStringLiteral("Orvanta"));
        doc.Details.append(QStringLiteral(
            "SBG (Pesci): Fresco / Refrigerato,  Non Lavorato, Intero, Attr.pesca=Reti"));
        doc.Origins.append(QStringLiteral("A0227 - Atlantico nord-orientale Prov. Italia"));
        doc.Allergens.append(QStringLiteral("Allergeni: Presenti"));
        doc.Productions.append(QStringLiteral("pescato"));
        doc.Suppliers.append(QStringLiteral(
            "Fornitore: Pesca Adriatica S.n.c., Via dei Pescatori 22, 47910 Orvanta"));
    }
    DocumentPrintInput in;
    in.doc = &doc;
    in.numberBox = QStringLiteral("012 (ds)");
    const DocLayout layout = DocLayout(state.range(0));
    // Called once, after the input is filled and before the loop, so the measured time covers the
    // drawing alone.
    ComposePaperTexts(in);
    for (auto _ : state) {
        PrintTransportDocument(layout, in);
        // Emptying the recording keeps it from growing over the iterations, and the pause keeps
        // that work out of the timing.
        state.PauseTiming();
        rec.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Draw30LineDocument)
    ->Arg(int(DocLayout::New))
    ->Arg(int(DocLayout::Allergens))
    ->Unit(benchmark::kMillisecond);

// "Stampa tutti" of the whole-day window, as transport documents, to the
// recording printer: the day's documents numbered from 1 in the window and
// not saved yet, so the print records every number (day file and counter)
// and registers every document before the first paper, then prints them
// and records the print marks.
void BM_PrintEveryTransportDocument(benchmark::State& state) {
    // Shared ownership keeps the documents alive for both lambdas: the outer one prepares the
    // window's state and returns the inner one, which prints it.
    auto docs = std::make_shared<TransportDocs>();
    bench::TimePrintAll(state, false, bench::PrintDay().customers(), [docs] {
        docs->rows = DocumentWindowRows(Data().DayBookTable);
        // The order matters: index and list are both derived from the rows, numbering needs the
        // list, and the request's keys are read from the numbered list.
        docs->index = CustomerRowIndex(docs->rows);
        docs->setDocuments(BuildDocumentList(docs->rows), true);
        CheckNumbering(docs->documents, 1);
        TransportPrintRequest request;
        for (int r = 1; r <= docs->documents.rowCount(); ++r)
            request.keys.append(docs->keyOf(r));
        request.wholeDay = true;
        request.choice.transportDoc = true;
        request.choice.layout = DocLayout::New;
        // The request is captured by value because the local one ends when the outer lambda
        // returns.
        return [docs, request] {
            const TransportPrintResult result = PrintTransportDocuments(*docs, request);
            bool recorded = true;
            for (int r = 1; r <= docs->documents.rowCount(); ++r)
                recorded = recorded && !docs->isUnrecorded(ListedDocument(docs->documents, r));
            // True only if the outcome is Printed, as many documents were printed as requested, no
            // number is left unsaved and every listed document is recorded, so a partial print
            // does not pass.
            return result.outcome == TransportPrintResult::Printed &&
                   result.printed.size() == request.keys.size() && !docs->numbersUnsaved() &&
                   recorded;
        };
    });
}
// The count is fixed at one, so the library does not choose its own number of iterations for a
// print that changes the day's records.
BENCHMARK(BM_PrintEveryTransportDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
