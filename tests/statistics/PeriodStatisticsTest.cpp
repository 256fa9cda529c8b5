// The day files the disk statistics read, the choice of a range among them,
// and the period totals per supplier.

#include "StatisticsFixture.h"

#include "statistics/DayStatistics.h"
#include "statistics/StatisticsCommon.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class PeriodStatisticsTest : public StatisticsFixture {};

TEST_F(PeriodStatisticsTest, OnlySavedDayFilesOfRealDatesAreListed) {
    const QList<QStringList> rows = {SaleRow(1, "A", "C", "1", "ORATA", "1", "1")};
    for (const char* name : {"20260105", "20260107", "20260231", "20261310", "20260211"})
        writeDay(QString::fromLatin1(name), rows);
    writeDay("20260106", rows, ".dat");
    app.write("2026/2026010.txt", "x");
    app.write("2026/2026010x.txt", "x");
    app.write("2026/20270101.txt", "x");
    app.write("2026/note.txt", "x");
    EXPECT_EQ(ListDayFiles(yearFolder("2026"), "2026"),
              QStringList({"20260105.txt", "20260107.txt", "20260211.txt"}));
    EXPECT_EQ(ListDayFiles(yearFolder("2026"), "202602"), QStringList({"20260211.txt"}));
    // Prefixes that are not a year (and a month) list nothing.
    for (const char* prefix : {"", "20", "../2", "2026/.", "202613", "2026ab", "20260", "abcd"})
        EXPECT_TRUE(ListDayFiles(yearFolder("2026"), QString::fromLatin1(prefix)).isEmpty())
            << prefix;
    EXPECT_TRUE(ListDayFiles(yearFolder("2025"), "2025").isEmpty());
}

TEST(FileRangeChoice, FirstAndLastFileOfARange) {
    const QStringList files = {"20260105.txt", "20260107.txt", "20260109.txt", "20260113.txt"};
    struct Case {
        qint64 from, to;
        FileRange::Status status;
        int first, last;
    } cases[] = {
        {20260101, 20260131, FileRange::Ok, 0, 3},  // the whole month
        {20260105, 20260109, FileRange::Ok, 0, 2},  // both bounds on files
        {20260106, 20260112, FileRange::Ok, 1, 2},  // between files
        {20260110, 20260112, FileRange::Ok, 3, 2},  // no file within: empty
        {20260101, 20260103, FileRange::Ok, 0, -1}, // wholly before the first
        {20260106, 20260131, FileRange::EndsAfterLastFile, 1, -1},
        {20260114, 20260120, FileRange::NoFirstFile, -1, -1},
    };
    for (const Case& c : cases) {
        const FileRange r = ChooseFileRange(files, c.from, c.to);
        EXPECT_EQ(r.status, c.status) << c.from << "-" << c.to;
        if (r.status == FileRange::NoFirstFile) continue;
        EXPECT_EQ(r.first, c.first) << c.from << "-" << c.to;
        if (r.status == FileRange::Ok) {
            EXPECT_EQ(r.last, c.last) << c.from << "-" << c.to;
        }
    }
}

TEST_F(PeriodStatisticsTest, TotalsPerSupplierOverTheDaysOfTheRange) {
    writeDay("20260105", {SaleRow(1, "rossi pesca", "C", "1", "ORATA", "2,5", "4,00"),
                          SaleRow(2, "Bianchi", "C", "1", "ORATA", "1", "10")});
    writeDay("20260107", {SaleRow(1, "Rossi Pesca", "C", "1", "ORATA", "3", "2"),
                          SaleRow(2, "Rossi Pesca", "C", "1", "ORATA", "1", "-4"),
                          SaleRow(3, "Verdi", "C", "1", "ORATA", "1", "-7"),
                          SaleRow(4, "Modificare questa riga...", "", "", "", "", "")});
    writeDay("20260109", {SaleRow(1, "Bianchi", "C", "1", "ORATA", "1.5", "2")});
    writeDay("20260108", {SaleRow(1, "Bianchi", "C", "1", "ORATA", "100", "100")}, ".dat");
    const QString folder = yearFolder("2026");
    const QStringList files = ListDayFiles(folder, "2026");

    QStringList seen;
    const PeriodResult r = ComputePeriodTotals(folder, files, 20260105, 20260107,
                                               [&](const QString& n) { seen.append(n); });
    EXPECT_EQ(seen, files);
    EXPECT_EQ(r.daysTaken, 2);
    EXPECT_TRUE(r.problems.isEmpty());
    // Names that differ in case are one supplier, written as first met; a
    // credit note lowers its supplier; a supplier of credit notes only is
    // negative; the placeholder row, with no weight and no price, stands
    // under its own text with nothing sold.
    EXPECT_EQ(r.lines, QStringList({PadCut("Bianchi", 40) + " =  10,00 €",
                                    PadCut("Modificare questa riga...", 40) + " =  0,00 €",
                                    PadCut("rossi pesca", 40) + " =  12,00 €",
                                    PadCut("Verdi", 40) + " =  -7,00 €"}));

    // Both bounds count: from d to d takes day d only; a decimal point in a
    // file reads as the decimal character.
    EXPECT_EQ(ComputePeriodTotals(folder, files, 20260109, 20260109).lines,
              QStringList({PadCut("Bianchi", 40) + " =  3,00 €"}));
    // A range that takes no day gives no line.
    const PeriodResult none = ComputePeriodTotals(folder, files, 20260110, 20260101);
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_EQ(none.daysTaken, 0);
}

// Days far longer than one read of a file, with names outside ASCII in
// several cases: every row counts once, under the name first met, and a row
// that cannot be read is named by its line.
TEST_F(PeriodStatisticsTest, LongDaysCountEveryRowUnderTheNameFirstMet) {
    const QStringList names = {"Marè Pesca", "MARÈ PESCA", "Città del Mare", "città del mare",
                               "Bianchi"};
    TextPicker pick(7);
    const QStringList weights = {"1", "2", "3,5", "10"}, prices = {"2", "4", "-1", "6"};
    std::map<QString, double> expected; // by the name as first met, case ignored below
    QStringList firstNames;
    auto firstOf = [&](const QString& name) {
        for (const QString& f : firstNames)
            if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
        firstNames.append(name);
        return name;
    };
    for (const char* day : {"20260105", "20260106"}) {
        QList<QStringList> rows;
        for (int r = 1; r <= 4000; ++r) {
            const QString name = pick(names), w = pick(weights), p = pick(prices);
            rows.append(SaleRow(r, name, "Cliente", "1", "ORATA", w, p));
            expected[firstOf(name)] +=
                QString(w).replace(',', '.').toDouble() * QString(p).replace(',', '.').toDouble();
        }
        rows.append(SaleRow(4001, "Bianchi", "Cliente", "1", "ORATA", "due", "1"));
        writeDay(QString::fromLatin1(day), rows);
    }
    const PeriodResult r = ComputePeriodTotals(yearFolder("2026"), {"20260105.txt", "20260106.txt"},
                                               20260101, 20261231);
    EXPECT_EQ(r.problems.lines(),
              QStringList({"20260105.txt riga 4001: peso \"due\" non è un numero",
                           "20260106.txt riga 4001: peso \"due\" non è un numero"}));
    ASSERT_EQ(r.totals.size(), qsizetype(expected.size()));
    for (const PeriodTotal& t : r.totals) {
        ASSERT_TRUE(expected.count(t.supplier)) << t.supplier.toStdString();
        EXPECT_DOUBLE_EQ(t.amount, expected[t.supplier]) << t.supplier.toStdString();
    }
}

TEST_F(PeriodStatisticsTest, RowsAndFilesThatCannotBeReadAreNamed) {
    writeDay("20260105", {SaleRow(1, "A", "C", "1", "ORATA", "", "4"),
                          SaleRow(2, "A", "C", "1", "ORATA", "2", "dieci"),
                          SaleRow(3, "A", "C", "1", "ORATA", "2", "3")});
    const QString folder = yearFolder("2026");
    const PeriodResult r =
        ComputePeriodTotals(folder, {"20260105.txt", "20260106.txt"}, 20260101, 20261231);
    EXPECT_EQ(r.lines, QStringList({PadCut("A", 40) + " =  6,00 €"}));
    ASSERT_EQ(r.problems.lines().size(), 3);
    EXPECT_EQ(r.problems.lines()[0], "20260105.txt riga 1: peso \"\" non è un numero");
    EXPECT_EQ(r.problems.lines()[1], "20260105.txt riga 2: prezzo \"dieci\" non è un numero");
    EXPECT_TRUE(r.problems.lines()[2].startsWith(folder + "/20260106.txt: non leggibile"));
    EXPECT_TRUE(r.problems.message().startsWith("Dati non conteggiati:\r\n"));
}

TEST(PeriodStatistics, LinesAndPadding) {
    const struct {
        const char* text;
        int width;
        const char* result;
    } cases[] = {{"abc", 5, "abc  "}, {"abcdef", 3, "abc"}, {"", 2, "  "}, {"ab", 2, "ab"}};
    for (const auto& c : cases)
        EXPECT_EQ(PadCut(c.text, c.width), c.result) << c.text;
    // A longer name prints whole; the amount to the cent.
    EXPECT_EQ(PeriodLine({QString(45, QLatin1Char('x')), 1234.5}),
              QString(45, QLatin1Char('x')) + " =  1234,50 €");
    EXPECT_EQ(PeriodHeading(), "fornitore            | euro");
}

TEST(PeriodStatistics, AmountsRoundToCentsAsTheirTextShowsThem) {
    // Every case against the "#0.00" text the list shows.
    for (double v : {2.675, -2.675, 1.005, 0.125, -0.004, 60.5, 180.49999999, 1234567.895, 0.0,
                     7.25 * 10, 2.5 * 4.05, 9.6 * 15.2})
        EXPECT_EQ(Format00(RoundCents(v)), Format00(v)) << v;
}

// Only countable numbers count: a number in either decimal writing whose
// size stays below the bound; an exponent, an infinity, a NaN or a size
// beyond the bound is refused by every reader of the statistics.
TEST(StatisticsNumbers, OnlyCountableNumbersAreRead) {
    const struct {
        const char* text;
        bool countable;
        double value;
    } cases[] = {
        {"12,5", true, 12.5}, {"-3,25", true, -3.25}, {"9999999", true, 9999999},
        {"0", true, 0},       {"10000000", false, 0}, {"99999999999", false, 0},
        {"1e308", false, 0},  {"-1e308", false, 0},   {"1E+308", false, 0},
        {"inf", false, 0},    {"nan", false, 0},      {"", false, 0},
        {"1e3", false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        double fileValue = -1, dayValue = -1;
        const bool file = ReadDayFileNumber(text, false, &fileValue);
        const bool day = ReadDayNumber(text, &dayValue);
        EXPECT_EQ(file, c.countable) << c.text;
        EXPECT_EQ(day, c.countable) << c.text;
        if (c.countable) {
            EXPECT_DOUBLE_EQ(fileValue, c.value) << c.text;
            EXPECT_DOUBLE_EQ(dayValue, c.value) << c.text;
        }
    }
    // The placeholder row's empty fields read 0 where asked, and only then.
    double v = -1;
    EXPECT_TRUE(ReadDayFileNumber(u"  ", true, &v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(ReadDayFileNumber(u"x", true, &v));
    EXPECT_FALSE(ReadDayFileNumber(u"", false, &v));
}

// A weight or price beyond any sale is named by file and row in the period
// statistics, as in the range and monthly ones, and the totals stay finite.
TEST_F(PeriodStatisticsTest, NumbersBeyondAnySaleAreNamedNotAdded) {
    writeDay("20260105", {SaleRow(1, "A", "C", "1", "ORATA", "2", "3"),
                          SaleRow(2, "A", "C", "1", "ORATA", "1e308", "5"),
                          SaleRow(3, "A", "C", "1", "ORATA", "1", "99999999")});
    const PeriodResult r =
        ComputePeriodTotals(yearFolder("2026"), {"20260105.txt"}, 20260101, 20261231);
    EXPECT_EQ(r.lines, QStringList({PadCut("A", 40) + " =  6,00 €"}));
    EXPECT_EQ(r.problems.lines(),
              QStringList({"20260105.txt riga 2: peso \"1e308\" non è un numero",
                           "20260105.txt riga 3: prezzo \"99999999\" non è un numero"}));
}

} // namespace
