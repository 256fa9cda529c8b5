/*
 * Prints composed sanitary and transport documents to a recording printer and checks what was
 * drawn: text, position in millimetres, page, document name and the approval oval. A test changes
 * the global settings, firm lines or customer buffers first, and the fixture's print helper then
 * composes the paper texts and runs the chosen layout, so a change made after that call has no
 * effect on the paper. The recorder's drawn items are then searched by text and compared with
 * expected places. Pagination, layout choice, the printed number and the loading of the letterhead
 * setting are checked directly, without drawing.
 */
#include "TransportFixture.h"

#include "DemoTexts.h"

#include "core/Numbers.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "transport/DocLayouts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Tolerance in millimetres. It absorbs rounding in the text measurements, yet is far below the 4
// mm between two rows, so a text that lands one row off still fails.
constexpr double kTol = 0.05;

// Fixture with a known firm, a known customer and a recording printer. The tests change these
// globals freely, so a new test should set what it depends on rather than count on another test's
// values.
class Layouts : public TransportTest {
protected:
    // The base set-up runs first, because the lines below overwrite parts of the global records it
    // prepares.
    void SetUp() override {
        TransportTest::SetUp();
        rec = &plat::UseRecordingPrinter();
        // The header arrays are filled from index 1, as the loops here show, while the list of
        // firm lines counts from 0; hence the k - 1 further down.
        for (int k = 1; k <= 6; ++k)
            Firm().DocHeader[size_t(k)] = QStringLiteral("Intestazione %1").arg(k);
        const QStringList firm = {"ITTICA MARCHETTI s.r.l.",
                                  "Commissionaria prodotti ittici",
                                  "Mercato Ittico di Orvanta",
                                  "Via del Porto Canale 14",
                                  "47910 ORVANTA (OV)",
                                  "P.IVA 01928374650",
                                  ""};
        for (int k = 1; k <= 7; ++k)
            Firm().FirmHeader[size_t(k)] = firm[k - 1];
        // The addressee and the delivery address come from these buffers, not from the composed
        // document. The delivery street has a blank at each end, so the expected "Magazzino Via
        // Fornace 3" also proves that the blanks are trimmed.
        CurrentRecords& c = Current();
        c.CustName = QStringLiteral("Mare Nostrum Distribuzione S.p.A.");
        c.CustStreet = QStringLiteral("Via del Commercio 90");
        c.CustTown = QStringLiteral("47930 Cerreto Alto (OV)");
        c.CustVatNumber = QStringLiteral("09012345678");
        c.CustDestStreet = QStringLiteral(" Magazzino Via Fornace 3 ");
        c.CustDestTown = QStringLiteral("47930 Cerreto Alto (OV)");
    }

    // A document of n lines: line k has k packages and 1234,5 kg at 12 a kg.
    static ComposedDocument document(int n) {
        // The lists run in parallel: entry k of each belongs to goods line k, so a field added to
        // the composition needs an entry here for each line. Weight, origin and supplier are the
        // same on all lines, which is why tests count those texts, while the lot, details and
        // allergens carry the line number and can be looked up singly. The sale rows stay empty.
        ComposedDocument d;
        for (int k = 1; k <= n; ++k) {
            d.Packages.push_back(short(k));
            d.Weights.push_back(1234.5);
            d.Prices.push_back(12);
            d.Descriptions.append(QStringLiteral("L%1 - orata").arg(k));
            d.LatinNames.append(QStringLiteral("Sparus aurata"));
            d.FirstLandings.append(QStringLiteral("Chioggia"));
            d.Details.append(
                QStringLiteral("SBG (Pesci): Fresco, Intero, Attr.pesca=Reti da traino %1").arg(k));
            d.Origins.append(QStringLiteral("A0227 - Atlantico nord-orientale Prov. Italia"));
            d.Allergens.append(QStringLiteral("Allergeni: Presenti %1").arg(k));
            d.Productions.append(QStringLiteral("pescato"));
            d.Suppliers.append(QStringLiteral("Fornitore: Pesca Adriatica S.n.c., Via dei "
                                              "Pescatori 22, 47910 Orvanta (OV)"));
        }
        return d;
    }

    // Takes the input by value, so a caller's copy keeps its own number box and document pointer.
    // The returned reference is to the recorder's last document: finish reading it before printing
    // again, as the tests here do.
    const plat::RecordedDocument& print(DocLayout layout, const ComposedDocument& doc,
                                        DocumentPrintInput in = {}) {
        in.doc = &doc;
        // Only an empty box gets the default number, which prints as "012". A box of blanks is not
        // empty and passes through untouched; the naming test relies on this for its document
        // without a number.
        if (in.numberBox.isEmpty()) in.numberBox = QStringLiteral(" 012 (ds)");
        // Composing comes before printing because the layouts draw the texts held in the input.
        // Settings, firm lines and customer must therefore be in place before this call.
        ComposePaperTexts(in);
        outcome = PrintTransportDocument(layout, in);
        return rec->lastDocument();
    }

    // The text items of a document with that text.
    static QList<plat::DrawnItem> found(const plat::RecordedDocument& d, const QString& text) {
        // Gives the matches in drawing order and over all pages, so first() is the earliest drawn
        // and last() the latest.
        QList<plat::DrawnItem> out;
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text && i.text == text) out.append(i);
        return out;
    }
    // Uses EXPECT and not ASSERT, since a fatal assertion can't stand in a function that returns a
    // value. When the text is missing, the failure is recorded and a default item is returned, so
    // the caller goes on without reading an empty list.
    static plat::DrawnItem one(const plat::RecordedDocument& d, const QString& text) {
        const QList<plat::DrawnItem> items = found(d, text);
        EXPECT_FALSE(items.isEmpty()) << text.toStdString();
        return items.isEmpty() ? plat::DrawnItem{} : items.first();
    }

    plat::RecordingPrinterDevice* rec = nullptr;
    PrintOutcome outcome;
};

// One expected text and its place. The alignment says which point of the text x stands for, so
// that a right-aligned or centred text can be checked without knowing the width of its font.
struct Placed {
    QString text;
    double x; // left edge, or the right end when `end` is set, or the centre when `centre` is set
    double y;
    enum Align { Left, End, Centre } align = Left;
    // How many items in the whole document carry this text. Two on a one-page document can mean a
    // heading drawn twice on the same spot, or a text shared by two goods lines; in the three-page
    // document of the old layout, three means once a page.
    int strikes = 1;
};

// Checks the count first and then the position of the first match only, so the place of later
// strikes or pages is not compared. A wrong count ends the helper at once and leaves the rest of
// the table unchecked, but the calling test goes on.
void expectPlaced(const plat::RecordedDocument& d, const QList<Placed>& table) {
    for (const Placed& p : table) {
        SCOPED_TRACE(p.text.toStdString());
        QList<plat::DrawnItem> items;
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text && i.text == p.text) items.append(i);
        ASSERT_EQ(items.size(), p.strikes);
        const plat::DrawnItem& i = items.first();
        EXPECT_NEAR(i.yMm, p.y, kTol);
        // The recorder stores the left edge and the width. For example, "PESO Kg" with End at 153
        // must have its left edge plus its width at 153, whatever the width is.
        const double x = p.align == Placed::Left  ? i.xMm
                         : p.align == Placed::End ? i.xMm + i.widthMm
                                                  : i.xMm + i.widthMm / 2;
        EXPECT_NEAR(x, p.x, kTol);
    }
}

// Fixes the geometry of the new layout. Goods start at 69 and a line takes four rows of 4 mm:
// description 69, origin 73, details 77, supplier 81. The second line therefore starts at 85 and
// its details stand at 93. The description comes out in capitals with the Latin name after it as
// composed.
TEST_F(Layouts, NewLayoutPlacesEveryBlock) {
    const plat::RecordedDocument& d = print(DocLayout::New, document(2));
    EXPECT_EQ(d.state, plat::RecordedDocument::Ended);
    EXPECT_EQ(d.pages.size(), 1);
    expectPlaced(
        d, {
               {"pagina 1 di 1", 153, 0, Placed::End},
               {"Intestazione 1", 84, 2, Placed::Centre, 2},
               {"Intestazione 6", 84, 22, Placed::Centre, 2},
               {"DOCUMENTO sulla TRACCIABILITA' dei PRODOTTI ITTICI", 84, 28, Placed::Centre, 2},
               {"(IT M1Z CE) no. 012 del 11/12/2026", 84, 33, Placed::Centre, 2},
               {"Destinatario:", 10, 44, Placed::Left, 2},
               {"Mare Nostrum Distribuzione S.p.A.", 10, 48, Placed::Left, 2},
               {"Via del Commercio 90 - 47930 Cerreto Alto (OV)", 10, 52, Placed::Left, 2},
               {"p. iva 09012345678", 10, 56, Placed::Left, 2},
               {"Destinazione merce:", 87, 44, Placed::Left, 2},
               {"Magazzino Via Fornace 3", 87, 52, Placed::Left, 2},
               {"COLLI", 2, 64, Placed::Left, 2},
               {"LOTTO", 14, 64, Placed::Left, 2},
               {"DESCRIZIONE", 65, 64, Placed::Left, 2},
               {"PESO Kg", 153, 64, Placed::End, 2},
               {"1", 10, 69, Placed::End},
               {"L1 - ORATA (Sparus aurata)", 15, 69},
               {"pescato - A0227 - Atlantico nord-orientale Prov. Italia Chioggia", 15, 73,
                Placed::Left, 2},
               {"SBG (Pesci): Fresco, Intero, Attr.pesca=Reti da traino 1", 15, 77},
               {"Fornitore: Pesca Adriatica S.n.c., Via dei Pescatori 22, 47910 Orvanta (OV)", 15,
                81, Placed::Left, 2},
               {"2", 10, 85, Placed::End},
               {"SBG (Pesci): Fresco, Intero, Attr.pesca=Reti da traino 2", 15, 93},
               {"piede uno", 10, 162},
               {"piede due", 10, 166},
           });
    // Both goods lines weigh the same, hence two matches; their right edge is that of the weight
    // heading. The allergen text is composed but must not be drawn by this layout.
    EXPECT_EQ(found(d, "1.234,500").size(), 2);
    EXPECT_NEAR(one(d, "1.234,500").xMm + one(d, "1.234,500").widthMm, 153, kTol);
    EXPECT_TRUE(found(d, "Allergeni: Presenti 1").isEmpty());
    // For an ellipse the recorded point is the centre, not the left edge as for a text.
    const auto oval = std::find_if(d.items.begin(), d.items.end(), [](const plat::DrawnItem& i) {
        return i.kind == plat::DrawnItem::Ellipse;
    });
    ASSERT_NE(oval, d.items.end());
    EXPECT_NEAR(oval->xMm, 146, kTol);
    EXPECT_NEAR(oval->yMm, 8, kTol);
    EXPECT_TRUE(outcome.fontCaption.startsWith("Arial/"));
}

// Rows that fit on a page, by kind of document and letterhead. With goods starting at 69, the 23
// rows of a sanitary document end at 69 + 23 x 4 = 161, just above its footer at 162. A transport
// document prints no footer and gets more rows, and so does the built-in letterhead, under which
// the goods start higher.
TEST_F(Layouts, GoodsRowsPerPageOfEveryLayout) {
    struct Case {
        bool transport, builtIn;
        int rows;
    };
    const Case cases[] = {
        {false, false, 23},
        {true, false, 26},
        {false, true, 26},
        {true, true, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transport << c.builtIn);
        EXPECT_EQ(NewLayoutGoodsRowsPerPage(c.transport, c.builtIn), c.rows);
    }
    // The old layout follows the page height: going from 150 to 297 adds 147 mm and 37 rows, about
    // one for each 4 mm. The first check and the table above use the fixture's own height, so they
    // must stay before the lines that change it.
    EXPECT_EQ(OldLayoutGoodsRowsPerPage(), 21);
    Settings().SanitaryDocPageHeight = 150;
    EXPECT_EQ(OldLayoutGoodsRowsPerPage(), 15);
    Settings().SanitaryDocPageHeight = 297;
    EXPECT_EQ(OldLayoutGoodsRowsPerPage(), 52);
    Settings().SanitaryDocPageHeight = 40; // no room at all: still one row a page
    EXPECT_EQ(OldLayoutGoodsRowsPerPage(), 1);
    EXPECT_EQ(NewLayoutGoodsRowsPerPage(false, false), 1);
}

// A transport or sanitary document is named after its kind, the number it
// prints, the customer of its rows and the day; a document without a number
// leaves the number out of the name (not the blank line it prints).
TEST_F(Layouts, EachDocumentIsNamedAfterWhatItHolds) {
    // In a name, blanks and apostrophes inside the customer become hyphens, underscores separate
    // the parts, and the day is turned round: 11/12/2026 becomes 20261211. The suffix "(ds)" is
    // dropped from the number.
    const struct {
        bool transportDoc;
        QString numberBox;
        QString customer;
        QString name;
    } cases[] = {
        {true, QStringLiteral(" 012 (ds)"), QStringLiteral("Bar Marino"),
         QStringLiteral("DDT_012_Bar-Marino_20261211")},
        {false, QStringLiteral("7"), QStringLiteral("Pescheria dell'Isola"),
         QStringLiteral("DocSanitario_7_Pescheria-dell-Isola_20261211")},
        {false, QStringLiteral("   "), QStringLiteral("Bar Marino"),
         QStringLiteral("DocSanitario_Bar-Marino_20261211")},
    };
    for (const auto& c : cases) {
        ComposedDocument doc = document(1);
        // The name takes its customer from the sale rows, so they must be filled in here. The
        // customer buffer still holds another name, which would show up if the name were taken
        // from there.
        doc.rows = TableOf({SaleRow(c.customer, QStringLiteral("12"))});
        DocumentPrintInput in;
        in.transportDoc = c.transportDoc;
        in.numberBox = c.numberBox;
        rec->clear();
        EXPECT_EQ(print(DocLayout::New, doc, in).name, c.name);
    }
}

// The input is the rows each goods line needs, the result the index of the first line on each
// page. With {5, 3, 1} and 8 rows, 5 + 3 fills the page exactly and stays together, and the third
// line opens page two: {0, 2}. With {4, 9, 4}, 4 + 9 is too much, so each line gets a page of its
// own. No goods at all still give one page.
TEST(LayoutPages, PagesTakeWholeLines) {
    struct Case {
        std::vector<int> rows;
        int perPage;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {{}, 8, {0}},           {{4, 4}, 8, {0}},
        {{4, 4, 4}, 8, {0, 2}}, {{4, 9, 4}, 8, {0, 1, 2}}, // a line taller than a page stands alone
        {{5, 3, 1}, 8, {0, 2}}, {{0, 0}, 1, {0, 1}},       // every line takes a row at least
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaginateGoodsLines(c.rows, c.perPage), c.starts);
}

// A full page keeps its last goods row above the footer; one line more
// goes to a second page with the whole heading, and the footer comes last.
TEST_F(Layouts, PageBreakKeepsEveryLine) {
    for (DocLayout layout : {DocLayout::New, DocLayout::Allergens}) {
        SCOPED_TRACE(int(layout));
        // The allergen layout adds a row to each goods line. Whole division drops the rows too few
        // for another line: 23 / 4 gives 5 lines in the new layout, 23 / 5 gives 4 in the other.
        const int rowsPerLine = layout == DocLayout::Allergens ? 5 : 4;
        const int P = NewLayoutGoodsRowsPerPage(false, false) / rowsPerLine;
        const plat::RecordedDocument& full = print(layout, document(P));
        ASSERT_EQ(full.pages.size(), 1);
        double lowest = 0;
        // The footers are left out, as they are what the goods must stay clear of. The lower edge
        // of a text counts, not its top, because a row that starts above 162 could still reach
        // into the footer.
        for (const plat::DrawnItem& i : full.items)
            if (i.kind == plat::DrawnItem::Text && i.text != "piede uno" && i.text != "piede due")
                lowest = std::max(lowest, i.yMm + i.heightMm);
        EXPECT_LE(lowest, 162.0);

        const plat::RecordedDocument& two = print(layout, document(P + 1));
        ASSERT_EQ(two.pages.size(), 2);
        const QString last = QStringLiteral("L%1 - ORATA (Sparus aurata)").arg(P + 1);
        EXPECT_EQ(one(two, last).page, 2);
        // The second page has the same heading as the first, so its first goods row stands at the
        // same 69.
        EXPECT_NEAR(one(two, last).yMm, 69, kTol);
        EXPECT_EQ(one(two, "pagina 2 di 2").page, 2);
        // The addressee is drawn on both pages, so the last match is the one that proves the
        // second heading. The footer must match once only, or it would also stand on the first
        // page.
        EXPECT_EQ(found(two, "Destinatario:").last().page, 2);
        EXPECT_EQ(one(two, "piede uno").page, 2);
        EXPECT_EQ(found(two, "piede uno").size(), 1);
    }
}

// The built-in letterhead is centred on 100 instead of 84, draws its lines once, and words the
// number line differently: "M./I. ... no.012" in place of "(...) no. 012". Goods start at 60
// instead of 69. The oval is off, and the approval mark is expected as plain text at the right
// edge.
TEST_F(Layouts, BuiltInLetterheadReplacesTheHeading) {
    Transport().BuiltInLetterheadOn = -1;
    Settings().PrintOval = 0;
    const plat::RecordedDocument& d = print(DocLayout::New, document(1));
    expectPlaced(
        d,
        {
            {"ITTICA MARCHETTI s.r.l.", 100, 4, Placed::Centre},
            {"IT M1Z CE", 153, 4, Placed::End},
            {"Commissionaria prodotti ittici - Mercato Ittico di Orvanta", 100, 9, Placed::Centre},
            {"Via del Porto Canale 14 - 47910 ORVANTA (OV)", 100, 14, Placed::Centre},
            {"P.IVA 01928374650", 100, 19, Placed::Centre},
            {"DOCUMENTO sulla TRACCIABILITA' dei PRODOTTI ITTICI", 100, 24, Placed::Centre},
            {"M./I. IT M1Z CE no.012 del 11/12/2026", 100, 28, Placed::Centre},
            {"Destinatario:", 10, 35, Placed::Left, 2},
            {"L1 - ORATA (Sparus aurata)", 15, 60},
        });
    EXPECT_TRUE(found(d, "Intestazione 1").isEmpty());
}

// Beside the approval oval, the letterhead's lines and heading lines stop
// short of it instead of running under it.
TEST_F(Layouts, HeadingsKeepClearOfTheOval) {
    // A line of 45 wide capitals is long enough to reach the oval if nothing held it back, so the
    // check below has something to catch.
    Firm().DocHeader[2] = QString(45, QLatin1Char('H'));
    for (bool builtIn : {false, true}) {
        SCOPED_TRACE(builtIn);
        Transport().BuiltInLetterheadOn = builtIn ? -1 : 0;
        const plat::RecordedDocument& d = print(DocLayout::New, document(1));
        const auto oval =
            std::find_if(d.items.begin(), d.items.end(), [](const plat::DrawnItem& i) {
                return i.kind == plat::DrawnItem::Ellipse;
            });
        ASSERT_NE(oval, d.items.end());
        // The recorded centre and size give the box around the oval. The test compares against
        // this box, which is stricter than the curve itself.
        const double left = oval->xMm - oval->widthMm / 2, top = oval->yMm - oval->heightMm / 2;
        const double bottom = oval->yMm + oval->heightMm / 2;
        QList<plat::DrawnItem> texts;
        // Keeps the texts of the heading, above 40 mm. The approval mark is left out because it
        // belongs inside the oval.
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text && i.text != Settings().ApprovalMark && i.yMm < 40)
                texts.append(i);
        for (const plat::DrawnItem& i : texts) {
            SCOPED_TRACE(i.text.toStdString());
            // Only a text that shares some height with the oval has to end left of it; one wholly
            // above or below may be wider. The page caption is exempt.
            if (i.yMm < bottom && i.yMm + i.heightMm > top && !i.text.startsWith("pagina")) {
                EXPECT_LT(i.xMm + i.widthMm, left);
            }
            // Texts on the same row, within 1 mm, must not overlap sideways. Equal texts are
            // skipped because a heading may be drawn twice on the same spot.
            for (const plat::DrawnItem& j : texts)
                if (&i != &j && i.text != j.text && qAbs(i.yMm - j.yMm) < 1) {
                    EXPECT_TRUE(i.xMm + i.widthMm <= j.xMm || j.xMm + j.widthMm <= i.xMm)
                        << j.text.toStdString();
                }
        }
    }
}

// This layout ignores the destination it is given: a carrier is passed in, yet the block keeps its
// own heading and three ruled lines to be filled in by hand. Each rule is drawn twice, hence six.
// With the allergen row a goods line takes five rows, so the second starts at 69 + 20 = 89 and its
// allergens stand at 105.
TEST_F(Layouts, AllergenLayoutAddsTheFourthRowAndABlankDestination) {
    DocumentPrintInput in;
    in.useDefaultAddress = false;
    in.destinationHeading = "Vettore:";
    in.destinationLines = {"Autotrasporti Gualtieri S.r.l.", "Via dell'Artigianato 12",
                           "47910 Orvanta (OV)"};
    const plat::RecordedDocument& d = print(DocLayout::Allergens, document(2), in);
    expectPlaced(d, {
                        {"Destinazione merce:", 97, 44, Placed::Left, 2},
                        {"Allergeni: Presenti 1", 15, 85},
                        {"L2 - ORATA (Sparus aurata)", 15, 89},
                        {"Allergeni: Presenti 2", 15, 105},
                    });
    EXPECT_EQ(found(d, QString(29, QLatin1Char('_'))).size(), 6);
    EXPECT_TRUE(found(d, "Vettore:").isEmpty());
}

// What decides the block: with WindowChoice and no default address, the lines passed in; with the
// default address, the customer's delivery address; with CustomerDelivery, that address whatever
// lines are passed. An empty first line rules all three rows even if the second has text, and so
// does a delivery street of blanks only. The "x" is a street that must not appear on the paper.
TEST_F(Layouts, DestinationOrCarrierBlock) {
    struct Case {
        const char* what;
        DestinationSource source;
        bool useDefault;
        QStringList lines;
        QString deliveryStreet;
        QStringList expected; // heading, then the three lines
    };
    const QString rule(29, QLatin1Char('_'));
    const Case cases[] = {
        {"carrier",
         DestinationSource::WindowChoice,
         false,
         {" Corriere Ittico Padano ", "Via Mercato 4", "Castel Ferrano"},
         "x",
         {"Vettore:", "Corriere Ittico Padano", "Via Mercato 4", "Castel Ferrano"}},
        {"carrier lines cleared",
         DestinationSource::WindowChoice,
         false,
         {"", "Via Mercato 4", ""},
         "x",
         {"Vettore:", rule, rule, rule}},
        {"customer without delivery street",
         DestinationSource::WindowChoice,
         true,
         {},
         " ",
         {"Destinazione merce:", rule, rule, rule}},
        {"one-row window",
         DestinationSource::CustomerDelivery,
         false,
         {"ignored"},
         "Via Fornace 3",
         {"Destinazione merce:", "", "Via Fornace 3", "47930 Cerreto Alto (OV)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Current().CustDestStreet = c.deliveryStreet;
        DocumentPrintInput in;
        in.destination = c.source;
        in.useDefaultAddress = c.useDefault;
        in.destinationHeading = "Vettore:";
        in.destinationLines = c.lines;
        const plat::RecordedDocument& d = print(DocLayout::New, document(1), in);
        // The block's rows by their y; an empty line draws nothing.
        QMap<int, QString> rows;
        // The block is recognised by its left edge at 87 and its height above the goods. Keys are
        // rounded to whole millimetres, so a text drawn twice on one spot makes one entry, and a
        // row with nothing drawn reads back as an empty string, as the one-row case expects at 48.
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text && qAbs(i.xMm - 87) < kTol && i.yMm < 60)
                rows[qRound(i.yMm)] = i.text;
        EXPECT_EQ((QStringList{rows.value(44), rows.value(48), rows.value(52), rows.value(56)}),
                  c.expected);
    }
}

// The two shifts act separately. A shift of 5 from the right moves the right edge from 153 to 158
// and the addressee from 10 to 15. A destination height of 20 moves the addressee from 44 to 64
// and the goods from 69 to 89, while the title stays at 28. With prices, weight and price form one
// text that ends at the right edge, and a transport document has no footer.
TEST_F(Layouts, PricesTransportTitleAndShifts) {
    DocumentPrintInput in;
    in.prices = true;
    in.transportDoc = true;
    Settings().SanitaryDocFromRight = 5;
    Settings().SanitaryDocDestHeight = 20;
    const plat::RecordedDocument& d = print(DocLayout::New, document(1), in);
    expectPlaced(d, {
                        {"pagina 1 di 1", 158, 0, Placed::End},
                        {"DOCUMENTO di TRASPORTO - IT M1Z CE", 90, 28, Placed::Centre, 2},
                        {"Destinatario:", 15, 64, Placed::Left, 2},
                        {"PESO_Kg  Prezzo", 158, 84, Placed::End, 2},
                        {"1.234,500 € 12,00", 158, 89, Placed::End},
                        {"L1 - ORATA (Sparus aurata)", 20, 89},
                    });
    EXPECT_TRUE(found(d, "piede uno").isEmpty());
}

// Texts too long for their box are never cut: they are printed smaller,
// down to 7 points, and run on under themselves; every character of every
// field reaches the paper, inside the page and clear of the weight column,
// with the goods lines below still in order.
TEST_F(Layouts, LongTextsArePrintedWhole) {
    ComposedDocument doc = document(2);
    doc.Descriptions[0] = QStringLiteral("L1-2026-0457-0001-PAD - ricciola di fondale grande");
    doc.LatinNames[0] = QStringLiteral("Seriola dumerili");
    doc.Details[0] = QStringLiteral(
        "SBG (Pesci ossei di mare): Fresco / Refrigerato, Non Lavorato, Intero non eviscerato, "
        "Attr.pesca=Reti da circuizione e reti da raccolta (a chiusura meccanica)");
    doc.Origins[0] = QStringLiteral(
        "A083721 - Mediterraneo Adriatico settentrionale e centrale Prov. San Clemente Orvanta "
        "(Ortovenere marittima)");
    doc.FirstLandings[0] = QStringLiteral("Porto Canale di Orvanta, banchina 4");
    doc.Suppliers[0] = QStringLiteral(
        "Fornitore: Cooperativa Pescatori Orvanta e Valli Marittime Riunite, Molo di Levante 3 "
        "interno 128/B - 47910 Orvanta (OV)");
    doc.Allergens[0] = QStringLiteral("Allergeni: pesce e prodotti a base di pesce, molluschi");
    CurrentRecords& c = Current();
    c.CustName = QStringLiteral("Mare Nostrum Distribuzione Prodotti Ittici Surgelati S.p.A.");
    c.CustStreet = QStringLiteral("Via del Commercio all'Ingrosso 90 scala B");
    c.CustTown = QStringLiteral("47930 Cerreto Alto di San Clemente Orvanta (OV)");
    c.CustDestStreet = QStringLiteral("Magazzino frigorifero, Via della Fornace Vecchia 128/B - 4");
    c.CustDestTown = QStringLiteral("47930 Cerreto Alto di San Clemente Orvanta (OV)");
    // Text that runs on is split at blanks, which may not be drawn at either end. Removing blanks
    // from both sides lets a field be found across its pieces.
    auto squeezed = [](QString t) { return t.remove(QLatin1Char(' ')); };
    for (DocLayout layout : {DocLayout::New, DocLayout::Allergens, DocLayout::Old}) {
        SCOPED_TRACE(int(layout));
        // The old layout shows a message before it prints. Its answer has to be queued before the
        // print call.
        if (layout == DocLayout::Old) plat::DialogScript::answer(plat::vbOK); // its notice
        const plat::RecordedDocument& d = print(layout, doc);
        const double right = layout == DocLayout::Old ? 154 : 153;
        QString all;
        // Starts beyond any page, so the first weight found replaces it. The result is the left
        // edge of the weights on page one, the limit the long description must not cross.
        double weightLeft = 1e9;
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text && i.text == "1.234,500" && i.page == 1)
                weightLeft = std::min(weightLeft, i.xMm);
        for (const plat::DrawnItem& i : d.items) {
            if (i.kind != plat::DrawnItem::Text) continue;
            SCOPED_TRACE(i.text.toStdString());
            // Pieces are joined in drawing order, so a field is found only if its pieces are drawn
            // one after another, with no other text between them.
            all += i.text;
            EXPECT_LE(i.xMm + i.widthMm, right + kTol);
            EXPECT_GE(i.fontSize, 7.0 - 1e-9);
            if (i.text.startsWith("L1-2026")) {
                EXPECT_LT(i.xMm + i.widthMm, weightLeft);
            }
        }
        all = squeezed(all);
        QStringList whole = {doc.Details[0],   doc.Origins[0], doc.FirstLandings[0],
                             doc.Suppliers[0], c.CustName,     c.CustStreet,
                             c.CustTown};
        // The new and allergen layouts print the description in capitals but leave the Latin name
        // as it is; the old layout changes neither.
        if (layout != DocLayout::Old)
            whole << "L1-2026-0457-0001-PAD - RICCIOLA DI FONDALE GRANDE (Seriola dumerili)";
        else
            whole << "L1-2026-0457-0001-PAD - ricciola di fondale grande (Seriola dumerili)";
        // The delivery address is looked for in the new layout alone, since the allergen layout
        // leaves that block blank. The allergen text is the reverse: the new layout doesn't print
        // it.
        if (layout == DocLayout::New) whole << c.CustDestStreet << c.CustDestTown;
        if (layout != DocLayout::New) whole << doc.Allergens[0];
        for (const QString& t : whole) {
            EXPECT_TRUE(all.contains(squeezed(t))) << t.toStdString();
        }
        // Rows that run on push the rows under them down: no two texts of
        // the goods columns share a row.
        QList<double> rows;
        // Selects the goods texts by place: x between 14 and 40 covers the left edges used by all
        // three layouts (15, or 17 and 37 in the old one), and y from 60 down leaves out the
        // addressee.
        for (const plat::DrawnItem& i : d.items)
            if (i.kind == plat::DrawnItem::Text && i.page == 1 && i.yMm >= 60 && i.xMm > 14 &&
                i.xMm < 40)
                rows.append(i.yMm);
        std::sort(rows.begin(), rows.end());
        // Two goods lines of the new layout need eight rows when nothing runs on, so at least ten
        // shows that long texts really did continue below themselves. The gap check then fails if
        // two of them share a row or come closer than 4 mm.
        ASSERT_GE(rows.size(), 10);
        for (int k = 1; k < rows.size(); ++k)
            EXPECT_GE(rows[k] - rows[k - 1], 4 - kTol) << rows[k];
    }
}

// A document made of the longest texts of the demo day files, supplier and
// customer registries prints every character of every field in every layout.
TEST_F(Layouts, LongestDemoTextsPrintWhole) {
    // The row joins the longest value of each field, taken one by one from the demo files, so it
    // is worse than any single real sale. Field numbers count from 1 and the list from 0, hence f
    // - 1.
    QStringList row = SaleRow(
        LongestDemoField("_2020_Client32.txt", CustomerField::Name), "5",
        {{DayField::Supplier, LongestDemoField("_2020_Fornitori.txt", SupplierField::Name1)}});
    for (int f : {DayField::Species, DayField::CatchZone, DayField::Origin, DayField::Lot,
                  DayField::LatinName, DayField::Family, DayField::FishingGear, DayField::FaoCode,
                  DayField::PhysicalState, DayField::Processing, DayField::Presentation,
                  DayField::FirstLanding, DayField::Allergens})
        row[f - 1] = LongestDayField(f);
    // The supplier table repeats the very name put in the sale row, so that the composition can
    // match the two and add street and town to the supplier text.
    const TextTable suppliers =
        TableOf({{"0001", row[DayField::Supplier - 1], "",
                  LongestDemoField("_2020_Fornitori.txt", SupplierField::Street),
                  LongestDemoField("_2020_Fornitori.txt", SupplierField::PostcodeTown)}},
                SupplierField::Count);
    CompositionOptions options;
    // The options hold only the address of the table, which must stay alive until the composition
    // is done.
    options.suppliers = &suppliers;
    const ComposedDocument doc = ComposeDocument(TableOf({row}), options);
    // Must be a fatal check: the texts below are read at index 0 and would be out of range if the
    // row had made no line.
    ASSERT_EQ(doc.lineCount(), 1);
    CurrentRecords& c = Current();
    c.CustName = LongestDemoField("_2020_Client32.txt", CustomerField::Name);
    c.CustStreet = LongestDemoField("_2020_Client32.txt", CustomerField::Street);
    c.CustTown = LongestDemoField("_2020_Client32.txt", CustomerField::PostcodeTown);
    c.CustDestStreet = LongestDemoField("_2020_Client32.txt", CustomerField::DeliveryStreet);
    c.CustDestTown = LongestDemoField("_2020_Client32.txt", CustomerField::DeliveryPostcodeTown);
    for (DocLayout layout : {DocLayout::New, DocLayout::Allergens, DocLayout::Old}) {
        SCOPED_TRACE(int(layout));
        if (layout == DocLayout::Old) plat::DialogScript::answer(plat::vbOK); // its notice
        const QString joined = JoinedDrawnTexts(print(layout, doc));
        QStringList whole = {
            doc.Descriptions[0], doc.LatinNames[0], doc.Origins[0],     doc.FirstLandings[0],
            doc.Details[0],      doc.Suppliers[0],  doc.Productions[0], c.CustName,
            c.CustStreet,        c.CustTown};
        if (layout != DocLayout::New) whole << doc.Allergens[0];
        if (layout == DocLayout::New) whole << c.CustDestStreet << c.CustDestTown;
        for (const QString& t : whole)
            EXPECT_TRUE(PrintedWhole(joined, t)) << t.toStdString();
    }
}

// Nine lines at four a page make pages of 4, 4 and 1. The fourth line starts at 60 + 3 x 20 = 120,
// the fifth opens page two. Headings are drawn once on each page, "(continua)" on the two pages
// that are followed by another, and the footer only on the last. Descriptions keep their small
// letters.
TEST_F(Layouts, OldLayout) {
    plat::DialogScript::answer(plat::vbOK);
    const plat::RecordedDocument& d = print(DocLayout::Old, document(9));
    EXPECT_EQ(plat::DialogScript::messages(), QStringList{"doc pravon "});
    ASSERT_EQ(d.pages.size(), 3); // five rows a line, 21 rows a page: four lines a page
    EXPECT_EQ(outcome.linesPagesCaption, "9/3");
    expectPlaced(d,
                 {
                     {"ITTICA MARCHETTI s.r.l.", 102, 3, Placed::Centre, 3},
                     {"Via del Porto Canale 14 - 47910 ORVANTA (OV)", 102, 13, Placed::Centre, 3},
                     {"P.IVA 01928374650", 102, 18, Placed::Centre, 3},
                     {"Destinatario:", 12, 35, Placed::Left, 3},
                     {"M./I. IT M1Z CE no.012 del 11/12/2026", 102, 29, Placed::Centre, 3},
                     {"LOTTO  Z.FAO", 16, 55, Placed::Left, 3},
                     {"PESO Kg", 154, 55, Placed::End, 3},
                     {"L1 - orata (Sparus aurata)", 17, 60},
                     {"SBG (Pesci): Fresco, Intero, Attr.pesca=Reti da traino 1", 37, 68},
                     {"Allergeni: Presenti 1", 37, 76},
                     {"L4 - orata (Sparus aurata)", 17, 120},
                     {"(continua)", 7, 164, Placed::Left, 2},
                     {"piede uno", 12, 162},
                 });
    EXPECT_EQ(found(d, "pescato - A0227 - Atlantico nord-orientale Prov. Italia Chioggia").size(),
              9);
    EXPECT_EQ(found(d, "Fornitore: Pesca Adriatica S.n.c., Via dei Pescatori 22, 47910 Orvanta "
                       "(OV)")
                  .size(),
              9);
    EXPECT_EQ(one(d, "L5 - orata (Sparus aurata)").page, 2);
    EXPECT_EQ(one(d, "piede uno").page, 3);
    EXPECT_EQ(one(d, "pagina 3 di 3").page, 3);
    EXPECT_NEAR(one(d, "9").xMm + one(d, "9").widthMm, 12, kTol);
    // The old layout invents no firm: only the firm-header file's lines.
    for (const plat::DrawnItem& i : d.items)
        EXPECT_FALSE(i.text.contains("S.N.C") || i.text.contains("Darsena"))
            << i.text.toStdString();
}

// Wild page settings are held inside the page before any arithmetic: every
// layout still prints the document on few pages, with every text inside
// the largest page, and the lines per page stay what a page can hold.
TEST_F(Layouts, ExtremePageSettingsStayInsideThePage) {
    // Each case names a settings field by a pointer to member, so one loop can spoil any of them
    // in turn.
    struct Case {
        const char* what;
        qint32 SettingsRecord::*field;
        qint32 value;
    };
    // Close to the end of the 32-bit range on both sides: adding or doubling such a value without
    // limiting it first would overflow.
    const qint32 big = 2000000000;
    const Case cases[] = {
        {"destination height far down", &SettingsRecord::SanitaryDocDestHeight, -big},
        {"destination height far up", &SettingsRecord::SanitaryDocDestHeight, big},
        {"page height negative", &SettingsRecord::SanitaryDocPageHeight, -big},
        {"page height huge", &SettingsRecord::SanitaryDocPageHeight, big},
        {"page width negative", &SettingsRecord::SanitaryDocPageWidth, -big},
        {"page width huge", &SettingsRecord::SanitaryDocPageWidth, big},
        {"logo offset", &SettingsRecord::SanitaryDocLogoOffset, INT32_MIN},
        {"adjustment", &SettingsRecord::SanitaryDocAdjust, INT32_MAX},
        {"shift from the right", &SettingsRecord::SanitaryDocFromRight, INT32_MIN},
        {"shift from the right positive", &SettingsRecord::SanitaryDocFromRight, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A full copy, put back at the end of the round, so each case spoils its own field on
        // otherwise normal settings.
        const SettingsRecord saved = Settings();
        Settings().*c.field = c.value;
        // The oval's centre goes to the end of the 16-bit range in each case, on the same side as
        // the spoiled field, so both are wild at once.
        Settings().OvalCentreX = c.value < 0 ? -32768 : 32767;
        Settings().OvalCentreY = c.value < 0 ? -32768 : 32767;
        // The limits depend on each other: the destination height is held within the height
        // already limited, and the shift within the limited width. The smallest 32-bit integer has
        // no positive counterpart, so abs() on the raw shift would overflow; here it is applied to
        // the limited one.
        const DocPageSettings page = ClampedDocPageSettings();
        EXPECT_TRUE(page.height >= kDocPageMin && page.height <= kDocPageMax);
        EXPECT_TRUE(page.width >= kDocPageMin && page.width <= kDocPageMax);
        EXPECT_TRUE(page.destHeight >= 0 && page.destHeight <= page.height);
        EXPECT_LE(std::abs(page.fromRight), page.width);
        for (bool transport : {false, true})
            for (bool builtIn : {false, true}) {
                const int perPage = NewLayoutGoodsRowsPerPage(transport, builtIn);
                // A row takes 4 mm, so the tallest page allowed gives the upper bound. The lower
                // bound of one row keeps pagination moving forward.
                EXPECT_TRUE(perPage >= 1 && perPage <= kDocPageMax / 4) << perPage;
            }
        EXPECT_TRUE(OldLayoutGoodsRowsPerPage() >= 1 &&
                    OldLayoutGoodsRowsPerPage() <= kDocPageMax / 4);
        plat::DialogScript::answer(plat::vbOK); // the old layout's notice
        for (DocLayout layout : {DocLayout::New, DocLayout::Allergens, DocLayout::Old}) {
            const plat::RecordedDocument& d = print(layout, document(3));
            // A page takes at least one goods line, so three lines can't need more than three
            // pages.
            EXPECT_TRUE(d.pages.size() >= 1 && d.pages.size() <= 3) << d.pages.size();
            for (const plat::DrawnItem& i : d.items) {
                EXPECT_TRUE(std::isfinite(i.xMm) && std::isfinite(i.yMm));
                EXPECT_TRUE(i.yMm >= -1 && i.yMm <= kDocPageMax) << i.text.toStdString();
                // Wider than the limit for y, because a shift of up to a page width can come on
                // top of a place on the page.
                EXPECT_TRUE(std::abs(i.xMm) <= 2 * kDocPageMax) << i.text.toStdString();
            }
        }
        Settings() = saved;
    }
}

// Every layout, for both kinds, with either letterhead, prices and the oval
// on or off, draws the composition and its own captions and nothing else.
// The composition is made first; then every setting, firm line, the day
// and the customer buffers a layout could read change: whatever a layout
// took from them would show as a text that is neither a caption of that
// layout nor a value of the composition. Each drawn text is taken apart
// into the composition's values and what lies between them, and each piece
// between must be one of the layout's own captions.
TEST_F(Layouts, EveryDrawnTextIsACaptionOrAValueOfTheComposition) {
    // The fixed words and separators of the layouts. A new caption in a layout has to be added
    // here or in that layout's own list, or this test reports it as a stray text.
    const QStringList common = {"COLLI", "DESCRIZIONE", "pagina 1 di 1", " (", ")", " - ",
                                " ",     " € "};
    const QStringList heading = {"DOCUMENTO di TRASPORTO - ", "(", ") no. ", " del "};
    const QStringList builtIn = {"DOCUMENTO di TRASPORTO", "M./I. ", " no.", " del "};
    const QString rule = QStringLiteral("_____________________________");
    struct Kind {
        DocLayout layout;
        QStringList captions; // besides `common`
    };
    const Kind kinds[] = {
        {DocLayout::New, QStringList{"LOTTO", "PESO Kg", "PESO_Kg  Prezzo"}},
        {DocLayout::Allergens,
         QStringList{"LOTTO", "PESO Kg", "PESO_Kg  Prezzo", "Destinazione merce:", rule}},
        {DocLayout::Old, QStringList{"LOTTO  Z.FAO", "PESO Kg"}},
    };
    // A roomy page is part of the method. The captions know only "pagina 1 di 1" and values are
    // matched whole, so a second page or a text that runs on would be reported although nothing is
    // wrong.
    Settings().SanitaryDocPageWidth = 190;
    Settings().SanitaryDocPageHeight = 277;
    const SettingsRecord settingsBefore = Settings();
    const auto firmBefore = Firm();
    const QString dayBefore = Day().DayDateText;
    const CurrentRecords currentBefore = Current();
    const ComposedDocument doc = document(2);
    for (const Kind& kind : kinds)
        for (bool transport : {true, false})
            for (bool letterhead : {false, true})
                for (bool extras : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("layout %1, %2, %3, %4")
                                     .arg(int(kind.layout))
                                     .arg(transport ? "DDT" : "sanitario")
                                     .arg(letterhead ? "carta intestata" : "intestazione")
                                     .arg(extras ? "prezzi e ovale" : "senza")
                                     .toStdString());
                    // The round before left its changed values in these globals. They must be
                    // restored before this round's switches are set and the paper texts composed.
                    Settings() = settingsBefore;
                    Firm() = firmBefore;
                    Day().DayDateText = dayBefore;
                    Current() = currentBefore;
                    Settings().PrintOval = extras ? kTrue : kFalse;
                    Transport().BuiltInLetterheadOn = letterhead ? kTrue : kFalse;
                    DocumentPrintInput in;
                    in.doc = &doc;
                    in.numberBox = QStringLiteral(" 012 (ds)");
                    in.transportDoc = transport;
                    in.prices = extras;
                    in.useDefaultAddress = false;
                    in.destinationHeading = QStringLiteral("Vettore:");
                    in.destinationLines = {"Corriere Ittico", "Via Mercato 4", "44100 Ferrano"};
                    // From here on the input should hold everything the layout needs; whatever is
                    // changed below must not reach the paper.
                    ComposePaperTexts(in);

                    // Everything a layout could read, changed.
                    const QString poison = QStringLiteral("VELENO");
                    Settings().ApprovalMark = poison + "1";
                    Settings().SanitaryDocTitle = poison + "2";
                    Settings().SanitaryDocFooter1 = poison + "3";
                    Settings().SanitaryDocFooter2 = poison + "4";
                    // The two switches are turned to their opposites, since a marker text can't
                    // show who read them. A layout that looked at the settings again would draw
                    // the oval or letterhead in the wrong rounds.
                    Settings().PrintOval = extras ? kFalse : kTrue;
                    Transport().BuiltInLetterheadOn = letterhead ? kFalse : kTrue;
                    for (QString& line : Firm().DocHeader)
                        line = poison + "5";
                    for (QString& line : Firm().FirmHeader)
                        line = poison + "6";
                    Day().DayDateText = QStringLiteral("31/12/1999");
                    Current().CustName = poison + "7";
                    Current().CustDestStreet = poison + "8";

                    // Gathers the texts a layout may draw: those composed for the paper, then the
                    // fields of each goods line in their printed form. The description is added in
                    // capitals too, because two of the layouts print it so.
                    QStringList values = in.addressee + in.printedDestination + in.letterhead +
                                         in.headingLines + in.sanitaryFooters;
                    values << in.date << in.printedHeading << in.approvalMark << in.sanitaryTitle
                           << PrintedDocumentNumber(in.numberBox);
                    for (int i = 0; i < doc.lineCount(); ++i) {
                        const size_t k = size_t(i);
                        values << QString::number(doc.Packages[k]) << FormatWeight(doc.Weights[k])
                               << FormatThousands2(doc.Prices[k]) << doc.Descriptions[i]
                               << doc.Descriptions[i].toUpper() << doc.LatinNames[i]
                               << doc.FirstLandings[i] << doc.Details[i] << doc.Origins[i]
                               << doc.Allergens[i] << doc.Productions[i] << doc.Suppliers[i];
                    }
                    values.removeAll(QString());
                    // Longest first: if a short value that is part of a longer one were replaced
                    // first, the longer one would no longer be found and its remains would count
                    // as unknown text.
                    std::sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
                        return a.size() > b.size();
                    });
                    // The built-in captions are allowed in every round because the old layout uses
                    // that wording with either letterhead setting.
                    const QStringList captions =
                        common + kind.captions + (letterhead ? builtIn : heading) + builtIn;

                    rec->clear();
                    const PrintOutcome out = PrintTransportDocument(kind.layout, in);
                    ASSERT_TRUE(out.printed);
                    const plat::RecordedDocument& d = rec->lastDocument();
                    int ovals = 0;
                    for (const plat::DrawnItem& item : d.items) {
                        if (item.kind == plat::DrawnItem::Ellipse) ++ovals;
                        if (item.kind != plat::DrawnItem::Text) continue;
                        const QString text = item.text.trimmed();
                        if (text.isEmpty()) continue;
                        // A value of a digit or two (packages) stands alone.
                        if (values.contains(text)) continue;
                        QString rest = text;
                        // Values of one or two characters are not replaced inside longer texts. A
                        // package count of "1" would break "pagina 1 di 1" into pieces that are no
                        // caption.
                        for (const QString& v : std::as_const(values))
                            if (v.trimmed().size() > 2)
                                rest.replace(v.trimmed(), QStringLiteral("\x01"));
                        // For example, "1.234,500 € 12,00" becomes marker, " € ", marker, and
                        // splits into an empty piece, the caption " € " and another empty piece. A
                        // value read from the changed settings would remain as a piece with the
                        // marker word in it.
                        for (const QString& piece : rest.split(QChar(1)))
                            EXPECT_TRUE(piece.isEmpty() || captions.contains(piece))
                                << "drawn \"" << text.toStdString() << "\": \""
                                << piece.toStdString() << "\" is no caption";
                    }
                    // Compared with the choice made at composition, which by now is the opposite
                    // of the setting.
                    EXPECT_EQ(ovals > 0, extras);
                    const QStringList texts = d.texts();
                    // The letterhead the composition chose is the one drawn.
                    if (kind.layout != DocLayout::Old) {
                        // The old layout is left out here; the next check expects it to draw the
                        // firm's letterhead whichever way the switch stood.
                        EXPECT_EQ(texts.contains(in.headingLines[0]), !letterhead);
                    }
                    EXPECT_EQ(texts.contains(in.letterhead[0]),
                              letterhead || kind.layout == DocLayout::Old);
                    // A sanitary document's footers, from the composition.
                    EXPECT_EQ(texts.contains(in.sanitaryFooters[1]), !transport);
                }
}

// Only -1 in the first argument turns the newer layouts on: 1 counts as off, like 0, and gives the
// old layout whatever the second argument says. The second then chooses between new and allergens.
// The printed number loses its blanks and the suffix in brackets; if nothing is left, a ruled line
// is printed for a number written by hand.
TEST_F(Layouts, LayoutChoiceAndPrintedNumber) {
    EXPECT_EQ(ChooseDocLayout(-1, 0), DocLayout::New);
    EXPECT_EQ(ChooseDocLayout(-1, -1), DocLayout::Allergens);
    EXPECT_EQ(ChooseDocLayout(1, -1), DocLayout::Old);
    EXPECT_EQ(ChooseDocLayout(0, 0), DocLayout::Old);
    EXPECT_EQ(PrintedDocumentNumber(" 123 (ds)"), "123");
    EXPECT_EQ(PrintedDocumentNumber("(ddt)"), "______________");
    EXPECT_EQ(PrintedDocumentNumber(""), "______________");
}

} // namespace

// The built-in letterhead setting is read from its key in any letter case;
// a missing key or a value that is no 16-bit number leaves it off.
TEST_F(TransportTest, BuiltInLetterheadSettingAsTheFileHoldsIt) {
    // 70000 does not fit in 16 bits; cut down to them it would give 4464, which is not zero and
    // would pass for on. The expected 0 shows that it is refused instead.
    const struct {
        const char* line;
        short expected;
    } cases[] = {
        {"", 0},
        {"FlagIntestazioneInterna=-1", -1},
        {"flagintestazioneinterna=-1", -1},
        {"FlagIntestazioneInterna=0", 0},
        {"FlagIntestazioneInterna=70000", 0},
    };
    for (const auto& c : cases) {
        app.write(QStringLiteral("Velmor_2020.ini"), QByteArray("[VELMO]\r\n") + c.line + "\r\n");
        // Starts from a value no case expects, so a load that left the setting untouched would
        // fail, also in the cases that should end at 0.
        Transport().BuiltInLetterheadOn = 7;
        LoadTransportSettings();
        EXPECT_EQ(Transport().BuiltInLetterheadOn, c.expected) << c.line;
    }
}
