// The range statistics: the date rules, the day files of a command, the work
// file and the evaluation per customer and per supplier.

#include "StatisticsFixture.h"

#include "core/Money.h"

#include "statistics/RangeStatistics.h"

#include "core/Numbers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/TableHelpers.h"

#include <algorithm>
#include <atomic>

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
        EXPECT_EQ(CheckRangeDates(c.first, c.last, c.command), c.result)
            << c.first << " " << c.last;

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
        // The placeholder row (its supplier) is skipped by the supplier
        // command, first landing or not; under the customer key only the
        // customer decides: the placeholder row counts with nothing sold, a
        // customer that reads "Modificare" is skipped.
        {RangeCommand::Supplier, false, "Rossi\tORATA\t2,5\t12,5\r\nRossi\tORATA\t1\t-3\r\n", 1},
        {RangeCommand::Supplier, true, "Porto A\tORATA\t2,5\t12,5\r\n\tORATA\t1\t-3\r\n", 1},
        {RangeCommand::Customer, true, "Bar Sole\tORATA\t2,5\t12,5\r\nBar Luna\t\t\t\r\n", 1},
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

// Weights and prices beyond any sale are named by file and row under every
// key and never reach the work file or the totals.
TEST_F(RangeStatisticsTest, NumbersBeyondAnySaleAreNamedNotAdded) {
    writeDay("20260105", {SaleRow(1, "Rossi", "Bar Sole", "1", "ORATA", "2", "10"),
                          SaleRow(2, "Rossi", "Bar Sole", "1", "ORATA", "1e308", "10"),
                          SaleRow(3, "Rossi", "Bar Sole", "1", "ORATA", "1", "inf"),
                          SaleRow(4, "Rossi", "Bar Sole", "1", "ORATA", "12345678", "1")});
    const QStringList expected = {"20260105.txt riga 2: peso \"1e308\" non è un numero",
                                  "20260105.txt riga 3: prezzo \"inf\" non è un numero",
                                  "20260105.txt riga 4: peso \"12345678\" non è un numero"};
    for (const RangeCommand command : {RangeCommand::Customer, RangeCommand::Supplier}) {
        QFile::remove(temp());
        StatisticsProblems problems;
        RangeReader reader(command, false, temp());
        EXPECT_TRUE(reader.appendAll({app.file("2026/20260105.txt")}, &problems));
        const RangeResult r = EvaluateReadRange(reader, command, true, true, &problems);
        EXPECT_EQ(problems.lines(), expected) << int(command);
        EXPECT_DOUBLE_EQ(r.euros, 20) << int(command);
        EXPECT_DOUBLE_EQ(r.kilos, 2) << int(command);
        const QByteArray key = command == RangeCommand::Customer ? "Bar Sole" : "Rossi";
        EXPECT_EQ(app.read("zzzztemp.txt"), key + "\tORATA\t2\t10\r\n") << int(command);
    }
}

// The files of a range are read several at a time, and the count of those
// read so far goes up batch by batch to the whole.
TEST(RangeStatistics, FilesAreReadSideBySideAndCounted) {
    for (const int count : {0, 1, 7, 100}) {
        std::vector<std::atomic<int>> reads(static_cast<size_t>(count));
        QList<int> counts;
        ReadSideBySide(
            count, [&](int i) { ++reads[size_t(i)]; }, [&](int done) { counts.append(done); });
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(reads[size_t(i)].load(), 1) << count << " " << i;
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << count;
        EXPECT_EQ(counts.isEmpty() ? 0 : counts.last(), count);
        if (count == 100) {
            EXPECT_GT(counts.size(), 1);
        }
    }
    EXPECT_EQ(FilesReadCaption(3, 40), "3 di 40 file letti");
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
        RangeSpeciesLine({"Bianchi", "SPIGOLA", "1,000", "20,00"}),
        RangeSpeciesLine({"Rossi", "ORATA", "5,000", "50,00"}),
        RangeSpeciesLine({"Rossi", "SEPPIA", "1,500", "12,00"}),
        "  ",
        "totale € = 82,00",
        "totale kg = 7,500",
        "Numero di Note di Accredito (non conteggiate) = 1",
        "  ",
        RangeKeyLine({"Bianchi", "", "", "20,00"}),
        RangeKeyLine({"Rossi", "", "", "62,00"}),
    };
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(expected[1], PadCut("Rossi", 30) + " " + PadCut("ORATA", 30) + " kg = 5,000" +
                               QString(75 - 72, QLatin1Char(' ')) + "  € = 50,00");
    EXPECT_EQ(expected[8], PadCut("Bianchi", 30) + " ->   € = 20,00");
}

TEST(RangeStatistics, CustomerCommandKeepsOneLinePerSaleLine) {
    const RangeResult r = EvaluateRange(workRows(), RangeCommand::Customer, false, true);
    EXPECT_EQ(r.lines, QStringList({
                           RangeSpeciesLine({"Bianchi", "SPIGOLA", "1,000", "20,00"}),
                           RangeSpeciesLine({"Rossi", "ORATA", "2,000", "20,00"}),
                           RangeSpeciesLine({"rossi", "orata", "3,000", "30,00"}),
                           RangeSpeciesLine({"Rossi", "ORATA", "0,000", "0,00"}),
                           RangeSpeciesLine({"Rossi", "SEPPIA", "1,500", "12,00"}),
                           "  ",
                           "totale kg = 7,500",
                           "totale € = 82,00",
                           "Numero di Note di Accredito (non considerate) = 1",
                           "  ",
                       }));
    // Only the key lines, no species lines.
    const RangeResult keys = EvaluateRange(workRows(), RangeCommand::Customer, true, false);
    EXPECT_EQ(keys.lines.mid(5), QStringList({RangeKeyLine({"Bianchi", "", "", "20,00"}),
                                              RangeKeyLine({"Rossi", "", "", "62,00"})}));
}

// The cells of a table of rows are read as every sale number: either
// separator and under one euro count; what the editor refuses counts 0,
// never the number another reading makes of it ("1.234,5" is no 1234,5).
TEST(RangeStatistics, TableCellsReadAsSaleNumbers) {
    struct Case {
        const char* weight;
        const char* price;
        double kilos, euros;
    } cases[] = {
        {"2", "0,50", 2, 1},  {"2", "0.50", 2, 1},    {"0,80", "10", 0.8, 8},
        {",5", "10", 0.5, 5}, {"1.234,5", "1", 0, 0}, {"1e3", "1", 0, 0},
        {"12 kg", "1", 0, 0}, {"2", "1.234,5", 2, 0}, {"2", "1e3", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weight << " x " << c.price);
        TextTable t(4, 0);
        t.appendRow({"Rossi", "ORATA", c.weight, c.price});
        const RangeResult r = EvaluateRange(t, RangeCommand::Supplier, false, false);
        EXPECT_DOUBLE_EQ(r.kilos, c.kilos);
        EXPECT_DOUBLE_EQ(r.euros, c.euros);
        EXPECT_EQ(r.creditNotes, 0);
    }
    // A credit note under one euro is one.
    TextTable credit(4, 0);
    credit.appendRow({"Rossi", "ORATA", "2", "-0,50"});
    EXPECT_EQ(EvaluateRange(credit, RangeCommand::Supplier, false, false).creditNotes, 1);
}

TEST(RangeStatistics, LongSpeciesLinesAreNotPadded) {
    const QString line =
        RangeSpeciesLine({QString(30, 'k'), QString(30, 's'), "123456789012", "5"});
    EXPECT_EQ(line, QString(30, 'k') + " " + QString(30, 's') + " kg = 123456789012  € = 5");
    EXPECT_EQ(RangeConfirmation(RangeCommand::Supplier, "a.txt", "b.txt"),
              "Il calcolo include il:\r\na.txt\r\ne finisce al: \r\nb.txt\r\ncompreso\r\n\r\n"
              "Non comprende le note di accredito.\r\n\r\nOK per continuare..... ");
}

} // namespace

namespace {

// The range statistics done the plain way, one step after the other on a
// table of texts: the work file's lines, the credit notes zeroed, each
// amount written into its cell, a sort by the joined key and species, the
// merges of neighbours from the bottom up, pass after pass.
struct PlainRange {
    QString workFile;
    QStringList lines;
};

double cell(const QString& text) {
    double v = 0;
    EXPECT_TRUE(ReadSaleNumber(text, &v)) << text.toStdString();
    return v;
}

void mergeNeighbours(std::vector<QStringList>& rows, const QList<int>& keys,
                     const QList<int>& sums) {
    if (rows.size() < 2) return;
    for (size_t before = 0; before != rows.size();) {
        before = rows.size();
        for (size_t r = rows.size() - 1; r-- > 0;) {
            bool same = true;
            for (int k : keys)
                same = same && plat::CompareText(rows[r][k], rows[r + 1][k]) == 0;
            if (!same) continue;
            for (int f : sums)
                rows[r][f] = WriteSystemNumber(cell(rows[r][f]) + cell(rows[r + 1][f]));
            rows.erase(rows.begin() + qsizetype(r) + 1);
        }
    }
}

PlainRange plainRange(const QStringList& paths, RangeCommand command, bool firstLanding) {
    PlainRange out;
    std::vector<QStringList> rows;
    for (const QString& path : paths) {
        QStringList lines;
        EXPECT_TRUE(plat::ReadLines(path, &lines));
        for (const QString& line : lines) {
            QStringList f = line.split(QLatin1Char('\t'));
            for (QString& field : f)
                field = field.trimmed();
            while (f.size() < DayField::Count)
                f.append(QString());
            auto placeholder = [](const QString& t) {
                return t.left(10).compare(QLatin1String("Modificare"), Qt::CaseInsensitive) == 0;
            };
            // The placeholder row of a day without sales (its supplier) is
            // skipped by the supplier command; the customer key decides alone.
            if (command == RangeCommand::Supplier && placeholder(f[DayField::Supplier - 1]))
                continue;
            if (command == RangeCommand::Supplier && firstLanding)
                f[DayField::Supplier - 1] = f[DayField::FirstLanding - 1];
            const QString key = f[(command == RangeCommand::Customer ? DayField::CustomerName
                                                                     : DayField::Supplier) -
                                  1];
            if (placeholder(key)) continue;
            QString weight = f[DayField::Weight - 1], price = f[DayField::Price - 1];
            weight = ToSystemDecimal(weight);
            price = ToSystemDecimal(price);
            const QStringList row{key, f[DayField::Species - 1], weight, price};
            out.workFile += row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
            rows.push_back(row);
        }
    }
    int credits = 0;
    for (QStringList& row : rows) {
        if (row[3].startsWith(QLatin1Char('-'))) {
            row[2] = row[3] = QStringLiteral("0");
            ++credits;
        }
        // Each line's amount rounded once to the cent, as the documents do.
        row[3] = WriteSystemNumber(LineAmount(cell(row[2]), cell(row[3])).euros());
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        return plat::CompareText(a[0] + " - " + a[1], b[0] + " - " + b[1]) < 0;
    });
    if (command == RangeCommand::Supplier) mergeNeighbours(rows, {0, 1}, {2, 3});
    // The weights print to the gram, the amounts to the cent.
    auto printed = [](QStringList row) {
        row[2] = FormatKilos(cell(row[2]));
        row[3] = Format00(cell(row[3]));
        return row;
    };
    for (const QStringList& row : rows)
        out.lines.append(RangeSpeciesLine(printed(row)));
    double kilos = 0, euros = 0;
    for (const QStringList& row : rows) {
        kilos += cell(row[2]);
        euros += cell(row[3]);
    }
    const QString kg = "totale kg = " + FormatKilos(kilos), eur = "totale € = " + Format00(euros);
    out.lines.append("  ");
    if (command == RangeCommand::Customer)
        out.lines += {
            kg, eur, "Numero di Note di Accredito (non considerate) = " + QString::number(credits)};
    else
        out.lines += {
            eur, kg, "Numero di Note di Accredito (non conteggiate) = " + QString::number(credits)};
    out.lines.append("  ");
    mergeNeighbours(rows, {0}, {3});
    for (const QStringList& row : rows)
        out.lines.append(RangeKeyLine(printed(row)));
    return out;
}

// Day rows in the shapes the statistics meet: keys that differ only in
// letter case or accents, keys one of which begins another, weights and
// prices whose products and sums do not come out round in binary, both
// decimal characters, credit notes and placeholder rows.
QList<QStringList> mixedDay(int day, int count = 40) {
    const QStringList suppliers{"Rossi",
                                "rossi",
                                "Rossi Pesca",
                                "Bianchi",
                                "Modificare questa riga...",
                                "Pescherecci Tirreno 5"};
    const QStringList customers{"Bar Sole",   "bar sole",  "Bar Sole 2", "Caffè Roma",
                                "Caffe Roma", "Trattoria", "Modificare"};
    const QStringList species{"ORATA", "orata", "SEPPIA", "SPIGOLA", "ALICI", "ALICI FRESCHE"};
    const QStringList landings{"Porto A", "", "porto a", "Porto B"};
    const QStringList weights{"0,1", "0,2", "2,35", "1.7", "18,64", "0,7", "3", "12,125"};
    const QStringList prices{"3,3", "4,50", "12,5", "-3,5", "0,1", "7.15", "9,99", "-12"};
    QList<QStringList> rows;
    TextPicker pick(2654435761u * unsigned(day + 1));
    for (int i = 1; i <= count; ++i)
        rows.append(SaleRow(i, pick(suppliers), pick(customers), "00001", pick(species),
                            pick(weights), pick(prices), pick(landings)));
    return rows;
}

// The keys of the reader: customer, supplier, first landing.
const struct ReaderCase {
    RangeCommand command;
    bool firstLanding;
} kReaderCases[] = {{RangeCommand::Customer, false},
                    {RangeCommand::Supplier, false},
                    {RangeCommand::Supplier, true}};

TEST_F(RangeStatisticsTest, ReaderAndEvaluationMatchThePlainSteps) {
    const QStringList paths = writeDays("202601", 5, 9, [](int day) { return mixedDay(day); });
    for (const ReaderCase& c : kReaderCases) {
        SCOPED_TRACE(testing::Message() << int(c.command) << " landing " << c.firstLanding);
        QFile::remove(temp());
        StatisticsProblems problems;
        RangeReader reader(c.command, c.firstLanding, temp());
        for (const QString& path : paths)
            EXPECT_TRUE(reader.append(path, &problems));
        EXPECT_TRUE(reader.writeWorkFile(&problems));
        EXPECT_TRUE(problems.isEmpty()) << problems.message().toStdString();
        const RangeResult fast = EvaluateRange(reader.takeRows(), c.command, true, true);
        const PlainRange plain = plainRange(paths, c.command, c.firstLanding);
        EXPECT_EQ(app.read("zzzztemp.txt"), Cp1252(plain.workFile));
        EXPECT_EQ(fast.lines, plain.lines);
    }
}

// What a reader gives: the rows' result, the work file and the problems.
struct ReadOutcome {
    bool allRead = true;
    QStringList lines;
    QByteArray workFile;
    QStringList problems;
};

TEST_F(RangeStatisticsTest, ManyFilesReadTogetherGiveWhatOneByOneGives) {
    // Enough days that the rows make several slices of species lines; rows
    // that are no numbers in the middle of some files, and a file that
    // cannot be read among the others.
    const QStringList paths = writeDays("202602", 1, 24, [](int day) {
        QList<QStringList> rows = mixedDay(day, 500);
        if (day % 5 == 0) {
            for (int r : {250, 251}) {
                rows[r][DayField::Supplier - 1] = QStringLiteral("Rossi");
                rows[r][DayField::CustomerName - 1] = QStringLiteral("Bar Sole");
            }
            rows[250][DayField::Weight - 1] = QStringLiteral("tre");
            rows[251][DayField::Price - 1] = QStringLiteral("1,2,3");
        }
        return rows;
    });
    plat::ReadFault unreadable("20260213.txt");
    for (const ReaderCase& c : kReaderCases) {
        SCOPED_TRACE(testing::Message() << int(c.command) << " landing " << c.firstLanding);
        auto outcome = [&](bool together) {
            ReadOutcome o;
            QFile::remove(temp());
            StatisticsProblems problems;
            RangeReader reader(c.command, c.firstLanding, temp());
            if (together) {
                o.allRead = reader.appendAll(paths, &problems);
            } else {
                for (const QString& path : paths)
                    o.allRead = reader.append(path, &problems) && o.allRead;
            }
            EXPECT_TRUE(reader.writeWorkFile(&problems));
            o.lines = EvaluateRange(reader.takeRows(), c.command, true, true).lines;
            o.workFile = app.read("zzzztemp.txt");
            o.problems = problems.lines();
            return o;
        };
        const ReadOutcome one = outcome(false), together = outcome(true);
        EXPECT_FALSE(together.allRead);
        EXPECT_EQ(together.allRead, one.allRead);
        EXPECT_EQ(together.problems, one.problems);
        EXPECT_EQ(together.workFile, one.workFile);
        EXPECT_EQ(together.lines, one.lines);
        // The problems name each file and row, in the order of the files.
        ASSERT_EQ(one.problems.size(), 1 + 4 * 2);
        EXPECT_EQ(one.problems[0], "20260205.txt riga 251: peso \"tre\" non è un numero");
        EXPECT_EQ(one.problems[1], "20260205.txt riga 252: prezzo \"1,2,3\" non è un numero");
        EXPECT_TRUE(one.problems[4].startsWith(paths[12] + ": non leggibile"))
            << one.problems[4].toStdString();
        EXPECT_TRUE(one.problems[5].startsWith("20260215.txt riga 251"));
    }
}

TEST_F(RangeStatisticsTest, ManySpeciesLinesMatchThePlainSteps) {
    // More lines than one slice of the threads that make them.
    const QStringList paths =
        writeDays("202603", 1, 8, [](int day) { return mixedDay(day, 2000); });
    QFile::remove(temp());
    StatisticsProblems problems;
    RangeReader reader(RangeCommand::Customer, false, temp());
    EXPECT_TRUE(reader.appendAll(paths, &problems));
    const RangeResult fast =
        EvaluateReadRange(reader, RangeCommand::Customer, true, true, &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.message().toStdString();
    const PlainRange plain = plainRange(paths, RangeCommand::Customer, false);
    EXPECT_GT(fast.lines.size(), 10000);
    EXPECT_EQ(fast.lines, plain.lines);
    EXPECT_EQ(app.read("zzzztemp.txt"), Cp1252(plain.workFile));
}

TEST_F(RangeStatisticsTest, AWorkFileThatCannotBeWrittenIsReported) {
    writeDay("20260105", {SaleRow(1, "Rossi", "Bar Sole", "1", "ORATA", "2,5", "12,5")});
    for (const plat::WriteStage stage :
         {plat::WriteStage::Open, plat::WriteStage::Write, plat::WriteStage::Flush}) {
        QFile::remove(temp());
        plat::WriteFault fault(stage, "zzzztemp.txt");
        StatisticsProblems problems;
        RangeReader reader(RangeCommand::Supplier, false, temp());
        EXPECT_TRUE(reader.append(app.file("2026/20260105.txt"), &problems));
        const RangeResult r =
            EvaluateReadRange(reader, RangeCommand::Supplier, true, true, &problems);
        EXPECT_EQ(fault.failures(), 1) << int(stage);
        ASSERT_EQ(problems.lines().size(), 1) << int(stage);
        EXPECT_TRUE(problems.lines()[0].startsWith(temp() + ": non scritto"))
            << problems.lines()[0].toStdString();
        // The rows read still give their result.
        EXPECT_EQ(r.lines.value(0), RangeSpeciesLine({"Rossi", "ORATA", "2,500", "31,25"}));
    }
}

TEST(RangeStatistics, NumberTextsAndCellValuesAsTheGeneralWriterMakesThem) {
    std::vector<double> values{0,         -0.0,
                               1,         -1,
                               0.5,       83.88000000000001,
                               0.1 + 0.2, 1e15,
                               1e16,      123456789012345.6,
                               1e-5,      0.0001,
                               -2.5e-7,   1.0 / 3,
                               2e21,      1e300};
    // Products of weights and prices of up to three places, sums of them, and
    // values that are no short decimal.
    for (int i = 0; i < 20000; ++i) {
        const double w = (i % 997) * 0.001 + (i % 13), p = ((i * 7919) % 1013) * 0.05 - 10;
        values.push_back(w * p);
        values.push_back(w * p + values[values.size() - 2]);
        values.push_back(w / 3 - p * 1e-7);
        values.push_back(w * 1e6 + p);
    }
    for (const QChar decimal : {QLatin1Char(','), QLatin1Char('.')}) {
        plat::SetSystemDecimalChar(decimal);
        for (double v : values) {
            QString text = QStringLiteral("x");
            AppendSystemNumber(text, v);
            ASSERT_EQ(text, "x" + WriteSystemNumber(v)) << v;
            double back = 0;
            ASSERT_TRUE(plat::ToDouble(WriteSystemNumber(v), &back)) << v;
            ASSERT_EQ(CellValue(v), back) << v;
        }
    }
    plat::SetSystemDecimalChar(QLatin1Char(','));
}

} // namespace
