#include "DayBookTestSupport.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/DayList.h"
#include "store/ListSink.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <vector>

namespace {

// A realistic sale line of 35 fields, the way the editor writes it.
QStringList saleRow(int n) {
    return {QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')),
            "Pescheria Adriatica",
            "Trattoria al Porto",
            "00123",
            "ORATA",
            "A0227 - Atlantico nord-orientale",
            "12,5",
            "8,75",
            "10",
            "3",
            "45",
            "05/01/2024",
            "DDT 12",
            "1,20",
            "8,5",
            "*",
            "ORA01",
            "IT Italia",
            "L240104",
            "15 (ddt)",
            "27",
            "Sparus aurata",
            "Sparidae",
            "Orata",
            "1234",
            "GNS Reti da posta",
            "SBG",
            "T3 Taglia 3",
            "FRE Fresco",
            "INT Intero",
            "WHL Intero",
            "",
            "consegna entro le 9 - pagato è€",
            "Chioggia",
            "  Pesce "};
}

class DayBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vals().DayBookFieldTitles = kTitles;
        Day().DayKey = "20240105";
        Day().YearFolder = dir.file("2024");
        Day().DayFilePath = dir.file("2024/20240105.txt");
        QDir().mkpath(Day().YearFolder);
    }
    void writeDay(const QByteArray& bytes) { dir.write("2024/20240105.txt", bytes); }
    QByteArray readDay() const { return dir.read("2024/20240105.txt"); }
    TextTable& table() { return Data().DayBookTable; }
    ListSink* list() { return Sinks().dayList; }

    TempAppFolder dir;
};

QByteArray placeholderLine() {
    return QByteArray("0001\tModificare questa riga...") + QByteArray(33, '\t') + "\r\n";
}

} // namespace

TEST_F(DayBookTest, DayWithoutFileLoadsThePlaceholderRowAndMakesNoFile) {
    Data().DayBookChanged = true;
    list()->append("left over");
    EXPECT_TRUE(LoadDayBook());
    ASSERT_EQ(table().rowCount(), 1);
    ASSERT_EQ(table().fieldCount(), 35);
    EXPECT_EQ(table().row(1), PlaceholderDayBookRow());
    EXPECT_EQ(table()(1, 1), "0001");
    EXPECT_EQ(table()(2, 1), "Modificare questa riga...");
    for (int f = 3; f <= 35; ++f)
        EXPECT_TRUE(table()(f, 1).isEmpty()) << f;
    EXPECT_EQ(list()->items(), QStringList({FormatDayBookRow(1)}));
    EXPECT_FALSE(Data().DayBookChanged);
    EXPECT_EQ(Modes().ListsReloaded, kTrue);
    EXPECT_EQ(DayBookRowCount(), 1);
    EXPECT_FALSE(dir.exists("2024/20240105.txt"));
}

TEST_F(DayBookTest, PlaceholderRowSavesAsOneLineOf34Tabs) {
    ASSERT_TRUE(LoadDayBook());
    Data().DayBookChanged = true;
    EXPECT_TRUE(SaveDayBook());
    EXPECT_EQ(readDay(), placeholderLine());
    EXPECT_FALSE(Data().DayBookChanged);

    // ... and reads back the same, byte for byte through a second save.
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(table().row(1), PlaceholderDayBookRow());
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(readDay(), placeholderLine());
}

TEST_F(DayBookTest, DayFileRoundTripsByteForByte) {
    QByteArray bytes;
    for (int n = 1; n <= 3; ++n)
        bytes += Cp1252(saleRow(n).join('\t')) + "\r\n";
    QStringList credit = saleRow(4);
    credit[7] = "-3,5";
    credit[20] = "NA12";
    bytes += Cp1252(credit.join('\t')) + "\r\n";
    bytes += QByteArray(34, '\t') + "\r\n"; // a row of empty fields
    writeDay(bytes);

    ASSERT_TRUE(LoadDayBook());
    ASSERT_EQ(table().rowCount(), 5);
    EXPECT_EQ(table().row(2), saleRow(2));
    EXPECT_EQ(table()(33, 1), "consegna entro le 9 - pagato è€");
    EXPECT_EQ(table()(35, 1), "  Pesce "); // the last field keeps its blanks
    EXPECT_EQ(list()->count(), 5);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(list()->item(r - 1), FormatDayBookRow(r));

    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(readDay(), bytes);
}

// A window that saves the day and reads it again gets back the same rows,
// so what another window remembers of them stays true; a file that is not
// what was written, or another day's, gives rows of its own.
TEST_F(DayBookTest, ADayReadBackAsWrittenKeepsItsRowsIdentities) {
    QByteArray bytes;
    for (int n = 1; n <= 3; ++n)
        bytes += Cp1252(saleRow(n).join('\t')) + "\r\n";
    writeDay(bytes);
    ASSERT_TRUE(LoadDayBook());
    table()(DayField::Species, 2) = "Polpo";
    table().appendRow(saleRow(4));
    auto ids = [this] {
        std::vector<RowId> out;
        for (const TextRow& row : table().rows())
            out.push_back(row.id());
        return out;
    };
    const std::vector<RowId> saved = ids();
    ASSERT_TRUE(SaveDayBook());
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(ids(), saved);
    EXPECT_EQ(table()(DayField::Species, 2), "Polpo");
    // Read again: still the file as written.
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(ids(), saved);

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"one byte changed on disk",
         [this] {
             QByteArray b = readDay();
             b[5] = 'X';
             writeDay(b);
         }},
        {"a line more on disk", [this] { writeDay(readDay() + Cp1252(saleRow(5).join('\t'))); }},
        {"another day",
         [this] {
             const QByteArray b = readDay();
             Day().DayFilePath = dir.file("2024/20240106.txt");
             dir.write("2024/20240106.txt", b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Day().DayFilePath = dir.file("2024/20240105.txt");
        ASSERT_TRUE(LoadDayBook());
        ASSERT_TRUE(SaveDayBook());
        const std::vector<RowId> before = ids();
        c.change();
        ASSERT_TRUE(LoadDayBook());
        for (RowId id : before)
            EXPECT_EQ(table().rowOf(id), 0);
    }
}

// A generated day of thousands of rows (enough to be split on several
// threads), with every byte of the code page but TAB, CR and LF inside
// fields, empty fields and rows, and a few fields longer than the blocks a
// file is read in: every cell loads as written and the save gives the file
// back byte for byte.
TEST_F(DayBookTest, GeneratedDayRoundTripsByteForByte) {
    QRandomGenerator rng(1712);
    QByteArray usable;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x7F) usable += char(b);
    auto text = [&](int length, bool blanksAtEnds) {
        QByteArray t;
        for (int k = 0; k < length; ++k)
            t += usable[int(rng.bounded(int(usable.size())))];
        // Blanks around a field but the last are not kept by a load.
        if (!blanksAtEnds && t.startsWith(' ')) t[0] = '_';
        if (!blanksAtEnds && t.endsWith(' ')) t[t.size() - 1] = '_';
        return t;
    };
    QByteArray bytes;
    QList<QStringList> expected;
    for (int r = 1; r <= 9000; ++r) {
        QList<QByteArray> fields;
        for (int f = 1; f <= 35; ++f) {
            const int kind = int(rng.bounded(20));
            QByteArray field;
            if (f == 7 || f == 8 || f == 15)
                field = QByteArray::number(rng.bounded(-500, 5000)) + "," +
                        QByteArray::number(rng.bounded(100));
            else if (kind == 0)
                field = QByteArray();
            else if (kind == 1 && r % 300 == 0)
                field = text(9000, f == 35); // longer than a read block
            else
                field = text(int(rng.bounded(1, 24)), f == 35);
            fields.append(field);
        }
        if (r % 97 == 0) fields = QList<QByteArray>(35); // a row of empty fields
        QStringList row;
        for (const QByteArray& field : fields)
            row.append(plat::DecodeCp1252(field));
        expected.append(row);
        bytes += QByteArrayList(fields).join('\t') + "\r\n";
    }
    writeDay(bytes);

    ASSERT_TRUE(LoadDayBook());
    ASSERT_EQ(table().rowCount(), int(expected.size()));
    for (int r = 1; r <= table().rowCount(); ++r)
        ASSERT_EQ(table().row(r), expected[r - 1]) << "row " << r;
    EXPECT_EQ(list()->item(8999), FormatDayBookRow(9000));

    Data().DayBookChanged = true;
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(readDay(), bytes);
}

// The save copies whole the lines whose fields it would write back as they
// are, and writes the others field by field. A day of lines of every shape a
// file can hold (blanks around fields, fields missing or too many, empty
// lines, decimal points a load turns into commas, lines too long to keep),
// some rows changed after the load: the file saved is each row joined and
// encoded on its own.
TEST_F(DayBookTest, ASaveOfLinesCopiedWholeOrNotGivesEachRowJoined) {
    QRandomGenerator rng(4242);
    auto field = [&](int f) -> QByteArray {
        switch (rng.bounded(9)) {
        case 0:
            return {};
        case 1:
            return " " + QByteArray::number(f) + " ";
        case 2:
            return QByteArray::number(f) + " ";
        case 3:
            return (f == 7 || f == 8 || f == 15) ? "12.5" : "  ";
        default:
            return "v" + QByteArray::number(rng.bounded(100000));
        }
    };
    QByteArray bytes;
    for (int r = 0; r < 12000; ++r) {
        QByteArrayList fields;
        const int count = rng.bounded(10) == 0 ? int(rng.bounded(1, 40)) : 35;
        for (int f = 1; f <= count; ++f)
            fields << (rng.bounded(3) == 0 ? field(f) : "w" + QByteArray::number(f));
        if (r % 1001 == 0) fields = {};
        if (r % 2999 == 1) fields.last() += QByteArray(70000, 'z');
        bytes += fields.join('\t') + "\r\n";
    }
    writeDay(bytes);
    ASSERT_TRUE(LoadDayBook());
    for (int r = 1; r <= table().rowCount(); r += 37)
        table()(DayField::Species, r) = QStringLiteral("ORATA %1").arg(r);
    QByteArray expected;
    for (const TextRow& row : table().rows())
        expected += plat::EncodeCp1252(DayBookLine(row) + QStringLiteral("\r\n"));
    Data().DayBookChanged = true;
    ASSERT_TRUE(SaveDayBook());
    const QByteArray saved = readDay();
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_EQ(saved, expected);
}

TEST_F(DayBookTest, OnlyWeightPriceAndCommissionGetTheSystemDecimalCharacter) {
    QStringList row = saleRow(1);
    row[6] = "12.5";    // weight
    row[7] = "1.234.5"; // price: no number, kept as it is so a save changes nothing
    row[13] = "3.5";    // advance expenses: not converted
    row[14] = "8.5";    // commission
    row[9] = "2.5";     // packages: not converted
    writeDay(Cp1252(row.join('\t')) + "\r\n");
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(table()(7, 1), "12,5");
    EXPECT_EQ(table()(8, 1), "1.234.5");
    EXPECT_EQ(table()(14, 1), "3.5");
    EXPECT_EQ(table()(15, 1), "8,5");
    EXPECT_EQ(table()(10, 1), "2.5");
    ASSERT_TRUE(SaveDayBook());
    EXPECT_TRUE(readDay().startsWith("0001\tPescheria Adriatica\tTrattoria al Porto\t00123\tORATA\t"
                                     "A0227 - Atlantico nord-orientale\t12,5\t1.234.5\t10\t2.5\t"));

    // On a system with the decimal point the comma is the foreign character.
    plat::SetSystemDecimalChar(QLatin1Char('.'));
    writeDay("0001\tx\t\t\t\t\t5,25\t7,5\t\t\t\t\t\t1,5\t9,5\r\n");
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(table()(7, 1), "5.25");
    EXPECT_EQ(table()(8, 1), "7.5");
    EXPECT_EQ(table()(14, 1), "1,5");
    EXPECT_EQ(table()(15, 1), "9.5");
}

// The editor reads a row back through ParseDayBookLine: it must give what
// loading the same line gives, trimming and decimal characters included.
TEST_F(DayBookTest, AParsedLineIsTheRowALoadGives) {
    QStringList blanks;
    for (int f = 1; f <= 35; ++f)
        blanks.append(QStringLiteral("  v%1  ").arg(f));
    QStringList dotted = saleRow(2);
    dotted[6] = " 12.5 ";
    dotted[7] = "1.234.5";
    dotted[14] = "8.5";
    const QStringList lines = {
        saleRow(1).join('\t'),
        blanks.join('\t'),
        blanks.join('\t') + "\t extra ",
        dotted.join('\t'),
        "0003\t  Rossi  \t x ", // ends before its last field
        "",
        QString(70000, QLatin1Char('y')) + "\t z ", // too long to place its fields
    };
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += Cp1252(l) + "\r\n";
    writeDay(bytes);
    ASSERT_TRUE(LoadDayBook());
    ASSERT_EQ(table().rowCount(), lines.size());
    for (int r = 1; r <= table().rowCount(); ++r)
        EXPECT_EQ(table().row(r), ParseDayBookLine(lines[r - 1])) << r;
    EXPECT_EQ(ParseDayBookLine(lines[3]).at(6), QStringLiteral("12,5"));
    EXPECT_EQ(ParseDayBookLine(lines[4]).at(2), QStringLiteral("x"));
}

TEST_F(DayBookTest, BlanksAroundFieldsGoExceptAroundTheLastOne) {
    QStringList row;
    for (int f = 1; f <= 35; ++f)
        row.append(QStringLiteral("  v%1  ").arg(f));
    writeDay(row.join('\t').toLatin1() + "\r\n");
    ASSERT_TRUE(LoadDayBook());
    for (int f = 1; f <= 34; ++f)
        EXPECT_EQ(table()(f, 1), QStringLiteral("v%1").arg(f));
    EXPECT_EQ(table()(35, 1), "  v35  ");

    // A 35th field followed by more fields is trimmed like the others.
    writeDay(row.join('\t').toLatin1() + "\t extra \r\n");
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(table()(35, 1), "v35");
}

TEST_F(DayBookTest, MalformedFilesLoadWithoutACrash) {
    const QByteArray full = Cp1252(saleRow(1).join('\t'));
    struct Case {
        const char* name;
        QByteArray bytes;
        int rows;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"missing fields", "0001\tRossi\tBar Sport\r\n0002\r\n", 2,
         [&] {
             EXPECT_EQ(table()(3, 1), "Bar Sport");
             for (int f = 4; f <= 35; ++f)
                 EXPECT_TRUE(table()(f, 1).isEmpty());
             EXPECT_EQ(table()(1, 2), "0002");
             EXPECT_TRUE(table()(2, 2).isEmpty());
         }},
        {"extra fields", full + "\tin piu\tancora\r\n", 1,
         [&] { EXPECT_EQ(table()(35, 1), "Pesce"); }},
        {"lone LF ends a line", "0001\tRossi\nBianchi\tBar\r\n0002\r\n", 3,
         [&] {
             EXPECT_EQ(table()(2, 1), "Rossi");
             EXPECT_EQ(table()(1, 2), "Bianchi");
             EXPECT_EQ(table()(2, 2), "Bar");
             EXPECT_EQ(table()(1, 3), "0002");
         }},
        {"binary bytes", QByteArray("0001\t\x00\x01\xff\x81\t\x9d", 11) + "\r\n", 1,
         [&] {
             EXPECT_EQ(table()(2, 1).size(), 4);
             EXPECT_EQ(table()(3, 1), QString(QChar(0x9d)));
         }},
        {"empty file", "", 1, [&] { EXPECT_EQ(table().row(1), PlaceholderDayBookRow()); }},
        {"only a line end", "\r\n", 1,
         [&] { EXPECT_EQ(table().row(1), QStringList(35, QString())); }},
        {"no final line end", "0001\ta\r\n0002\tb", 2, [&] { EXPECT_EQ(table()(2, 2), "b"); }},
        {"10 MB line", "0001\t" + QByteArray(10 * 1024 * 1024, 'x') + "\tfine\r\n0002\r\n", 2,
         [&] {
             EXPECT_EQ(table()(2, 1).size(), 10 * 1024 * 1024);
             EXPECT_EQ(table()(3, 1), "fine");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeDay(c.bytes);
        ASSERT_TRUE(LoadDayBook());
        ASSERT_EQ(table().rowCount(), c.rows);
        ASSERT_EQ(table().fieldCount(), 35);
        EXPECT_EQ(list()->count(), c.rows);
        EXPECT_EQ(DayBookRowCount(), c.rows);
        c.check();
    }
    EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
}

TEST_F(DayBookTest, ExtraFieldsAreDroppedAndTheNextSaveWrites35) {
    writeDay(Cp1252(saleRow(1).join('\t')) + "\tin piu\r\n0002\ta\r\n");
    ASSERT_TRUE(LoadDayBook());
    ASSERT_TRUE(SaveDayBook());
    const QList<QByteArray> lines = readDay().split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest after the last LF
    EXPECT_EQ(lines[0].count('\t'), 34);
    EXPECT_EQ(lines[1], QByteArray("0002\ta") + QByteArray(33, '\t') + "\r");
}

TEST_F(DayBookTest, TabsAndLineBreaksInFieldsAreWrittenAsBlanks) {
    ASSERT_TRUE(LoadDayBook());
    table()(2, 1) = "Rossi\tBianchi";
    table()(33, 1) = "riga uno\r\nriga due";
    table()(35, 1) = "fine\n";
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(readDay(), QByteArray("0001\tRossi Bianchi") + QByteArray(31, '\t') +
                             "riga uno  riga due\t\tfine \r\n");
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(table().rowCount(), 1);
    EXPECT_EQ(table()(2, 1), "Rossi Bianchi");
}

// The save encodes the rows on several threads, each piece of rows into its
// place in one buffer worked out from the lines' sizes: characters outside
// the code page (one '?' for each UTF-16 unit, two for a surrogate pair),
// TAB, CR and LF inside fields, rows of empty fields and rows with no fields
// at all must give the bytes of each row joined and encoded on its own.
TEST_F(DayBookTest, ASaveGivesEachRowJoinedAndEncodedInItsPlace) {
    const struct {
        QStringList fields;
        QByteArray line;
    } known[] = {
        {{"0001", QStringLiteral("Pescheria \u4e2d"), QStringLiteral("pesce \U0001F41F")},
         "0001\tPescheria ?\tpesce ??\r\n"},
        {{"0002", QStringLiteral("Ros\tsi"), QStringLiteral("a\r\nb\n")},
         "0002\tRos si\ta  b \r\n"},
        {{"", "", ""}, "\t\t\r\n"},
        {{}, "\r\n"},
        {{QStringLiteral("\u20ac \u00e8"), QString(QChar(0xDC00))}, "\x80 \xe8\t?\r\n"},
    };
    table().resize(3, 0);
    QByteArray knownBytes;
    for (const auto& k : known) {
        table().rows().emplace_back(k.fields);
        knownBytes += k.line;
    }
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(readDay(), knownBytes);

    // Enough rows, of unlike lengths, for the save to split them among
    // threads; each line must land where the rows before it end.
    const QString unusual[] = {QStringLiteral("\u4e2d"),
                               QStringLiteral("\U0001F41F"),
                               QString(QChar(0xD83D)),
                               "\t",
                               "\r\n",
                               "\n",
                               QStringLiteral("\u20ac"),
                               QStringLiteral("\u00e8"),
                               QString(QChar(0x81))};
    QRandomGenerator rng(2718);
    table().resize(35, 0);
    QByteArray expected;
    for (int r = 0; r < 20000; ++r) {
        QStringList row = saleRow(r + 1);
        if (r % 211 == 0) row = QStringList(35); // a row of empty fields
        if (r % 503 == 0) row.clear();           // a row with no fields at all
        for (QString& field : row) {
            if (rng.bounded(8) == 0)
                field.insert(int(rng.bounded(int(field.size()) + 1)),
                             unusual[rng.bounded(int(std::size(unusual)))]);
            if (rng.bounded(40) == 0) field += QString(int(rng.bounded(300)), QLatin1Char('x'));
        }
        table().rows().emplace_back(row);
        expected += plat::EncodeCp1252(DayBookLine(row) + QStringLiteral("\r\n"));
    }
    ASSERT_TRUE(SaveDayBook());
    const QByteArray saved = readDay();
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_EQ(saved, expected);
}

TEST_F(DayBookTest, MoreThan32767LinesAreAllReadWithAWarningAndAllSaved) {
    QByteArray bytes;
    const int n = 32767 + 5;
    for (int r = 1; r <= n; ++r)
        bytes += QByteArray::number(r) + "\tx\r\n";
    writeDay(bytes);
    ASSERT_TRUE(LoadDayBook());
    EXPECT_EQ(table().rowCount(), n);
    EXPECT_EQ(table()(1, n), QString::number(n));
    EXPECT_EQ(list()->count(), n);
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages()[0].contains("32772"));

    ASSERT_TRUE(SaveDayBook());
    const QByteArray saved = readDay();
    EXPECT_EQ(saved.count("\r\n"), n);
    EXPECT_TRUE(saved.endsWith(QByteArray::number(n) + "\tx" + QByteArray(33, '\t') + "\r\n"));
}

// A day read ahead while the open gets its lists ready is the file as it is
// when the day book loads it: a file written again since, removed, or
// another day chosen, loads as it would without reading ahead.
TEST_F(DayBookTest, ADayReadAheadLoadsTheFileAsItIsAtTheLoad) {
    const auto day = [](const char* supplier, const char* weight) {
        return QByteArray("0001\t") + supplier + "\t\t\t\t\t" + weight + "\r\n0002\tBianchi\r\n";
    };
    const QString other = dir.file("2024/20240106.txt");
    struct Case {
        const char* what;
        std::function<void()> between; // after the reading ahead, before the load
        QString supplier;              // of the first row loaded
    };
    const std::vector<Case> cases = {
        {"unchanged", [] {}, "Rossi"},
        {"written again by the program, same size",
         [&] { ASSERT_TRUE(plat::WriteBytes(Day().DayFilePath, day("Verdi", "2.5"))); }, "Verdi"},
        {"written again in place, another size", [&] { writeDay(day("Esposito", "12.25")); },
         "Esposito"},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(Day().DayFilePath)); },
         "Modificare questa riga..."},
        {"another day chosen", [&] { Day().DayFilePath = other; }, "Neri"},
        // The open starts the reading before its checks and again after
        // them: the second start keeps the reading on its way.
        {"written again, then read ahead again",
         [&] {
             writeDay(day("Gallo", "4.75"));
             StartReadingDayFile(Day().DayFilePath);
         },
         "Gallo"},
        {"read ahead for an open that was refused, then written again",
         [&] {
             ForgetDayReadAhead();
             writeDay(day("Marino", "0.5"));
         },
         "Marino"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A program that has held no day yet reads ahead whatever the size.
        resetProgramState();
        SetUp();
        writeDay(day("Rossi", "1.5"));
        dir.write("2024/20240106.txt", day("Neri", "3.5"));
        StartReadingDayFile(Day().DayFilePath);
        c.between();
        ASSERT_TRUE(LoadDayBook());
        EXPECT_EQ(table()(DayField::Supplier, 1), c.supplier);
        const TextTable got = table();
        const QStringList lines = list()->items();

        // The same file loaded without reading ahead.
        const QString path = Day().DayFilePath;
        resetProgramState();
        SetUp();
        Day().DayFilePath = path;
        ASSERT_TRUE(LoadDayBook());
        ASSERT_EQ(got.rowCount(), table().rowCount());
        for (int r = 1; r <= got.rowCount(); ++r)
            EXPECT_EQ(got.row(r).toList(), table().row(r).toList()) << r;
        EXPECT_EQ(lines, list()->items());
        EXPECT_TRUE(plat::DialogScript::messages().isEmpty());
    }
}

TEST_F(DayBookTest, FailedSaveIsReportedAndChangesNothing) {
    ASSERT_TRUE(LoadDayBook());
    table()(2, 1) = "Rossi";
    Data().DayBookChanged = true;
    const TextTable before = table();
    Day().DayFilePath = dir.file("2023/20231231.txt"); // the year folder is missing
    EXPECT_FALSE(SaveDayBook());
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList(
                  {"Errore 76 durante il salvataggio\r\ncartella mancante: " + Day().DayFilePath}));
    EXPECT_EQ(plat::DialogScript::log().value(0).buttons, int(plat::vbExclamation));
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(dir.exists("2023/20231231.txt"));

    // The same day file, when it can be written again, takes the save.
    QDir().mkpath(dir.file("2023"));
    EXPECT_TRUE(SaveDayBook());
    EXPECT_FALSE(Data().DayBookChanged);
}

TEST_F(DayBookTest, SaveOverAFolderIsReportedAsAnAccessError) {
    ASSERT_TRUE(LoadDayBook());
    Data().DayBookChanged = true;
    bool sawFailure = false;
    SetSaveDayBookHook([&](bool written) { sawFailure = !written; });
    Day().DayFilePath = dir.file("2024/folder.txt"); // names a folder
    QDir().mkpath(Day().DayFilePath + "/inner");
    EXPECT_FALSE(SaveDayBook());
    EXPECT_TRUE(sawFailure);
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList({"Errore 75 durante il salvataggio\r\nal posto del file c'è una "
                           "cartella: " +
                           Day().DayFilePath}));
    EXPECT_TRUE(Data().DayBookChanged);
    EXPECT_TRUE(QFileInfo(Day().DayFilePath + "/inner").isDir());
}

TEST_F(DayBookTest, ASaveAskedForDuringASaveIsCarriedOutRightAfter) {
    ASSERT_TRUE(LoadDayBook());
    int writes = 0;
    bool nestedResult = false;
    SetSaveDayBookHook([&](bool written) {
        ASSERT_TRUE(written);
        if (++writes == 1) {
            // A command handled while the first save runs changes a row and saves.
            table()(2, 1) = "cambiato durante il salvataggio";
            Data().DayBookChanged = true;
            nestedResult = SaveDayBook();
        }
    });
    EXPECT_TRUE(SaveDayBook());
    EXPECT_TRUE(nestedResult);
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(readDay().startsWith("0001\tcambiato durante il salvataggio\t"));
    EXPECT_FALSE(Data().DayBookChanged);
}

TEST_F(DayBookTest, AnUnreadableDayFileRefusesTheDayAndIsNeverWrittenOver) {
    // /proc/self/mem exists but cannot be read from its start; as an ordinary
    // user a file without read permission does the same.
    QString path = QStringLiteral("/proc/self/mem");
    if (geteuid() != 0) {
        writeDay("0001\tdati preziosi\r\n");
        path = Day().DayFilePath;
        QFile::setPermissions(path, QFileDevice::Permissions());
    }
    Day().DayFilePath = path;
    Data().DayBookTable = TextTable(35, 2); // a previous day's rows
    EXPECT_FALSE(LoadDayBook());
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(
        plat::DialogScript::messages()[0].startsWith("Il file del giorno non si può leggere:"));
    EXPECT_EQ(table().rowCount(), 1);
    EXPECT_EQ(table().row(1), PlaceholderDayBookRow());
    EXPECT_EQ(list()->count(), 1);
    EXPECT_FALSE(Data().DayBookChanged);

    int writes = 0;
    SetSaveDayBookHook([&](bool) { ++writes; });
    Data().DayBookChanged = true;
    EXPECT_FALSE(SaveDayBook());
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(Data().DayBookChanged);
    ASSERT_EQ(plat::DialogScript::messages().size(), 2);
    EXPECT_TRUE(plat::DialogScript::messages()[1].startsWith(
        "Il file del giorno non è stato letto e non viene sovrascritto:"));

    // Another day's file is written as usual.
    Day().DayFilePath = dir.file("2024/20240106.txt");
    EXPECT_TRUE(SaveDayBook());
    EXPECT_EQ(writes, 1);

    if (geteuid() != 0) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(readDay(), QByteArray("0001\tdati preziosi\r\n"));
        // Once the file reads again, the day opens and saves.
        Day().DayFilePath = path;
        EXPECT_TRUE(LoadDayBook());
        EXPECT_TRUE(SaveDayBook());
    }
}

TEST_F(DayBookTest, CopyDayBookToWorkCopiesWithinTheCounts) {
    writeDay(Cp1252(saleRow(1).join('\t')) + "\r\n" + Cp1252(saleRow(2).join('\t')) + "\r\n");
    ASSERT_TRUE(LoadDayBook());
    CopyDayBookToWork(35, 2);
    EXPECT_EQ(Data().WorkTable, table());
    CopyDayBookToWork(5, 1);
    ASSERT_EQ(Data().WorkTable.rowCount(), 1);
    ASSERT_EQ(Data().WorkTable.fieldCount(), 5);
    EXPECT_EQ(Data().WorkTable.row(1), saleRow(1).mid(0, 5));
}

namespace {

// The invoice and credit-note numbers the rows carry (HighestNumberCarried
// of the rows alone): a credit note's number is "NA" and digits, on a
// credit note's row; rows left out and numbers that are no number count for
// nothing.
TEST(HighestInvoiceNumber, OfTheRowsOfEachKind) {
    TextTable book(DayField::Count, 0);
    const auto row = [&book](const char* price, const char* number) {
        QStringList r(DayField::Count);
        r[DayField::Price - 1] = QString::fromLatin1(price);
        r[DayField::InvoiceNumber - 1] = QString::fromLatin1(number);
        book.appendRow(r);
    };
    row("5,00", "00012");   // 1
    row(" -2,00", "NA007"); // 2
    row("3,00", "00999");   // 3
    row("-1,00", "NA003");  // 4
    row("4,00", "");        // 5
    row("4,00", "abc");     // 6
    struct Case {
        bool creditNotes;
        QList<int> except;
        qint32 highest;
    } cases[] = {
        {false, {}, 999}, {false, {3}, 12}, {false, {1, 3}, 0},
        {true, {}, 7},    {true, {2}, 3},   {true, {2, 4}, 0},
    };
    const auto highest = [](const TextTable& t, bool creditNotes, const QList<int>& except) {
        return HighestNumberCarried(creditNotes ? IssuedKind::CreditNote : IssuedKind::Invoice, &t,
                                    CarriedExcept::RowsAlone(except));
    };
    for (const Case& c : cases)
        EXPECT_EQ(highest(book, c.creditNotes, c.except), c.highest)
            << c.creditNotes << " " << c.except.size();
    EXPECT_EQ(highest(TextTable(DayField::Count, 0), false, {}), 0);
}

} // namespace
