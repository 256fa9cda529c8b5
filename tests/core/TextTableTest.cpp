// Rows that keep their line and where each field lies in it must read,
// change, copy and compare exactly as rows of their own texts do.

#include "core/TextTable.h"

#include <gtest/gtest.h>

namespace {

// A row over `line` whose fields are the TAB-separated parts of it, as the
// table reader places them.
TextRow rowInLine(const QString& line) {
    const QList<QStringView> parts = QStringView(line).split(u'\t');
    TextRow row = TextRow::InLine(line, int(parts.size()));
    TextRow::Span* spans = row.spans();
    for (qsizetype i = 0; i < parts.size(); ++i)
        spans[i] = {quint16(parts[i].utf16() - QStringView(line).utf16()),
                    quint16(parts[i].size())};
    return row;
}

TEST(TextRow, FieldsInALineReadAsTheSameTextsInAList) {
    const QString line = QString::fromLatin1("0001\tPescheria Rossi\t\t12,50\tultimo ");
    const QStringList texts = line.split(u'\t');
    const TextRow row = rowInLine(line);
    ASSERT_EQ(row.size(), texts.size());
    for (int i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row.view(i), texts[i]) << i;
        EXPECT_EQ(row.at(i), texts[i]) << i;
        EXPECT_EQ(row[i], texts[i]) << i;
    }
    EXPECT_EQ(row.value(-1), QString());
    EXPECT_EQ(row.value(5), QString());
    EXPECT_EQ(row.toList(), texts);
    EXPECT_TRUE(row == texts);
    EXPECT_TRUE(row == TextRow(texts));
    // A field read shares the line's storage: reading a day copies nothing.
    EXPECT_EQ(row.at(1).constData(), line.constData() + 5);
}

TEST(TextRow, AChangedFieldLeavesTheLineAndEveryOtherCopyAsTheyWere) {
    QString line = QString::fromLatin1("a\tORATA\t x ");
    const QString kept = line;
    TextRow row = rowInLine(line);
    const TextRow copy = row;
    const QString before = row.at(1);

    row[1].append(QStringLiteral("!"));
    row[0][0] = QLatin1Char('b');
    EXPECT_EQ(row.toList(), QStringList({"b", "ORATA!", " x "}));
    EXPECT_EQ(copy.toList(), QStringList({"a", "ORATA", " x "}));
    EXPECT_EQ(before, QStringLiteral("ORATA"));
    EXPECT_EQ(line, kept);

    // The line changed by its owner afterwards leaves the rows as they were.
    line[0] = QLatin1Char('#');
    EXPECT_EQ(copy.at(0), QStringLiteral("a"));
    EXPECT_EQ(row.at(0), QStringLiteral("b"));
}

TEST(TextRow, TrimmingPlacedFieldsGivesWhatTrimmingTextsGives) {
    const struct {
        const char* line;
        int count;
    } cases[] = {
        {"  a \t b\t   \tc  ", 3}, {"\t\t", 3}, {" x ", 1}, {" x \t y ", 0}, {" x \t y ", 9},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        TextRow placed = rowInLine(line);
        TextRow own(line.split(u'\t'));
        placed.trimFields(c.count);
        own.trimFields(c.count);
        EXPECT_EQ(placed, own) << c.line << " " << c.count;
        EXPECT_EQ(placed.toList(), own.toList()) << c.line << " " << c.count;
    }
}

TEST(TextTable, BlankRowsCostNothingUntilACellIsWritten) {
    TextTable t(3, 2);
    EXPECT_EQ(t.row(1).size(), 3);
    EXPECT_EQ(t.at(2, 1), QString());
    t(2, 1) = QStringLiteral("x");
    EXPECT_EQ(t.row(1).toList(), QStringList({"", "x", ""}));
    EXPECT_EQ(t.row(2).toList(), QStringList({"", "", ""}));
    t.resizeRows(3);
    EXPECT_EQ(t.row(3), t.blankRow());
    t.appendRow();
    EXPECT_EQ(t.row(4).size(), 3);
}

TEST(TextTable, TablesCompareByTextsWhateverTheirRowsHold) {
    const QString line = QStringLiteral("1\tORATA\t5,00");
    TextTable placed(3, 0), own(3, 0);
    placed.rows().push_back(rowInLine(line));
    own.appendRow(line.split(u'\t'));
    EXPECT_TRUE(placed == own);
    own(3, 1) = QStringLiteral("5,0");
    EXPECT_FALSE(placed == own);

    // A row appended to a table of another width is cut or padded.
    TextTable narrow(2, 0), wide(4, 0);
    narrow.appendRow(placed.row(1));
    wide.appendRow(placed.row(1));
    EXPECT_EQ(narrow.row(1).toList(), QStringList({"1", "ORATA"}));
    EXPECT_EQ(wide.row(1).toList(), QStringList({"1", "ORATA", "5,00", ""}));
}

TEST(TextRow, ReleasingARowKeepsTheTextsTakenFromIt) {
    const QString line = QString::fromLatin1("a\tb\tc");
    TextRow row = rowInLine(line);
    row.cells(); // texts of its own, sharing the line's storage
    const QString b = row.at(1);
    row.release();
    EXPECT_EQ(row.size(), 0);
    EXPECT_EQ(b, QStringLiteral("b"));
    EXPECT_EQ(line, QStringLiteral("a\tb\tc"));
}

} // namespace
