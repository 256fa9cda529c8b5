// Generated invoices and credit notes checked as a reader checks the paper,
// on the printed texts alone: every printed line's weight times its price is
// its printed amount, the lines of a rate add up to the rate's printed
// taxable amount, its VAT is that amount's, and the totals are sums of what
// is printed, in every graphic layout, the operator layout (with transport
// costs) and the text page files.

#include "core/Settings.h"
#include "DocumentChecks.h"
#include "InvoiceFixture.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/OperatorTotals.h"
#include "invoices/PageFiles.h"
#include "invoices/TransportLayout.h"
#include "platform/Printers.h"
#include "PrintedFigures.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Prints random documents and reads the figures back from what was recorded or from the page text,
// then recomputes each figure from the others. The fixture holds the customer, the VAT rates and a
// recording printer; its helpers make a document and check its sale lines, returning their sums
// per rate for the tests to compare with the printed totals. Figures are compared as whole cents,
// so no tolerance is needed. Tests clear the recorder before a print and take the last recorded
// document after it. The page file tests work on the returned text lines and need no print.
class PrintedAmounts : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the InvoiceDay exists before the recording
    // printer is put in use.
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();
    VatRates rates;
    void SetUp() override {
        FindDocumentCustomer(Data().Customers, "00123");
        rates = ConfiguredVatRates();
    }

    // Taking the generator by reference lets each call advance it, so successive documents differ
    // while a fixed seed repeats the same series on every run. One further draw after the rows
    // decides how they are grouped, so adding or moving a draw changes all later documents of that
    // test.
    OperatorPrintData generated(QRandomGenerator& g, bool creditNote) {
        TextTable rows = GeneratedDocument(g, creditNote);
        GroupDocumentRows(rows, g.bounded(2) == 1);
        return BuildOperatorDocumentTotals(rows, "15/01/2024", creditNote ? "NA003" : "00042", "D1",
                                           rates);
    }

    // Every line of the document is printed, and multiplies out; returns the
    // printed lines' sums per rate.
    std::map<int, qint64> checkLines(const plat::RecordedDocument& d, int lines) {
        const QList<PrintedSaleLine> printed = PrintedSaleLines(d);
        // Not an ASSERT_, because gtest's fatal checks compile only in functions that return void.
        // After a wrong count the remaining lines are still checked.
        EXPECT_EQ(printed.size(), lines);
        std::map<int, qint64> sums;
        for (const PrintedSaleLine& l : printed) {
            EXPECT_EQ(PrintedProduct(l), l.amount) << l.texts.toStdString();
            EXPECT_GE(l.rate, 0) << l.texts.toStdString();
            sums[l.rate] += l.amount;
        }
        return sums;
    }
};

// Starts from the printed cents, not from an unrounded amount, because the reader of the paper has
// only those: 4000 cents at 10 give 400.
qint64 percentOf(qint64 cents, double rate) {
    return Cents::FromCents(cents).percent(rate).cents();
}

TEST_F(PrintedAmounts, EveryGraphicLayoutMultipliesOutAndAddsUp) {
    // The caption of the grand total depends on the layout, so each row carries its own.
    // CustomLayout1 is tried only as an invoice and CreditNoteWithHeader only as a credit note;
    // the other three layouts appear with both kinds.
    const struct {
        GraphicLayout layout;
        DocumentKind kind;
        const char* total;
    } layouts[] = {
        {GraphicLayout::CustomLayout1, DocumentKind::Invoice, "Totale Euro"},
        {GraphicLayout::CustomLayout2, DocumentKind::Invoice, "Totale Fattura"},
        {GraphicLayout::Complete, DocumentKind::Invoice, "Totale Fattura"},
        {GraphicLayout::Generic, DocumentKind::Invoice, "Totale Fattura"},
        {GraphicLayout::CreditNoteWithHeader, DocumentKind::CreditNote, "Totale Euro"},
        {GraphicLayout::CustomLayout2, DocumentKind::CreditNote, "Totale Fattura"},
        {GraphicLayout::Complete, DocumentKind::CreditNote, "Totale Fattura"},
        {GraphicLayout::Generic, DocumentKind::CreditNote, "Totale Fattura"},
    };
    QRandomGenerator g(48);
    for (int doc = 0; doc < 24; ++doc) {
        for (const auto& k : layouts) {
            SCOPED_TRACE(testing::Message() << "document " << doc << " layout " << int(k.layout)
                                            << " kind " << int(k.kind));
            // Generated inside the inner loop, so each layout gets a document of its own: 24
            // rounds of 8 rows make 192 prints.
            const OperatorPrintData data = generated(g, k.kind == DocumentKind::CreditNote);
            rec->clear();
            // Must stop the test on failure: the recorder was just cleared, and last() on an empty
            // list is undefined.
            ASSERT_TRUE(PrintGraphicDocument(k.layout, ComposedNow(data.Document), k.kind));
            const plat::RecordedDocument& d = rec->documents().last();
            std::map<int, qint64> lines = checkLines(d, int(data.Document.Lines.size()));
            const std::map<QString, qint64> shown = PrintedCaptions(d);
            // Gives an empty optional for a caption that was not printed, which keeps a missing
            // figure distinct from a printed zero.
            auto value = [&](const QString& caption) {
                const auto it = shown.find(caption);
                return it == shown.end() ? std::optional<qint64>() : it->second;
            };
            qint64 taxable = 0, vat = 0;
            for (double rate : {rates.Rate1, rates.Rate2, rates.Rate3}) {
                // Captions and the map of sums both use the rate as a whole number, so a rate of
                // 10.0 is looked up as "taxable 10" and as key 10.
                const QString r = QString::number(int(rate));
                const std::optional<qint64> t = value("taxable " + r);
                // An invoice may leave a rate without lines out.
                if (!t) {
                    // Indexing a std::map inserts a zero for an absent key, so a rate without
                    // lines compares as 0.
                    EXPECT_EQ(lines[int(rate)], 0) << "rate " << r.toStdString();
                    continue;
                }
                EXPECT_EQ(*t, lines[int(rate)]) << "rate " << r.toStdString();
                ASSERT_TRUE(value("vat " + r)) << "rate " << r.toStdString();
                EXPECT_EQ(*value("vat " + r), percentOf(*t, rate)) << "rate " << r.toStdString();
                // Totals are built from the figures read off the paper: 4000 taxable and 400 VAT
                // must lead to a printed total of 4400.
                taxable += *t;
                vat += *value("vat " + r);
            }
            ASSERT_TRUE(value("Totale Imponibile"));
            EXPECT_EQ(*value("Totale Imponibile"), taxable);
            ASSERT_TRUE(value(k.total));
            EXPECT_EQ(*value(k.total), taxable + vat);
        }
    }
}

TEST_F(PrintedAmounts, OperatorDocumentsTaxTheCostsWithTheGoodsOfTheirRate) {
    QRandomGenerator g(4848);
    for (int doc = 0; doc < 120; ++doc) {
        // Every fourth document is a credit note, while the costs' rate below changes in steps of
        // three. As 3 and 4 share no factor, each pairing of kind and rate comes up within any 12
        // documents.
        const bool creditNote = doc % 4 == 3;
        SCOPED_TRACE(testing::Message() << "document " << doc);
        const OperatorPrintData data = generated(g, creditNote);
        TransportBlock t;
        // Costs typed with up to three decimals, at one of the three rates.
        t.Costs = double(g.bounded(20000)) / 1000.0;
        // Copied from one of the configured rates, so the exact comparison of doubles in the loop
        // below is sure to match. The costs themselves run from 0 to 19.999.
        const double costRate = doc % 3 == 0   ? rates.Rate1
                                : doc % 3 == 1 ? rates.Rate2
                                               : rates.Rate3;
        t.VatRate = costRate;
        rec->clear();
        // Starts as false, so the check after the call passes only if the print itself reported
        // success.
        bool ok = false;
        const TransportCosts costs = PrintDocumentWithTransport(
            ComposedNow(data), t, CostsNow(data, t, creditNote), creditNote, nullptr, &ok);
        ASSERT_TRUE(ok);
        const plat::RecordedDocument& d = rec->documents().last();
        std::map<int, qint64> lines = checkLines(d, int(data.Document.Lines.size()));
        // The page count doubles as the number of the last page, where the totals are looked for;
        // the sale lines are checked over the whole document.
        const int last = int(d.pages.size());
        const std::map<QString, qint64> shown = PrintedCaptions(d, last);
        // Here every caption is required: a missing one fails the test, and the 0 returned lets
        // the remaining checks go on.
        auto value = [&](const QString& caption) {
            const auto it = shown.find(caption);
            EXPECT_NE(it, shown.end()) << caption.toStdString();
            return it == shown.end() ? 0 : it->second;
        };
        const qint64 spese = value("Spese"), speseVat = value("IVA Spese");
        // Seeded with the costs and their VAT, so that the loop has only the goods of each rate to
        // add.
        qint64 taxable = spese, vat = speseVat;
        for (double rate : {rates.Rate1, rates.Rate2, rates.Rate3}) {
            const QString r = QString::number(int(rate));
            const qint64 goods = value("taxable " + r), goodsVat = value("vat " + r);
            EXPECT_EQ(goods, lines[int(rate)]) << "rate " << r.toStdString();
            // The rate's VAT is computed once, on goods and costs together.
            if (rate == costRate) {
                // Rounding the two parts separately could miss by a cent. At 10%, goods of 104 and
                // costs of 104 give 10.4 each, which rounds to 10 + 10 = 20, while 208 together
                // give 20.8, which rounds to 21.
                EXPECT_EQ(goodsVat + speseVat, percentOf(goods + spese, rate));
            } else {
                EXPECT_EQ(goodsVat, percentOf(goods, rate)) << "rate " << r.toStdString();
            }
            taxable += goods;
            vat += goodsVat;
        }
        EXPECT_EQ(value("Totale Imp."), taxable);
        EXPECT_EQ(value("Totale IVA"), vat);
        const QString total = creditNote ? "Totale Nota di Credito" : "Totale Fattura";
        EXPECT_EQ(value(total), taxable + vat);
        // The total handed back to the caller must agree with the one on paper.
        EXPECT_EQ(PrintedCents(costs.DocumentTotal), taxable + vat);
        EXPECT_EQ(shown.count(creditNote ? "Totale Fattura" : "Totale Nota di Credito"), 0u);
    }
}

// The text page files: the product rows read from the right (weight, price,
// rate and amount in their fixed columns), the totals row below the
// headings of the rates.
TEST_F(PrintedAmounts, PageFilesMultiplyOutAndAddUp) {
    QRandomGenerator g(480);
    const TextPageContext context = CurrentTextPageContext();
    for (int doc = 0; doc < 60; ++doc) {
        const bool creditNote = doc % 4 == 3;
        SCOPED_TRACE(testing::Message() << "document " << doc);
        const OperatorPrintData data = generated(g, creditNote);
        const DocumentKind kind = creditNote ? DocumentKind::CreditNote : DocumentKind::Invoice;
        const int pages = TextPageCount(int(data.Document.Lines.size()));
        // The sums, the line count and the totals gather over all pages of the document, so
        // figures in a second totals row would break the count of seven expected after the loop.
        std::map<int, qint64> lines;
        int lineCount = 0;
        QList<qint64> totals;
        QString totalsLine;
        for (int page = 1; page <= pages; ++page) {
            const QStringList text =
                DocumentPageLines(ComposedNow(data.Document), kind, context, page);
            for (int i = 0; i < text.size(); ++i) {
                const QStringList words = text[i].split(' ', Qt::SkipEmptyParts);
                // Counting from the right avoids the product name, which may hold several words.
                // The size test comes first because a shorter row would give a negative index, and
                // a row whose fifth word from the end is no weight is skipped.
                if (words.size() >= 5 && words.last() == "|" &&
                    PrintedGrams(words[words.size() - 5])) {
                    PrintedSaleLine l;
                    l.grams = *PrintedGrams(words[words.size() - 5]);
                    l.price = PrintedMoney(words[words.size() - 4]).value_or(-1);
                    l.amount = PrintedMoney(words[words.size() - 2]).value_or(-1);
                    // Drops the one character that follows the rate's digits; toInt gives 0 if the
                    // rest is not a number.
                    l.rate = words[words.size() - 3].chopped(1).toInt();
                    EXPECT_EQ(PrintedProduct(l), l.amount) << text[i].toStdString();
                    lines[l.rate] += l.amount;
                    ++lineCount;
                }
                if (text[i].contains("T O T A L E")) {
                    ASSERT_LT(i + 1, text.size());
                    totalsLine = text[i + 1];
                    // The first figure follows the box's left bar.
                    for (QString w : text[i + 1].split(' ', Qt::SkipEmptyParts)) {
                        // A bar stuck to the figure would keep it from being read as money, so
                        // "|40,00" becomes "40,00". The word is a copy, so the page text stays as
                        // it was.
                        if (w.startsWith('|')) w.remove(0, 1);
                        if (const std::optional<qint64> m = PrintedMoney(w)) totals << *m;
                    }
                }
            }
        }
        EXPECT_EQ(lineCount, data.Document.Lines.size());
        // IMPONIBILE and IVA of rate 3, rate 1, rate 2, then the total.
        ASSERT_EQ(totals.size(), 7) << totalsLine.toStdString();
        // Follows the printed order, not the numbering of the rates: taxable amounts stand at
        // positions 0, 2 and 4, each followed by its VAT, and the grand total is at 6.
        const double order[3] = {rates.Rate3, rates.Rate1, rates.Rate2};
        qint64 sum = 0;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(totals[2 * k], lines[int(order[k])]);
            EXPECT_EQ(totals[2 * k + 1], percentOf(totals[2 * k], order[k]));
            sum += totals[2 * k] + totals[2 * k + 1];
        }
        EXPECT_EQ(totals[6], sum);
    }
}

// A line of a tonne or more still shows its grams in the page file's
// eight-character column, and its amount is the one of the printed invoice.
TEST_F(PrintedAmounts, PageFileWeightColumnKeepsTheGrams) {
    // "1234,567" fills the eight characters exactly. "12345,678" would need nine, so its cell is
    // expected with two decimals.
    const struct {
        const char* weight;
        const char* cell;
    } cases[] = {{"7,333", "7,333"},
                 {"999,999", "999,999"},
                 {"1234,567", "1234,567"},
                 {"12345,678", "12345,68"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        TextTable rows = DayBookOf({{"1", "B", "1", "Orata", "", c.weight, "2", "10"}});
        const DocumentPrintData d = BuildDocumentTotals(rows, "15/01/2024", "00042", "", rates);
        const QStringList text =
            DocumentPageLines(ComposedNow(d), DocumentKind::Invoice, CurrentTextPageContext(), 1);
        qsizetype headingWidth = 0, weightColumn = 0;
        // The heading row gives the reference for the line width and for the column where the
        // weight starts, so the test has no fixed positions of its own.
        for (const QString& line : text)
            if (line.contains("Pesokg.")) {
                headingWidth = line.size();
                weightColumn = line.indexOf("Pesokg.");
            }
        ASSERT_GT(headingWidth, 0);
        bool found = false;
        for (const QString& line : text) {
            const QStringList words = line.split(' ', Qt::SkipEmptyParts);
            if (words.size() >= 5 && words.last() == "|" && words[words.size() - 5] == c.cell) {
                found = true;
                EXPECT_EQ(words[words.size() - 2], FormatThousands2(d.Lines[0].Amount));
                // The columns keep their widths.
                EXPECT_EQ(line.size(), headingWidth);
                // The search includes the blank on each side so that it finds the whole cell and
                // not part of a longer number; adding 1 steps over the leading blank to the cell's
                // first character.
                EXPECT_EQ(line.indexOf(QStringLiteral(" ") + c.cell + QStringLiteral(" ")) + 1,
                          weightColumn)
                    << line.toStdString();
            }
        }
        EXPECT_TRUE(found) << text.join('\n').toStdString();
        // The amount follows from the line's stored weight at price 2, not from the shortened
        // cell: 7,333 gives 14,666 before rounding to cents.
        EXPECT_EQ(d.Lines[0].Amount, LineAmount(d.Lines[0].Weight, 2).euros());
    }
}

} // namespace
