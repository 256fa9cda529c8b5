// Rows read from a file keep their line as Windows-1252 bytes and where each
// field ends in it; they must read, change, copy, compare and save exactly
// as rows of their own texts do.

#include "core/TextTable.h"

#include "platform/TextFile.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <random>

#include <gtest/gtest.h>

namespace {

// The rows the table reader makes of `bytes` (a file's contents).
std::vector<TextRow> readRows(QByteArray bytes, int fields) {
    std::vector<TextRow> rows;
    TextRow::ReadLines(bytes, fields, rows);
    return rows;
}

// One row of `fields` fields read from a line.
TextRow readRow(const QByteArray& line, int fields) {
    std::vector<TextRow> rows = readRows(line, fields);
    EXPECT_EQ(rows.size(), size_t(1)) << line.constData();
    return rows.empty() ? TextRow() : std::move(rows.front());
}

// A row of fields split at every TAB of a line of Latin-1 text.
TextRow rowInLine(const QString& line) {
    return readRow(plat::EncodeCp1252(line), int(line.count(u'\t')) + 1);
}

// The bytes a row is saved as in a data file: fields joined by TABs, CR LF.
QByteArray savedLine(const TextRow& row) {
    qsizetype size = 2 + std::max(row.size() - 1, 0);
    for (int i = 0; i < row.size(); ++i)
        size += row.view(i).size();
    QByteArray out(size, Qt::Uninitialized);
    char* p = out.data();
    for (int i = 0; i < row.size(); ++i) {
        if (i) *p++ = '\t';
        p = row.view(i).encodeFieldTo(p);
    }
    *p++ = '\r';
    *p++ = '\n';
    EXPECT_EQ(p, out.data() + out.size());
    return out;
}

QByteArray allHighBytes() {
    QByteArray b;
    for (int c = 0x80; c <= 0xFF; ++c)
        b.append(char(c));
    return b;
}

TEST(TextRow, FieldsInALineReadAsTheSameTextsInAList) {
    const QString line = QString::fromLatin1("0001\tPescheria Rossi\t\t12,50\tultimo ");
    const QStringList texts = line.split(u'\t');
    const TextRow row = rowInLine(line);
    ASSERT_EQ(row.size(), texts.size());
    ASSERT_TRUE(row.readsLine());
    for (int i = 0; i < row.size(); ++i) {
        EXPECT_TRUE(row.view(i) == FieldView(texts[i])) << i;
        EXPECT_EQ(row.at(i), texts[i]) << i;
        EXPECT_EQ(row[i], texts[i]) << i;
    }
    EXPECT_EQ(row.value(-1), QString());
    EXPECT_EQ(row.value(5), QString());
    EXPECT_EQ(row.toList(), texts);
    EXPECT_TRUE(row == texts);
    EXPECT_TRUE(row == TextRow(texts));
}

TEST(TextRow, ReadingADayCopiesNothingOfItsLines) {
    QByteArray block("a\tORATA\r\nb\tSPIGOLA\r\n");
    const QByteArray file = block;
    std::vector<TextRow> rows;
    TextRow::ReadLines(block, 2, rows);
    ASSERT_EQ(rows.size(), size_t(2));
    // The fields are bytes in the block the file was read into.
    EXPECT_EQ(rows[0].view(1).bytes().data(), block.constData() + 2);
    EXPECT_EQ(rows[1].view(1).bytes().data(), block.constData() + 11);
    // Whoever changes the block afterwards changes a copy of it.
    block[2] = 'X';
    EXPECT_EQ(rows[0].at(1), QStringLiteral("ORATA"));
    EXPECT_EQ(file, QByteArray("a\tORATA\r\nb\tSPIGOLA\r\n"));
}

TEST(TextRow, AChangedFieldLeavesEveryOtherCopyAsItWas) {
    TextRow row = rowInLine(QString::fromLatin1("a\tORATA\t x "));
    const TextRow copy = row;
    const QString before = row.at(1);

    row[1].append(QStringLiteral("!"));
    row[0][0] = QLatin1Char('b');
    EXPECT_FALSE(row.readsLine());
    EXPECT_TRUE(copy.readsLine());
    EXPECT_EQ(row.toList(), QStringList({"b", "ORATA!", " x "}));
    EXPECT_EQ(copy.toList(), QStringList({"a", "ORATA", " x "}));
    EXPECT_EQ(before, QStringLiteral("ORATA"));
}

// setField on a row read from a line gives the row a list of texts would
// become with the same field written, field by field, copy, comparison and
// saved bytes alike; and the row keeps reading its own line (compact)
// exactly when the text reads back the same from one and the line holds the
// field.
TEST(TextRow, ASetFieldReadsAsTheSameFieldWrittenInAList) {
    const struct {
        const char* line;
        int fields;
        int trimmed;
    } lines[] = {
        {"0001\tRossi\t\t12,50\tultimo ", 5, 0},
        {"0001\tRossi\t\t12,50\tultimo ", 5, 5},
        {"  a \t b\t   \tc  ", 4, 0},
        {"a\tb", 5, 0},   // the line ends before its last three fields
        {"a\tb\t", 4, 0}, // an empty third field, then none
        {"\t", 3, 0},
    };
    const QString texts[] = {QString(),
                             QStringLiteral("021 (ddt)"),
                             QStringLiteral("x"),
                             QStringLiteral("un testo più lungo del campo"),
                             QStringLiteral(" "),
                             QStringLiteral(" 5"),
                             QStringLiteral("5 "),
                             QStringLiteral("a\tb"),
                             QStringLiteral("€ 5"),
                             QString(QChar(0x0142))}; // outside the code page
    for (const auto& l : lines) {
        const QString line = QString::fromLatin1(l.line);
        const int inLine = int(line.count(u'\t')) + 1;
        for (int i = 0; i < l.fields; ++i)
            for (const QString& text : texts) {
                SCOPED_TRACE(QStringLiteral("%1 / %2 / field %3 / \"%4\"")
                                 .arg(line)
                                 .arg(l.trimmed)
                                 .arg(i)
                                 .arg(text)
                                 .toStdString());
                TextRow read = readRow(plat::EncodeCp1252(line), l.fields);
                read.trimFields(l.trimmed);
                const TextRow copy = read;
                TextRow list(read.toList());
                list[i] = text;

                read.setField(i, text);
                const bool fits = i < inLine && !text.startsWith(u' ') && !text.endsWith(u' ') &&
                                  std::all_of(text.begin(), text.end(), [](QChar c) {
                                      return c != u'\t' && plat::Cp1252Byte(c.unicode()) >= 0;
                                  });
                EXPECT_EQ(read.readsLine(), fits);
                EXPECT_TRUE(read == list);
                EXPECT_EQ(read.toList(), list.toList());
                EXPECT_EQ(savedLine(read), savedLine(list));
                for (int f = 0; f < l.fields; ++f)
                    EXPECT_EQ(read.at(f), list.at(f)) << f;
                EXPECT_EQ(read.id(), copy.id());
                // The copy taken before reads its own line as it was.
                EXPECT_TRUE(copy.readsLine());
                TextRow before = readRow(plat::EncodeCp1252(line), l.fields);
                before.trimFields(l.trimmed);
                EXPECT_TRUE(copy == before);
                // Written twice, the second text is the one read.
                read.setField(i, QStringLiteral("019"));
                list[i] = QStringLiteral("019");
                EXPECT_TRUE(read == list);
            }
    }
}

// setField on a row of texts that a copy of its table shares: the row reads
// as the same texts with the field written, the copy as before; the row
// reads a line of its own exactly when every field reads back the same from
// one, and a row whose texts are its own alone changes them in place.
TEST(TextRow, ASetFieldOnSharedTextsReadsAsTheTextsWithTheFieldWritten) {
    const QString longText(TextRow::kMaxLine, QLatin1Char('x'));
    const struct {
        QStringList texts;
        int field;
        QString text;
        bool fits;
    } cases[] = {
        {{"0001", "Rossi", "", "12,50", ""}, 4, "NA003", true},
        {{"0001", "Rossi", "", "12,50", ""}, 0, "", true},
        {{"€ 5", "perché", "Ÿ"}, 1, "più", true},
        {{QString(), QString(), QString()}, 2, "x", true},
        {{"0001", " x ", "b"}, 2, "y", false}, // another field has blanks
        {{"0001", "x ", "b"}, 2, "y", false},
        {{"0001", "a\tb", "b"}, 2, "y", false}, // a TAB in another field
        {{"0001", "a\r\nb", "b"}, 2, "y", false},
        {{"0001", QString(QChar(0x0142)), "b"}, 2, "y", false}, // outside the code page
        {{"0001", "b"}, 1, " y", false},                        // the text itself
        {{"0001", "b"}, 1, "y\t", false},
        {{"0001", "b"}, 1, QString(QChar(0x4E2D)), false},
        {{"0001", longText.left(TextRow::kMaxLine - 6)}, 0, "00012", true}, // the longest line
        {{"0001", longText.left(TextRow::kMaxLine - 6)}, 0, "000123", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / field %2 / \"%3\"")
                         .arg(c.texts.join(QLatin1Char('|')).left(40))
                         .arg(c.field)
                         .arg(c.text)
                         .toStdString());
        QStringList expected = c.texts;
        expected[c.field] = c.text;
        const TextRow wanted(expected);

        TextRow row(c.texts);
        const TextRow copy = row;
        row.setField(c.field, c.text);
        EXPECT_EQ(row.readsLine(), c.fits);
        EXPECT_TRUE(row == wanted);
        EXPECT_EQ(row.toList(), expected);
        EXPECT_EQ(savedLine(row), savedLine(wanted));
        for (int f = 0; f < int(expected.size()); ++f)
            EXPECT_EQ(row.at(f), expected.at(f)) << f;
        EXPECT_EQ(row.id(), copy.id());
        EXPECT_EQ(copy.toList(), c.texts);
        // Written again, the second text is the one read.
        row.setField(c.field, QStringLiteral("019"));
        expected[c.field] = QStringLiteral("019");
        EXPECT_EQ(row.toList(), expected);
        EXPECT_EQ(copy.toList(), c.texts);

        // Texts no other row shares change in place.
        TextRow alone(QStringList(c.texts.cbegin(), c.texts.cend()));
        alone.setField(c.field, c.text);
        EXPECT_FALSE(alone.readsLine());
        EXPECT_TRUE(alone == wanted);
    }
}

TEST(TextRow, TrimmingReadFieldsGivesWhatTrimmingTextsGives) {
    // The reader drops the blanks of every field a TAB follows; trimFields
    // then drops those of the first `count` fields.
    const struct {
        const char* line;
        int count;
        QStringList fields;
    } cases[] = {
        {"  a \t b\t   \tc  ", 0, {"a", "b", "", "c  "}},
        {"  a \t b\t   \tc  ", 3, {"a", "b", "", "c  "}},
        {"  a \t b\t   \tc  ", 4, {"a", "b", "", "c"}},
        {"\t\t", 3, {"", "", ""}},
        {" x ", 1, {"x"}},
        {" x ", 0, {" x "}},
        {" x \t y ", 0, {"x", " y "}},
        {" x \t y ", 9, {"x", "y"}},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        TextRow read = rowInLine(line);
        read.trimFields(c.count);
        EXPECT_EQ(read.toList(), c.fields) << c.line << " " << c.count;
        TextRow own(c.fields);
        EXPECT_TRUE(read == own) << c.line << " " << c.count;
        // A row trimmed further reads as its own texts trimmed the same way.
        own.trimFields(99);
        read.trimFields(99);
        EXPECT_TRUE(read == own) << c.line << " " << c.count;
    }
}

TEST(TextRow, LinesSplitByEveryLineEnd) {
    const struct {
        QByteArray bytes;
        QList<QStringList> rows;
    } cases[] = {
        {"", {}},
        {"a", {{"a", ""}}},
        {"a\r\n", {{"a", ""}}},
        {"a\r\nb\rc\nd", {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}}},
        {"\r\n\r\n", {{"", ""}, {"", ""}}},
        {"\n\r", {{"", ""}, {"", ""}}},
        {"x\ty\tz\r\n\tq", {{"x", "y"}, {"", "q"}}},
        // A lone CR ends its line whatever follows it; only an LF joins it.
        {"a\r\rb\r", {{"a", ""}, {"", ""}, {"b", ""}}},
        {"a\r\tb", {{"a", ""}, {"", "b"}}},
        {"a\r\r\nb", {{"a", ""}, {"", ""}, {"b", ""}}},
        // A CR LF split over the 16-byte steps the reader takes.
        {"0123456789abcd\r\n0123456789abcde\r\nz",
         {{"0123456789abcd", ""}, {"0123456789abcde", ""}, {"z", ""}}},
    };
    for (const auto& c : cases) {
        const std::vector<TextRow> rows = readRows(c.bytes, 2);
        ASSERT_EQ(qsizetype(rows.size()), c.rows.size()) << c.bytes.constData();
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].toList(), c.rows[qsizetype(i)]) << c.bytes.constData() << " " << i;
    }
}

// The fields of the lines of `bytes` by the reading rule, found one byte
// after the other: a line ends at CR LF, CR or LF; a field a TAB follows
// loses the blanks at its ends; missing fields are empty, extra ones dropped.
QList<QStringList> linesOneByOne(const QByteArray& bytes, int fields) {
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line.append(c);
            continue;
        }
        lines.append(line);
        line.clear();
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    if (!line.isEmpty()) lines.append(line);
    QList<QStringList> rows;
    for (const QByteArray& l : lines) {
        const QList<QByteArray> parts = l.split('\t');
        QStringList row;
        for (int f = 0; f < fields; ++f) {
            QByteArray part = f < parts.size() ? parts[f] : QByteArray();
            if (f + 1 < parts.size()) {
                while (part.startsWith(' '))
                    part.remove(0, 1);
                while (part.endsWith(' '))
                    part.chop(1);
            }
            row.append(plat::DecodeCp1252(part));
        }
        rows.append(row);
    }
    return rows;
}

TEST(TextRow, ALongFileReadsAsItsLinesOneByOne) {
    // Long enough to be read in pieces side by side: wherever a piece ends
    // (inside a CR LF, after a lone CR, inside a line too long for a row's
    // places), the rows are the lines in order, each a row of its own.
    const char endings[][3] = {"\r\n", "\r", "\n", "\r\n"};
    const char text[] = "ab XY z\x80\xE9\xFF  ";
    for (quint32 seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto below = [&random](int n) { return int(random() % unsigned(n)); };
        QByteArray bytes;
        while (bytes.size() < 1200 * 1024 + qsizetype(seed) * 7777) {
            const int fields = below(8);
            for (int f = 0; f < fields; ++f) {
                if (f) bytes.append('\t');
                const int size = below(12);
                for (int i = 0; i < size; ++i)
                    bytes.append(text[below(int(sizeof(text)) - 1)]);
            }
            if (below(4000) == 0) bytes.append(QByteArray(TextRow::kMaxLine + below(99), 'L'));
            bytes.append(endings[below(4)]);
        }
        if (seed % 2) bytes.append("last\tline without end ");
        const QList<QStringList> expected = linesOneByOne(bytes, 5);

        std::vector<TextRow> rows;
        rows.emplace_back(QStringList{"kept"});
        TextRow::ReadLines(bytes, 5, rows);
        ASSERT_EQ(qsizetype(rows.size()), expected.size() + 1);
        EXPECT_EQ(rows.front().toList(), QStringList{"kept"});
        QSet<RowId> ids;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const TextRow& row = rows[size_t(i) + 1];
            ASSERT_EQ(row.toList(), expected[i]) << "line " << i;
            ids.insert(row.id());
        }
        EXPECT_EQ(ids.size(), expected.size());
        EXPECT_FALSE(ids.contains(0));
        // Every row keeps the block alive: gone with the rows, not before.
        const QString first = expected.value(0).value(1);
        bytes = QByteArray();
        EXPECT_EQ(rows[1].at(1), first);
    }
}

TEST(TextRow, FieldsRoundTripFromTheFileToTheSavedLineByteForByte) {
    const QByteArray high = allHighBytes();
    const QByteArray undefined("\x81\x8D\x8F\x90\x9D");
    QByteArray longField(70000, 'x');
    longField[0] = char(0x80);
    longField[69999] = char(0xFF);
    const QByteArray atLimit = "a\t" + QByteArray(TextRow::kMaxLine - 4, 'y') + "\tz";
    ASSERT_EQ(atLimit.size(), TextRow::kMaxLine);
    const struct {
        QByteArray line;
        int fields;
        QList<QByteArray> texts; // each field's bytes as read
        QByteArray saved;        // without its CR LF
    } cases[] = {
        {"", 3, {"", "", ""}, "\t\t"},
        {"a\t\tb", 3, {"a", "", "b"}, "a\t\tb"},
        {"  a  \t b c \t c ", 3, {"a", "b c", " c "}, "a\tb c\t c "},
        {"  \t  \t  ", 3, {"", "", "  "}, "\t\t  "},
        {"a\tb\tc\td", 2, {"a", "b"}, "a\tb"},
        {"a\tb", 4, {"a", "b", "", ""}, "a\tb\t\t"},
        {high + "\t" + high, 2, {high, high}, high + "\t" + high},
        {undefined + "\t" + undefined, 2, {undefined, undefined}, undefined + "\t" + undefined},
        {"1\t" + longField + "\t z ", 3, {"1", longField, " z "}, "1\t" + longField + "\t z "},
        {atLimit, 3, {"a", QByteArray(TextRow::kMaxLine - 4, 'y'), "z"}, atLimit},
    };
    for (const auto& c : cases) {
        const TextRow row = readRow(c.line + "\r\n", c.fields);
        ASSERT_EQ(row.size(), c.fields);
        for (int i = 0; i < c.fields; ++i) {
            const QString expected = plat::DecodeCp1252(c.texts[i]);
            EXPECT_EQ(row.at(i), expected) << c.line.left(40).constData() << " " << i;
            EXPECT_TRUE(row.view(i) == FieldView(expected)) << i;
        }
        EXPECT_EQ(savedLine(row), c.saved + "\r\n") << c.line.left(40).constData();
        // The same row as texts of its own saves the same bytes.
        EXPECT_EQ(savedLine(TextRow(row.toList())), c.saved + "\r\n");
    }
    // The texts of the high bytes are the code page's characters.
    const QString highText = readRow(high, 1).at(0);
    EXPECT_EQ(highText.front(), QChar(0x20AC));
    EXPECT_EQ(highText.at(1), QChar(0x81));
    EXPECT_EQ(highText.at(0x9F - 0x80), QChar(0x178));
    EXPECT_EQ(highText.back(), QChar(0xFF));
}

// A writer copies a row's line whole where its fields joined by TABs are
// that line: never where the join differs (blanks the row drops, fields the
// line lacks or has too many, a row changed since), always where it does.
TEST(TextRow, ALineIsCopiedWholeOnlyWhereItsFieldsJoinedGiveItBack) {
    const QByteArray tooLong = "a\t" + QByteArray(TextRow::kMaxLine, 'y') + "\tz";
    const struct {
        QByteArray line;
        int fields;
        int trimmed; // fields trimmed after the read (trimFields)
        bool whole;
    } cases[] = {
        {"a\tb\tc", 3, 0, true},   {"a\tb\tc", 3, 3, true},     {"", 1, 0, true},
        {"", 3, 0, false},         {"a\t\t", 3, 3, true},       {"\t\t", 3, 3, true},
        {"a\tb", 3, 0, false},     {"a\tb\tc\td", 3, 0, false}, {" a\tb\tc", 3, 0, false},
        {"a \tb\tc", 3, 0, false}, {"a\t \tc", 3, 0, false},    {"a\tb\tc ", 3, 0, true},
        {"a\tb\t c", 3, 2, true},  {"a\tb\tc ", 3, 3, false},   {"a\tb\t c", 3, 3, false},
        {"a\tb\t ", 3, 2, true},   {"a\tb\t ", 3, 3, false},    {"x", 1, 1, true},
        {" x", 1, 0, true},        {" x", 1, 1, false},         {tooLong, 3, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.left(30).toStdString() + " / " + std::to_string(c.trimmed));
        TextRow row = readRow(c.line + "\r\n", c.fields);
        row.trimFields(c.trimmed);
        const std::optional<QByteArrayView> whole = row.lineAsJoined();
        EXPECT_EQ(whole.has_value(), c.whole);
        if (whole) {
            EXPECT_EQ(whole->toByteArray() + "\r\n", savedLine(row));
        } else if (row.readsLine()) {
            EXPECT_NE(savedLine(row), c.line + "\r\n");
        }
        // A row changed since it was read is no longer its line.
        if (c.fields > 1 && row.readsLine()) {
            row[1] = row.at(1);
            EXPECT_FALSE(row.lineAsJoined().has_value());
        }
    }
}

TEST(TextRow, AFieldSetInMemoryReadsBackExactlyAsSet) {
    // A field may be set to any text, also one no file could hold: it reads
    // back as set, the other fields as read; the save writes TAB, CR and LF
    // as blanks and a character outside the code page as '?'.
    const struct {
        QString text;
        QByteArray saved;
    } cases[] = {
        {"a\tb\rc\nd", "a b c d"},
        {QString::fromUtf8("Ω €"), "? \x80"},
        {QString::fromUtf8("pesce 🐟"), "pesce ??"},
        {QString(), ""},
        {"  ", "  "},
    };
    for (const auto& c : cases) {
        TextRow row = readRow("1\t\x80 ORATA\tz", 3);
        row[1] = c.text;
        EXPECT_EQ(row.at(1), c.text);
        EXPECT_TRUE(row.view(1) == FieldView(c.text));
        EXPECT_EQ(row.at(0), QStringLiteral("1"));
        EXPECT_EQ(row.at(2), QStringLiteral("z"));
        EXPECT_EQ(savedLine(row), "1\t" + c.saved + "\tz\r\n") << c.saved.constData();
    }
}

TEST(FieldView, BytesAndTextOfTheSameFieldCompareAndHashAlike) {
    const QString texts[] = {"",
                             "a",
                             "ORATA",
                             QString::fromUtf8("€uro"),
                             "12,50",
                             " x ",
                             plat::DecodeCp1252(allHighBytes())};
    for (const QString& a : texts) {
        const QByteArray bytes = plat::EncodeCp1252(a);
        const FieldView asBytes = FieldView::Bytes(bytes.constData(), bytes.size());
        EXPECT_EQ(asBytes.toString(), a);
        EXPECT_TRUE(asBytes == FieldView(a));
        EXPECT_EQ(qHash(asBytes), qHash(FieldView(a))) << a.toStdString();
        for (const QString& b : texts) {
            const QByteArray other = plat::EncodeCp1252(b);
            const FieldView otherBytes = FieldView::Bytes(other.constData(), other.size());
            EXPECT_EQ(asBytes == FieldView(b), a == b);
            EXPECT_EQ(asBytes == otherBytes, a == b);
        }
        QString appended = QStringLiteral(">");
        asBytes.appendTo(appended);
        EXPECT_EQ(appended, ">" + a);
        EXPECT_EQ(asBytes.withText([](QStringView t) { return t.toString(); }), a);
    }
    const QByteArray price("-12,5");
    const FieldView v = FieldView::Bytes(price.constData(), price.size());
    EXPECT_TRUE(v.startsWith(u'-'));
    EXPECT_FALSE(v.startsWith(u'1'));
    EXPECT_TRUE(v.contains(u','));
    EXPECT_FALSE(v.contains(u'.'));
    EXPECT_FALSE(v.contains(QChar(0x0100))); // no byte stands for it
    const QByteArray euro("\x80");
    EXPECT_TRUE(FieldView::Bytes(euro.constData(), 1).contains(QChar(0x20AC)));
    EXPECT_FALSE(FieldView::Bytes(euro.constData(), 1).contains(QChar(0x80)));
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
    TextRow row = rowInLine(QString::fromLatin1("a\tb\tc"));
    row.cells(); // texts of its own
    const QString b = row.at(1);
    row.release();
    EXPECT_EQ(row.size(), 0);
    EXPECT_EQ(b, QStringLiteral("b"));
}

TEST(TextRow, AMovedRowLeavesAnEmptyOne) {
    TextRow row = rowInLine(QString::fromLatin1("a\tb"));
    TextRow moved = std::move(row);
    EXPECT_EQ(moved.toList(), QStringList({"a", "b"}));
    EXPECT_EQ(row.size(), 0); // NOLINT: the moved-from row is checked on purpose
    EXPECT_FALSE(row.readsLine());
}

// Identities: distinct for every row made or read, kept by whatever moves,
// copies or changes a row, and found again wherever the row is.
TEST(TextTable, EveryRowMadeOrReadHasAnIdentityOfItsOwn) {
    TextTable t(3, 4);
    t.resizeRows(6);
    t.appendRow();
    t.appendRow(QStringList{"a", "b", "c"});
    t.insertRow(1, {"x"});
    const std::vector<TextRow> read = readRows("1\ta\r\n2\tb\n3\tc\r4\n", 2);
    ASSERT_EQ(read.size(), size_t(4));
    QSet<RowId> ids;
    for (const TextRow& row : t.rows())
        ids.insert(row.id());
    for (const TextRow& row : read)
        ids.insert(row.id());
    EXPECT_EQ(int(ids.size()), t.rowCount() + 4);
    EXPECT_FALSE(ids.contains(RowId(0)));
    // Read again, the same lines are other rows.
    for (const TextRow& row : readRows("1\ta\r\n", 2))
        EXPECT_FALSE(ids.contains(row.id()));
    // ReDim makes new rows.
    t.resize(3, 2);
    EXPECT_FALSE(ids.contains(t.row(1).id()));
    EXPECT_NE(t.row(1).id(), t.row(2).id());
}

TEST(TextTable, ARowKeepsItsIdentityWhereverItGoesAndWhateverItHolds) {
    TextTable t(2, 0);
    for (const char* line : {"0003\tMERLANO", "0001\tDENTICE", "0002\tPOLPO"})
        t.rows().push_back(rowInLine(QString::fromLatin1(line)));
    t.appendRow(QStringList{"0004", "CANOCCHIA"});
    std::map<QString, RowId> idOf;
    for (const TextRow& row : t.rows())
        idOf[row.at(1)] = row.id();
    auto expectFound = [&] {
        for (int r = 1; r <= t.rowCount(); ++r)
            EXPECT_EQ(t.rowOf(idOf.at(t.at(2, r))), r) << r;
    };

    // A sort moves rows; a renumbering changes their cells.
    std::stable_sort(t.rows().begin(), t.rows().end(),
                     [](const TextRow& a, const TextRow& b) { return a.at(0) < b.at(0); });
    EXPECT_EQ(t.at(2, 1), QStringLiteral("DENTICE"));
    expectFound();
    t(1, 3) = QStringLiteral("0009");
    t.row(2) = QStringList{"0002", "POLPO"};
    t.row(4)[1] = QStringLiteral("CANOCCHIA");
    expectFound();
    // A copy is the same row; a table of copies names the same rows.
    const TextTable copy = t;
    EXPECT_EQ(copy.rowOf(idOf.at(QStringLiteral("MERLANO"))), 3);
    // Rows removed or moved away are no longer found; the others are.
    const RowId merlano = t.row(3).id();
    t.removeRow(3);
    EXPECT_EQ(t.rowOf(merlano), 0);
    EXPECT_EQ(t.rowOf(RowId(0)), 0);
    expectFound();
    TextTable other(2, 0);
    other.appendRow(std::move(t.row(1)));
    EXPECT_EQ(other.rowOf(idOf.at(QStringLiteral("DENTICE"))), 1);
}

} // namespace
