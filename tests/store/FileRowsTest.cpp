#include "TestSupport.h"

#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/FileRows.h"
#include "store/TableHelpers.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The table as the bytes a save would write: every row's fields joined by
// TAB, CR LF after each, Windows-1252.
QByteArray tableBytes(const TextTable& t) {
    QString text;
    for (const TextRow& row : t.rows()) {
        AppendJoinedFields(text, row);
        text += QLatin1String("\r\n");
    }
    return plat::EncodeCp1252(text);
}

// A day file of `rows` lines in every shape the readers meet: keys in mixed
// case, with blanks around them, empty, with accents and bytes outside the
// code page's letters, keys that join to the same text ("a - b" and "c",
// "a" and "b - c"); sums with decimal commas, blanks, empty; lines cut
// short, empty lines, and every kind of line end, the last line with or
// without one. With `badSums`, some sums are not numbers.
QByteArray generatedDay(QRandomGenerator& rng, int rows, bool badSums) {
    const QStringList firsts = {"Pescherecci Ligure 11",
                                "PESCHERECCI LIGURE 11",
                                " pescherecci ligure 11 ",
                                "Marè",
                                "MARÈ",
                                "a - b",
                                "a",
                                "",
                                QString(QChar(0x20AC)) + "uro",
                                QString(QChar(0x81)) + "x",
                                "Città"};
    const QStringList seconds = {"ORATA", "orata", " Orata", "c", "b - c", "", "SPIGOLA"};
    QStringList sums = {"1,5", "2", " 3,25 ", "0,1", "-0,2", "12345,67", "0", "7,125", ""};
    if (badSums)
        sums << "n/d"
             << "1.5"
             << "abc";
    const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    QString text;
    for (int r = 0; r < rows; ++r) {
        if (rng.bounded(200) == 0) { // an empty line
            text += QLatin1String("\r\n");
            continue;
        }
        QStringList f;
        for (int i = 0; i < 12; ++i)
            f << QStringLiteral("f%1-%2").arg(i + 1).arg(rng.bounded(1000));
        f[1] = firsts[rng.bounded(int(firsts.size()))];
        f[4] = seconds[rng.bounded(int(seconds.size()))];
        // Without bad sums an empty cell would still stop the grouping:
        // it appears only where every cell may be bad.
        do {
            f[6] = sums[rng.bounded(int(sums.size()))];
            f[9] = sums[rng.bounded(int(sums.size()))];
        } while (!badSums && (f[6].isEmpty() || f[9].isEmpty()));
        int keep = 12;
        if (rng.bounded(50) == 0) keep = int(rng.bounded(1, 12)); // cut short
        text += f.mid(0, keep).join(QLatin1Char('\t'));
        if (r + 1 < rows || rng.bounded(2)) text += QLatin1String(ends[rng.bounded(5)]);
    }
    return plat::EncodeCp1252(text);
}

struct Grouped {
    bool read = false, grouped = false;
    QString badCell;
    TextTable table;
};

Grouped throughTable(const QString& path, int fields, const QList<int>& keys,
                     const QList<int>& sums) {
    Grouped g;
    g.read = ReadTableFile(path, fields, &g.table);
    if (g.read) g.grouped = GroupTableRows(g.table, keys, sums, &g.badCell);
    return g;
}

Grouped streamed(const QString& path, int fields, const QList<int>& keys, const QList<int>& sums) {
    Grouped g;
    g.read = ReadGroupedFile(path, fields, keys, sums, &g.table, &g.grouped, &g.badCell);
    return g;
}

} // namespace

// Generated days grouped while read and through a whole table: the same
// table, byte for byte, the same outcome and the same bad cell, for every
// choice of keys and sums. Days of many rows span several reads of the file.
TEST(ReadGroupedFile, GivesWhatTheTableGroupingGives) {
    QTemporaryDir dir;
    const QString path = dir.filePath("day.txt");
    struct Case {
        int rows;
        bool badSums;
        QList<int> keys, sums;
        int fields;
    } cases[] = {
        {0, false, {2, 5}, {7, 10}, 35},    {1, false, {2, 5}, {7, 10}, 35},
        {1, true, {2, 5}, {7, 10}, 35},     {2, false, {2, 5}, {7, 10}, 35},
        {40, false, {2, 5}, {7, 10}, 35},   {5000, false, {2, 5}, {7, 10}, 35},
        {5000, false, {2, 5}, {7}, 35},     {5000, false, {5}, {7, 10}, 12},
        {5000, false, {2, 5, 6}, {10}, 10}, {3000, true, {2, 5}, {7, 10}, 35},
        {30, true, {2, 5}, {7, 10}, 35},    {4000, false, {5, 2}, {10, 7}, 35},
    };
    for (quint32 seed = 1; seed <= 4; ++seed) {
        for (const Case& c : cases) {
            QRandomGenerator rng(seed);
            const QByteArray day = generatedDay(rng, c.rows, c.badSums);
            ASSERT_TRUE(writeBytes(path, day));
            const Grouped want = throughTable(path, c.fields, c.keys, c.sums);
            const Grouped got = streamed(path, c.fields, c.keys, c.sums);
            const std::string what = "seed " + std::to_string(seed) + ", " +
                                     std::to_string(c.rows) + " rows" +
                                     (c.badSums ? ", bad sums" : "");
            ASSERT_TRUE(want.read && got.read) << what;
            EXPECT_EQ(got.grouped, want.grouped) << what;
            EXPECT_EQ(got.badCell, want.badCell) << what;
            EXPECT_EQ(got.table.fieldCount(), want.table.fieldCount()) << what;
            EXPECT_TRUE(got.table == want.table) << what;
            EXPECT_EQ(tableBytes(got.table), tableBytes(want.table)) << what;
        }
    }
}

// The cases where keys or sums decide the outcome, each checked on its own
// against the table grouping and against the result it must have.
TEST(ReadGroupedFile, KeysThatJoinAlikeAndSumsThatAreNoNumbers) {
    QTemporaryDir dir;
    const QString path = dir.filePath("day.txt");
    struct Case {
        const char* bytes;
        QList<int> keys, sums;
        bool grouped;
        int rows;
    } cases[] = {
        // Case ignored, blanks trimmed: one group, sums added in the first row.
        {"1\tORATA\t1,5\t2\r\n2\t orata \t2\t3\r\n3\tOrata\t0,25\t1\r\n", {2}, {3, 4}, true, 1},
        // Keys that join to the same text ("a - b - c") are one group.
        {"1\ta - b\tc\t1\r\n2\ta\tb - c\t2\r\n3\ta - b\tc\t3\r\n", {2, 3}, {4}, true, 1},
        // A sum that is no number in a row that merges stops the grouping.
        {"1\tx\t1\t1\r\n2\tx\tn/d\t1\r\n3\ty\t2\t2\r\n", {2}, {3, 4}, false, 3},
        // In a row that merges with nothing it is kept as it is.
        {"1\tx\t1\t1\r\n2\tx\t2\t1\r\n3\ty\tn/d\t2\r\n", {2}, {3, 4}, true, 2},
        // Empty keys group together; an empty sum is no number.
        {"1\t\t1\t1\r\n2\t\t2\t1\r\n", {2}, {3, 4}, true, 1},
        {"1\t\t1\t1\r\n2\t\t\t1\r\n", {2}, {3, 4}, false, 2},
        // Sums read as every sale number: either separator, under one and
        // below zero...
        {"1\tx\t0,50\t1\r\n2\tx\t-0,50\t1\r\n3\tx\t0.80\t1\r\n", {2}, {3, 4}, true, 1},
        // ...and what the editor refuses is no number, never another one.
        {"1\tx\t1\t1\r\n2\tx\t1.234,5\t1\r\n", {2}, {3, 4}, false, 2},
        {"1\tx\t1\t1\r\n2\tx\t1e3\t1\r\n", {2}, {3, 4}, false, 2},
        {"1\tx\t1\t1\r\n2\tx\t12 kg\t1\r\n", {2}, {3, 4}, false, 2},
        // The last line without a line end, a lone CR and a lone LF.
        {"1\tk\t1\t1\r2\tk\t2\t1\n3\tk\t4\t1", {2}, {3, 4}, true, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeBytes(path, QByteArray(c.bytes)));
        const Grouped want = throughTable(path, 4, c.keys, c.sums);
        const Grouped got = streamed(path, 4, c.keys, c.sums);
        EXPECT_EQ(got.grouped, c.grouped) << c.bytes;
        EXPECT_EQ(got.table.rowCount(), c.rows) << c.bytes;
        EXPECT_EQ(got.grouped, want.grouped) << c.bytes;
        EXPECT_EQ(got.badCell, want.badCell) << c.bytes;
        EXPECT_TRUE(got.table == want.table) << c.bytes;
    }
    // The sums of the first case, in its first row.
    ASSERT_TRUE(writeBytes(path, cases[0].bytes));
    const Grouped first = streamed(path, 4, {2}, {3, 4});
    ASSERT_EQ(first.table.rowCount(), 1);
    EXPECT_EQ(first.table.row(1), QStringList({"1", "ORATA", "3,75", "6"}));
    // Those of the sale numbers under one euro.
    ASSERT_TRUE(writeBytes(path, cases[6].bytes));
    const Grouped underOne = streamed(path, 4, {2}, {3, 4});
    ASSERT_EQ(underOne.table.rowCount(), 1);
    EXPECT_EQ(underOne.table.row(1).toList(), QStringList({"1", "x", "0,8", "3"}));
}

TEST(ReadGroupedFile, AMissingFileIsAnErrorAndLeavesTheTable) {
    QTemporaryDir dir;
    TextTable t(2, 1);
    t.set(1, 1, "kept");
    const TextTable before = t;
    QString error;
    bool grouped = true;
    EXPECT_FALSE(
        ReadGroupedFile(dir.filePath("none.txt"), 2, {1}, {2}, &t, &grouped, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(t == before);
}

// Every line's fields as the table reader finds them, also for lines that
// cross the pieces the file is read in; a caller may stop early.
TEST(ForEachFileRow, SameLinesAndFieldsAsTheTableReader) {
    QTemporaryDir dir;
    const QString path = dir.filePath("day.txt");
    QRandomGenerator rng(9);
    QByteArray day = generatedDay(rng, 4000, true);
    day += QByteArray(300 * 1024, 'x') + "\ttail  \r\n\r\n  last  "; // a line longer than a read
    ASSERT_TRUE(writeBytes(path, day));
    TextTable want;
    ASSERT_TRUE(ReadTableFile(path, 12, &want));
    int seen = 0;
    ASSERT_TRUE(ForEachFileRow(path, 12, [&](const FileRowFields& row) {
        ++seen;
        EXPECT_EQ(row.number(), seen);
        if (seen > want.rowCount()) return false;
        QStringList fields;
        for (int i = 0; i < row.size(); ++i)
            fields << row.text(i);
        EXPECT_EQ(want.row(seen), fields) << seen;
        return true;
    }));
    EXPECT_EQ(seen, want.rowCount());
    EXPECT_EQ(want.at(1, want.rowCount()), "  last  ");

    int taken = 0;
    EXPECT_TRUE(ForEachFileRow(path, 3, [&](const FileRowFields&) { return ++taken < 10; }));
    EXPECT_EQ(taken, 10);
}
