#include "TestSupport.h"

#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/TableHelpers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A table of rows given as lists of cells (all rows as wide as the first).
TextTable makeTable(const QList<QStringList>& rows) {
    TextTable t(int(rows.value(0).size()), 0);
    for (const QStringList& r : rows)
        t.appendRow(r);
    return t;
}

QStringList column(const TextTable& t, int field) {
    QStringList out;
    for (int r = 1; r <= t.rowCount(); ++r)
        out.append(t(field, r));
    return out;
}

} // namespace

TEST(PopField, TakesTheFirstFieldOffTheLine) {
    struct Case {
        QString line, field, rest;
    } cases[] = {
        {"abc", "abc", ""},           {" a \tb", "a", "b"}, {"\tx", "", "x"}, {"", "", ""},
        {"  keep  ", "  keep  ", ""}, // no TAB: blanks kept
        {"a\t b \tc", "a", " b \tc"}, // the rest is untouched
        {"\t\t", "", "\t"},
    };
    for (const Case& c : cases) {
        QString line = c.line;
        EXPECT_EQ(PopField(line), c.field) << c.line.toStdString();
        EXPECT_EQ(line, c.rest) << c.line.toStdString();
    }
}

TEST(PopField, LastFieldKeepsItsBlanksAndMissingFieldsAreEmpty) {
    QString line = QStringLiteral("a\t b ");
    EXPECT_EQ(PopField(line), "a");
    EXPECT_EQ(PopField(line), " b "); // three characters
    EXPECT_EQ(PopField(line), "");
    EXPECT_EQ(PopField(line), "");
}

TEST(SplitFields, GivesWhatRepeatedPopFieldGives) {
    const QStringList lines = {
        "",
        "abc",
        " a \tb",
        "\tx",
        "a\t b ",
        "\t\t\t",
        " 1 \t 2 \t 3 \t 4 ",
        "a\tb\tc\td\te\tf",
        "x\t",
        "  \t  ",
        "a\nb\tc\r",
    };
    for (const QString& l : lines) {
        for (int count : {1, 2, 3, 4, 6}) {
            QString line = l;
            QStringList expected;
            for (int i = 0; i < count; ++i)
                expected.append(PopField(line));
            EXPECT_EQ(SplitFields(l, count), expected) << l.toStdString() << " / " << count;
            EXPECT_EQ(SplitFields(QStringView(l), count), expected)
                << l.toStdString() << " / " << count;
            // With the rest: the last field is what is left of the line.
            line = l;
            expected.clear();
            for (int i = 1; i < count; ++i)
                expected.append(PopField(line));
            expected.append(line);
            EXPECT_EQ(SplitFieldsWithRest(l, count), expected) << l.toStdString() << " / " << count;
        }
    }
}

TEST(SplitFields, SharedTextsStayIndependentCells) {
    // The cells of a row share their line's storage; each still changes alone,
    // and outlives the line.
    QList<QStringList> rows;
    for (int r = 0; r < 2000; ++r) {
        QString line = QStringLiteral("%1\tORATA\t x ").arg(r);
        rows.append(SplitFields(line, 3));
        line[0] = QLatin1Char('#');
    }
    for (int r = 0; r < 2000; ++r) {
        ASSERT_EQ(rows[r], QStringList({QString::number(r), "ORATA", " x "})) << r;
    }
    rows[5][1].append("!");
    rows[6][1][0] = QLatin1Char('o');
    rows[7][0].clear();
    EXPECT_EQ(rows[5], QStringList({"5", "ORATA!", " x "}));
    EXPECT_EQ(rows[6], QStringList({"6", "oRATA", " x "}));
    EXPECT_EQ(rows[7], QStringList({"", "ORATA", " x "}));
    EXPECT_EQ(rows[8], QStringList({"8", "ORATA", " x "}));
}

TEST(SplitLineViews, SameLinesAsTheFileReader) {
    for (const QString& text : {QString(""), QString("a"), QString("a\r\nb\r\n"), QString("a\nb"),
                                QString("a\r\rb\r"), QString("\r\n\r\n"), QString("x\r\n\ny")}) {
        QStringList lines;
        for (QStringView v : SplitLineViews(text))
            lines.append(v.toString());
        EXPECT_EQ(lines, plat::SplitLines(text)) << text.toStdString();
    }
}

TEST(CountFileLines, FollowsTheLineRuleAndCountsEveryLine) {
    TempAppFolder dir;
    struct Case {
        QByteArray bytes;
        int lines;
    } cases[] = {
        {"a\r\nb\r\n", 2}, {"a\r\nb", 2},   {"", 0},  {"a\nb\n", 2},
        {"a\rb\r", 2},     {"\r\n\r\n", 2}, {"x", 1}, {"a\r\n\nb", 3},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("f%1.txt").arg(i++);
        dir.write(name, c.bytes);
        EXPECT_EQ(CountFileLines(dir.file(name)), c.lines) << c.bytes.toStdString();
    }
    EXPECT_EQ(CountFileLines(dir.file("missing.txt")), 0);

    // No cut at 32,767: every line is counted.
    QByteArray big;
    for (int k = 0; k < 40000; ++k)
        big += "riga\r\n";
    dir.write("big.txt", big);
    EXPECT_EQ(CountFileLines(dir.file("big.txt")), 40000);
}

TEST(ReadTableFile, FillsOneRowPerLine) {
    TempAppFolder dir;
    dir.write("t.txt", "a \t b\tc\r\n x\r\n");
    TextTable t;
    ASSERT_TRUE(ReadTableFile(dir.file("t.txt"), 3, &t));
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.row(1), QStringList({"a", "b", "c"}));
    EXPECT_EQ(t.row(2), QStringList({" x", "", ""}));

    TextTable untouched(1, 1);
    untouched(1, 1) = "keep";
    QString error;
    EXPECT_FALSE(ReadTableFile(dir.file("none.txt"), 3, &untouched, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(untouched(1, 1), "keep");
}

// A long file's rows, read from its bytes, are the rows a line-by-line split
// of its decoded text gives, in file order, whatever the lines hold (blanks
// around fields, missing and extra fields, empty lines, lone CRs, bytes of
// 0x80 and above), at every length, and a change to one cell leaves every
// other row as it was.
TEST(ReadTableFile, ALongFileReadsAsLineByLine) {
    TempAppFolder dir;
    QRandomGenerator rng(41);
    const char* cells[] = {"",      " ",       "a",  " b ", "Pescherecci Adriatico 3",
                           "12,50", "\x80uro", "  x"};
    QByteArray all;
    QList<qsizetype> lineEnds; // where each line's bytes end, line end included
    for (int line = 0; line < 40000; ++line) {
        if (line % 1201 != 5) all += QByteArray::number(line);
        for (int f = 0, n = int(rng.bounded(0, 40)); f < n; ++f)
            all += QByteArray("\t") + cells[rng.bounded(8)];
        all += line % 997 == 3 ? "\r" : "\r\n";
        lineEnds << all.size();
    }
    const QStringList allLines = plat::DecodeLines(all);
    for (const qsizetype count :
         {qsizetype(1), qsizetype(4095), qsizetype(8193), allLines.size()}) {
        for (const int fields : {1, 5, 35}) {
            std::vector<TextRow> rows;
            QByteArray bytes = all.left(lineEnds[count - 1]);
            TextRow::ReadLines(bytes, fields, rows);
            ASSERT_EQ(qsizetype(rows.size()), count);
            for (qsizetype i = 0; i < count; ++i)
                ASSERT_EQ(rows[size_t(i)], SplitFields(QStringView(allLines[i]), fields))
                    << count << " lines, " << fields << " fields, line " << i;
        }
    }
    dir.write("long.txt", all);
    TextTable t;
    ASSERT_TRUE(ReadTableFile(dir.file("long.txt"), 35, &t));
    ASSERT_EQ(t.rowCount(), allLines.size());
    for (int r = 1; r <= t.rowCount(); ++r)
        ASSERT_EQ(t.row(r), SplitFields(QStringView(allLines[r - 1]), 35)) << r;
    const TextTable before = t;
    t(1, 20000) += QStringLiteral("!");
    EXPECT_EQ(t.row(19999), before.row(19999));
    EXPECT_EQ(t.row(20001), before.row(20001));
    EXPECT_EQ(t(1, 20000), before(1, 20000) + QStringLiteral("!"));
}

TEST(ReadTableFile, LinesTooLongToPlaceTheirFieldsReadTheSame) {
    // A row places its fields by 16-bit offsets: a longer line is split into
    // a list, and reads as any other.
    TempAppFolder dir;
    QStringList lines;
    QByteArray bytes;
    for (const qsizetype size : {qsizetype(TextRow::kMaxLine), TextRow::kMaxLine + 1}) {
        QString line = QStringLiteral("a\t b \t");
        line += QString(size - line.size() - 2, QLatin1Char('x'));
        line += QStringLiteral("\tz");
        ASSERT_EQ(line.size(), size);
        lines << line;
        bytes += plat::EncodeCp1252(line) + "\r\n";
    }
    dir.write("long.txt", bytes);
    TextTable t;
    ASSERT_TRUE(ReadTableFile(dir.file("long.txt"), 5, &t));
    ASSERT_EQ(t.rowCount(), 2);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(t.row(r), SplitFields(QStringView(lines[r - 1]), 5)) << r;
        EXPECT_EQ(t(4, r), QStringLiteral("z")) << r;
    }
}

TEST(JoinFields, TabsAndLineBreaksInsideFieldsBecomeBlanks) {
    EXPECT_EQ(JoinFields({"a", "b\tc", "d\r\ne", "f\n"}), "a\tb c\td  e\tf ");
    EXPECT_EQ(JoinFields({"", "", ""}), "\t\t");
    EXPECT_EQ(CleanField("x\ty\rz\n"), "x y z ");
}

TEST(AppendTableRow, CountOneOverwritesCountTwoGrows) {
    const TextTable source = makeTable({{"a", "b"}, {"c", "d"}});
    TextTable target(2, 1);
    AppendTableRow(source, 2, target, 1);
    ASSERT_EQ(target.rowCount(), 1);
    EXPECT_EQ(target.row(1), QStringList({"c", "d"}));
    AppendTableRow(source, 1, target, 2);
    ASSERT_EQ(target.rowCount(), 2);
    EXPECT_EQ(target.row(1), QStringList({"c", "d"}));
    EXPECT_EQ(target.row(2), QStringList({"a", "b"}));
}

TEST(RemoveTableRow, Cases) {
    TextTable one = makeTable({{"only"}});
    RemoveTableRow(one, 1);
    EXPECT_EQ(column(one, 1), QStringList({"only"}));

    TextTable last = makeTable({{"1"}, {"2"}, {"3"}});
    RemoveTableRow(last, 3);
    EXPECT_EQ(column(last, 1), QStringList({"1", "2"}));

    TextTable first = makeTable({{"1"}, {"2"}, {"3"}});
    RemoveTableRow(first, 1);
    EXPECT_EQ(column(first, 1), QStringList({"2", "3"}));
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
}

TEST(StableSortTexts, CaseInsensitiveAndStable) {
    QStringList two = {"b", "A"};
    StableSortTexts(two, 0, 1);
    EXPECT_EQ(two, QStringList({"A", "b"}));

    QStringList list = {"unused", "pesce", "Orata", "alice", "orata", "ORATA", "Branzino"};
    StableSortTexts(list, 1, 6);
    EXPECT_EQ(list,
              QStringList({"unused", "alice", "Branzino", "Orata", "orata", "ORATA", "pesce"}));

    QStringList part = {"z", "c", "b", "a"};
    StableSortTexts(part, 1, 2); // only items 1..2
    EXPECT_EQ(part, QStringList({"z", "b", "c", "a"}));
}

TEST(SortTable, EqualKeysKeepTheirPreviousOrder) {
    // Rows 2 and 5 hold ORATA and orata: equal, case ignored, so row 2 stays first.
    TextTable t = makeTable(
        {{"1", "sogliola"}, {"2", "ORATA"}, {"3", "alice"}, {"4", "Branzino"}, {"5", "orata"}});
    SortTableBy1Column(t, 2);
    EXPECT_EQ(column(t, 1), QStringList({"3", "4", "2", "5", "1"}));

    TextTable one = makeTable({{"x", "y"}});
    SortTableBy1Column(one, 2);
    EXPECT_EQ(one.row(1), QStringList({"x", "y"}));
}

TEST(SortTable, SeveralColumnsComparedAsOneText) {
    TextTable t = makeTable({{"1", "b", "x", "p", "q"},
                             {"2", "a", "y", "p", "q"},
                             {"3", "A", "x", "p", "q"},
                             {"4", "a", "X", "p", "q"},
                             {"5", "a", "x", "p", "a"}});
    TextTable two = t;
    SortTableBy2Columns(two, 2, 3);
    EXPECT_EQ(column(two, 1), QStringList({"3", "4", "5", "2", "1"}));
    TextTable four = t;
    SortTableBy4Columns(four, 2, 3, 4, 5);
    EXPECT_EQ(column(four, 1), QStringList({"5", "3", "4", "2", "1"}));
}

TEST(GroupTable, MergesRunsIntoTheirFirstRowAndAddsUp) {
    // Amounts 1,5 + 2 + 0,25 on a comma system give 3,75 in the row that came first.
    TextTable t = makeTable({{"a", "k", "uno", "1,5", "10"},
                             {"b", "k", "altro", "7", "1"},
                             {"A", "K", "due", "2", "20"},
                             {"a", "k", "tre", "0,25", "30"}});
    ASSERT_TRUE(GroupTable2Keys1Sum(t, 1, 2, 4));
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.row(1), QStringList({"a", "k", "uno", "3,75", "10"}));
    EXPECT_EQ(t.row(2), QStringList({"b", "k", "altro", "7", "1"}));

    TextTable t2 =
        makeTable({{"x", "1", "0,1", "-2"}, {"x", "1", "0,2", "5"}, {"w", "1", "3", "4"}});
    ASSERT_TRUE(GroupTable2Keys2Sums(t2, 1, 2, 3, 4));
    ASSERT_EQ(t2.rowCount(), 2);
    EXPECT_EQ(t2.row(1), QStringList({"w", "1", "3", "4"}));
    EXPECT_EQ(t2.row(2), QStringList({"x", "1", "0,3", "3"}));

    TextTable t4 = makeTable({{"a", "b", "c", "d", "1", "2"},
                              {"a", "b", "c", "e", "1", "2"},
                              {"a", "b", "c", "d", "1000000", "0,5"}});
    ASSERT_TRUE(GroupTable4Keys2Sums(t4, 1, 2, 3, 4, 5, 6));
    ASSERT_EQ(t4.rowCount(), 2);
    EXPECT_EQ(t4.row(1), QStringList({"a", "b", "c", "d", "1000001", "2,5"}));
    EXPECT_EQ(t4.row(2), QStringList({"a", "b", "c", "e", "1", "2"}));
}

TEST(GroupTable, OneRowComesBackUnchangedAndUnsorted) {
    TextTable t = makeTable({{"z", "y", "not a number"}});
    const TextTable before = t;
    EXPECT_TRUE(GroupTable2Keys1Sum(t, 1, 2, 3));
    EXPECT_EQ(t, before);
}

TEST(GroupTable, ASumCellThatIsNoNumberLeavesTheTableUnchanged) {
    const TextTable original = makeTable({{"b", "1", "2"},
                                          {"a", "1", "1,5"},
                                          {"a", "1", "2"},
                                          {"c", "1", "1"},
                                          {"c", "1", ""}}); // empty: no number
    TextTable t = original;
    QString bad;
    EXPECT_FALSE(GroupTableRows(t, {1, 2}, {3}, &bad));
    EXPECT_EQ(t, original); // not merged, not even sorted
    EXPECT_EQ(bad, "3,5");

    // A row that merges with nothing is not read, so its cell may hold anything.
    TextTable lone = makeTable({{"a", "1", "1"}, {"b", "1", "n/d"}, {"a", "1", "2"}});
    EXPECT_TRUE(GroupTable2Keys1Sum(lone, 1, 2, 3));
    ASSERT_EQ(lone.rowCount(), 2);
    EXPECT_EQ(lone.row(1), QStringList({"a", "1", "3"}));
    EXPECT_EQ(lone.row(2), QStringList({"b", "1", "n/d"}));
}

// The cell told is the first that is no number in the new order, not in
// the order the rows had.
TEST(GroupTable, TheBadCellToldIsTheFirstInTheNewOrder) {
    TextTable t = makeTable(
        {{"b", "1", "x", "1"}, {"b", "1", "1", "1"}, {"a", "1", "1", "1"}, {"a", "1", "2", "y"}});
    QString bad;
    EXPECT_FALSE(GroupTableRows(t, {1, 2}, {3, 4}, &bad));
    EXPECT_EQ(bad, "4,4");
}

// Many rows over many keys, in every mix of case: the same groups, in the
// same order, with the same sums as merging neighbours by hand after a
// stable sort by the joined key. Key texts that join to the same text
// ("a - b" and "c", "a" and "b - c") count as one key, as they always have.
TEST(GroupTable, ManyRowsGroupAsMergingSortedNeighbours) {
    const QStringList firsts = {"ab", "AB", "Ab", "b", "B", "abc", "a - b", "a", "é", "É", ""};
    const QStringList seconds = {"1", "x", "X", "c", "b - c", " "};
    QRandomGenerator rng(5);
    TextTable t(5, 0);
    for (int r = 0; r < 5000; ++r)
        t.appendRow({firsts[rng.bounded(int(firsts.size()))],
                     seconds[rng.bounded(int(seconds.size()))], QString::number(r),
                     QString::number(rng.bounded(-50, 1000)), QString::number(rng.bounded(100))});
    auto joined = [](const QStringList& row) { return row[0] + " - " + row[1]; };
    std::vector<QStringList> rows;
    for (const TextRow& row : t.rows())
        rows.push_back(row.toList());
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& x, const QStringList& y) {
        return plat::CompareText(joined(x), joined(y)) < 0;
    });
    std::vector<QStringList> expected;
    for (const QStringList& row : rows) {
        if (!expected.empty() && plat::CompareText(joined(expected.back()), joined(row)) == 0) {
            QStringList& top = expected.back();
            top[3] = QString::number(top[3].toLongLong() + row[3].toLongLong());
            top[4] = QString::number(top[4].toLongLong() + row[4].toLongLong());
            continue;
        }
        expected.push_back(row);
    }
    ASSERT_TRUE(GroupTable2Keys2Sums(t, 1, 2, 4, 5));
    ASSERT_EQ(t.rowCount(), int(expected.size()));
    for (int r = 1; r <= t.rowCount(); ++r)
        ASSERT_EQ(t.row(r), expected[size_t(r - 1)]) << r;
}

TEST(SystemNumbers, WrittenWithTheSystemDecimalCharacter) {
    EXPECT_EQ(WriteSystemNumber(3.75), "3,75");
    EXPECT_EQ(WriteSystemNumber(0.1 + 0.2), "0,3");
    EXPECT_EQ(WriteSystemNumber(-12), "-12");
    EXPECT_EQ(WriteSystemNumber(1234567.125), "1234567,125");
    plat::SetSystemDecimalChar(QLatin1Char('.'));
    EXPECT_EQ(WriteSystemNumber(3.75), "3.75");
}

// The grouping adds its sum cells up as every sale number is read: plain
// numbers (either separator) as the VB conversion reads them, and the texts
// the editor refuses are no number, never the number another reading makes.
TEST(SystemNumbers, SumCellsReadAsSaleNumbers) {
    struct Case {
        const char* cell;
        bool number;
        double value;
    } cases[] = {
        {"0,50", true, 0.5}, {"-0,50", true, -0.5}, {"0.80", true, 0.8},   {" 7 ", true, 7},
        {"1,", true, 1},     {",5", true, 0.5},     {"1.234,5", false, 0}, {"1,234.5", false, 0},
        {"1e3", false, 0},   {"12 kg", false, 0},   {"+5", false, 0},      {"12,3,4", false, 0},
        {"-", false, 0},     {"abc", false, 0},     {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        TextTable t;
        t.resize(2, 0);
        t.appendRow({QStringLiteral("k"), QStringLiteral("1")});
        t.appendRow({QStringLiteral("k"), QString::fromUtf8(c.cell)});
        const TextTable before = t;
        QString bad;
        EXPECT_EQ(GroupTableRows(t, {1}, {2}, &bad), c.number);
        if (c.number) {
            ASSERT_EQ(t.rowCount(), 1);
            EXPECT_EQ(t(2, 1), WriteSystemNumber(1 + c.value));
        } else {
            EXPECT_TRUE(t == before);
            EXPECT_EQ(bad, QStringLiteral("2,2"));
        }
    }
    // Generated plain numbers of 1 to 17 digits and 0 to 16 decimals: the
    // same double as the VB conversion.
    QRandomGenerator rng(42);
    for (int k = 0; k < 20000; ++k) {
        const int digits = int(rng.bounded(1, 18));
        QString t;
        for (int d = 0; d < digits; ++d)
            t += QChar(u'0' + int(rng.bounded(10)));
        const int decimals = int(rng.bounded(0, std::min(digits, 17)));
        if (decimals > 0 && decimals < digits) t.insert(digits - decimals, QLatin1Char(','));
        if (rng.bounded(3) == 0) t.prepend(QLatin1Char('-'));
        double expected = 0, got = 0;
        ASSERT_TRUE(plat::ToDouble(t, &expected)) << t.toStdString();
        ASSERT_TRUE(ReadSaleNumber(t, &got)) << t.toStdString();
        EXPECT_EQ(got, expected) << t.toStdString();
    }
}
