// One document's rows, merged lines and totals per VAT rate, and the checks
// that keep a document from being made of rows it cannot read.

#include "invoices/DocumentAssembly.h"
#include "core/TextHelpers.h"
#include "InvoiceFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

DocumentPrintData totalsOf(const QList<SaleRow>& rows, bool extended = false) {
    TextTable t = DayBookOf(rows);
    GroupDocumentRows(t, extended);
    return BuildDocumentTotals(t, "15/01/2024", "00042", "D1", VatRates{});
}

TEST(DocumentAssembly, TotalsPerRateToTheCent) {
    const struct {
        const char* name;
        QList<SaleRow> rows;
        double taxable1, taxable2, taxable3, vat1, vat2, total;
    } cases[] = {
        {"one line at 10%", {{"1", "B", "1", "Orata", "", "2,5", "8", "10"}}, 20, 0, 0, 2, 0, 22},
        {"credit note at 22%",
         {{"1", "B", "1", "Orata", "", "2", "-5", "22"}},
         0,
         -10,
         0,
         0,
         -2.2,
         -12.2},
        {"three rates",
         {{"1", "B", "1", "Orata", "", "1", "10", "10"},
          {"2", "B", "1", "Alga", "", "1", "10", "4"},
          {"3", "B", "1", "Sale", "", "1", "10", "22"}},
         10,
         10,
         10,
         1,
         2.2,
         11 + 12.2 + 10.4},
    };
    for (const auto& c : cases) {
        const DocumentPrintData d = totalsOf(c.rows);
        EXPECT_DOUBLE_EQ(d.Taxable1, c.taxable1) << c.name;
        EXPECT_DOUBLE_EQ(d.Taxable2, c.taxable2) << c.name;
        EXPECT_DOUBLE_EQ(d.Taxable3, c.taxable3) << c.name;
        EXPECT_DOUBLE_EQ(d.Vat1, c.vat1) << c.name;
        EXPECT_DOUBLE_EQ(d.Vat2, c.vat2) << c.name;
        EXPECT_NEAR(d.DocumentTotal, c.total, 1e-9) << c.name;
        EXPECT_NEAR(d.TaxableTotal, c.taxable1 + c.taxable2 + c.taxable3, 1e-9) << c.name;
    }
}

TEST(DocumentAssembly, LineAmountsAreRoundedToTheCentWhenMade) {
    // 1,333 x 3 = 3,999: the line prints 4,00 and the totals add up from it.
    const DocumentPrintData d = totalsOf({{"1", "B", "1", "Orata", "", "1,333", "3", "10"}});
    ASSERT_EQ(d.Lines.size(), 1);
    EXPECT_EQ(d.Lines[0].Amount, 4.0);
    EXPECT_EQ(d.Taxable1, 4.0);
    EXPECT_EQ(d.Vat1, 0.4);
    EXPECT_EQ(d.DocumentTotal, 4.4);
    EXPECT_EQ(d.NumberText, "00042");
    EXPECT_EQ(d.TransportRefsText, "D1");
    EXPECT_EQ(d.DateText, "15/01/2024");
}

TEST(DocumentAssembly, LikeLinesMergeByTheirKeys) {
    SaleRow a{"1", "B", "1", "Orata", "37.2", "2", "8", "10", "3", "L1"};
    SaleRow b = a;
    b.number = "2";
    b.weight = "1,5";
    b.packages = "2";
    // Same keys: one line with summed weight and packages.
    DocumentPrintData d = totalsOf({a, b});
    ASSERT_EQ(d.Lines.size(), 1);
    EXPECT_DOUBLE_EQ(d.Lines[0].Weight, 3.5);
    EXPECT_DOUBLE_EQ(d.Lines[0].Packages, 5);
    // Another zone: two lines. The extended layouts print the zone too, so
    // their merge (species, price, lot, merge codes) keeps them apart as well.
    b.zone = "27";
    EXPECT_EQ(totalsOf({a, b}).Lines.size(), 2);
    EXPECT_EQ(totalsOf({a, b}, true).Lines.size(), 2);
    TextTable t = DayBookOf({a, b});
    t(DayField::MergeCodes, 2) = "X*Y";
    GroupDocumentRows(t, true);
    EXPECT_EQ(t.rowCount(), 2);
}

TEST(DocumentAssembly, TraceText) {
    QStringList row = DayRow({"1", "B", "1", "Orata"});
    auto set = [&](int f, const QString& v) { row[f - 1] = v; };
    set(DayField::FaoCode, "SBG");
    set(DayField::FishingGear, "OTB Reti a strascico");
    set(DayField::Size, "TG2 media");
    set(DayField::PhysicalState, "FRE Fresco");
    set(DayField::Processing, "INT Intero");
    set(DayField::Presentation, "WHL Intero");
    set(DayField::FirstLanding, ", Barca 1");
    set(DayField::Origin, "Italia");
    EXPECT_EQ(DocumentTraceText(row),
              "SBG, Reti a strascico, media, Fresco, Intero, Intero, Barca 1, Prov. Italia");
    set(DayField::FirstLanding, ".");
    set(DayField::Size, "TG2");
    EXPECT_EQ(DocumentTraceText(row),
              "SBG, Reti a strascico, , Fresco, Intero, Intero, Prov. Italia");
}

TEST(DocumentAssembly, CollectsTheCustomersRowsOfOneSignWithoutTouchingTheDayBook) {
    const TextTable day = DayBookOf({
        {"0001", "Bar", "00123", "Orata", "", "1", "8"},
        {"0002", "Bar", "00123", "Rombo", "", "1", "-4"},
        {"0003", "Bar", " 00123 ", "Sogliola", "", "2", "12"},
        {"0004", "Bar", "00123", "Cozze", "", "2", ""},
        {"0005", "Bar", "00123", "Cozze", "", "2", "0"},
        {"0006", "Lido", "00205", "Orata", "", "1", "8"},
    });
    TextTable rows;
    QList<int> dayRows;
    QString problem;
    ASSERT_TRUE(CollectDocumentRows(day, "00123", DocumentKind::Invoice, VatRates{}, &rows,
                                    &dayRows, &problem));
    EXPECT_EQ(dayRows, (QList<int>{1, 3}));
    EXPECT_EQ(rows.rowCount(), 2);
    ASSERT_TRUE(CollectDocumentRows(day, "00123", DocumentKind::CreditNote, VatRates{}, &rows,
                                    &dayRows, &problem));
    EXPECT_EQ(dayRows, (QList<int>{2}));
}

TEST(DocumentAssembly, UnreadableRowsStopTheDocumentAndNameTheRow) {
    const struct {
        const char* name;
        SaleRow bad;
        DocumentKind kind;
        const char* says;
    } cases[] = {
        {"price",
         {"0007", "Bar", "00123", "Orata", "", "1", "8,x"},
         DocumentKind::Invoice,
         "Prezzo \"8,x\""},
        {"credit price",
         {"0007", "Bar", "00123", "Orata", "", "1", "-x"},
         DocumentKind::CreditNote,
         "Prezzo \"-x\""},
        {"weight",
         {"0007", "Bar", "00123", "Orata", "", "non specificato", "8"},
         DocumentKind::Invoice,
         "Peso \"non specificato\""},
        {"empty weight",
         {"0007", "Bar", "00123", "Orata", "", "", "8"},
         DocumentKind::Invoice,
         "Peso \"\""},
        {"rate",
         {"0007", "Bar", "00123", "Orata", "", "1", "8", "5"},
         DocumentKind::Invoice,
         "Aliquota IVA \"5\""},
        {"no rate",
         {"0007", "Bar", "00123", "Orata", "", "1", "8", ""},
         DocumentKind::Invoice,
         "Aliquota IVA \"\""},
    };
    for (const auto& c : cases) {
        TextTable day = DayBookOf({{"0001", "Bar", "00123", "Orata", "", "1", "8"}, c.bad});
        day(DayField::Price, 1) = c.kind == DocumentKind::Invoice ? "8" : "-8";
        TextTable rows;
        QString problem;
        EXPECT_FALSE(
            CollectDocumentRows(day, "00123", c.kind, VatRates{}, &rows, nullptr, &problem))
            << c.name;
        EXPECT_TRUE(problem.startsWith(c.says)) << c.name << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains("riga 0007")) << c.name;
        EXPECT_TRUE(problem.contains("00123")) << c.name;
    }
    // An unreadable row of the other sign is not the document's business.
    TextTable day = DayBookOf({{"0001", "Bar", "00123", "Orata", "", "1", "8"},
                               {"0002", "Bar", "00123", "Orata", "", "1", "-x"}});
    TextTable rows;
    QString problem;
    EXPECT_TRUE(CollectDocumentRows(day, "00123", DocumentKind::Invoice, VatRates{}, &rows, nullptr,
                                    &problem));
}

TEST(DocumentAssembly, AFailedCustomerLookupLeavesNoPreviousCustomerBehind) {
    InvoiceDay fx;
    ASSERT_TRUE(FindDocumentCustomer(Data().Customers, " 00205"));
    EXPECT_EQ(Current().CustName, "Trattoria Lido");
    EXPECT_EQ(Current().CustVatNumber, "01234567890");
    EXPECT_FALSE(FindDocumentCustomer(Data().Customers, "09999"));
    EXPECT_EQ(Current().CustName, "");
    EXPECT_EQ(Current().CustCode, "");
    EXPECT_EQ(Current().CustStreet, "xxxx");
    EXPECT_EQ(Current().CustVatNumber, "xxxx");
}

// The register's fingerprint follows what the paper shows: the same
// composition gives the same fingerprint whatever the order of its lines
// and whatever marks its rows carry; anything the paper prints differently
// gives another.
TEST(DocumentAssembly, TheFingerprintFollowsWhatThePaperShows) {
    struct Composed {
        DocumentKind kind = DocumentKind::Invoice;
        QList<SaleRow> rows = {
            {"0001", "Bar Marino", "00123", "Orata", "37.2", "2", "10", "10", "1", "L1.2", "D3"},
            {"0002", "Bar Marino", "00123", "Spigola", "37.2", "1,5", "12", "22", "1", "L2", "D3"}};
        DocumentParty party{"00123", "Bar Marino", "Via del Porto 3", "48100 Orvanta",
                            "01234567890"};
        QString date = "15/01/2024", number = "00041", reference = "D3";
        QStringList perPrint;
        DocumentPaperValues paper = [] {
            DocumentPaperValues p;
            p.City = "Orvanta";
            p.Letterhead[1] = "Ittica Velmo";
            p.AgentCode = "00077";
            p.Iban1 = "IT60X0542811101000000123456";
            p.FooterA[1] = "Pagamento a 30 giorni";
            return p;
        }();
        QByteArray fingerprint() const {
            TextTable t = DayBookOf(rows);
            GroupDocumentRows(t, false);
            DocumentPrintData d = BuildDocumentTotals(t, date, number, reference, VatRates{});
            d.Party = party;
            d.Paper = paper;
            return ComposedDocumentFingerprint(kind, d, perPrint);
        }
    };
    const QByteArray base = Composed{}.fingerprint();
    const struct {
        const char* what;
        std::function<void(Composed&)> change;
        bool same;
    } cases[] = {
        {"the lines in another order", [](Composed& c) { std::swap(c.rows[0], c.rows[1]); }, true},
        {"other row numbers and an invoice mark",
         [](Composed& c) {
             c.rows[0].number = "0007";
             c.rows[1].docNumber = "00041";
         },
         true},
        {"the transport documents printed since (their marks on the rows)",
         [](Composed& c) {
             c.rows[0].ddt = "D3 (ddt)";
             c.rows[1].ddt = "D3 (ds)(ddt)";
             c.reference = "D3 (ddt)";
         },
         true},
        {"a corrected price", [](Composed& c) { c.rows[1].price = "12,5"; }, false},
        {"another place", [](Composed& c) { c.paper.City = "Cerreto Alto"; }, false},
        {"another footer line", [](Composed& c) { c.paper.FooterA[1] = "Pagamento a vista"; },
         false},
        {"another IBAN", [](Composed& c) { c.paper.Iban1 = "IT60X0542811101000000654321"; }, false},
        {"another letterhead", [](Composed& c) { c.paper.Letterhead[1] = "Ittica Nuova"; }, false},
        {"another third VAT rate in the captions", [](Composed& c) { c.paper.Rates.Rate3 = 5; },
         false},
        {"a weight of a gram more", [](Composed& c) { c.rows[0].weight = "2,001"; }, false},
        {"the lot with a comma", [](Composed& c) { c.rows[0].lot = "L1,2"; }, false},
        {"a line added",
         [](Composed& c) {
             c.rows << SaleRow{"0003", "Bar Marino", "00123", "Seppia", "37.2", "1", "4"};
         },
         false},
        {"another rate", [](Composed& c) { c.rows[0].vat = "22"; }, false},
        {"another street", [](Composed& c) { c.party.Street = "Via Nuova 1"; }, false},
        {"another customer", [](Composed& c) { c.party.Code = "00205"; }, false},
        {"another date", [](Composed& c) { c.date = "16/01/2024"; }, false},
        {"another reference", [](Composed& c) { c.reference = "D3 15/01/2024"; }, false},
        {"another number", [](Composed& c) { c.number = "00042"; }, false},
        {"a credit note", [](Composed& c) { c.kind = DocumentKind::CreditNote; }, false},
        {"costs typed for the print", [](Composed& c) { c.perPrint << "1000"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Composed changed;
        c.change(changed);
        EXPECT_EQ(changed.fingerprint() == base, c.same);
    }
}

// The register on disk keeps the fingerprints of documents already printed:
// the same composition must give the very same bytes in every later version
// of the program, or each reprint of an unchanged document would ask. The
// values below were registered for these compositions since the fingerprint
// covers the paper values and leaves the transport documents' print marks
// out (documents registered before that ask once, as the README says).
TEST(DocumentAssembly, AFingerprintOnDiskStaysTheSameForTheSameComposition) {
    const QList<SaleRow> sales = {
        {"0001", "Bar Marè", "00123", "Orata", "A0227 - Atlantico", "2,125", "10", "10", "3",
         "L1.2", "D3", "", "IT Italia", "Sparus aurata"},
        {"0002", "Bar Marè", "00123", "Spigola", "C - Acquacoltura", "1234,567", "12,35", "22",
         "12", "L2", "D3 (ds)", "", "GR Grecia", "Dicentrarchus labrax"},
        {"0003", "Bar Marè", "00123", "Seppia", "", "0,3", "4", "4", "1", "", "", "", "", "",
         "9 - 12/12/26"}};
    const DocumentParty party{"00123", "Bar Marè", "Via del Porto 3", "48100 Orvanta",
                              "01234567890"};
    const struct {
        const char* what;
        DocumentKind kind;
        double sign;
        QStringList perPrint, perLine;
        const char* hex;
    } cases[] = {
        {"an invoice",
         DocumentKind::Invoice,
         1,
         {},
         {},
         "765145417fd2bd81d39110d3645a6a0499c9aeb2"},
        {"a credit note",
         DocumentKind::CreditNote,
         -1,
         {},
         {},
         "e25e570df774009f4f6fad2b69e60a260ee6928e"},
        {"an invoice with values typed for the print and per line",
         DocumentKind::Invoice,
         1,
         {"Vendita\tCasse\tVettore", "10,00\t22\t2,20"},
         {"3", "12", " 1 "},
         "dfe4f5c9ebe54a47b40e068e9fd54a4604f33aff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<SaleRow> rows = sales;
        if (c.sign < 0)
            for (SaleRow& r : rows)
                r.price = "-" + r.price;
        TextTable t = DayBookOf(rows);
        GroupDocumentRows(t, false);
        DocumentPrintData d = BuildDocumentTotals(t, "15/01/2024", "00041", "D3", VatRates{});
        if (c.kind == DocumentKind::CreditNote) d.CreditNoteNumberText = "NA004";
        d.Party = party;
        const QByteArray hex =
            ComposedDocumentFingerprint(c.kind, d, c.perPrint, c.perLine).toHex();
        EXPECT_EQ(hex.toStdString(), std::string(c.hex));
    }
}

} // namespace
