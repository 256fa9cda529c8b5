/*
 * Follows a day's sale rows on their way to transport documents and back. DocumentWindowRows picks
 * the rows to work on, BuildDocumentList makes a document for each customer with a positive price,
 * CollectDocumentRows takes the rows of one customer through a CustomerRowIndex, and
 * ComposeDocument groups them into printed lines. WriteDocumentNumbers carries the numbers of the
 * list back to the day's rows. A customer is known by code where there is one and otherwise by
 * name, with case and outer blanks ignored. Table rows count from 1, the lists of a composed
 * document from 0, so line i belongs to doc.rows row i + 1.
 */
#include "TransportFixture.h"

#include "store/RecordFields.h"
#include "transport/DocComposition.h"

namespace {

using Docs = QList<QPair<QString, QString>>;

class Composition : public TransportTest {};

TEST_F(Composition, OneDocumentPerCustomerWithAPositivePrice) {
    // The expected pairs are customer name and document number. Both come from the customer's last
    // row with a positive price: for A, 5,00 with "001" and then 7,00 with "002" give "002", while
    // a later row priced 0 leaves "003" in place. The same rule lets an empty number win, as with
    // Marino Bar, whose last row has none although the row before it has "003".
    struct Case {
        const char* what;
        QList<QStringList> rows;
        Docs documents;
    };
    const Case cases[] = {
        {"credit notes and zero prices make no document",
         {SaleRow("A", "5,00", {{DayField::TransportDocNumber, "001"}}),
          SaleRow("A", "7,00", {{DayField::TransportDocNumber, "002"}}), SaleRow("B", "0"),
          SaleRow("C", "-3,00")},
         {{"A", "002"}}},
        {"names differing in case are one customer",
         {SaleRow("rossi", "5"), SaleRow("ROSSI", "6")},
         {{"ROSSI", ""}}},
        {"a last row priced 0 does not take the document away",
         {SaleRow("A", "5", {{DayField::TransportDocNumber, "003"}}), SaleRow("A", "0")},
         {{"A", "003"}}},
        {"one code under two names is one document",
         {SaleRow("Bar Marino", "5",
                  {{DayField::CustomerCode, "00107"}, {DayField::TransportDocNumber, "003"}}),
          SaleRow("Marino Bar", "6", {{DayField::CustomerCode, " 00107 "}})},
         {{"Marino Bar", ""}}},
        {"two customers of one name are two documents",
         {SaleRow("Pesce Blu", "5", {{DayField::CustomerCode, "00201"}}),
          SaleRow("Pesce Blu", "6",
                  {{DayField::CustomerCode, "00202"}, {DayField::TransportDocNumber, "007"}})},
         {{"Pesce Blu", "007"}, {"Pesce Blu", ""}}},
        {"listed from the last name to the first",
         {SaleRow("Bruni", "5", {{DayField::TransportDocNumber, "004"}}), SaleRow("alfa", "2"),
          SaleRow("Conti", "3")},
         {{"Conti", ""}, {"Bruni", "004"}, {"alfa", ""}}},
        {"a price that is no number makes no document", {SaleRow("A", "abc")}, {{"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextTable rows = DocumentWindowRows(TableOf(c.rows));
        // A list without documents still holds one blank row, so the price "abc" gives a pair of
        // empty texts and not an empty list. Code that counts documents by rows must allow for
        // this.
        EXPECT_EQ(DocumentsOf(BuildDocumentList(rows)), c.documents);
    }
}

TEST_F(Composition, WindowRowsDropCreditNotesButNeverTheLastRow) {
    const TextTable rows = DocumentWindowRows(
        TableOf({SaleRow("Zeta", "-1"), SaleRow("alfa", "2"), SaleRow("Beta", "0")}));
    // Negative prices go, but a zero price stays among the window rows even though it makes no
    // document. Zeta is dropped, leaving alfa and Beta.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows(DayField::CustomerName, 1), "alfa");
    EXPECT_EQ(rows(DayField::CustomerName, 2), "Beta");
    // A table of nothing but credit notes keeps one row, so the result is never left without rows
    // here.
    EXPECT_EQ(DocumentWindowRows(TableOf({SaleRow("Zeta", "-1")})).rowCount(), 1);
}

// The example line of the traceability texts, and its FAO variant.
TEST_F(Composition, TraceabilityTextsOfALine) {
    // Most coded fields hold a short code, a blank and a wording, and the printed texts keep the
    // wording: "WHL Intero" prints as "Intero" and "IT Italia" as "Italia". The species is not set
    // here, so "orata" in the description comes from SaleRow.
    const QStringList row = SaleRow("A", "12,5",
                                    {{DayField::Lot, "L7"},
                                     {DayField::FaoCode, "SBG"},
                                     {DayField::Family, "Pesci"},
                                     {DayField::PhysicalState, "FRE Fresco / Refrigerato"},
                                     {DayField::Processing, "XXX Non Lavorato"},
                                     {DayField::Presentation, "WHL Intero"},
                                     {DayField::FishingGear, "RDT Reti da traino"},
                                     {DayField::CatchZone, "A0227 - Atlantico nord-orientale"},
                                     {DayField::Origin, "IT Italia"},
                                     {DayField::Allergens, "XXX Presenti"},
                                     {DayField::LatinName, " Sparus aurata "},
                                     {DayField::FirstLanding, "Chioggia"},
                                     {DayField::Weight, "12,5"},
                                     {DayField::Packages, "3"}});
    const TextTable zones = TableOf({{"A0227 - Atlantico nord-orientale", "FAO n.27"}}, 2);
    CompositionOptions options;
    // The options hold the address of the table, not a copy, so the table has to live until
    // ComposeDocument has returned.
    options.zones = &zones;
    const ComposedDocument doc = ComposeDocument(TableOf({row}), options);
    ASSERT_EQ(doc.lineCount(), 1);
    EXPECT_EQ(doc.Descriptions[0], "L7 - orata");
    // The two blanks before "Non Lavorato" are part of the expected text: the blank after the code
    // "XXX" stays and follows the one after the comma. Tidying the spacing would change what is
    // printed.
    EXPECT_EQ(
        doc.Details[0],
        "SBG (Pesci): Fresco / Refrigerato,  Non Lavorato, Intero, Attr.pesca=Reti da traino");
    EXPECT_EQ(doc.Origins[0], "A0227 - Atlantico nord-orientale Prov. Italia");
    EXPECT_EQ(doc.Allergens[0], "Allergeni: Presenti");
    EXPECT_EQ(doc.LatinNames[0], "Sparus aurata");
    EXPECT_EQ(doc.FirstLandings[0], "Chioggia");
    EXPECT_EQ(doc.Packages[0], 3);
    // Weight and price are typed with a decimal comma, so "12,5" must be read as 12.5 and not stop
    // at 12.
    EXPECT_DOUBLE_EQ(doc.Weights[0], 12.5);
    EXPECT_DOUBLE_EQ(doc.Prices[0], 12.5);

    options.faoZone = true;
    // With faoZone set, the zone text is looked up in the zone table and its area takes its place,
    // behind "ZonaP=". The rest of the origin text is unchanged.
    EXPECT_EQ(ComposeDocument(TableOf({row}), options).Origins[0], "ZonaP=FAO n.27 Prov. Italia");
}

// The wording of the origin depends on the zone. One beginning with A gets "Prov.", a farmed one
// "Allevato in" even though it begins with A, and others, the empty zone included, get ",
// provenienza". The FAO option changes nothing for a zone such as "C - Prodotto di acquacoltura".
TEST_F(Composition, ZoneOriginDetailsAndAllergenTexts) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, QString>> fields;
        bool fao;
        QString origins, details, allergens;
    };
    // Details of a row with none of the fields filled: "000" stands in for a FAO code that is
    // missing or too short, such as "SB", and the brackets, commas and "Attr.pesca=" stay with
    // nothing between them.
    const QString emptyDetails = "000 ():, , , Attr.pesca=";
    const Case cases[] = {
        {"zone not beginning with A",
         {{DayField::CatchZone, "C - Prodotto di acquacoltura"}, {DayField::Origin, "IT Italia"}},
         true,
         "C - Prodotto di acquacoltura, provenienza Italia",
         emptyDetails,
         ""},
        {"farmed",
         {{DayField::CatchZone, "A - Acquicoltura marina"}, {DayField::Origin, "GR Grecia"}},
         false,
         "A - Acquicoltura marina Allevato in Grecia",
         emptyDetails,
         ""},
        {"zone missing from the zone list",
         {{DayField::CatchZone, "A999"}, {DayField::Origin, "ES Spagna"}},
         true,
         "ZonaP=A999 Prov. Spagna",
         emptyDetails,
         ""},
        {"empty origin", {{DayField::CatchZone, "A0227"}}, false, "A0227 Prov. ", emptyDetails, ""},
        {"short FAO code and placeholder codes",
         {{DayField::FaoCode, "SB"},
          {DayField::PhysicalState, "non specificato"},
          {DayField::Presentation, "non specificato"},
          {DayField::Allergens, "xxx Assenti"}},
         false,
         ", provenienza ",
         "000 (): specificato, , specificato, Attr.pesca=",
         "Allergeni: Assenti"},
        {"allergens not from the list",
         {{DayField::Allergens, "-"}},
         false,
         ", provenienza ",
         emptyDetails,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompositionOptions options;
        options.faoZone = c.fao;
        // The zone table has its columns but no rows, so each lookup fails. With the FAO option
        // on, zone "A999" is then printed itself after "ZonaP=" and the origin is not lost.
        const TextTable zones(ZoneField::Count, 0);
        options.zones = &zones;
        const ComposedDocument doc =
            ComposeDocument(TableOf({SaleRow("A", "5", c.fields)}), options);
        ASSERT_EQ(doc.lineCount(), 1);
        EXPECT_EQ(doc.Origins[0], c.origins);
        // The code is cut off by position, without checking that there is one. "non specificato"
        // has none, so it loses its first word and prints as "specificato".
        EXPECT_EQ(doc.Details[0], c.details);
        // The allergen text appears when the field starts with "XXX" in either case. "xxx Assenti"
        // gives "Allergeni: Assenti", while "-" gives no text at all.
        EXPECT_EQ(doc.Allergens[0], c.allergens);
    }
}

TEST_F(Composition, RowsGroupOnSpeciesPriceLotAndMergeCodes) {
    const TextTable rows = TableOf({
        SaleRow("A", "5,00",
                {{DayField::CatchZone, "A0227"},
                 {DayField::Weight, "10,5"},
                 {DayField::Packages, "2"}}),
        SaleRow(
            "A", "5,00",
            {{DayField::CatchZone, "A0337"}, {DayField::Weight, "4"}, {DayField::Packages, "1"}}),
        SaleRow("A", "6,00", {{DayField::Weight, "1"}}),
        SaleRow("A", "5,00",
                {{DayField::Lot, "L2"}, {DayField::Weight, "2"}, {DayField::Packages, "x"}}),
    });
    const ComposedDocument doc = ComposeDocument(rows, {});
    // Four rows make three lines. The first two agree in species, price and lot and are added up:
    // 10,5 + 4 = 14.5 in weight and 2 + 1 = 3 packages. Their zones differ, which does not keep
    // them apart; the line shows the zone of the first, A0227.
    ASSERT_EQ(doc.lineCount(), 3);
    EXPECT_DOUBLE_EQ(doc.Weights[0], 14.5);
    EXPECT_EQ(doc.Packages[0], 3);
    EXPECT_TRUE(doc.Origins[0].startsWith("A0227"));
    // Lines do not follow the order of the rows: the L2 row at 5,00 was entered last but comes
    // before the row at 6,00.
    EXPECT_EQ(doc.Descriptions[1], "L2 - orata");
    EXPECT_EQ(doc.Packages[1], 0); // packages that are no number count as none
    EXPECT_DOUBLE_EQ(doc.Prices[2], 6.0);
}

// Every line says whether its fish was caught or farmed, and names the
// supplier it came from with the supplier's address; rows of two suppliers
// never merge into one line.
TEST_F(Composition, LinesCarryProductionAndSupplier) {
    const struct {
        QString zone, production;
    } zones[] = {
        {"A083721 - Mediterraneo Adriatico", "pescato"},
        {"B - Prodotto della pesca in acqua dolce", "pescato"},
        {"C - Prodotto di acquacoltura", "allevato"},
        {" c - prodotto di acquacoltura", "allevato"},
        {"A - Acquicoltura marina", "allevato"},
        {"Allevato in valle", "allevato"},
        {"", "pescato"},
    };
    // Farmed zones are recognised by their wording as well as by the letter C, with case and
    // leading blanks ignored: "A - Acquicoltura marina" and "Allevato in valle" both count.
    // Anything else is caught fish, including an empty zone.
    for (const auto& z : zones)
        EXPECT_EQ(ProductionOfZone(z.zone), z.production) << z.zone.toStdString();

    const TextTable suppliers =
        TableOf({{"0001", "Pesca Adriatica S.n.c.", "di Bellandi", "Via dei Pescatori 22",
                  "47910 Orvanta (OV)", "02345678901", "6.5", "PAD", ""}},
                SupplierField::Count);
    // The name is printed as it was passed in, without its outer blanks, and the registry adds
    // just the street and the town. The third column, the tax number and the other fields stay out
    // of the line.
    EXPECT_EQ(SupplierLine(" pesca adriatica s.n.c. ", &suppliers),
              "Fornitore: pesca adriatica s.n.c., Via dei Pescatori 22, 47910 Orvanta (OV)");
    EXPECT_EQ(SupplierLine("Ignoto", &suppliers), "Fornitore: Ignoto");
    // A null registry is allowed and gives the same line as a name that is not found.
    EXPECT_EQ(SupplierLine("Ignoto", nullptr), "Fornitore: Ignoto");

    const TextTable rows = TableOf({
        SaleRow("A", "5",
                {{DayField::Supplier, "Pesca Adriatica S.n.c."},
                 {DayField::CatchZone, "C - Prodotto di acquacoltura"},
                 {DayField::MergeCodes, "M1"}}),
        SaleRow("A", "5", {{DayField::Supplier, "Lagunare"}, {DayField::MergeCodes, "M1"}}),
        SaleRow("A", "5",
                {{DayField::Supplier, "Pesca Adriatica S.n.c."}, {DayField::MergeCodes, "M1"}}),
    });
    CompositionOptions options;
    options.suppliers = &suppliers;
    const ComposedDocument doc = ComposeDocument(rows, options);
    // All three rows share the merge code M1 and the price, so the supplier alone keeps Lagunare
    // apart. The first and third rows merge although one has a zone and the other none, and the
    // line takes "allevato" from the first.
    ASSERT_EQ(doc.lineCount(), 2);
    QStringList seen;
    for (int i = 0; i < 2; ++i) {
        seen << doc.Suppliers[i] + " / " + doc.Productions[i];
        EXPECT_EQ(doc.rows(DayField::MergeCodes, i + 1), "M1");
    }
    // Sorting before the comparison leaves the order of the two suppliers' lines open.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"Fornitore: Lagunare / pescato",
                                 "Fornitore: Pesca Adriatica S.n.c., Via dei Pescatori 22, 47910 "
                                 "Orvanta (OV) / allevato"}));
    // Grouping must not lose or double any weight. The rows set none, so each has the default of
    // SaleRow, and three times 10 is 30.
    EXPECT_DOUBLE_EQ(doc.Weights[0] + doc.Weights[1], 30);
}

// A composed line names its supplier as the registry lookup does, however
// the row writes the name: blanks around and letter case aside, the first
// of two registry rows of one name, a name not in the registry alone.
TEST_F(Composition, EachLineNamesItsSupplierAsTheRegistryLookupDoes) {
    // The second and third rows are the same name in different case, and just the later one has a
    // town. A lookup that took the later row, or filled gaps from it, would show up as a different
    // address. The fourth has a name with blanks around it and no address.
    const TextTable suppliers = TableOf(
        {{"0001", "Pesca Adriatica", "", "Via dei Pescatori 22", "47910 Orvanta", "", "", "", ""},
         {"0002", "MAREA", "", "Molo 1", "", "", "", "", ""},
         {"0003", "marea", "", "Molo 2", "60100 Ancona", "", "", "", ""},
         {"0004", " Ittica Sud ", "", "", "", "", "", "", ""}},
        SupplierField::Count);
    const QStringList names = {
        "Pesca Adriatica", " pesca ADRIATICA ", "Marea", "marea  ", "Ittica Sud", "Ignoto", ""};
    QList<QStringList> rows;
    for (int i = 0; i < names.size(); ++i)
        rows << SaleRow("A", "5",
                        {{DayField::Supplier, names[i]}, {DayField::Lot, QString::number(i)}});
    CompositionOptions options;
    options.suppliers = &suppliers;
    const ComposedDocument doc = ComposeDocument(TableOf(rows), options);
    ASSERT_EQ(doc.lineCount(), names.size());
    QStringList composed, lookedUp;
    for (int i = 0; i < doc.lineCount(); ++i) {
        composed << doc.Suppliers[i];
        // The name is taken from the composed row and not from names[i], because composing may put
        // the lines in another order.
        lookedUp << SupplierLine(doc.rows(DayField::Supplier, i + 1), &suppliers);
    }
    EXPECT_EQ(composed, lookedUp);
    // "marea  " keeps its own lower case but gets the address of the MAREA row, "Molo 1". The
    // missing town adds no trailing comma.
    EXPECT_TRUE(composed.contains("Fornitore: marea, Molo 1"));
    EXPECT_TRUE(composed.contains("Fornitore: Ittica Sud"));
}

TEST_F(Composition, CustomerRowsAndTheTypedNumber) {
    TextTable rows =
        DocumentWindowRows(TableOf({SaleRow("Rossi ", "5", {{DayField::TransportDocNumber, "004"}}),
                                    SaleRow("Bianchi", "3"), SaleRow("rossi", "2")}));
    // The index goes with this table and is passed together with it in each call below. It stays
    // in use after the second call has written numbers into the rows, since the customers in them
    // are the same.
    const CustomerRowIndex index(rows);
    // Starts as true so that the check below proves the call sets it to false, and does not merely
    // leave it alone.
    bool changed = true;
    // An empty code makes the key go by name, so "ROSSI" finds both "Rossi " and "rossi". The two
    // numbers passed are equal, which means nothing was typed and nothing is to be written.
    TextTable mine = CollectDocumentRows(rows, index, DocumentKey("", "ROSSI"), "", "", &changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(mine.rowCount(), 2);

    // The typed "012" differs from the earlier "004", so it is written into the table that was
    // passed in, not just into the rows returned. It also reaches the second Rossi row, which had
    // no number. A code of one blank counts as no code.
    mine = CollectDocumentRows(rows, index, DocumentKey(" ", "rossi"), "012", "004", &changed);
    EXPECT_TRUE(changed);
    for (int r = 1; r <= rows.rowCount(); ++r)
        EXPECT_EQ(rows(DayField::TransportDocNumber, r),
                  rows(DayField::CustomerName, r) == "Bianchi" ? "" : "012");

    const TextTable nobody =
        CollectDocumentRows(rows, index, DocumentKey("", "Verdi"), "", "", &changed);
    // An unknown customer gives one blank row and not an empty table, so ComposeDocument can still
    // make its line, with the details of a row that has nothing filled in.
    EXPECT_EQ(nobody.rowCount(), 1);
    EXPECT_EQ(ComposeDocument(nobody, {}).Details[0], "000 ():, , , Attr.pesca=");
}

// With codes, a document's rows and its number go by the code: one name
// under two codes is two customers, one code under two names one customer.
TEST_F(Composition, RowsAndNumbersGoByCustomerCode) {
    auto row = [](const QString& name, const QString& code) {
        return SaleRow(name, "5", {{DayField::CustomerCode, code}});
    };
    TextTable dayBook = TableOf({row("Pesce Blu", "00201"), row("Pesce Blu", "00202"),
                                 row("Bar Marino", "00107"), row("Marino Bar", "00107 ")});
    // The window rows are a table of their own. Numbers given to the documents reach the day book
    // through WriteDocumentNumbers further down.
    TextTable rows = DocumentWindowRows(dayBook);
    const TextTable documents = BuildDocumentList(rows);
    // Four rows give three documents: 00201, 00202, and 00107 for the last two, whose codes differ
    // by a trailing blank.
    ASSERT_EQ(documents.rowCount(), 3);
    const CustomerRowIndex index(rows);
    bool changed = false;
    // With a code in the key the name is not compared: "x" matches no row, yet both rows of 00107
    // are found.
    EXPECT_EQ(
        CollectDocumentRows(rows, index, DocumentKey("00107", "x"), "", "", &changed).rowCount(),
        2);
    // The name alone would match two rows; the code, with its leading blank ignored, narrows them
    // to one.
    const TextTable blu =
        CollectDocumentRows(rows, index, DocumentKey(" 00202", "Pesce Blu"), "", "", &changed);
    ASSERT_EQ(blu.rowCount(), 1);
    EXPECT_EQ(blu(DayField::CustomerCode, 1), "00202");

    TextTable numbered = documents;
    // Gives the documents the numbers 001, 002 and 003. They have to differ, or a number written
    // to the wrong customer would go unnoticed.
    for (int r = 1; r <= numbered.rowCount(); ++r)
        numbered(DocListField::Number, r) = QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
    WriteDocumentNumbers(dayBook, numbered);
    // Looks the number up by code, so the test does not depend on the order of the documents. A
    // code that is not listed gives an empty text, which no number written here can equal.
    auto numberOfCode = [&](const QString& code) {
        for (int r = 1; r <= numbered.rowCount(); ++r)
            if (numbered(DocListField::Code, r) == code) return numbered(DocListField::Number, r);
        return QString();
    };
    EXPECT_EQ(dayBook(DayField::TransportDocNumber, 1), numberOfCode("00201"));
    EXPECT_EQ(dayBook(DayField::TransportDocNumber, 2), numberOfCode("00202"));
    EXPECT_NE(dayBook(DayField::TransportDocNumber, 1), dayBook(DayField::TransportDocNumber, 2));
    EXPECT_EQ(dayBook(DayField::TransportDocNumber, 3), numberOfCode("00107"));
    EXPECT_EQ(dayBook(DayField::TransportDocNumber, 4), numberOfCode("00107"));
}

TEST_F(Composition, NumbersReachPositivePriceRowsOfTheirCustomerOnly) {
    TextTable dayBook = TableOf({
        SaleRow("Rossi", "5", {{DayField::TransportDocNumber, "old"}}),
        SaleRow("Rossi", "0", {{DayField::TransportDocNumber, "old"}}),
        SaleRow("Rossi", "-2", {{DayField::TransportDocNumber, "old"}}),
        SaleRow("ROSSI ", "7"),
        SaleRow("Bianchi", "3", {{DayField::TransportDocNumber, "old"}}),
    });
    WriteDocumentNumbers(dayBook, Documents({{"rossi", "012 (ds)"}, {"Verdi", "009"}}));
    QStringList numbers;
    for (int r = 1; r <= dayBook.rowCount(); ++r)
        numbers.append(dayBook(DayField::TransportDocNumber, r));
    // "rossi" reaches rows 1 and 4, since case and the trailing blank do not count. The rows
    // priced 0 and -2 belong to the same customer but keep "old". Bianchi is not in the list and
    // keeps its number, and Verdi, who has no rows, changes nothing.
    EXPECT_EQ(numbers, (QStringList{"012 (ds)", "old", "old", "012 (ds)", "old"}));

    // Numbers taken off leave one blank.
    WriteDocumentNumbers(dayBook, Documents({{"rossi", ""}, {"Bianchi", " "}}));
    numbers.clear();
    for (int r = 1; r <= dayBook.rowCount(); ++r)
        numbers.append(dayBook(DayField::TransportDocNumber, r));
    // A customer listed with an empty number is not the same as one left out: Bianchi kept "old"
    // before and is cleared now. An empty number and a blank one both store a single blank, and
    // rows without a positive price are again passed over.
    EXPECT_EQ(numbers, (QStringList{" ", "old", "old", " ", " "}));
}

} // namespace
