// One sale reads the same on every paper: a weight text written by an earlier
// version or by another program ("1.234,5", "1234.5", " 12,50 ", "abc")
// composes as the same number of kilograms in the consignment account (the
// automatic and the manual one), the invoice, the operator layout, the
// transport document, the note, the market file and the day statistics, and
// a text that is no number is refused, or counted as 0, by every one of them
// alike. Each text is tried on a sale of its own and on a sale that merges
// with another line of the same species and price, since a merged line adds
// the weights up before the document reads them.

#include "consignment/ManualAccount.h"
#include "consignment/SaleAccount.h"
#include "invoices/DocumentAssembly.h"
#include "invoices/OperatorTotals.h"
#include "notes/MarketStatistics.h"
#include "notes/NoteLogic.h"
#include "statistics/DayStatistics.h"
#include "store/RecordFields.h"
#include "store/SaleNumbers.h"
#include "transport/DocComposition.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kSupplier = QStringLiteral("Pesca Adriatica S.n.c.");
const QString kCustomer = QStringLiteral("00101");
const QString kAccount = QStringLiteral("0057");

// A sale of one crate of sea bream at 10 euros a kilo, VAT 10 %.
TextRow saleRow(int number, const QString& weight) {
    QStringList f(DayField::Count);
    f[DayField::RowNumber - 1] = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    f[DayField::Supplier - 1] = kSupplier;
    f[DayField::CustomerName - 1] = QStringLiteral("Ristorante Da Mario");
    f[DayField::CustomerCode - 1] = kCustomer;
    f[DayField::Species - 1] = QStringLiteral("ORATA");
    f[DayField::CatchZone - 1] = QStringLiteral("A0227 - Atlantico nord-orientale");
    f[DayField::Weight - 1] = weight;
    f[DayField::Price - 1] = QStringLiteral("10,00");
    f[DayField::VatRate - 1] = QStringLiteral("10");
    f[DayField::Packages - 1] = QStringLiteral("1");
    f[DayField::AccountNumber - 1] = kAccount;
    f[DayField::AccountDate - 1] = QStringLiteral("14/12/2026");
    f[DayField::AccountTransportRef - 1] = QStringLiteral("DDT 12");
    f[DayField::AdvanceExpenses - 1] = QStringLiteral("0");
    f[DayField::Commission - 1] = QStringLiteral("6");
    f[DayField::SpeciesCode - 1] = QStringLiteral("123");
    f[DayField::Origin - 1] = QStringLiteral("ITA Italia");
    f[DayField::Lot - 1] = QStringLiteral("L001");
    f[DayField::FaoCode - 1] = QStringLiteral("SBG");
    f[DayField::LatinName - 1] = QStringLiteral("Sparus aurata");
    f[DayField::Family - 1] = QStringLiteral("Sparidae");
    f[DayField::MarketCommonName - 1] = QStringLiteral("Orata");
    f[DayField::FishingGear - 1] = QStringLiteral("OTB Reti a strascico");
    f[DayField::Size - 1] = QStringLiteral("T2  Media");
    f[DayField::PhysicalState - 1] = QStringLiteral("FRE Fresco");
    f[DayField::Processing - 1] = QStringLiteral("WHL Intero");
    f[DayField::Presentation - 1] = QStringLiteral("WHL Intero");
    f[DayField::FirstLanding - 1] = QStringLiteral("- Chioggia");
    return TextRow(f);
}

TextTable dayBookOf(const QStringList& weights) {
    TextTable book(DayField::Count, 0);
    for (int i = 0; i < weights.size(); ++i)
        book.appendRow(saleRow(i + 1, weights[i]));
    return book;
}

// The kilograms each document composes for the day's sales, and whether the
// documents that check their rows refused the weight.
struct Composed {
    const char* document;
    double kg = 0;
};

QList<Composed> composeEverywhere(const TextTable& book, bool* invoiceRefused, bool* marketRefused,
                                  bool* statisticsRefused) {
    QList<Composed> out;
    const SaleAccountOptions accountOptions;
    {
        TextTable lines = CollectAccountLines(book, kSupplier, false);
        const TextTable accounts = BuildAccountRows(book);
        out.append(
            {"conto vendita", ComputeSaleAccount(accounts.row(1).toList(), lines, accountOptions)
                                  .Totals.TotalWeight});
    }
    {
        TextTable lines = CollectManualAccountRows(book, kAccount);
        const TextTable accounts = BuildManualAccountRows(book, QStringLiteral("14/12/2026")).rows;
        out.append({"conto vendita manuale",
                    ComputeManualSaleAccount(accounts.row(1).toList(), lines, accountOptions)
                        .Totals.TotalWeight});
    }
    const VatRates rates;
    {
        // The invoice's check of its rows, then its composition of them.
        TextTable rows;
        QString problem;
        *invoiceRefused = !CollectDocumentRows(book, kCustomer, DocumentKind::Invoice, rates, &rows,
                                               nullptr, &problem);
        TextTable all = book;
        GroupDocumentRows(all, false);
        const DocumentPrintData invoice = BuildDocumentTotals(
            all, QStringLiteral("14/12/2026"), QStringLiteral("00041"), QString(), rates);
        double kg = 0;
        for (const DocumentLine& l : invoice.Lines)
            kg += l.Weight;
        out.append({"fattura", kg});
        TextTable operatorRows = book;
        GroupDocumentRows(operatorRows, false);
        out.append({"stampa operatore",
                    BuildOperatorDocumentTotals(operatorRows, QStringLiteral("14/12/2026"),
                                                QStringLiteral("00041"), QString(), rates)
                        .TotalWeight});
    }
    {
        const ComposedDocument transport = ComposeDocument(book, CompositionOptions{});
        double kg = 0;
        for (double w : transport.Weights)
            kg += w;
        out.append({"documento di trasporto", kg});
    }
    {
        double kg = 0;
        for (int r = 1; r <= book.rowCount(); ++r)
            kg += NoteLineOf(book.row(r).toList()).weight;
        out.append({"nota", kg});
    }
    {
        MarketExportInput input;
        input.dayKeyDMY = QStringLiteral("14122026");
        input.agentCode = QStringLiteral("123");
        const MarketExportLines market = ComposeMarketStatistics(book, input);
        *marketRefused = !market.error.isEmpty();
    }
    {
        const DayStatisticsResult day = BuildDayStatistics(book, DaySupplierNames(book));
        *statisticsRefused = !day.problems.isEmpty();
        // The statistics leave a refused row out, which adds 0.
        out.append({"statistica del giorno", day.weightTotal});
    }
    return out;
}

TEST(SaleNumbersAcrossDocuments, EveryDocumentReadsAWeightAlike) {
    const struct {
        const char* weight;
        std::optional<double> kg; // nothing: no number
    } cases[] = {
        {"1.234,5", std::nullopt},
        {"1,234.5", std::nullopt},
        {"1234.5", 1234.5},
        {"1234,5", 1234.5},
        {" 12,50 ", 12.5},
        {"1.234", 1.234},
        {",5", 0.5},
        {"12,", 12},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"+5", std::nullopt},
        {"1e3", std::nullopt},
        {"12 kg", std::nullopt},
    };
    // The shared reader says what every document must compose.
    for (const auto& c : cases) {
        double read = -1;
        const bool isNumber = ReadSaleNumber(QString::fromLatin1(c.weight), &read);
        EXPECT_EQ(isNumber, c.kg.has_value()) << c.weight;
        if (isNumber) {
            EXPECT_DOUBLE_EQ(read, *c.kg) << c.weight;
        }
    }
    for (const auto& c : cases) {
        const QString odd = QString::fromLatin1(c.weight);
        // Alone, and beside a line of one kilo it merges with.
        for (const QStringList& weights :
             {QStringList{odd}, QStringList{odd, QStringLiteral("1")}}) {
            const double expected = c.kg.value_or(0) + (weights.size() - 1);
            bool invoiceRefused = false, marketRefused = false, statisticsRefused = false;
            const QList<Composed> composed = composeEverywhere(dayBookOf(weights), &invoiceRefused,
                                                               &marketRefused, &statisticsRefused);
            for (const Composed& d : composed)
                EXPECT_NEAR(d.kg, expected, 1e-9) << d.document << ": \"" << c.weight << "\" with "
                                                  << weights.size() - 1 << " other line";
            EXPECT_EQ(invoiceRefused, !c.kg) << "fattura: \"" << c.weight << "\"";
            EXPECT_EQ(marketRefused, !c.kg) << "file del mercato: \"" << c.weight << "\"";
            EXPECT_EQ(statisticsRefused, !c.kg) << "statistica: \"" << c.weight << "\"";
        }
    }
}

} // namespace
