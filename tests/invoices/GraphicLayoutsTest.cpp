// The graphic layouts through the recording printer: where the header, the
// first and last lines, the VAT summary, the total and the footer land, page
// breaks, and long texts kept inside their boxes.

#include "invoices/GraphicLayouts.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/TextHelpers.h"
#include "DemoTexts.h"
#include "InvoiceFixture.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Profile.h"

#include <QMap>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Builds a document of equal rows. Each row weighs 1, so its amount equals its price, and all
// goods fall under the first rate at 10%. document(3, 20) therefore gives a taxable amount of 60,
// VAT of 6 and a total of 66, the figures the layout tests look for. A negative price makes the
// amounts of a credit note, but the kind is still passed separately when printing.
DocumentPrintData document(int lines, double price) {
    DocumentPrintData d;
    d.DateText = "15/01/2024";
    // The sign of the price picks the number, so a credit-note document carries NA003 in both
    // number fields, while an invoice has 00042 here and keeps NA003 in the field below.
    d.NumberText = price < 0 ? "NA003" : "00042";
    d.CreditNoteNumberText = "NA003";
    d.TransportRefsText = "D1";
    for (int i = 0; i < lines; ++i) {
        DocumentLine l;
        l.SpeciesText = QStringLiteral("ORATA %1").arg(i + 1);
        l.LatinName = "SPARUS AURATA";
        l.Origin = "Italia";
        l.Lot = "L1";
        l.Zone = "A37.2 - Mediterraneo";
        l.TransportDocNumber = "DDT 5";
        l.TraceText = "SBG, Reti a strascico, media, Fresco, Intero, Intero, Prov. Italia";
        l.Weight = 1;
        l.Price = price;
        l.VatRate = 10;
        l.Amount = price;
        d.Lines.append(l);
        d.Taxable1 += price;
    }
    // No rounding is done here. The tests pass whole prices, so a tenth of their sum has at most
    // one decimal and prints exactly: 2 rows at -5 give -10, -1 and -11.
    d.Vat1 = 0.1 * d.Taxable1;
    d.TaxableTotal = d.Taxable1;
    d.VatTotal = d.Vat1;
    d.DocumentTotal = d.Taxable1 + d.Vat1;
    return d;
}

// Joins a prepared invoice day, a printer that records what is drawn, and helpers that look drawn
// texts up by content and position. Members are initialised in the order they are declared, so the
// day exists before the recording printer is installed, and both exist before SetUp runs.
class GraphicLayouts : public ::testing::Test {
protected:
    InvoiceDay fx;
    plat::RecordingPrinterDevice* rec = &plat::UseRecordingPrinter();
    void SetUp() override {
        // The document data holds no addressee; the layouts get it from the current customer. The
        // name the tests expect on paper, Bar Marino, comes from this lookup.
        FindDocumentCustomer(Data().Customers, "00123");
        // Footer slots are filled from 1 to 6. The letter in each text tells which setting a
        // layout took its footer from, so a layout printing another one's footer fails the test.
        for (int i = 1; i <= 6; ++i) {
            Settings().CustomFooterA[size_t(i)] = QStringLiteral("piede A%1").arg(i);
            Settings().CustomFooterB[size_t(i)] = QStringLiteral("piede B%1").arg(i);
            Settings().GenericFooter[size_t(i)] = QStringLiteral("piede G%1").arg(i);
            Settings().CompleteFooter[size_t(i)] = QStringLiteral("piede C%1").arg(i);
        }
    }
    // Expects exactly one recorded document, so a test that prints again has to call rec->clear()
    // first. The reference points to the recorder's own entry and must not be used after that
    // clear.
    const plat::RecordedDocument& print(GraphicLayout layout, const DocumentPrintData& d,
                                        DocumentKind kind) {
        EXPECT_TRUE(PrintGraphicDocument(layout, ComposedNow(d), kind));
        EXPECT_EQ(rec->documents().size(), 1);
        return rec->documents().last();
    }
    // The item of that text, on that page.
    static const plat::DrawnItem* find(const plat::RecordedDocument& d, const QString& text,
                                       int page = 1) {
        // The whole text must match, case included, and the first match in drawing order wins. A
        // text broken over several lines is not found this way; tests on long texts join the drawn
        // pieces instead. The pointer refers into d and lives no longer than it does.
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text && i.text == text && i.page == page) return &i;
        return nullptr;
    }
    static void at(const plat::RecordedDocument& d, const QString& text, double x, double y,
                   int page = 1) {
        const plat::DrawnItem* i = find(d, text, page);
        // The assertion leaves this helper before the null pointer is used, but does not stop the
        // calling test, which goes on to its next check.
        ASSERT_NE(i, nullptr) << text.toStdString() << " on page " << page;
        EXPECT_NEAR(i->xMm, x, 0.01) << text.toStdString();
        EXPECT_NEAR(i->yMm, y, 0.01) << text.toStdString();
    }
    static void endsAt(const plat::RecordedDocument& d, const QString& text, double right, double y,
                       int page = 1) {
        const plat::DrawnItem* i = find(d, text, page);
        ASSERT_NE(i, nullptr) << text.toStdString() << " on page " << page;
        // Right-aligned texts start at a place that depends on their width in the font, so the
        // right edge is compared: left position plus measured width, with a wider tolerance than
        // for a plain position.
        EXPECT_NEAR(i->xMm + i->widthMm, right, 0.05) << text.toStdString();
        EXPECT_NEAR(i->yMm, y, 0.01) << text.toStdString();
    }
};

TEST_F(GraphicLayouts, CustomLayout1Invoice) {
    const auto& d = print(GraphicLayout::CustomLayout1, document(3, 20), DocumentKind::Invoice);
    EXPECT_EQ(d.pages.size(), 1);
    EXPECT_EQ(d.pages[0].orientation, 1);
    at(d, "Ittica Velmo s.r.l.", 1, 0);
    at(d, "Fattura N. 00042", 6, 44);
    at(d, "Rif. Doc. D1 del 15/01/2024", 6, 50);
    at(d, "Bar Marino", 123, 58);
    at(d, "ORATA 1", 2, 98);
    // Rows are 8 mm apart: the third is at 98 + 2 × 8 = 114.
    at(d, "ORATA 3", 2, 114);
    // The same figure is drawn for each of the three rows; the lookup returns the first one drawn,
    // which has to be the price of the first row.
    endsAt(d, "20,00", 168, 98); // price column
    // Under the description: the catch zone the column's title announces,
    // the Latin name and the origin.
    endsAt(d, "A37.2 - Mediterraneo - SPARUS AURATA - Italia", 102, 101);
    // SH 289: totals from 228, footer lines from 229.
    at(d, "Imponibile IVA 10%", 125, 238);
    endsAt(d, "60,00", 179, 238);
    at(d, "Totale Euro", 125, 268);
    // 60,00 taxable plus 10% VAT of 6,00.
    endsAt(d, "*66,00*", 179, 268);
    at(d, "piede A1", 1, 229);
    // Six footer lines at a step of 5 mm, the last at 229 + 5 × 5 = 254.
    at(d, "piede A6", 1, 254);
    EXPECT_EQ(find(d, "Continua ..."), nullptr);
}

TEST_F(GraphicLayouts, CustomLayout1ContinuesOnANewPageWithItsHeadings) {
    // 16 rows fit a page of 289 mm.
    const auto& d = print(GraphicLayout::CustomLayout1, document(17, 20), DocumentKind::Invoice);
    ASSERT_EQ(d.pages.size(), 2);
    // The sixteenth row is at 98 + 15 × 8 = 218. One row more than fits is the smallest document
    // that shows the break: row 17 starts again at 98 on the second page.
    at(d, "ORATA 16", 2, 218);
    at(d, "Continua ...", 125, 260);
    EXPECT_NE(find(d, "pag. 1 di 2"), nullptr);
    at(d, "ORATA 17", 2, 98, 2);
    at(d, "Fattura N. 00042", 6, 44, 2);
    EXPECT_NE(find(d, "Descrizione (Zona(*), Denom.scientifica)", 2), nullptr);
    EXPECT_NE(find(d, "Totale Euro", 2), nullptr);
    // The total belongs to the last page alone; the first page ends with the continuation mark
    // instead.
    EXPECT_EQ(find(d, "Totale Euro", 1), nullptr);
    EXPECT_NE(find(d, "piede A1", 2), nullptr);
}

TEST_F(GraphicLayouts, CreditNoteWithFirmHeader) {
    const auto& d =
        print(GraphicLayout::CreditNoteWithHeader, document(2, -5), DocumentKind::CreditNote);
    at(d, "NOTA CREDITO N. NA003", 6, 44);
    // Here a row takes 12 mm rather than 8, because the transport document is printed 4 mm above
    // the goods: 102 and 106 for the first row, then 106 + 12 = 118 for the second.
    at(d, "DDT 5", 2, 102);
    at(d, "ORATA 1", 2, 106);
    at(d, "ORATA 2", 2, 118);
    endsAt(d, "-5,00", 168, 106); // price column
    // Every rate is printed, zero or not; no footer.
    at(d, "Imponibile IVA 22%", 125, 233);
    endsAt(d, "0,00", 179, 233);
    endsAt(d, "-10,00", 179, 243);
    at(d, "Totale Euro", 125, 268);
    endsAt(d, "*-11,00*", 179, 268);
    // SetUp did fill this footer, so its absence shows that the layout leaves it out, not that the
    // setting was empty.
    EXPECT_EQ(find(d, "piede A1"), nullptr);
    EXPECT_NE(find(d, "Pag. 1 di 1"), nullptr);
}

TEST_F(GraphicLayouts, GenericCreditNote) {
    const auto& d = print(GraphicLayout::Generic, document(2, -5), DocumentKind::CreditNote);
    at(d, "Ittica Velmo s.r.l.", 13, 10);
    at(d, "Data: 15/01/2024", 109, 48);
    at(d, "Nota di Credito n. NA003", 137, 56);
    // The capitals of the source texts are lowered apart from the first letter of each name, and
    // species and Latin name share one line. Rows in this layout are 4 mm apart.
    at(d, "Orata 1 - Sparus aurata", 14, 98);
    at(d, "Orata 2 - Sparus aurata", 14, 102);
    endsAt(d, "1,000", 119, 98);
    // The zone column shows just the code, the part of "A37.2 - Mediterraneo" before the dash.
    endsAt(d, "A37.2", 180, 98);
    at(d, "Imponibile 10%", 41, 210);
    endsAt(d, "-10,00", 95, 210);
    at(d, "Totale Fattura", 104, 230);
    endsAt(d, "-11,00", 161, 230);
    at(d, "piede G1", 13, 237);
    // Unlike the credit note with the firm's header, this layout skips the rates that have no
    // amount.
    EXPECT_EQ(find(d, "Imponibile 22%"), nullptr);
}

TEST_F(GraphicLayouts, GenericPagesAndTheContinuationInsideTheSheet) {
    // 25 rows fill the first page, so the 26th is the first to move over and takes the top
    // position, 98, of the second page.
    const auto& d = print(GraphicLayout::Generic, document(26, 10), DocumentKind::Invoice);
    ASSERT_EQ(d.pages.size(), 2);
    const plat::DrawnItem* mark = find(d, "Continua ...");
    ASSERT_NE(mark, nullptr);
    // The mark's right edge is checked against the printable width, since its left position alone
    // would not show a text running off the sheet.
    EXPECT_LE(mark->xMm + mark->widthMm, d.pages[0].printableMm.width());
    at(d, "Orata 26 - Sparus aurata", 14, 98, 2);
    EXPECT_NE(find(d, "pag. 2 di 2", 2), nullptr);
}

TEST_F(GraphicLayouts, CustomLayout2LeavesTheLetterheadOutAndCitesTheReferences) {
    const auto& d = print(GraphicLayout::CustomLayout2, document(1, 10), DocumentKind::Invoice);
    EXPECT_EQ(find(d, "Ittica Velmo s.r.l."), nullptr);
    // Checks the texts of the whole document, not just the firm's name: the top 48 mm stay free
    // for what the preprinted paper already carries.
    for (const plat::DrawnItem& i : d.items)
        if (i.kind == plat::DrawnItem::Text) {
            EXPECT_GE(i.yMm, 48) << i.text.toStdString();
        }
    at(d, "Fattura n. 00042", 137, 56);
    at(d, "Riferimento ddt. nn. D1", 13, 230);
    at(d, "piede B1", 13, 236);
    at(d, "piede B6", 13, 256);
}

// The right-aligned columns of the preprinted-paper layouts: each title ends
// where its column's values end, inside the table's frame.
TEST_F(GraphicLayouts, TheColumnTitlesEndWithTheirValues) {
    DocumentPrintData doc = document(1, 10);
    doc.Lines[0].Lot = "FCP261211";
    doc.Lines[0].Zone = "A083721 - Mediterraneo Adriatico";
    for (GraphicLayout layout : {GraphicLayout::CustomLayout2, GraphicLayout::Generic}) {
        SCOPED_TRACE(int(layout));
        // print() expects one recorded document, so the first layout's print has to go before the
        // second one is made.
        rec->clear();
        const auto& d = print(layout, doc, DocumentKind::Invoice);
        const struct {
            const char* title;
            const char* value;
        } columns[] = {{"IVA", "10"}, {"ZONA*", "A083721"}};
        for (const auto& c : columns) {
            const plat::DrawnItem* title = find(d, c.title);
            const plat::DrawnItem* value = find(d, c.value);
            ASSERT_NE(title, nullptr) << c.title;
            ASSERT_NE(value, nullptr) << c.value;
            // Title and value differ in width, so they share a right edge only if both are
            // right-aligned to the same column.
            EXPECT_NEAR(title->xMm + title->widthMm, value->xMm + value->widthMm, 0.05) << c.title;
        }
    }
}

TEST_F(GraphicLayouts, CompleteBreaksTheDescriptionInsideItsColumn) {
    DocumentPrintData doc = document(6, 10);
    doc.Lines[0].TraceText = QString(120, 'X'); // one word wider than the column
    const auto& d = print(GraphicLayout::Complete, doc, DocumentKind::Invoice);
    ASSERT_EQ(d.pages.size(), 2);
    // Row tops 97, 117 ...; every description line stays inside its column,
    // and a row's lines give back its whole description.
    QMap<int, QStringList> rowLines;
    // Picks the description lines of the first page by their left edge at 14 mm, within the band
    // of five rows of 20 mm from 97 to 197. The offset is cut to a whole number and then divided
    // as integers: a line at 124.3 gives 27 / 20 = 1, the second row.
    for (const plat::DrawnItem& i : d.items)
        if (i.kind == plat::DrawnItem::Text && i.page == 1 && std::abs(i.xMm - 14) < 0.01 &&
            i.yMm >= 97 && i.yMm < 197) {
            EXPECT_LE(i.xMm + i.widthMm, 14 + 71.01) << i.text.toStdString();
            rowLines[int(i.yMm - 97) / 20].append(i.text);
        }
    // Joining the pieces with one blank gives back the full text, which shows that the breaks fall
    // at blanks and that nothing is dropped or repeated.
    EXPECT_EQ(rowLines[1].join(' '), "ORATA 2 (SPARUS AURATA) SBG, Reti a strascico, media, "
                                     "Fresco, Intero, Intero, Prov. Italia");
    EXPECT_GT(rowLines[1].size(), 1);
    EXPECT_EQ(rowLines[0].first(), "ORATA 1 (SPARUS AURATA)");
    // The word of 120 letters has no blank to break at, so it cannot follow the names on the first
    // line and is itself split over the next ones, still within the row.
    EXPECT_EQ(rowLines[0].size(), 5);
    // Each row has the lot L1, but the second page holds only the sixth row, so the first match
    // there gives that row's top.
    const plat::DrawnItem* sixth = find(d, "L1", 2);
    ASSERT_NE(sixth, nullptr);
    EXPECT_NEAR(sixth->yMm, 97, 0.01);
    at(d, "piede C1", 13, 237, 2);
    EXPECT_NE(find(d, "Totale Fattura", 2), nullptr);
}

// A document made of the longest texts of the demo's registries, lists,
// settings and days prints every character of every field, in every layout,
// as an invoice and as a credit note; and nothing runs past the sheet.
TEST_F(GraphicLayouts, TheLongestDemoTextsArePrintedWhole) {
    for (int i = 1; i <= 7; ++i)
        Firm().FirmHeader[size_t(i)] = DemoSetting(QStringLiteral("DS_intesta%1").arg(i));
    Firm().AgentCode = DemoSetting("CodiceCOM");
    Settings().AgentIban1 = DemoSetting("IBANCommissionario1");
    Settings().AgentIban2 = DemoSetting("IBANCommissionario2");
    Settings().ConsignmentCity = DemoSetting("CittaCV");
    for (int i = 1; i <= 6; ++i) {
        Settings().CustomFooterA[size_t(i)] = BuiltInFooterSentence(i);
        Settings().CustomFooterB[size_t(i)] = BuiltInFooterSentence(i);
        Settings().GenericFooter[size_t(i)] = BuiltInFooterSentence(i);
        Settings().CompleteFooter[size_t(i)] = BuiltInFooterSentence(i);
    }
    CurrentRecords& c = Current();
    c.CustName = LongestDemoField("_2020_Client32.txt", CustomerField::Name);
    c.CustStreet = LongestDemoField("_2020_Client32.txt", CustomerField::Street);
    c.CustTown = LongestDemoField("_2020_Client32.txt", CustomerField::PostcodeTown);
    c.CustVatNumber = LongestDemoField("_2020_Client32.txt", CustomerField::VatNumber);
    // Stops here if the demo's registry gave no long name: short or empty texts would fit anywhere
    // and the checks below would prove nothing.
    ASSERT_GT(c.CustName.size(), 20) << DemoFolder().toStdString();

    DocumentPrintData doc = document(2, 10);
    for (DocumentLine& l : doc.Lines) {
        l.SpeciesText = LongestDayField(DayField::Species);
        l.Zone = LongestDayField(DayField::CatchZone);
        l.Origin = LongestDayField(DayField::Origin);
        // Eleven characters more than the longest lot of the demo, so that the lot column has to
        // cope with a text wider than its usual ones.
        l.Lot = LongestDayField(DayField::Lot) + QStringLiteral("-0123456789");
        l.LatinName = LongestDayField(DayField::LatinName);
        l.MergeCodes = LongestDayField(DayField::MergeCodes);
        l.TraceText = LongestDayField(DayField::FishingGear) + QStringLiteral(", ") +
                      LongestDayField(DayField::PhysicalState);
        l.CreditReference = QStringLiteral("Rif.Fat. 9 - 12/12/2026");
    }
    doc.TransportRefsText = QStringLiteral("DDT 101, DDT 102, DDT 103, DDT 104, DDT 105, DDT 106");

    // CustomLayout1 is printed only as an invoice and CreditNoteWithHeader only as a credit note;
    // the other three are printed as both. With the extended setting off and on, that makes 16
    // prints.
    struct Case {
        GraphicLayout layout;
        DocumentKind kind;
    } cases[] = {
        {GraphicLayout::CustomLayout1, DocumentKind::Invoice},
        {GraphicLayout::CustomLayout2, DocumentKind::Invoice},
        {GraphicLayout::Complete, DocumentKind::Invoice},
        {GraphicLayout::Generic, DocumentKind::Invoice},
        {GraphicLayout::CreditNoteWithHeader, DocumentKind::CreditNote},
        {GraphicLayout::CustomLayout2, DocumentKind::CreditNote},
        {GraphicLayout::Complete, DocumentKind::CreditNote},
        {GraphicLayout::Generic, DocumentKind::CreditNote},
    };
    for (const Case& k : cases) {
        for (bool extended : {false, true}) {
            // Packs the case into one number for the failure message: a layout of value 3 with a
            // kind of value 1 reads 31, or 131 when extended.
            SCOPED_TRACE(int(k.layout) * 10 + int(k.kind) + (extended ? 100 : 0));
            Settings().ExtendedInvoices = extended ? kTrue : kFalse;
            rec->clear();
            ASSERT_TRUE(PrintGraphicDocument(k.layout, ComposedNow(doc), k.kind));
            const plat::RecordedDocument& d = rec->documents().last();
            const QString joined = JoinedDrawnTexts(d);
            // These texts are expected in all the layouts. The conditions below add what only some
            // of them print, so a layout is not blamed for a field it leaves out by design.
            QStringList whole = {c.CustName,
                                 c.CustStreet,
                                 c.CustTown,
                                 c.CustVatNumber,
                                 doc.Lines[0].SpeciesText,
                                 doc.Lines[0].Lot,
                                 doc.Lines[0].LatinName};
            if (k.layout != GraphicLayout::CustomLayout2) whole << Firm().FirmHeader[1];
            if (k.layout == GraphicLayout::CustomLayout1 ||
                k.layout == GraphicLayout::CreditNoteWithHeader)
                whole << doc.Lines[0].Zone << doc.Lines[0].Origin;
            else
                whole << Settings().AgentIban1 << Settings().AgentIban2;
            if (k.layout != GraphicLayout::CreditNoteWithHeader)
                whole << BuiltInFooterSentence(4) << BuiltInFooterSentence(5);
            if (k.layout == GraphicLayout::Complete) whole << doc.Lines[0].TraceText;
            // The merge codes appear only in the generic family, and only while extended invoices
            // are switched on.
            if (extended &&
                (k.layout == GraphicLayout::Generic || k.layout == GraphicLayout::CustomLayout2))
                whole << doc.Lines[0].MergeCodes;
            // A credit note is checked for the line naming its invoice, an invoice in the two
            // custom layouts for its transport documents; the long list of six has to survive
            // wrapping too.
            if (k.kind == DocumentKind::CreditNote)
                whole << CreditNoteReferenceLine(doc);
            else if (k.layout == GraphicLayout::CustomLayout1 ||
                     k.layout == GraphicLayout::CustomLayout2)
                whole << doc.TransportRefsText;
            for (const QString& t : whole)
                EXPECT_TRUE(PrintedWhole(joined, t)) << t.toStdString();
            // Comparing with an empty list, rather than counting, makes a failure show the
            // offending texts.
            EXPECT_EQ(TextsPastTheSheet(d, 202, FittedTextFloorPoints), QStringList());
        }
    }
    // The loop ends with the setting on, so it is put back.
    Settings().ExtendedInvoices = kFalse;
}

// Long names and addresses stay inside their boxes: smaller, then on a
// second line, never cut.
TEST_F(GraphicLayouts, LongNamesStayInTheirBoxesWhole) {
    // Without a blank in it the name cannot be wrapped between words, the hardest case for a box.
    // The address below has a single blank, after "Via".
    Current().CustName = QString(120, 'W');
    Current().CustStreet = "Via " + QString(100, 'M');
    DocumentPrintData doc = document(1, 10);
    doc.Lines[0].SpeciesText = QString(80, 'S');
    const auto& d = print(GraphicLayout::CustomLayout1, doc, DocumentKind::Invoice);
    for (const plat::DrawnItem& i : d.items) {
        if (i.kind != plat::DrawnItem::Text) continue;
        if (i.text.startsWith("WWW") || i.text.startsWith("Via MMM")) {
            // The address box starts at 123 and is 78 mm wide; the extra hundredth absorbs
            // rounding. The description box below is measured the same way, from 2 with a width of
            // 100.
            EXPECT_LE(i.xMm + i.widthMm, 123 + 78.01);
        }
        if (i.text.startsWith("SSS")) {
            EXPECT_LE(i.xMm + i.widthMm, 2 + 100.01);
        }
    }
    const QString joined = JoinedDrawnTexts(d);
    EXPECT_TRUE(PrintedWhole(joined, Current().CustName));
    EXPECT_TRUE(PrintedWhole(joined, Current().CustStreet));
    EXPECT_TRUE(PrintedWhole(joined, doc.Lines[0].SpeciesText));
}

// The credit note names the invoice it corrects (the reference the
// credit-note entry keeps) in every credit-note layout, with one word for it.
TEST_F(GraphicLayouts, EveryCreditNoteNamesTheInvoiceItCorrects) {
    DocumentPrintData doc = document(2, -5);
    for (DocumentLine& l : doc.Lines) {
        // The credit-note entry writes the reference in both fields.
        l.CreditReference = QStringLiteral("Rif.Fat. 9 - 12/12/2026");
        l.TransportDocNumber = l.CreditReference;
    }
    for (GraphicLayout layout : {GraphicLayout::CreditNoteWithHeader, GraphicLayout::Generic,
                                 GraphicLayout::CustomLayout2, GraphicLayout::Complete}) {
        rec->clear();
        ASSERT_TRUE(PrintGraphicDocument(layout, ComposedNow(doc), DocumentKind::CreditNote));
        EXPECT_TRUE(PrintedWhole(JoinedDrawnTexts(rec->documents().last()),
                                 QStringLiteral("Riferimento fattura: 9 - 12/12/2026")))
            << int(layout);
        // Named once: no line above the goods names it again.
        const QString texts = rec->documents().last().texts().join(' ');
        // Two rows with the reference in two fields each make four copies in the data, yet one may
        // reach the paper. The date is counted because it differs from the document's own,
        // 15/01/2024.
        EXPECT_EQ(texts.count(QStringLiteral("12/12/2026")), 1) << int(layout);
        EXPECT_FALSE(texts.contains(QStringLiteral("Rif.Fat."))) << int(layout);
    }
}

// In the generic family a row's lot prints at (about) the row's size, on the
// same line as its figures, and the Latin name as a scientific name is written:
// the genus with a capital.
TEST_F(GraphicLayouts, TheGenericRowsLotAndLatinNameReadAsTheFigures) {
    for (GraphicLayout layout : {GraphicLayout::CustomLayout2, GraphicLayout::Generic}) {
        SCOPED_TRACE(int(layout));
        rec->clear();
        DocumentPrintData doc = document(1, 10);
        doc.Lines[0].Lot = "FCP260903"; // as the demo's lots are written
        ASSERT_TRUE(PrintGraphicDocument(layout, ComposedNow(doc), DocumentKind::Invoice));
        const plat::RecordedDocument& d = rec->documents().last();
        const plat::DrawnItem* lot = find(d, "FCP260903");
        const plat::DrawnItem* weight = find(d, FormatWeight(1));
        ASSERT_NE(lot, nullptr);
        ASSERT_NE(weight, nullptr);
        EXPECT_GE(lot->fontSize, weight->fontSize - 0.5);
        // Top plus ascent is the baseline. Comparing baselines, not tops, lets texts of slightly
        // different size count as being on one line.
        EXPECT_NEAR(lot->yMm + lot->ascentMm, weight->yMm + weight->ascentMm, 0.2);
        EXPECT_NE(find(d, "Orata 1 - Sparus aurata"), nullptr);
        // A lot too long for its column at that size prints smaller, on the
        // line of the row's figures, not at the top of its cell.
        rec->clear();
        doc.Lines[0].Lot = "FCP260903-01";
        ASSERT_TRUE(PrintGraphicDocument(layout, ComposedNow(doc), DocumentKind::Invoice));
        // Both items are looked up again, because the clear above discarded the document the
        // earlier pointers refer to.
        const plat::DrawnItem* small = find(rec->documents().last(), "FCP260903-01");
        const plat::DrawnItem* figure = find(rec->documents().last(), FormatWeight(1));
        ASSERT_NE(small, nullptr);
        ASSERT_NE(figure, nullptr);
        EXPECT_LT(small->fontSize, figure->fontSize);
        // A smaller font has a smaller ascent, so its top has to sit lower than the weight's for
        // the baselines to meet.
        EXPECT_NEAR(small->yMm + small->ascentMm, figure->yMm + figure->ascentMm, 0.2);
    }
}

TEST_F(GraphicLayouts, WrappingAtBlanks) {
    // Wrapping measures with the printer's current font and unit, so both are set before the
    // reference width is taken and stay unchanged for all the cases.
    plat::CurrentPrinter().setScaleMode(plat::vbMillimeters);
    plat::CurrentPrinter().setFontName("Arial");
    plat::CurrentPrinter().setFontSize(10);
    const double w = plat::CurrentPrinter().TextWidth("aaaa bbbb");
    struct Case {
        const char* text;
        double width;
        const char* line;
        const char* rest;
    };
    // Widths are set around the measured one, so the cases hold whatever the font's metrics. Half
    // a millimetre more keeps both words, and a double blank counts as one; half a millimetre less
    // breaks at the blank. A first word wider than the limit is left whole on its line, and a
    // single word that is too wide leaves both outputs untouched.
    const Case cases[] = {
        {"aaaa bbbb", w + 1, "aaaa bbbb", ""},
        {"aaaa  bbbb cccc", w + 0.5, "aaaa bbbb", "cccc"},
        {"aaaa bbbb", w - 0.5, "aaaa", "bbbb"},
        {"aaaaaaaaaaaaaaaaaaaa bb", 5, "aaaaaaaaaaaaaaaaaaaa", "bb"},
        {"aaaaaaaaaaaaaaaaaaaa", 5, "L", "R"},
    };
    for (const Case& c : cases) {
        // The outputs start as L and R so that the last case can tell "not written" from "set to
        // empty".
        QString text = c.text, line = "L", rest = "R";
        WrapToWidth(c.width, text, line, rest);
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
    // Blanks at both ends disappear and inner runs shrink to one.
    QString spaced = " a  b   c ";
    CollapseSpaces(spaced);
    EXPECT_EQ(spaced, "a b c");
}

TEST(GraphicLayoutChoice, BySettingsAndAgent) {
    EXPECT_EQ(InvoiceLayoutFor(true, true), GraphicLayout::Complete);
    // The first argument outranks the second: with both true the choice is Complete, and the
    // second decides only when the first is false.
    EXPECT_EQ(InvoiceLayoutFor(false, true), GraphicLayout::CustomLayout2);
    EXPECT_EQ(InvoiceLayoutFor(false, false), GraphicLayout::CustomLayout1);
    EXPECT_EQ(CreditNoteLayoutForAgent("00077", false), GraphicLayout::CreditNoteWithHeader);
    EXPECT_EQ(CreditNoteLayoutForAgent("00077", true), GraphicLayout::Complete);
}

TEST(GraphicLayoutChoice, CreditNoteAgentsFromTheSettings) {
    // This test does not use the fixture class, so it makes its own invoice day before touching
    // the settings file.
    InvoiceDay fx;
    // Unset, every agent takes the usual credit-note layout.
    EXPECT_EQ(CreditNoteLayoutForAgent("00077", false), GraphicLayout::CreditNoteWithHeader);
    // Written after the first call above, so the later calls have to pick up the new lists rather
    // than keep an earlier answer.
    ASSERT_TRUE(plat::WritePrivateProfileString(Vals().SettingsSection, "AgentiNAPersonalizzata2",
                                                "00077, ag2", Paths().SettingsFilePath));
    ASSERT_TRUE(plat::WritePrivateProfileString(Vals().SettingsSection, "AgentiNAGenerica",
                                                "00031 00032", Paths().SettingsFilePath));
    // The two lists are separated differently, by comma and blank or by blank alone, and AG2
    // matches ag2. A listed agent's layout wins even when Complete is asked for; an unlisted one
    // gets Complete or the usual layout. Codes are compared whole: 0007 does not match 00077
    // although it is its beginning.
    const struct {
        const char* agent;
        bool complete;
        GraphicLayout layout;
    } cases[] = {
        {"00077", false, GraphicLayout::CustomLayout2},
        {"AG2", true, GraphicLayout::CustomLayout2},
        {"00032", true, GraphicLayout::Generic},
        {"00033", false, GraphicLayout::CreditNoteWithHeader},
        {"00033", true, GraphicLayout::Complete},
        {"0007", false, GraphicLayout::CreditNoteWithHeader},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreditNoteLayoutForAgent(c.agent, c.complete), c.layout) << c.agent;
}

// Each printed document carries its kind, number, customer and day as its
// name (the PDF printer's file name and title).
TEST_F(GraphicLayouts, EachDocumentIsNamedAfterWhatItHolds) {
    print(GraphicLayout::Complete, document(2, 10), DocumentKind::Invoice);
    // The blank in the customer's name becomes a hyphen, and the day 15/01/2024 is turned round to
    // 20240115.
    EXPECT_EQ(rec->documents().last().name, QStringLiteral("Fattura_00042_Bar-Marino_20240115"));
    rec->clear();
    print(GraphicLayout::CreditNoteWithHeader, document(1, -10), DocumentKind::CreditNote);
    EXPECT_EQ(rec->documents().last().name,
              QStringLiteral("NotaAccredito_NA003_Bar-Marino_20240115"));
}

} // namespace
