/*
 * Checks, character by character, the text lines built from the day book: its rows, the title line
 * above them and the number patterns inside a row. Rows come from the global Data().DayBookTable
 * and titles from Vals().DayBookFieldTitles, so a test first fills that state and then asks for
 * the line. There is no fixture to put the state back, so a new test must set whatever it reads.
 */
#include "DayBookTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/ListSink.h"

#include <gtest/gtest.h>

namespace {

// Puts one row into the day book: fields given by number, the rest empty.
void setRow(const QList<QPair<int, QString>>& fields) {
    TextTable& t = Data().DayBookTable;
    t.resize(kDayBookFieldCount, 1);
    for (const auto& [f, text] : fields)
        t(f, 1) = text;
}

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

} // namespace

TEST(DayListLine, FullRow) {
    setRow({{1, "0007"},
            {2, "Pescheria Rossi Srl Trieste"},
            {3, "Trattoria al Porto"},
            {4, "00123"},
            {5, "ORATA"},
            {6, "A0227 - Atlantico nord-orientale"},
            {7, "5,5"},
            {8, "12,3"},
            {9, "10"},
            {18, "IT Italia"},
            {19, "L240105"},
            {20, "15 (ddt)"},
            {21, "27"},
            {26, "GNS Reti da posta"},
            {27, "SBG"},
            {28, "T3 Taglia 3"},
            {29, "FRE Fresco"},
            {30, "INT Intero"},
            {31, "WHL"},
            {33, "  consegna urgente  "}});
    // The supplier is cut to 20 characters, the zone to 7 and the origin to 6; the customer is
    // padded to 20, the species to 15 and the lot to 12. The last codes keep three characters and
    // a blank follows, so "T3 Taglia 3" gives "T3 " and one blank more.
    const QString expected = "0007 | " + QString("Pescheria Rossi Srl ") + " | " + "00123 " +
                             "Trattoria al Porto" + blanks(2) + " | " + "ORATA" + blanks(10) +
                             " | " + "A0227 -" + " | " + "10% 05,50 012,30 IT Ita" + " | " +
                             "15 (ddt)" + " | " + "27" + " | " + "L240105" + blanks(5) + "SBG" +
                             " | " + "GNS T3  FRE INT WHL " + "consegna urgente ";
    EXPECT_EQ(FormatDayBookRow(1), expected);
}

TEST(DayListLine, PlaceholderRow) {
    Data().DayBookTable = TextTable(kDayBookFieldCount, 0);
    Data().DayBookTable.appendRow(PlaceholderDayBookRow());
    const QString line = FormatDayBookRow(1);
    EXPECT_TRUE(line.startsWith("0001 | Modificare questa ri | ")) << line.toStdString();
    const QString amount = "% " + blanks(17);
    // Empty codes are not padded to three characters: the five at the end leave just their five
    // separating blanks, and the empty comment adds its own.
    EXPECT_EQ(line, "0001 | Modificare questa ri |  " + blanks(20) + " | " + blanks(15) + " | " +
                        " | " + amount + " | " + " | " + " | " + blanks(12) + " | " +
                        QString(5, QLatin1Char(' ')) + " ");
}

TEST(DayListLine, AmountBlock) {
    struct Case {
        // The price, unlike the weight, is rounded to two decimals, so 1234,567 shows 1234,57. A
        // text that is no number, such as n.d., stays as it is. Blocks shorter than 19 characters
        // are filled up to 19.
        QString vat, weight, price, origin, block;
    } cases[] = {
        // One-digit rates get a blank in front; a long block is not cut.
        {"4", "5,5", "12,3", "IT Italia", " 4% 05,50 012,30 IT Ita"},
        {"22", "0,5", "1234,567", "", "22% 00,50 1234,57  "},
        {"10", "", "", "", "10%   " + blanks(13)},
        {"10", "n.d.", "-3,5", "FR", "10% n.d. -003,50 FR"},
        {"", "1", "2", "ES", "% 01,00 002,00 ES  "},
        // The weight as stored: every decimal it has, never rounded away.
        {"10", "12,345", "9", "IT", "10% 12,345 009,00 IT"},
        {"10", "31,005", "9", "IT", "10% 31,005 009,00 IT"},
        {"10", "0,125", "9", "", "10% 00,125 009,00  "},
        {"10", "-2,5", "9", "", "10% -02,50 009,00  "},
        {"10", "7,1234", "9", "", "10% 07,1234 009,00 "},
    };
    for (const Case& c : cases) {
        setRow({{9, c.vat}, {7, c.weight}, {8, c.price}, {18, c.origin}});
        const QString line = FormatDayBookRow(1);
        // The block sits between the zone's bar and the next bar.
        const QString start =
            " | " + blanks(20) + " |  " + blanks(20) + " | " + blanks(15) + " | " + " | ";
        ASSERT_TRUE(line.startsWith(start)) << line.toStdString();
        // Three characters beyond the block are compared, so the next bar must follow at once; a
        // block cut short or filled too far fails.
        EXPECT_EQ(line.mid(start.size(), c.block.size() + 3), c.block + " | ")
            << c.vat.toStdString() << " " << c.price.toStdString();
    }
}

TEST(DayListLine, WidthsAndInvoiceMarks) {
    setRow(
        {{2, "Rossi"}, {5, "SOGLIOLA NOSTRANA GRANDE"}, {6, "A0227 - Atlantico nord-orientale"}});
    const QString line = FormatDayBookRow(1);
    EXPECT_TRUE(line.startsWith(" | Rossi" + blanks(15) + " |  " + blanks(20) +
                                " | SOGLIOLA NOSTRA | A0227 - | "))
        << line.toStdString();

    struct Mark {
        // NA in either case is shown in capitals with its number filled to three digits, so na5
        // gives NA005. If what follows is no number it counts as 0, hence NA000. NA alone is set
        // between blanks to the same five characters; texts without both letters stay unchanged.
        QString f21, shown;
    } marks[] = {{"NA7", "NA007"}, {"NA12", "NA012"}, {"na5", "NA005"},
                 {"NAx", "NA000"}, {"NA", " NA  "},   {"na", " NA  "},
                 {"N", "N"},       {"1234", "1234"},  {"", ""}};
    for (const Mark& m : marks) {
        // Fields 20 and 19 stand on either side of the mark in the line, so even an empty mark is
        // pinned to its place.
        setRow({{20, "D"}, {21, m.f21}, {19, "LOTTO"}});
        EXPECT_TRUE(FormatDayBookRow(1).contains(" | D | " + m.shown + " | LOTTO" + blanks(7)))
            << m.f21.toStdString() << ": " << FormatDayBookRow(1).toStdString();
    }
}

TEST(DayListLine, CommentShownInFullWithoutOuterBlanks) {
    const QString comment = QString(250, QLatin1Char('c'));
    setRow({{33, "   " + comment + "  "}});
    EXPECT_TRUE(FormatDayBookRow(1).endsWith(" " + comment + " "));
}

TEST(DayListTitle, StandardTitlesGiveA134CharacterLine) {
    Vals().DayBookFieldTitles = kTitles;
    const QString line = DayListHeaderText();
    EXPECT_EQ(line, "Num. | " + QString("Fornitore") + blanks(11) + " | " + "Cod.  " + "Cliente" +
                        blanks(13) + " | " + "Specie" + blanks(9) + " | " + "Z.Pesca |" +
                        "iva   Kg    Euro Pr.     | " + "DDT" + " | " + "N.Fat | " + " Lotto ");
    EXPECT_EQ(line.size(), 134);

    // An entry is put in beforehand because filling must replace the list's content, not add to
    // it.
    Sinks().dayListTitle->append("old");
    FillDayListHeader();
    EXPECT_EQ(Sinks().dayListTitle->items(), QStringList({line}));
}

TEST(DayListTitle, EmptyTitlesLeaveTheFixedPieces) {
    // Without titles the name columns keep their widths of 20, 20 and 15 as blanks, while the
    // first title and the one before N.Fat have no width of their own and vanish.
    Vals().DayBookFieldTitles.clear();
    EXPECT_EQ(DayListHeaderText(), " | " + blanks(20) + " | Cod.  " + blanks(20) + " | " +
                                       blanks(15) +
                                       " | Z.Pesca |iva   Kg    Euro Pr.     |  | N.Fat |  Lotto ");
}

TEST(DayListLine, NewFirstRowText) {
    // Three digits and the whole text here, whereas the list line in PlaceholderRow shows 0001 and
    // cuts the text at 20.
    EXPECT_EQ(NewFirstRowText(), "001 | Modificare questa riga...");
}

TEST(DayListNumbers, PatternsAgreeWithTheFormatFunction) {
    // Plain texts take a short way; it must give what Format gives.
    QStringList texts = {"0",
                         "5",
                         "5,5",
                         "12,3",
                         "-3,5",
                         "0,005",
                         "0,0049",
                         "99,995",
                         "999,995",
                         "-0,001",
                         "-0",
                         "007,10",
                         "2,675",
                         "1,005",
                         "123456789012345",
                         "12345678901234,5",
                         "0,000000000000001",
                         "9999999,9999",
                         "100000",
                         "99999"};
    // Adds 3000 scattered but repeatable numbers. The width for the decimals is only a minimum: i
    // = 1 asks for two digits but gives 7919,4729, and i = 0 gives -0,0. The largest product is
    // about 314 million, so a 32-bit int holds it.
    for (int i = 0; i < 3000; ++i) {
        const int whole = (i * 7919) % 200000;
        const int frac = (i * 104729) % 10000;
        texts.append(QStringLiteral("%1%2,%3")
                         .arg(i % 5 == 0 ? "-" : "")
                         .arg(whole)
                         .arg(frac, i % 4 + 1, 10, QLatin1Char('0')));
    }
    struct Pattern {
        int whole, decimals;
        QString mask;
    } patterns[] = {{2, 2, "#00.00"}, {3, 2, "#000.00"}, {5, 3, "00000.000"}};
    for (const Pattern& p : patterns) {
        for (const QString& t : std::as_const(texts)) {
            double v = 0;
            ASSERT_TRUE(plat::ToDouble(t, &v)) << t.toStdString();
            EXPECT_EQ(FormatNumberText(t, p.whole, p.decimals), plat::Format(v, p.mask))
                << t.toStdString() << " " << p.mask.toStdString();
        }
    }
    // Texts that are not plain numbers go the long way or stay unchanged: a
    // number with a thousands separator is none to any document, and the
    // list shows it as it stands rather than a number no paper carries.
    EXPECT_EQ(FormatNumberText("1.234,5", 3, 2), "1.234,5");
    // A single point without a comma is read as the decimal sign, unlike the point in the text
    // above.
    EXPECT_EQ(FormatNumberText("12.5", 3, 2), "012,50");
    EXPECT_EQ(FormatNumberText(" 7 ", 2, 2), "07,00");
    EXPECT_EQ(FormatNumberText("abc", 2, 2), "abc");
    EXPECT_EQ(FormatNumberText("", 3, 2), "");
    EXPECT_EQ(FormatNumberText("12,5x", 3, 2), "12,5x");
}
