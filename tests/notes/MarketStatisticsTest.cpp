// The market statistics file's lines: a sale and a credit note field by
// field, limited zone codes, comments, code-list fields, customers left out
// (excluded, imaginary), fields that would shift the ";" positions, and rows
// that cannot be exported.

#include "NotesTestSupport.h"
#include "TestSupport.h"

#include "core/Numbers.h"
#include "notes/MarketStatistics.h"

#include <QRandomGenerator>

#include <cmath>
#include <iomanip>

#include <gtest/gtest.h>

namespace {

// A row with every exported field filled, some with blanks around the value. Tests copy it and
// change only the fields they are about, so a change here alters the expected lines of several
// tests.
QStringList fullSale() {
    return DayRow({{DayField::RowNumber, QStringLiteral("0007")},
                   {DayField::Supplier, QStringLiteral("Pescheria Rossi")},
                   {DayField::CustomerName, QStringLiteral("Ristorante Mare")},
                   {DayField::CustomerCode, QStringLiteral("00120")},
                   {DayField::Species, QStringLiteral("Orata")},
                   {DayField::CatchZone, QStringLiteral("A083711 - Mediterraneo Baleari")},
                   {DayField::Weight, QStringLiteral(" 12,5 ")},
                   {DayField::Price, QStringLiteral("8,4")},
                   {DayField::AccountTransportRef, QStringLiteral("DDT 3")},
                   {DayField::Origin, QStringLiteral(" IT Italia ")},
                   {DayField::Lot, QStringLiteral(" L240314 ")},
                   {DayField::FishingGear, QStringLiteral("GNS Reti da posta")},
                   {DayField::FaoCode, QStringLiteral("SBG ")},
                   {DayField::Size, QStringLiteral("002 Media")},
                   {DayField::PhysicalState, QStringLiteral("FRE Fresco")},
                   {DayField::Presentation, QStringLiteral("WHL Intero")},
                   {DayField::InvoiceComment, QStringLiteral("  consegna entro le 10.  ")}});
}

// The day key is already in day-month-year order and goes into the line unchanged. The agent code
// has five characters and is filled with zeros to eight: AG123 becomes 000AG123. No check for
// excluded customers is set here.
MarketExportInput input(bool trim = false) {
    MarketExportInput in;
    in.dayKeyDMY = QStringLiteral("15032024");
    in.agentCode = QStringLiteral("AG123");
    in.trimZoneCodes = trim;
    return in;
}

// The sale gives 12,5 times 8,4 = 105,00. For the credit note the price is written without its
// minus, while weight and amount become -12,50 and -105,00. The reference "DDT 3" of the sale is
// replaced by a blank, but the credit note's is kept. Lot and origin lose their outer blanks,
// whereas "SBG " keeps its own.
TEST(MarketStatisticsLine, ASaleAndACreditNote) {
    QStringList credit = fullSale();
    credit[DayField::Price - 1] = QStringLiteral(" -8,4");
    credit[DayField::AccountTransportRef - 1] = QStringLiteral("123 del 01/03/2024");
    const MarketExportLines out = ComposeMarketStatistics(TableOf({fullSale(), credit}), input());
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(out.written, 2);
    EXPECT_EQ(
        out.lines,
        (QStringList{"2;15032024;QALBEN;000AG123;00000120;SBG ;A083711;IT;8,40;12,50;105,00; ;"
                     "L240314;GNS;002;FRE;WHL;consegna entro le 10",
                     "4;15032024;QALBEN;000AG123;00000120;SBG ;A083711;IT;8,40;-12,50;-105,00;"
                     "123 del 01/03/2024;L240314;GNS;002;FRE;WHL;consegna entro le 10"}));
}

// The code is the text before the first blank. The limit is not one fixed length: A083711 keeps
// six characters and A02271 five, and lower case is treated alike. Codes starting with B or C stay
// whole, even B12345678 with its nine characters.
TEST(MarketStatisticsLine, ZoneCodesWithAndWithoutTheLimit) {
    struct Case {
        const char* zone;
        const char* whole;
        const char* limited;
    } cases[] = {
        {"A083711 - Mediterraneo Baleari", "A083711", "A08371"},
        {"A02271 - Mar di Barents", "A02271", "A0227"},
        {"a02271 - minuscolo", "a02271", "a0227"},
        {"A0837", "A0837", "A0837"},
        {"A027", "A027", "A027"},
        {"C - Prodotto di acquacoltura", "C", "C"},
        {"B12345678 acque dolci", "B12345678", "B12345678"},
        {"Norvegia", "Norvegia", "Norvegia"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarketZoneCode(QString::fromUtf8(c.zone), false), QString::fromUtf8(c.whole))
            << c.zone;
        EXPECT_EQ(MarketZoneCode(QString::fromUtf8(c.zone), true), QString::fromUtf8(c.limited))
            << c.zone;
    }
    // The setting reaches the line.
    const MarketExportLines out = ComposeMarketStatistics(TableOf({fullSale()}), input(true));
    ASSERT_EQ(out.lines.size(), 1);
    // Counting from zero, field 6 is the zone code.
    EXPECT_EQ(out.lines[0].split(QLatin1Char(';')).at(6), QStringLiteral("A08371"));
}

// Outer blanks go first, then one final full stop, then one final comma, in that order: "riga,."
// loses both, but "riga.," loses only the comma. What remains must have at least four characters,
// so "abc." ends up empty, and at most 250 are kept.
TEST(MarketStatisticsLine, Comments) {
    const QString long300(300, QLatin1Char('x'));
    struct Case {
        QString comment, expected;
    } cases[] = {
        {QStringLiteral("abc"), QString()},
        {QStringLiteral(" abc. "), QString()},
        {QStringLiteral("abcd"), QStringLiteral("abcd")},
        {QStringLiteral("fine riga.,"), QStringLiteral("fine riga.")},
        {QStringLiteral("fine riga,."), QStringLiteral("fine riga")},
        {QStringLiteral("fine riga ..  "), QStringLiteral("fine riga .")},
        {long300, long300.left(250)},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarketComment(c.comment), c.expected) << c.comment.toStdString();
}

TEST(MarketStatisticsLine, CodeListFieldsTakeThreeCharactersAndGearAndSizeDropXXX) {
    QStringList row = fullSale();
    // The lower-case form is dropped like the upper-case one, so the comparison ignores case.
    row[DayField::FishingGear - 1] = QStringLiteral("xxx Allevato");
    row[DayField::Size - 1] = QStringLiteral("XXX");
    // For physical state and presentation XXX is a value like any other and is written; only gear
    // and size turn it into an empty field.
    row[DayField::PhysicalState - 1] = QStringLiteral("XXX Non specificato");
    // Shorter than three characters: taken as it stands, neither padded nor rejected.
    row[DayField::Presentation - 1] = QStringLiteral("XX");
    const MarketExportLines out = ComposeMarketStatistics(TableOf({row}), input());
    ASSERT_EQ(out.lines.size(), 1);
    const QStringList f = out.lines[0].split(QLatin1Char(';'));
    ASSERT_EQ(f.size(), 18);
    EXPECT_EQ(f[13], QString());
    EXPECT_EQ(f[14], QString());
    EXPECT_EQ(f[15], QStringLiteral("XXX"));
    EXPECT_EQ(f[16], QStringLiteral("XX"));
}

// Codes 00000 and 00009 and the empty one count as imaginary, while 00010 is already a real
// customer, which puts the border between 9 and 10.
TEST(MarketStatisticsLine, ExcludedAndImaginaryCustomersAreNotWritten) {
    auto withCode = [](const QString& code, const QString& number) {
        QStringList r = fullSale();
        r[DayField::CustomerCode - 1] = code;
        r[DayField::RowNumber - 1] = number;
        return r;
    };
    const TextTable work = TableOf({
        withCode(QStringLiteral("00120"), QStringLiteral("0001")),
        withCode(QStringLiteral("00000"), QStringLiteral("0002")),
        withCode(QStringLiteral("00009"), QStringLiteral("0003")),
        withCode(QString(), QStringLiteral("0004")),
        withCode(QStringLiteral("00777"), QStringLiteral("0005")),
        withCode(QStringLiteral("00010"), QStringLiteral("0006")),
    });
    MarketExportInput in = input();
    // The caller supplies the check, so composing the lines needs no registry.
    in.isExcludedCustomer = [](const QString& code) { return code == QStringLiteral("00777"); };
    const MarketExportLines out = ComposeMarketStatistics(work, in);
    ASSERT_TRUE(out.error.isEmpty());
    // Six rows: two written, three imaginary and one excluded. The excluded one appears in neither
    // count.
    EXPECT_EQ(out.written, 2);
    EXPECT_EQ(out.imaginary, 3);
    ASSERT_EQ(out.lines.size(), 2);
    EXPECT_TRUE(out.lines[0].contains(QStringLiteral(";00000120;")));
    EXPECT_TRUE(out.lines[1].contains(QStringLiteral(";00000010;")));
}

// Fields are read by position, so one stray ";" would shift all those after it. Each separator or
// line-break character becomes one blank: "; " turns into two blanks, and so does "\r\n".
TEST(MarketStatisticsLine, SeparatorsInsideFieldsBecomeBlanksSoEveryLineHas18Fields) {
    QStringList row = fullSale();
    row[DayField::InvoiceComment - 1] = QStringLiteral("pagato; resto\r\ndomani");
    row[DayField::Lot - 1] = QStringLiteral("L1;2");
    row[DayField::FaoCode - 1] = QStringLiteral("S;B");
    const MarketExportLines out = ComposeMarketStatistics(TableOf({row}), input());
    ASSERT_EQ(out.lines.size(), 1);
    const QStringList f = out.lines[0].split(QLatin1Char(';'));
    ASSERT_EQ(f.size(), 18);
    EXPECT_EQ(f[5], QStringLiteral("S B"));
    EXPECT_EQ(f[12], QStringLiteral("L1 2"));
    EXPECT_EQ(f[17], QStringLiteral("pagato  resto  domani"));
}

// The bad row comes second, after a valid one, so the number in the message must be that of the
// failing row and not of the first.
TEST(MarketStatisticsLine, ARowThatCannotBeExportedIsReportedWithItsNumber) {
    struct Case {
        const char* name;
        int field;
        QString value;
        int errorNumber;
        QString mentions;
    } cases[] = {
        {"empty weight", DayField::Weight, QString(), 13, QStringLiteral("riga 0009")},
        {"weight not a number", DayField::Weight, QStringLiteral("12kg"), 13,
         QStringLiteral("12kg")},
        {"empty price", DayField::Price, QStringLiteral("  "), 13, QStringLiteral("riga 0009")},
        {"customer code of nine characters", DayField::CustomerCode, QStringLiteral("123456789"), 5,
         QStringLiteral("123456789")},
    };
    for (const Case& c : cases) {
        QStringList bad = fullSale();
        bad[DayField::RowNumber - 1] = QStringLiteral("0009");
        // The field constants count from one, the list from zero.
        bad[c.field - 1] = c.value;
        const MarketExportLines out = ComposeMarketStatistics(TableOf({fullSale(), bad}), input());
        EXPECT_EQ(out.errorNumber, c.errorNumber) << c.name;
        EXPECT_TRUE(out.error.contains(QStringLiteral("riga 0009"))) << c.name;
        EXPECT_TRUE(out.error.contains(c.mentions)) << c.name;
    }
    // The agent code is not part of any row, yet a code too long for its eight places is reported
    // in the same way.
    MarketExportInput longAgent = input();
    longAgent.agentCode = QStringLiteral("123456789");
    EXPECT_EQ(ComposeMarketStatistics(TableOf({fullSale()}), longAgent).errorNumber, 5);
}

// The market's program reads weight and amount with two decimals: the
// weight as typed, rounded there, and the amount of the weight as typed
// times the price, rounded once (never the product of the rounded weight).
TEST(MarketStatisticsLine, WeightAndAmountHaveTwoDecimalsAndTheAmountIsOfTheTypedWeight) {
    // A fixed seed gives the same rows on each run, so a failure can be repeated.
    QRandomGenerator g(4811);
    QList<QStringList> rows;
    // Whole grams and cents, so that the expected values are worked out in integers, without the
    // rounding of floating point.
    struct Typed {
        qint64 grams, cents;
    };
    QList<Typed> typed;
    for (int i = 0; i < 2000; ++i) {
        QStringList r = fullSale();
        // The added 1 keeps zero out: weights run from 1 gram to 2000 kg, and prices from one cent
        // to 4000,00.
        const int grams = 1 + int(g.bounded(2000000));
        const int cents = 1 + int(g.bounded(400000));
        // The part after the comma is filled with zeros to three digits: 7005 grams must read
        // "7,005" and not "7,5".
        r[DayField::Weight - 1] =
            QStringLiteral("%1,%2").arg(grams / 1000).arg(grams % 1000, 3, 10, QLatin1Char('0'));
        // Every fifth row, starting with the fifth, gets a negative price and so becomes a credit.
        r[DayField::Price - 1] = QStringLiteral("%1%2,%3")
                                     .arg(i % 5 == 4 ? "-" : "")
                                     .arg(cents / 100)
                                     .arg(cents % 100, 2, 10, QLatin1Char('0'));
        rows << r;
        typed << Typed{grams, cents};
    }
    // Price, weight and amount as expected in the line. Halves go away from zero: 0,005 kg becomes
    // 0,01, and 1,2345 times 10 is 12,345, written 12,35, although the weight itself is shown as
    // 1,23.
    const struct {
        const char *weight, *price, *fields;
    } worked[] = {
        // 81,36 would be 7,33 kg times the price.
        {"7,333", "11,1", "11,10;7,33;81,40"},
        {"12,5", "8,4", "8,40;12,50;105,00"},
        // A weight below half a hundredth still sells for something.
        {"0,004", "100", "100,00;0,00;0,40"},
        {"0,005", "1", "1,00;0,01;0,01"},
        {"1,2345", "10", "10,00;1,23;12,35"},
    };
    for (const auto& w : worked) {
        QStringList r = fullSale();
        r[DayField::Weight - 1] = QString::fromLatin1(w.weight);
        r[DayField::Price - 1] = QString::fromLatin1(w.price);
        rows << r;
    }
    // All rows go through one call and none is left out, so line i belongs to row i. The
    // comparisons below depend on this.
    const MarketExportLines out = ComposeMarketStatistics(TableOf(rows), input());
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    ASSERT_EQ(out.lines.size(), rows.size());
    auto hundredths = [](qint64 v) {
        return QStringLiteral("%1,%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < typed.size(); ++i) {
        const QStringList f = out.lines[i].split(';');
        ASSERT_EQ(f.size(), 18) << out.lines[i].toStdString();
        const QString sign = rows[i][DayField::Price - 1].startsWith('-') ? "-" : "";
        // Grams to hundredths of a kilo, half upwards: 7333 + 5 divided by 10 gives 733, that is
        // 7,33. The sign is left aside until the comparison.
        const qint64 weight = (typed[i].grams + 5) / 10;
        // Grams times cents are thousandths of a cent: 7333 times 1110 is 8139630, and with 500
        // added and divided by 1000 it gives 8140, that is 81,40. The product can reach
        // 800000000000, which needs 64 bits.
        const qint64 amount = (typed[i].grams * typed[i].cents + 500) / 1000;
        // The minus stands before both numbers, while the price field is not looked at here.
        EXPECT_EQ(f.mid(9, 2), (QStringList{sign + hundredths(weight), sign + hundredths(amount)}))
            << out.lines[i].toStdString();
    }
    // The worked rows were appended after the generated ones, so their lines begin at
    // typed.size().
    for (int i = 0; i < int(std::size(worked)); ++i)
        EXPECT_EQ(out.lines[typed.size() + i].split(';').mid(8, 3).join(';'),
                  QString::fromLatin1(worked[i].fields))
            << worked[i].weight;
}

// No rows is a valid input, not an error.
TEST(MarketStatisticsLine, AnEmptyWorkTableGivesNoLines) {
    const MarketExportLines out = ComposeMarketStatistics(TableOf({}), input());
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_TRUE(out.lines.isEmpty());
}

// FormatAmount is the reference here: the two functions must agree on each value, whichever way a
// half is rounded, so a change to one has to be matched in the other.
TEST(MarketStatisticsLine, AmountsAreWrittenAsTheAmountFormatWritesThem) {
    // Edge values of the rounding, then many generated ones of every size.
    QList<double> values = {
        0,      -0.0,       0.005,    0.0049999, 0.015, 2.675, -2.675,           1.005,
        99.995, -99.995,    0.5,      1e-300,    -1e-9, 0.001, 999999999999.995, 123456789012.34,
        1e15,   4.35 * 100, 0.1 + 0.2};
    QRandomGenerator rng(42);
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is not included, so the scale runs from 0.0001 to a million million.
        // Subtracting 0.5 from the random number gives both signs.
        const double scale = std::pow(10.0, rng.bounded(-4, 13));
        values.append((rng.generateDouble() - 0.5) * scale);
        // Prices and weights as the day book holds them, and their products.
        const double price = rng.bounded(1, 500000) / 100.0, weight = rng.bounded(1, 99999) / 100.0;
        // Price and weight are hundredths held as doubles, so their product can fall just beside a
        // half, where the two functions would be most likely to part.
        values.append(price * weight);
    }
    // Seventeen digits identify a double exactly, so the value printed on failure can be put back
    // into the test.
    for (double v : values)
        ASSERT_EQ(MarketAmount(v), FormatAmount(v)) << std::setprecision(17) << v;
}

// The whole name must be eight digits and ".txt", with the extension in either case. Seven or nine
// digits, a letter among them, or text before or after make it another file.
TEST(MarketStatisticsFile, NamesOfTheExportFiles) {
    struct Case {
        const char* name;
        bool expected;
    } cases[] = {{"20240315.txt", true},      {"20240315.TXT", true},   {"2024031.txt", false},
                 {"202403155.txt", false},    {"2024031a.txt", false},  {"20240315.dat", false},
                 {"20240315.txt.bak", false}, {"x20240315.txt", false}, {"_Esclusi.txt", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsMarketStatisticsFileName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

} // namespace
