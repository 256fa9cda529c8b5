// Printed invoices and credit notes add up to the cent on their own paper:
// the worked examples, then generated documents (weights with three
// decimals, prices, the three rates, credit notes, rows in any order) read
// back from the printed texts, the page file and its name.

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "core/TextHelpers.h"
#include "DocumentChecks.h"
#include "InvoiceFixture.h"
#include "invoices/DocumentAssembly.h"
#include "invoices/OperatorTotals.h"
#include "invoices/PageFiles.h"
#include "platform/Dialogs.h"

#include <QRandomGenerator>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The figures can be followed by hand: 1,010 x 12,4 is 12,524 and prints 12,52, its 10% is 1,252
// and prints 1,25, so the total is 13,77. Rounding belongs to the line: 0,5 x 7,99 is 3,995 and
// prints 4,00, which makes 8,00 for two lines, where rounding only their sum would give 7,99.
TEST(DocumentAmounts, WorkedExamples) {
    const struct {
        const char* name;
        QList<SaleRow> rows;
        const char* taxable;
        const char* vat;
        const char* total;
    } cases[] = {
        {"1,010 kg x 12,40 at 10%",
         {{"1", "B", "1", "Orata", "", "1,010", "12,4", "10"}},
         "12,52",
         "1,25",
         "13,77"},
        {"the same row as a credit note",
         {{"1", "B", "1", "Orata", "", "1,010", "-12,4", "10"}},
         "-12,52",
         "-1,25",
         "-13,77"},
        {"two lines of 3,995 each round once per line",
         {{"1", "B", "1", "Orata", "", "0,5", "7,99", "22"},
          {"2", "B", "1", "Rombo", "", "0,5", "7,99", "22"}},
         "8,00",
         "1,76",
         "9,76"},
        {"100 at 4% and 100 at 10% of the same species and price",
         {{"1", "B", "1", "Orata", "", "10", "10", "4"},
          {"2", "B", "1", "Orata", "", "10", "10", "10"}},
         "200,00",
         "14,00",
         "214,00"},
        {"the same, rows the other way round",
         {{"2", "B", "1", "Orata", "", "10", "10", "10"},
          {"1", "B", "1", "Orata", "", "10", "10", "4"}},
         "200,00",
         "14,00",
         "214,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two layouts group rows by different keys, yet the amounts must come out the same in
        // both.
        for (bool extended : {false, true}) {
            const DocumentPrintData d = documentOf(DayBookOf(c.rows), extended);
            EXPECT_EQ(FormatThousands2(d.TaxableTotal), QString::fromUtf8(c.taxable));
            EXPECT_EQ(FormatThousands2(d.VatTotal), QString::fromUtf8(c.vat));
            EXPECT_EQ(FormatThousands2(d.DocumentTotal), QString::fromUtf8(c.total));
            expectAddsUp(d);
        }
    }
}

TEST(DocumentAmounts, RowsDifferingInAnyPrintedFieldStayApart) {
    // Two copies of this row go in and one field of the second is changed, so a second line can
    // only come from that field. The unchanged pair at the end of the test proves the copies merge
    // otherwise.
    const SaleRow base{"1",  "B", "1",  "Orata", "37.2", "2",  "8",
                       "10", "3", "L1", "DDT 4", "",     "IT", "Sparus aurata"};
    const struct {
        const char* name;
        int field;
        const char* other;
    } cases[] = {
        {"VAT rate", DayField::VatRate, "22"},
        {"origin", DayField::Origin, "GR"},
        {"Latin name", DayField::LatinName, "Sparus"},
        {"transport document", DayField::TransportDocNumber, "DDT 5"},
        {"credit note's invoice reference", DayField::AccountTransportRef, "Rif. FAT 12"},
        {"FAO code", DayField::FaoCode, "SBG"},
        {"fishing gear", DayField::FishingGear, "001 Reti"},
        {"species code", DayField::SpeciesCode, "ORA"},
        {"first landing", DayField::FirstLanding, " Barca 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool extended : {false, true}) {
            TextTable t = DayBookOf({base, base});
            t(c.field, 2) = QString::fromUtf8(c.other);
            const DocumentPrintData d = documentOf(t, extended);
            ASSERT_EQ(d.Lines.size(), 2);
            expectAddsUp(d);
        }
    }
    // Rows alike in every printed field still merge.
    EXPECT_EQ(documentOf(DayBookOf({base, base})).Lines.size(), 1);
}

TEST(DocumentAmounts, GeneratedDocumentsAddUpInAnyRowOrder) {
    InvoiceDay fx;
    // The fixed seed gives the same documents on each run. The shuffle below draws from the same
    // generator, so changing it also changes the documents that follow.
    QRandomGenerator g(20240115);
    for (int doc = 0; doc < 400; ++doc) {
        // Periods of 4 and 3 make both kinds meet both layouts: document 3 is an extended credit
        // note, document 7 a credit note in the ordinary layout.
        const bool creditNote = doc % 4 == 3;
        const bool extended = doc % 3 == 0;
        SCOPED_TRACE(testing::Message() << "document " << doc);
        const TextTable rows = GeneratedDocument(g, creditNote);
        const DocumentPrintData d = documentOf(rows, extended);
        expectAddsUp(d);

        // The page file's name carries the printed total's cents.
        DocumentPrintData named = d;
        // Set for invoices too; the document kind passed to the name builder tells the two apart.
        named.CreditNoteNumberText = "NA001";
        const QString name = FileNameOfPath(DocumentPageFileName(
            "00123", creditNote ? DocumentKind::CreditNote : DocumentKind::Invoice, named));
        const PageFileName parsed = ParsePageFileName(name);
        // A name whose amount is not a whole number would read as 0 here and fail against a
        // document with a total other than zero.
        EXPECT_EQ(parsed.Amount.toLongLong(), PrintedCents(d.DocumentTotal)) << name.toStdString();

        // Shuffled rows print the same lines and the same totals.
        TextTable shuffled = rows;
        std::vector<TextRow> order(shuffled.rows().begin(), shuffled.rows().end());
        // Each step swaps the last open place with one picked at or before it; the upper bound is
        // excluded, so with 5 rows the first pick is 0 to 4.
        for (size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[size_t(g.bounded(int(i)))]);
        // The vector counts from 0 and the table's rows from 1.
        for (size_t i = 0; i < order.size(); ++i)
            shuffled.row(int(i) + 1) = order[i];
        const DocumentPrintData again = documentOf(shuffled, extended);
        // Amounts are compared as whole cents, because adding the same doubles in another order
        // can differ in the last bits.
        EXPECT_EQ(PrintedCents(again.DocumentTotal), PrintedCents(d.DocumentTotal));
        EXPECT_EQ(PrintedCents(again.Taxable1), PrintedCents(d.Taxable1));
        EXPECT_EQ(PrintedCents(again.Taxable2), PrintedCents(d.Taxable2));
        EXPECT_EQ(PrintedCents(again.Taxable3), PrintedCents(d.Taxable3));
        // Only the number of lines is compared, not their order or contents.
        ASSERT_EQ(again.Lines.size(), d.Lines.size());
    }
}

TEST(DocumentAmounts, OperatorCostsAddUpWithTheGoods) {
    QRandomGenerator g(77);
    for (int doc = 0; doc < 200; ++doc) {
        SCOPED_TRACE(testing::Message() << "document " << doc);
        const bool creditNote = doc % 3 == 0;
        const DocumentPrintData d = documentOf(GeneratedDocument(g, creditNote));
        // The range is 0,000 to 99,999, so most costs carry a fraction of a cent that has to be
        // rounded before it is added.
        const double costText = double(g.bounded(100000)) / 1000.0; // three decimals typed
        const double rate = doc % 2 ? 22 : 10;
        const TransportCosts c = DocumentTransportCosts(d, costText, rate, creditNote, VatRates{});
        // The rate's VAT is computed once on its goods and the costs together.
        const qint64 goods = PrintedCents(rate == 22 ? d.Taxable2 : d.Taxable1);
        const qint64 goodsVat = PrintedCents(rate == 22 ? d.Vat2 : d.Vat1);
        // Rounding the two VAT amounts apart could miss a cent. With goods of 10,03 and costs of
        // 5,03 at 22%, they round to 2,21 and 1,11, or 3,32, while 22% of 15,06 is 3,31. The
        // costs' share must then be 1,10.
        EXPECT_EQ(goodsVat + PrintedCents(c.CostsVat),
                  Cents::FromCents(goods + PrintedCents(c.Costs)).percent(rate).cents());
        // The total is rebuilt from the four printed amounts, as a reader of the paper would add
        // them.
        EXPECT_EQ(PrintedCents(c.DocumentTotal),
                  PrintedCents(d.TaxableTotal) + PrintedCents(d.VatTotal) + PrintedCents(c.Costs) +
                      PrintedCents(c.CostsVat));
    }
}

// Blanks and the "xxxx" placeholder both count as missing. Street and town share one word,
// "indirizzo", which appears once even when both are missing.
TEST(DocumentAmounts, CustomerWithMissingDetailsIsAskedAbout) {
    const struct {
        const char* name;
        const char* street;
        const char* town;
        const char* vat;
        const char* missing;
    } cases[] = {
        {"Bar Sole", "Via Roma 1", "Orvanta", "0123", ""},
        {"", "Via Roma 1", "Orvanta", "0123", "ragione sociale"},
        {"Bar Sole", " ", "Orvanta", "0123", "indirizzo"},
        {"Bar Sole", "Via Roma 1", "", "0123", "indirizzo"},
        {"Bar Sole", "Via Roma 1", "Orvanta", "", "partita IVA"},
        {"  ", "xxxx", "xxxx", "xxxx", "ragione sociale, indirizzo, partita IVA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // The customer is shared program state, so each case sets all four fields and inherits
        // none from the case before.
        Current().CustName = c.name;
        Current().CustStreet = c.street;
        Current().CustTown = c.town;
        Current().CustVatNumber = c.vat;
        EXPECT_EQ(MissingCustomerDetails().join(", "), QString::fromUtf8(c.missing));
        // Without this the log would still hold the previous case's questions, and the check that
        // nothing is asked would fail.
        plat::DialogScript::clear();
        if (*c.missing) {
            // The result must follow the agent's answer both ways. The log is not cleared between
            // the two answers, hence the look at its last entry.
            for (int answer : {int(plat::vbNo), int(plat::vbYes)}) {
                plat::DialogScript::answer(answer);
                EXPECT_EQ(ConfirmCustomerDetails(" 00123 "), answer == plat::vbYes);
                ASSERT_FALSE(plat::DialogScript::log().isEmpty());
                const QString asked = plat::DialogScript::log().last().text;
                EXPECT_TRUE(asked.contains("00123")) << asked.toStdString();
                EXPECT_TRUE(asked.contains(QString::fromUtf8(c.missing))) << asked.toStdString();
            }
        } else {
            EXPECT_TRUE(ConfirmCustomerDetails("00123"));
            EXPECT_TRUE(plat::DialogScript::log().isEmpty()) << "nothing is asked";
        }
    }
}

} // namespace
