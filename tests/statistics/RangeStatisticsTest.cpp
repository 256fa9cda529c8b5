// The range statistics: the date rules, the day files of a command, the work
// file and the evaluation per customer and per supplier.

#include "StatisticsFixture.h"

#include "statistics/RangeStatistics.h"

#include <gtest/gtest.h>

namespace {

class RangeStatisticsTest : public StatisticsFixture {
protected:
    QString temp() const { return app.file("zzzztemp.txt"); }
};

TEST(RangeStatistics, DateRules) {
    using C = RangeCommand;
    using R = RangeDatesCheck;
    const struct {
        const char *first, *last;
        C command;
        R result;
    } cases[] = {
        {"20260101", "20261231", C::Supplier, R::Ok},
        {"20191115", "20191130", C::Supplier, R::BadDates}, // before the supplier's first day
        {"20191115", "20191130", C::Customer, R::Ok},
        {"20051130", "20051231", C::Customer, R::BadDates},
        {"20261301", "20261302", C::Customer, R::BadDates}, // month 13
        {"20260132", "20260201", C::Customer, R::BadDates}, // day 32
        {"20260229", "20260301", C::Customer, R::BadDates}, // not a leap year
        {"20260210", "20260201", C::Customer, R::BadDates}, // first after last
        {"2026011", "20260111", C::Customer, R::BadDates},
        {"../20260", "20260111", C::Customer, R::BadDates},
        {"20251231", "20260102", C::Customer, R::DifferentYears},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckRangeDates(c.first, c.last, c.command), c.result) << c.first << " " << c.last;

    EXPECT_EQ(RangeFilePrefix("20260105", "20260120", C::Supplier), "202601");
    EXPECT_EQ(RangeFilePrefix("20260105", "20260220", C::Supplier), "2026");
    EXPECT_EQ(RangeFilePrefix("20260105", "20260120", C::Customer), "2026");
}

TEST_F(RangeStatisticsTest, WorkFileOfADayFileByKey) {
    writeDay("20260105", {SaleRow(1, "Rossi", "Bar Sole", "1", "ORATA", "2.5", "12,5", "Porto A"),
                          SaleRow(2, "Modificare questa riga...", "Bar Luna", "", "", "", ""),
                          SaleRow(3, "Rossi", "Modificare", "1", "ORATA", "1", "-3", ""),
                          SaleRow(4, "Rossi", "Bar Sole", "1", "ORATA", "1", "", "Porto B")});
    const QString day = app.file("2026/20260105.txt");
    struct Case {
        RangeCommand command;
        bool firstLanding;
        QByteArray bytes;
        int problems;
    } cases[] = {
        // The placeholder row (its supplier) is skipped under every key; a
        // customer that reads "Modificare" is skipped under the customer key.
        {RangeCommand::Supplier, false, "Rossi\tORATA\t2,5\t12,5\r\nRossi\tORATA\t1\t-3\r\n", 1},
        {RangeCommand::Supplier, true, "Porto A\tORATA\t2,5\t12,5\r\n\tORATA\t1\t-3\r\n", 1},
        {RangeCommand::Customer, true, "Bar Sole\tORATA\t2,5\t12,5\r\n", 1},
    };
    for (const Case& c : cases) {
        QFile::remove(temp());
        StatisticsProblems problems;
        EXPECT_TRUE(AppendRangeDayFile(day, c.command, c.firstLanding, temp(), &problems));
        EXPECT_EQ(app.read("zzzztemp.txt"), c.bytes) << int(c.command) << c.firstLanding;
        EXPECT_EQ(problems.lines().size(), c.problems) << int(c.command) << c.firstLanding;
    }
    // An empty day file leaves the work file there, empty.
    QFile::remove(temp());
    app.write("2026/20260106.txt", "");
    EXPECT_TRUE(AppendRangeDayFile(app.file("2026/20260106.txt"), RangeCommand::Supplier, false,
                                   temp(), nullptr));
    EXPECT_TRUE(app.exists("zzzztemp.txt"));
    EXPECT_EQ(ReadTempTotals(temp(), 4).row(1), QStringList({"Nessuno", "niente", "0", "0"}));
}

TextTable workRows() {
    TextTable t(4, 0);
    t.appendRow({"Rossi", "ORATA", "2", "10"});
    t.appendRow({"Bianchi", "SPIGOLA", "1", "20"});
    t.appendRow({"rossi", "orata", "3", "10"});
    t.appendRow({"Rossi", "ORATA", "5", "-10"});
    t.appendRow({"Rossi", "SEPPIA", "1,5", "8"});
    return t;
}

TEST(RangeStatistics, SupplierCommandGroupsPerKeyAndSpecies) {
    const RangeResult r = EvaluateRange(workRows(), RangeCommand::Supplier, true, true);
    EXPECT_EQ(r.creditNotes, 1);
    EXPECT_DOUBLE_EQ(r.kilos, 7.5);
    EXPECT_DOUBLE_EQ(r.euros, 82);
    const QStringList expected = {
        RangeSpeciesLine({"Bianchi", "SPIGOLA", "1", "20"}),
        RangeSpeciesLine({"Rossi", "ORATA", "5", "50"}),
        RangeSpeciesLine({"Rossi", "SEPPIA", "1,5", "12"}),
        "  ",
        "totale € = 82,00",
        "totale kg = 7,50",
        "Numero di Note di Accredito (non conteggiate) = 1",
        "  ",
        RangeKeyLine({"Bianchi", "", "", "20"}),
        RangeKeyLine({"Rossi", "", "", "62"}),
    };
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(expected[1], PadCut("Rossi", 30) + " " + PadCut("ORATA", 30) + " kg = 5" +
                               QString(75 - 68, QLatin1Char(' ')) + "  € = 50");
    EXPECT_EQ(expected[8], PadCut("Bianchi", 30) + " ->   € = 20");
}

TEST(RangeStatistics, CustomerCommandKeepsOneLinePerSaleLine) {
    const RangeResult r = EvaluateRange(workRows(), RangeCommand::Customer, false, true);
    EXPECT_EQ(r.lines, QStringList({
                           RangeSpeciesLine({"Bianchi", "SPIGOLA", "1", "20"}),
                           RangeSpeciesLine({"Rossi", "ORATA", "2", "20"}),
                           RangeSpeciesLine({"rossi", "orata", "3", "30"}),
                           RangeSpeciesLine({"Rossi", "ORATA", "0", "0"}),
                           RangeSpeciesLine({"Rossi", "SEPPIA", "1,5", "12"}),
                           "  ",
                           "totale kg = 7,50",
                           "totale € = 82,00",
                           "Numero di Note di Accredito (non considerate) = 1",
                           "  ",
                       }));
    // Only the key lines, no species lines.
    const RangeResult keys = EvaluateRange(workRows(), RangeCommand::Customer, true, false);
    EXPECT_EQ(keys.lines.mid(5), QStringList({RangeKeyLine({"Bianchi", "", "", "20"}),
                                              RangeKeyLine({"Rossi", "", "", "62"})}));
}

TEST(RangeStatistics, LongSpeciesLinesAreNotPadded) {
    const QString line = RangeSpeciesLine({QString(30, 'k'), QString(30, 's'), "123456789012", "5"});
    EXPECT_EQ(line, QString(30, 'k') + " " + QString(30, 's') + " kg = 123456789012  € = 5");
    EXPECT_EQ(RangeConfirmation(RangeCommand::Supplier, "a.txt", "b.txt"),
              "Il calcolo include il:\r\na.txt\r\ne finisce al: \r\nb.txt\r\ncompreso\r\n\r\n"
              "Non comprende le note di accredito.\r\n\r\nOK per continuare..... ");
}

} // namespace
