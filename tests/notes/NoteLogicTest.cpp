// The day-book notes without their window: the supplier list with and
// without origin, entries taken apart, the rows a supplier's note collects,
// the values a printed row shows and the page shape.

#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "notes/NoteLogic.h"

#include <gtest/gtest.h>

namespace {

// A plain aggregate of UTF-8 literals, so that a day can be written inline as a brace list of
// supplier and origin pairs.
struct SupplierOrigin {
    const char* supplier;
    const char* origin;
};

// Builds a day book from the pairs in the order given, without sorting. The rows are numbered from
// 0001 because n is raised before it is used, so three pairs give 0001, 0002 and 0003. The fields
// after the origin keep the defaults of Sale.
TextTable dayOf(std::initializer_list<SupplierOrigin> rows) {
    QList<QStringList> list;
    int n = 0;
    for (const SupplierOrigin& r : rows)
        list.append(Sale(QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0')),
                         QString::fromUtf8(r.supplier), QString::fromUtf8(r.origin)));
    return TableOf(list);
}

// The cases fix both the number of entries and their order. Rossi under IT, FR and IT again gives
// one entry without origin, while the origins A, B and A with origin give two.
TEST(NoteEntries, OnePerSupplierWithoutOriginOnePerSupplierAndOriginWithIt) {
    struct Case {
        const char* name;
        TextTable day; // already in supplier order, as the window sorts it first
        bool withoutOrigin;
        // The lines read origin, separator, supplier. Without origin the first part is empty but
        // the separator stays, hence the leading blank in " ::: Bianchi".
        QStringList expected;
    } cases[] = {
        {"a supplier spread over several origins, without origin",
         dayOf({{"Bianchi", "IT Italia"},
                {"Rossi", "IT Italia"},
                {"Rossi", "FR Francia"},
                {"Rossi", "IT Italia"}}),
         true,
         {" ::: Bianchi", " ::: Rossi"}},
        {"origins A, B and A again in row order give one entry each",
         dayOf({{"Rossi", "A"}, {"Rossi", "B"}, {"Rossi", "A"}}),
         false,
         {"A ::: Rossi", "B ::: Rossi"}},
        {"two equal entries leave one",
         dayOf({{"Rossi", "IT"}, {"Rossi", "IT"}}),
         false,
         {"IT ::: Rossi"}},
        {"keys compare without case: the last row's text is kept",
         dayOf({{"Rossi", "IT"}, {"rossi", "it"}}),
         false,
         {"it ::: rossi"}},
        {"the list is in text order, origin first, case ignored",
         dayOf({{"bianchi", "IT"}, {"Rossi", "FR"}, {"Verdi", "IT"}}),
         false,
         {"FR ::: Rossi", "IT ::: bianchi", "IT ::: Verdi"}},
        {"suppliers without a name give no entry without origin",
         dayOf({{"", "IT"}, {"", "FR"}}),
         true,
         {}},
        {"a supplier without a name has its origin entry with origin",
         dayOf({{"", "IT"}}),
         false,
         {"IT ::: "}},
    };
    for (const Case& c : cases) {
        // The lines are gathered in the order of the entries and compared as one list, so a wrong
        // order fails just as a missing or doubled entry does.
        QStringList lines;
        for (const NoteEntry& e : BuildNoteEntries(c.day, c.withoutOrigin))
            lines << NoteEntryLine(e);
        // This comparison respects case, which is how the case with "rossi" in the second row can
        // tell which of two spellings was kept.
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

TEST(NoteEntries, KeepOriginAndSupplierWholeWhateverTheyHold) {
    // A list line cannot be taken apart again when a name holds the
    // separator; the entries keep both parts as the day book has them.
    struct Case {
        const char* name;
        TextTable day;
        bool withoutOrigin;
        // The origin comes first in each pair, then the supplier. In the last case both entries
        // would read "Mare ::: Nord ::: Rossi" as a line, so only a comparison of the two parts
        // can tell them apart.
        QList<NoteEntry> expected;
    } cases[] = {
        {"the separator inside the origin",
         dayOf({{"Rossi", "Mare ::: Nord"}}),
         false,
         {{"Mare ::: Nord", "Rossi"}}},
        {"the separator inside the supplier, without origin",
         dayOf({{"Bar ::: Mare", "IT"}}),
         true,
         {{"", "Bar ::: Mare"}}},
        {"blanks around the names are kept",
         dayOf({{" Rossi ", "IT "}}),
         false,
         {{"IT ", " Rossi "}}},
        {"two suppliers whose lines read alike stay two entries",
         dayOf({{"Nord ::: Rossi", "Mare"}, {"Rossi", "Mare ::: Nord"}}),
         false,
         {{"Mare ::: Nord", "Rossi"}, {"Mare", "Nord ::: Rossi"}}},
    };
    for (const Case& c : cases) {
        const QList<NoteEntry> entries = BuildNoteEntries(c.day, c.withoutOrigin);
        // The sizes must agree before the loop, which uses one index for both lists and would
        // otherwise read past the end of the shorter one.
        ASSERT_EQ(entries.size(), c.expected.size()) << c.name;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].origin, c.expected[i].origin) << c.name;
            EXPECT_EQ(entries[i].supplier, c.expected[i].supplier) << c.name;
        }
    }
}

TEST(NoteRows, ASupplierAndOriginCollectTheirRowsInTheChosenOrder) {
    // The rows are deliberately out of number order, and the supplier and origin are written with
    // different case and outer blanks. "ROSSI" must still find " rossi ", and "IT Italia " must
    // find " it italia ".
    const TextTable work = TableOf({
        Sale(QStringLiteral("0004"), QStringLiteral("Rossi"), QStringLiteral("IT Italia"),
             QStringLiteral("Sogliola")),
        Sale(QStringLiteral("0002"), QStringLiteral(" rossi "), QStringLiteral("FR Francia"),
             QStringLiteral("Branzino")),
        Sale(QStringLiteral("0001"), QStringLiteral("Rossi"), QStringLiteral(" it italia "),
             QStringLiteral("Orata")),
        Sale(QStringLiteral("0003"), QStringLiteral("Bianchi"), QStringLiteral("IT Italia"),
             QStringLiteral("Alici")),
        Sale(QStringLiteral("0005"), QStringLiteral("Rossi"), QStringLiteral("IT Italia"),
             QStringLiteral("Orata")),
    });
    // Reduces a table to its row numbers, enough to show which rows were taken and in which order.
    // The DayField constants count from 1 and a row's list from 0, hence the subtraction.
    auto numbers = [](const TextTable& t) {
        QStringList n;
        for (const TextRow& r : t.rows())
            n.append(r.at(DayField::RowNumber - 1));
        return n;
    };
    struct Case {
        const char* name;
        QString origin;
        bool withoutOrigin, bySpecies;
        // By species the two Orata rows, 0001 and 0005, come before the Sogliola of 0004. By
        // number the same three rows read 0001, 0004, 0005.
        QStringList expected;
    } cases[] = {
        {"one origin, by row number",
         QStringLiteral("IT Italia "),
         false,
         false,
         {"0001", "0004", "0005"}},
        {"one origin, by species (equal species keep their order)",
         QStringLiteral("IT Italia"),
         false,
         true,
         {"0001", "0005", "0004"}},
        {"without origin every row of the supplier",
         QString(),
         true,
         false,
         {"0001", "0002", "0004", "0005"}},
        {"an origin the supplier does not have", QStringLiteral("GR Grecia"), false, false, {}},
    };
    for (const Case& c : cases) {
        const TextTable rows =
            CollectNoteRows(work, QStringLiteral("ROSSI"), c.origin, c.withoutOrigin, c.bySpecies);
        EXPECT_EQ(numbers(rows), c.expected) << c.name;
        // Checked for the empty result too: a note without rows still has to be a table with the
        // day book's fields.
        EXPECT_EQ(rows.fieldCount(), DayField::Count) << c.name;
    }
    // Rows are copied whole.
    const TextTable one = CollectNoteRows(work, QStringLiteral("Bianchi"), QString(), true, false);
    ASSERT_EQ(one.rowCount(), 1);
    // Table rows count from 1, so row 4 is the sale numbered 0003. Comparing the whole row also
    // covers fields that the cases above never look at.
    EXPECT_EQ(one.row(1), work.row(4));
}

TEST(NoteLine, ZoneAndBuyerColumns) {
    // The expected texts fix the rule: "A0227 - Atlantico nord-orientale" is cut to its code, with
    // or without blanks around the dash. The one-letter codes "c" and "B" also take an underscore
    // and the first two letters of the trimmed origin, giving "c_IT" and "B_FR". A zone without a
    // code stays whole but trimmed, and an empty zone stays empty whatever the origin.
    struct ZoneCase {
        QString zone, origin, expected;
    } zones[] = {
        {QStringLiteral("A0227 - Atlantico nord-orientale"), QStringLiteral("IT Italia"),
         QStringLiteral("A0227")},
        {QStringLiteral("c - Allevato"), QStringLiteral(" IT Italia"), QStringLiteral("c_IT")},
        {QStringLiteral("B Acque dolci"), QStringLiteral("FR Francia"), QStringLiteral("B_FR")},
        {QStringLiteral("  Norvegia  "), QStringLiteral("NO"), QStringLiteral("Norvegia")},
        {QStringLiteral("A083711-Baleari"), QString(), QStringLiteral("A083711")},
        {QString(), QStringLiteral("IT"), QString()},
    };
    for (const ZoneCase& z : zones)
        EXPECT_EQ(NoteZoneText(z.zone, z.origin), z.expected) << z.zone.toStdString();

    // The buyer whole, however long: the printed note fits it into its column.
    const QString name = QStringLiteral("Pescheria e Gastronomia del Mare Adriatico di Bianchi");
    // Code and name are joined by two blanks, and the code keeps its leading zeros.
    EXPECT_EQ(NoteBuyerText(QStringLiteral("00120"), name), QStringLiteral("00120  ") + name);
}

TEST(NoteLine, ValuesOfARow) {
    // The weight has a decimal comma and outer blanks, the price a decimal point; both spellings
    // must be read as numbers.
    QStringList sale = Sale(QStringLiteral("0001"), QStringLiteral("Rossi"), QStringLiteral("IT"),
                            QStringLiteral("GAMBERO ROSSO DI MAZARA DEL VALLO GRANDE"),
                            QStringLiteral(" 12,5 "), QStringLiteral("8.40"));
    sale[DayField::Lot - 1] = QStringLiteral(" l240101a ");
    sale[DayField::AccountDate - 1] = QStringLiteral("15/03/2024");
    sale[DayField::AccountTransportRef - 1] = QStringLiteral("DDT 12");
    const NoteLine line = NoteLineOf(sale);
    EXPECT_EQ(line.species, QStringLiteral("gambero rosso di mazara del vallo grande"));
    EXPECT_EQ(line.lot, QStringLiteral("L240101A"));
    EXPECT_DOUBLE_EQ(line.weight, 12.5);
    EXPECT_DOUBLE_EQ(line.price, 8.4);
    EXPECT_FALSE(line.isCredit());
    // The row does hold a reference, "DDT 12", but its price is not negative, so the reference
    // must not be taken for that of a credited invoice.
    EXPECT_TRUE(line.creditReference.isEmpty());

    // A credit note shows the reference of the credited invoice.
    QStringList credit = sale;
    credit[DayField::Price - 1] = QStringLiteral("-8,40");
    credit[DayField::AccountTransportRef - 1] = QStringLiteral("123 del 01/03/2024");
    const NoteLine c = NoteLineOf(credit);
    EXPECT_TRUE(c.isCredit());
    EXPECT_DOUBLE_EQ(c.price, -8.4);
    EXPECT_EQ(c.creditReference, QStringLiteral("123 del 01/03/2024"));

    // Texts that are not numbers count 0.
    QStringList bad = sale;
    bad[DayField::Weight - 1] = QStringLiteral("dieci");
    bad[DayField::Price - 1] = QString();
    const NoteLine b = NoteLineOf(bad);
    EXPECT_EQ(b.weight, 0);
    EXPECT_EQ(b.price, 0);
}

TEST(NotePage, RowsPerPageAndPages) {
    // The step is the distance between rows in millimetres. Many credit notes leave fewer rows on
    // a page, 15 instead of 25 and 20 instead of 30, which makes room for their heading lines.
    struct Case {
        bool wholeDay, manyCredit;
        int rows, step;
    } cases[] = {
        {false, false, 25, 7}, {false, true, 15, 6}, {true, false, 30, 6}, {true, true, 20, 6}};
    for (const Case& c : cases) {
        const NotePageShape s = NotePageShapeFor(c.wholeDay, c.manyCredit);
        EXPECT_EQ(s.rowsPerPage, c.rows);
        EXPECT_EQ(s.step, c.step);
    }
    // Pairs of row count and page count around the limits of a 25-row page. The division rounds
    // up, so 25 rows fill one page and 26 need two; no rows give no page.
    const std::pair<int, int> pages[] = {{0, 0}, {1, 1}, {25, 1}, {26, 2}, {50, 2}, {51, 3}};
    for (const auto& [rows, expected] : pages)
        EXPECT_EQ(NotePageCount(rows, 25), expected) << rows;
}

} // namespace
