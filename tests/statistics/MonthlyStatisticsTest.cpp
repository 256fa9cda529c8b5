// The monthly species statistics: month lengths, the work file and the
// credit-note list written from the day files, and the totals per species
// and price.

#include "StatisticsFixture.h"

#include "core/Files.h"
#include "statistics/MonthlyStatistics.h"

#include "platform/TextFile.h"

#include <gtest/gtest.h>

namespace {

// Follows sale rows from day files to the printed monthly totals. AppendMonthDayFile adds one day
// to two text files, the work file and the credit-note list, and names what it refuses in a
// StatisticsProblems. ComputeMonthlyTotals does the same for a list of days, then drops credit
// notes, sorts, merges and formats the result. The two files are the state these steps share:
// appending keeps what is there, so a check of one day's output needs them removed first. The last
// fixture test runs the steps by hand and expects the same result as the combined call.
class MonthlyStatisticsTest : public StatisticsFixture {
protected:
    // ComputeMonthlyTotals is not given this path or the next one, yet the tests read its output
    // there, so both names must match the ones it uses itself.
    QString temp() const { return app.file("zzzztemp.txt"); }
    QString credit() const { return app.file("ZZZ_NA.txt"); }
};

TEST(MonthlyStatistics, MonthItemsAndLengths) {
    EXPECT_EQ(MonthItems().first(), "01 Gennaio");
    EXPECT_EQ(MonthItems().last(), "12 Dicembre");
    const struct {
        int month, year, days;
    } cases[] = {{1, 2026, 31}, {2, 2024, 29}, {2, 2026, 28}, {2, 2100, 29},
                 {4, 2026, 30}, {9, 2026, 30}, {12, 2026, 31}};
    for (const auto& c : cases)
        EXPECT_EQ(MonthLength(c.month, c.year), c.days) << c.month << c.year;
}

TEST_F(MonthlyStatisticsTest, WorkFileAndCreditNoteListOfADayFile) {
    // One row for each outcome: a sale, a credit note (negative price), a placeholder with empty
    // numbers, a weight that is no number, and a price written with a point and a trailing zero.
    writeDay("20260305", {SaleRow(1, "A", "C", "1", "ORATA", "2,5", "12,5"),
                          SaleRow(2, "A", "C", "1", "ORATA", "1", "-12,5"),
                          SaleRow(3, "Modificare questa riga...", "", "", "", "", ""),
                          SaleRow(4, "A", "C", "1", "SPIGOLA", "tre", "9"),
                          SaleRow(5, "A", "C", "1", "SPIGOLA", "3", "9.50")});
    const QString day = app.file("2026/20260305.txt");
    StatisticsProblems problems;
    EXPECT_TRUE(AppendMonthDayFile(day, temp(), credit(), &problems));
    // Commas become points but the digits stay as written, so 9.50 keeps its zero. The credit note
    // is in the work file too; it is dropped later, when the totals are made.
    EXPECT_EQ(app.read("zzzztemp.txt"),
              QByteArray("ORATA\t2.5\t12.5\r\nORATA\t1\t-12.5\r\nSPIGOLA\t3\t9.50\r\n"));
    // The list gets a heading with the day file's full path, then the credit note's row with its
    // leading fields, not just the three columns of the work file.
    EXPECT_EQ(app.read("ZZZ_NA.txt"), Cp1252("Nota di Accredito in: " + day +
                                             "\r\n0002\tA\tC\t1\tORATA\tA3715\t1\t-12.5\r\n"));
    // The placeholder row is skipped without a problem but still counts as a line, so the bad
    // weight is on row 4.
    EXPECT_EQ(problems.lines(), QStringList({"20260305.txt riga 4: peso \"tre\" non è un numero"}));

    // A day without credit notes still leaves the list there, empty.
    QFile::remove(credit());
    writeDay("20260306", {SaleRow(1, "A", "C", "1", "ORATA", "1", "1")});
    EXPECT_TRUE(AppendMonthDayFile(app.file("2026/20260306.txt"), temp(), credit(), &problems));
    EXPECT_TRUE(app.exists("ZZZ_NA.txt"));
    EXPECT_TRUE(app.read("ZZZ_NA.txt").isEmpty());
}

// A work file that cannot be written is named itself, as not written: the
// credit-note list's failure is not put on the work file.
TEST_F(MonthlyStatisticsTest, AWorkFileThatCannotBeWrittenIsNamed) {
    writeDay("20260305", {SaleRow(1, "A", "C", "1", "ORATA", "2,5", "12,5")});
    const QString day = app.file("2026/20260305.txt");
    // The day has no credit note, so the first pass also shows that the list is opened when there
    // is nothing to put in it.
    for (const QString& failing : {QStringLiteral("ZZZ_NA.txt"), QStringLiteral("zzzztemp.txt")}) {
        QFile::remove(temp());
        QFile::remove(credit());
        plat::WriteFault fault(plat::WriteStage::Open, failing);
        StatisticsProblems problems;
        EXPECT_FALSE(AppendMonthDayFile(day, temp(), credit(), &problems)) << failing.toStdString();
        EXPECT_EQ(fault.failures(), 1);
        // ASSERT, because the next check reads element 0 and must not run on an empty list.
        ASSERT_EQ(problems.lines().size(), 1) << failing.toStdString();
        EXPECT_TRUE(problems.lines()[0].startsWith(app.file(failing) + ": non scritto"))
            << problems.lines()[0].toStdString();
    }
}

TEST_F(MonthlyStatisticsTest, TotalsPerSpeciesAndPrice) {
    writeDay("20260302", {SaleRow(1, "A", "C", "1", "ORATA", "2", "12,5"),
                          SaleRow(2, "A", "C", "1", "SPIGOLA", "1", "9,5"),
                          SaleRow(3, "A", "C", "1", "ORATA", "1", "-12,5"),
                          SaleRow(4, "A", "C", "1", "ORATA", "1", "-3")});
    writeDay("20260303", {SaleRow(1, "B", "C", "1", "orata", "3", "12,5"),
                          SaleRow(2, "B", "C", "1", "ORATA", "1,5", "12,5")});
    // With true the lines begin with one per species and price; the tests that pass false get the
    // closing totals without them.
    const MonthlyResult r =
        ComputeMonthlyTotals(yearFolder("2026"), {"20260302.txt", "20260303.txt"}, true);
    // 2 + 3 + 1,5 = 6.5 kg at 12.5, over both days and both spellings. The two credit notes are
    // left out, not subtracted.
    const QStringList kept = {"ORATA", "6.5", "12.5", ""};
    ASSERT_EQ(r.totals.rowCount(), 2);
    EXPECT_EQ(r.totals.row(1), kept); // the case of the row that sorts first
    EXPECT_EQ(r.totals.row(2), QStringList({"SPIGOLA", "1", "9.5", ""}));
    EXPECT_DOUBLE_EQ(r.sums.kilos, 7.5);
    EXPECT_DOUBLE_EQ(r.sums.euros, 6.5 * 12.5 + 9.5);
    EXPECT_TRUE(r.hasSales);
    EXPECT_EQ(r.lines, QStringList({
                           SpeciesTotalLine(kept),
                           SpeciesTotalLine({"SPIGOLA", "1", "9.5", ""}),
                           "  ",
                           "totale kg = 7,500",
                           "totale € = 90,75",
                           "  ",
                           "vedere  le Note di Accredito in:",
                           app.file("ZZZ_NA.txt"),
                           "  ",
                       }));
    EXPECT_EQ(SpeciesTotalLine(kept),
              PadCut("ORATA", 30) + "  kg = " + PadCut("6,500", 14) + " € = " + PadCut("12,5", 14));
    // 30 for the species, 7 for the kg label, 14 for the weight, 5 for the € label and 14 for the
    // price make 70.
    EXPECT_EQ(SpeciesTotalLine(kept).size(), 70);
}

// A row of fewer than 8 fields counts its kilograms at the price 0 (a
// missing weight as 0 kg); a number beyond any sale is named, not added.
TEST_F(MonthlyStatisticsTest, ShortRowsAndNumbersBeyondAnySale) {
    // Written as raw text so that rows can end early: the first has no price, the second neither
    // weight nor price.
    app.write("2026/20260304.txt", "0001\tA\tC\t1\tORATA\tA3715\t2\r\n"
                                   "0002\tA\tC\t1\tSPIGOLA\tA3715\r\n"
                                   "0003\tA\tC\t1\tORATA\tA3715\t1\t10\r\n"
                                   "0004\tA\tC\t1\tORATA\tA3715\t1e308\t10\r\n"
                                   "0005\tA\tC\t1\tORATA\tA3715\t1\t99999999\r\n");
    const MonthlyResult r = ComputeMonthlyTotals(yearFolder("2026"), {"20260304.txt"}, false);
    // Missing fields stay empty here and count as 0 in the sums: 2 + 0 + 1 = 3 kg and 1 x 10 = 10
    // euros. A refused number keeps its whole row out.
    EXPECT_EQ(app.read("zzzztemp.txt"),
              QByteArray("ORATA\t2\t\r\nSPIGOLA\t\t\r\nORATA\t1\t10\r\n"));
    EXPECT_DOUBLE_EQ(r.sums.kilos, 3);
    EXPECT_DOUBLE_EQ(r.sums.euros, 10);
    EXPECT_EQ(r.problems.lines(),
              QStringList({"20260304.txt riga 4: peso \"1e308\" non è un numero",
                           "20260304.txt riga 5: prezzo \"99999999\" non è un numero"}));
}

TEST_F(MonthlyStatisticsTest, NoFileReadAndOnlyCreditNotes) {
    const MonthlyResult none = ComputeMonthlyTotals(yearFolder("2026"), {}, false);
    // With no file the table still holds a filler row, so hasSales, not the row count, tells
    // whether something was sold.
    EXPECT_EQ(none.totals.row(1), QStringList({"Nessuno", "niente", "0", "0"}));
    EXPECT_EQ(none.lines, QStringList({"  ", "totale kg = 0,000", "totale € = 0,00", "  "}));
    EXPECT_FALSE(none.hasSales);

    writeDay("20260302", {SaleRow(1, "A", "C", "1", "ORATA", "2", "-12,5"),
                          SaleRow(2, "A", "C", "1", "SPIGOLA", "1", "-9,5")});
    QFile::remove(temp());
    const MonthlyResult credits = ComputeMonthlyTotals(yearFolder("2026"), {"20260302.txt"}, false);
    EXPECT_FALSE(credits.hasSales);
    ASSERT_EQ(credits.totals.rowCount(), 1);
    // When credit notes are all there is, one row remains with its numbers set to 0.
    EXPECT_EQ(credits.totals.row(1), QStringList({"SPIGOLA", "0", "0", ""}));
    EXPECT_EQ(credits.lines.mid(1, 2), QStringList({"totale kg = 0,000", "totale € = 0,00"}));
    // Four lines as with no file, plus the notice, the list's path and a closing blank.
    EXPECT_EQ(credits.lines.size(), 7); // the credit-note list is named
}

// Day rows for a month: species that differ in letter case only, prices
// written with either decimal character and with or without a trailing
// zero, credit notes, placeholder rows and weights that are no numbers.
QList<QStringList> monthDay(int day) {
    const QStringList species{"ORATA", "orata", "SPIGOLA", "Seppia", "SEPPIA", "ALICI"};
    const QStringList weights{"2,5", "1.25", "0,3", "10", "7,125", "0,1"};
    const QStringList prices{"12,5", "12.50", "9,9", "-12,5", "4", "4,0", "0,1", "-3"};
    QList<QStringList> rows;
    // The seed depends on the day alone, so days differ from each other but a day repeats from run
    // to run.
    TextPicker pick(2246822519u * unsigned(day + 3));
    for (int i = 1; i <= 300; ++i) {
        const QString supplier =
            i % 97 == 0 ? QStringLiteral("Modificare questa riga...") : QStringLiteral("Rossi");
        QString weight = pick(weights);
        // Hits rows 113 and 226, while placeholders fall on 97, 194 and 291, so every bad weight
        // sits in a row that is really read.
        if (i % 113 == 0) weight = QStringLiteral("tre");
        rows.append(SaleRow(i, supplier, "Bar", "1", pick(species), weight, pick(prices)));
    }
    return rows;
}

TEST_F(MonthlyStatisticsTest, FilesReadTogetherGiveWhatTheStepsOneByOneGive) {
    QStringList names;
    for (const QString& path : writeDays("202604", 2, 27, monthDay))
        names.append(FileNameOfPath(path));
    // Stays in force to the end of the test, so both ways meet the same unreadable day.
    plat::ReadFault unreadable("20260410.txt");

    // The steps one after the other: each day file added to the two work
    // files, the work file read back, credit notes dropped, sorted, merged.
    StatisticsProblems stepProblems;
    for (const QString& name : names)
        AppendMonthDayFile(app.file("2026/" + name), temp(), credit(), &stepProblems);
    // Must be read before ComputeMonthlyTotals runs, which writes the same two files anew.
    const QByteArray stepWork = app.read("zzzztemp.txt"), stepCredit = app.read("ZZZ_NA.txt");
    TextTable steps = ReadTempTotals(temp(), 3);
    // Credit notes go before the merge, so their kilograms cannot enter a total; sorting by
    // species (column 1) and price (column 3) then brings equal pairs together.
    DropCreditNoteRows(steps);
    SortTotalsBy2Columns(steps, 1, 3);
    MergeEqualSpeciesAndPrice(steps);

    const MonthlyResult r = ComputeMonthlyTotals(yearFolder("2026"), names, true);
    EXPECT_EQ(r.totals.rows(), steps.rows());
    EXPECT_EQ(r.problems.lines(), stepProblems.lines());
    EXPECT_TRUE(r.problems.lines().first().startsWith("20260402.txt riga 113: peso"));
    EXPECT_EQ(app.read("zzzztemp.txt"), stepWork);
    EXPECT_EQ(app.read("ZZZ_NA.txt"), stepCredit);
    const MonthlyTotals sums = SumMonthlyTotals(steps);
    // Exact equality, not EXPECT_DOUBLE_EQ: the combined call has to add the same values in the
    // same order as the steps.
    EXPECT_EQ(r.sums.kilos, sums.kilos);
    EXPECT_EQ(r.sums.euros, sums.euros);
    EXPECT_TRUE(r.hasSales);
}

TEST(MonthlyStatistics, MergeNeedsEqualSpeciesAndPriceAsNumbers) {
    TextTable t(4, 0);
    t.appendRow({"ORATA", "1", "12.5"});
    t.appendRow({"orata", "2", "12.50"});
    t.appendRow({"ORATA", "4", "13"});
    t.appendRow({"SPIGOLA", "8", "13"});
    MergeEqualSpeciesAndPrice(t);
    ASSERT_EQ(t.rowCount(), 3);
    // 12.5 and 12.50 are one price, so 1 + 2 = 3 kg under the first row's spelling. The row at 13
    // shares only the species and the SPIGOLA row only the price, so both stay.
    EXPECT_EQ(t.row(1), QStringList({"ORATA", "3", "12.5", ""}));
    EXPECT_EQ(t(2, 2), "4");
}

} // namespace
