// One sale reads the same on every paper: a weight or price text written by
// an earlier version or by another program ("1.234,5", "1234.5", " 12,50 ",
// "abc") composes as the same kilograms and the same amount in the
// consignment account (the automatic and the manual one), the invoice, the
// operator layout, the transport document, the note and the day statistics,
// and a text that is no number is refused, or counted as 0, by every one of
// them alike (and refused by the market file). A weight is tried on a sale of
// its own and on a sale that merges with another line of the same species
// and price, since a merged line adds the weights up before the document
// reads them.

#include "consignment/ManualAccount.h"
#include "consignment/SaleAccount.h"
#include "core/Money.h"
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

// A sale of one crate of sea bream, VAT 10 %.
TextRow saleRow(int number, const QString& weight, const QString& price, const QString& packages) {
    QStringList f(DayField::Count);
    f[DayField::RowNumber - 1] = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    f[DayField::Supplier - 1] = kSupplier;
    f[DayField::CustomerName - 1] = QStringLiteral("Ristorante Da Mario");
    f[DayField::CustomerCode - 1] = kCustomer;
    f[DayField::Species - 1] = QStringLiteral("ORATA");
    f[DayField::CatchZone - 1] = QStringLiteral("A0227 - Atlantico nord-orientale");
    f[DayField::Weight - 1] = weight;
    f[DayField::Price - 1] = price;
    f[DayField::VatRate - 1] = QStringLiteral("10");
    f[DayField::Packages - 1] = packages;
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

// One sale line: its weight, price and packages texts.
struct Sale {
    QString weight, price, packages = QStringLiteral("1");
};

TextTable dayBookOf(const QList<Sale>& sales) {
    TextTable book(DayField::Count, 0);
    for (int i = 0; i < sales.size(); ++i)
        book.appendRow(saleRow(i + 1, sales[i].weight, sales[i].price, sales[i].packages));
    return book;
}

// The kilograms and the amount (before commission and VAT) a document
// composes for the day's sales.
struct Composed {
    const char* document;
    double kg = 0;
    qint64 cents = 0;
};

// Whether the documents that check their rows refused one.
struct Refused {
    bool invoice = false, market = false, statistics = false;
};

qint64 centsOf(double euros) {
    return Cents::Round(euros).cents();
}

QList<Composed> composeEverywhere(const TextTable& book, Refused* refused) {
    QList<Composed> out;
    const SaleAccountOptions accountOptions;
    {
        TextTable lines = CollectAccountLines(book, kSupplier, false);
        const TextTable accounts = BuildAccountRows(book);
        const SaleAccountTotals t =
            ComputeSaleAccount(accounts.row(1).toList(), lines, accountOptions).Totals;
        out.append({"conto vendita", t.TotalWeight, centsOf(t.Gross)});
    }
    {
        TextTable lines = CollectManualAccountRows(book, kAccount);
        const TextTable accounts = BuildManualAccountRows(book, QStringLiteral("14/12/2026")).rows;
        const SaleAccountTotals t =
            ComputeManualSaleAccount(accounts.row(1).toList(), lines, accountOptions).Totals;
        out.append({"conto vendita manuale", t.TotalWeight, centsOf(t.Gross)});
    }
    const VatRates rates;
    {
        // The invoice's check of its rows, then its composition of them.
        TextTable rows;
        QString problem;
        refused->invoice = !CollectDocumentRows(book, kCustomer, DocumentKind::Invoice, rates,
                                                &rows, nullptr, &problem);
        TextTable all = book;
        GroupDocumentRows(all, false);
        const DocumentPrintData invoice = BuildDocumentTotals(
            all, QStringLiteral("14/12/2026"), QStringLiteral("00041"), QString(), rates);
        double kg = 0;
        for (const DocumentLine& l : invoice.Lines)
            kg += l.Weight;
        out.append({"fattura", kg, centsOf(invoice.TaxableTotal)});
        TextTable operatorRows = book;
        GroupDocumentRows(operatorRows, false);
        const OperatorPrintData operatorPaper = BuildOperatorDocumentTotals(
            operatorRows, QStringLiteral("14/12/2026"), QStringLiteral("00041"), QString(), rates);
        out.append({"stampa operatore", operatorPaper.TotalWeight,
                    centsOf(operatorPaper.Document.TaxableTotal)});
    }
    {
        const ComposedDocument transport = ComposeDocument(book, CompositionOptions{});
        double kg = 0;
        Cents amount;
        for (size_t i = 0; i < transport.Weights.size(); ++i) {
            kg += transport.Weights[i];
            amount += LineAmount(transport.Weights[i], transport.Prices[i]);
        }
        out.append({"documento di trasporto", kg, amount.cents()});
    }
    {
        double kg = 0;
        Cents amount;
        for (int r = 1; r <= book.rowCount(); ++r) {
            const NoteLine line = NoteLineOf(book.row(r).toList());
            kg += line.weight;
            amount += LineAmount(line.weight, line.price);
        }
        out.append({"nota", kg, amount.cents()});
    }
    {
        MarketExportInput input;
        input.dayKeyDMY = QStringLiteral("14122026");
        input.agentCode = QStringLiteral("123");
        refused->market = !ComposeMarketStatistics(book, input).error.isEmpty();
    }
    {
        const DayStatisticsResult day = BuildDayStatistics(book, DaySupplierNames(book));
        refused->statistics = !day.problems.isEmpty();
        // The statistics leave a refused row out, which adds 0.
        out.append({"statistica del giorno", day.weightTotal, centsOf(day.amountTotal)});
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
        // Alone, and beside a line of one kilo at the same price, which it
        // merges with.
        const Sale odd{QString::fromLatin1(c.weight), QStringLiteral("10,00")};
        const Sale kilo{QStringLiteral("1"), QStringLiteral("10,00")};
        for (const QList<Sale>& sales : {QList<Sale>{odd}, QList<Sale>{odd, kilo}}) {
            const double kg = c.kg.value_or(0) + double(sales.size() - 1);
            Refused refused;
            for (const Composed& d : composeEverywhere(dayBookOf(sales), &refused)) {
                EXPECT_NEAR(d.kg, kg, 1e-9) << d.document << ": \"" << c.weight << "\" with "
                                            << sales.size() - 1 << " other line";
                EXPECT_EQ(d.cents, LineAmount(kg, 10).cents())
                    << d.document << ": \"" << c.weight << "\" with " << sales.size() - 1
                    << " other line";
            }
            EXPECT_EQ(refused.invoice, !c.kg) << "fattura: \"" << c.weight << "\"";
            EXPECT_EQ(refused.market, !c.kg) << "file del mercato: \"" << c.weight << "\"";
            EXPECT_EQ(refused.statistics, !c.kg) << "statistica: \"" << c.weight << "\"";
        }
    }
}

TEST(SaleNumbersAcrossDocuments, EveryDocumentReadsAPriceAlike) {
    const struct {
        const char* price;
        std::optional<double> euros; // nothing: no number
    } cases[] = {
        {"12.5", 12.5},
        {" 12,50 ", 12.5},
        {"1.250", 1.25},
        {"1.234,5", std::nullopt},
        {"1,234.5", std::nullopt},
        {"12,5 EUR", std::nullopt},
        {"abc", std::nullopt},
        {"1e1", std::nullopt},
    };
    for (const auto& c : cases) {
        // Two kilos at the odd price, and a kilo at 10 euros of the same
        // customer and supplier on a line of its own.
        const QList<Sale> sales{{QStringLiteral("2"), QString::fromLatin1(c.price)},
                                {QStringLiteral("1"), QStringLiteral("10,00")}};
        Refused refused;
        // A price that is no number sells nothing on any paper.
        const qint64 cents = (LineAmount(2, c.euros.value_or(0)) + LineAmount(1, 10)).cents();
        for (const Composed& d : composeEverywhere(dayBookOf(sales), &refused))
            EXPECT_EQ(d.cents, cents) << d.document << ": \"" << c.price << "\"";
        EXPECT_EQ(refused.invoice, !c.euros) << "fattura: \"" << c.price << "\"";
        EXPECT_EQ(refused.market, !c.euros) << "file del mercato: \"" << c.price << "\"";
        EXPECT_EQ(refused.statistics, !c.euros) << "statistica: \"" << c.price << "\"";
    }
}

// The packages every paper that counts them adds up: the invoice's lines,
// the operator layout's total and the transport document's lines.
TEST(SaleNumbersAcrossDocuments, EveryDocumentCountsPackagesAlike) {
    const struct {
        const char* packages;
        std::optional<double> count; // nothing: no number
    } cases[] = {
        {"3.0", 3},           {"2,0", 2},
        {" 2 ", 2},           {"1.234,5", std::nullopt},
        {"+2", std::nullopt}, {"abc", std::nullopt},
    };
    const VatRates rates;
    for (const auto& c : cases) {
        const Sale odd{QStringLiteral("2"), QStringLiteral("10,00"),
                       QString::fromLatin1(c.packages)};
        const Sale crate{QStringLiteral("1"), QStringLiteral("10,00")};
        // Alone, and merged with a line of one crate at the same price.
        for (const QList<Sale>& sales : {QList<Sale>{odd}, QList<Sale>{odd, crate}}) {
            const double expected = c.count.value_or(0) + double(sales.size() - 1);
            TextTable rows = dayBookOf(sales);
            GroupDocumentRows(rows, false);
            const OperatorPrintData paper = BuildOperatorDocumentTotals(
                rows, QStringLiteral("14/12/2026"), QStringLiteral("00041"), QString(), rates);
            double invoice = 0;
            for (const DocumentLine& l : paper.Document.Lines)
                invoice += l.Packages;
            double transport = 0;
            for (short n : ComposeDocument(dayBookOf(sales), CompositionOptions{}).Packages)
                transport += n;
            const std::string what =
                std::string("\"") + c.packages + "\" with " + std::to_string(sales.size() - 1);
            EXPECT_EQ(invoice, expected) << "fattura: " << what;
            EXPECT_EQ(paper.TotalPackages, expected) << "stampa operatore: " << what;
            EXPECT_EQ(transport, expected) << "documento di trasporto: " << what;
        }
    }
}

} // namespace
