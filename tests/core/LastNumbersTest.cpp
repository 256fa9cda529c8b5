/*
 * Checks how the last document numbers travel between Numbers() and their text file, and how the
 * firm's letterhead is read and passed on to documents. The numbers file has a title line and then
 * the consignment, transport document, credit note and invoice numbers, one per line.
 * LoadLastNumbers fills Numbers() and also remembers the text of lines it could not read;
 * SaveLastNumbers combines the two when it writes. The tests therefore compare three things: the
 * numbers held, the remembered lines and the file's exact bytes.
 */
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"

#include <QFile>

#include <array>
#include <limits>

#include <gtest/gtest.h>

#include <unistd.h>

using plat::DialogScript;

namespace {

// The folder is a member, so it is constructed before SetUp runs and InitProgramPaths already
// finds it. GoogleTest makes a new fixture for each test, which gives every test its own folder
// and freshly set paths.
class LastNumbersTest : public ::testing::Test {
protected:
    TempAppFolder dir;
    void SetUp() override { InitProgramPaths(); }
};

// The title is written by each save but not checked by a load, which goes by line position alone.
const QByteArray kTitle = "Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura";

} // namespace

TEST_F(LastNumbersTest, MissingFileIsCreatedWithZeros) {
    // A leftover value in memory shows that the load really sets the zeros and does not merely
    // leave the numbers alone.
    Numbers().LastInvoiceNumber = 9;
    LoadLastNumbers();
    EXPECT_EQ(dir.read("_2020_ncv.txt"), kTitle + "\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(Numbers().LastInvoiceNumber, 0);
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

TEST_F(LastNumbersTest, SavedNumbersReadBack) {
    // The values stand in file order: consignment, transport document, credit note, invoice.
    // 2147483647 is the largest qint32, and negative numbers must survive the trip too.
    Numbers() = LastNumbers{12, 2147483647, -3, 0};
    ASSERT_TRUE(SaveLastNumbers());
    EXPECT_EQ(dir.read("_2020_ncv.txt"), kTitle + "\r\n12\r\n2147483647\r\n-3\r\n0\r\n");
    // Memory is cleared so that the numbers checked below can only have come from the file.
    Numbers() = LastNumbers{};
    dir.write("_2020_ncv.txt", dir.read("_2020_ncv.txt").replace(kTitle, "qualsiasi titolo"));
    LoadLastNumbers();
    EXPECT_EQ(Numbers().LastConsignmentNumber, 12);
    EXPECT_EQ(Numbers().LastTransportDocNumber, 2147483647);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, -3);
    EXPECT_EQ(Numbers().LastInvoiceNumber, 0);
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

// A line that is not a plain whole number is never taken for one: the
// number is not known, the kind is marked unreadable, and a save keeps the
// line as it was instead of writing the 0 held for it.
TEST_F(LastNumbersTest, DamagedLines) {
    struct Case {
        const char* what;
        const char* file;
        std::array<qint32, 4> numbers;   // as held after the load
        std::array<const char*, 4> kept; // the unreadable lines' text; nullptr when read
        const char* said; // how the message names the lines and kinds; "" for no message
    };
    const Case cases[] = {
        {"all plain",
         "t\r\n 15 \r\n7\r\n-2\r\n2147483647\r\n",
         {15, 7, -2, 2147483647},
         {nullptr, nullptr, nullptr, nullptr},
         ""},
        {"digits then a letter",
         "t\r\n15\r\n4x0\r\n3\r\n4\r\n",
         {15, 0, 3, 4},
         {nullptr, "4x0", nullptr, nullptr},
         "alla riga 3 (DDT): non sarà dato nessun numero di DDT finché"},
        {"a word",
         "t\r\n15\r\nabc\r\n3\r\n4\r\n",
         {15, 0, 3, 4},
         {nullptr, "abc", nullptr, nullptr},
         "alla riga 3 (DDT):"},
        {"a number then words",
         "t\r\n 15 fatture\r\n2\r\n3\r\n4\r\n",
         {0, 2, 3, 4},
         {" 15 fatture", nullptr, nullptr, nullptr},
         "alla riga 2 (conto vendita): non sarà dato nessun numero di conto vendita finché"},
        {"decimals",
         "t\r\n15\r\n7.5\r\n3\r\n8,5\r\n",
         {15, 0, 3, 0},
         {nullptr, "7.5", nullptr, "8,5"},
         "alle righe 3 e 5 (DDT, fattura): non sarà dato nessun numero di DDT né di fattura "
         "finché"},
        {"an empty line",
         "t\r\n15\r\n2\r\n\r\n4\r\n",
         {15, 2, 0, 4},
         {nullptr, nullptr, "", nullptr},
         "alla riga 4 (nota di accredito):"},
        {"missing lines",
         "t\r\n15\r\n2\r\n",
         {15, 2, 0, 0},
         {nullptr, nullptr, "", ""},
         "alle righe 4 e 5 (nota di accredito, fattura):"},
        {"too large",
         "t\r\n99999999999\r\n2147483648\r\n3\r\n4\r\n",
         {0, 0, 3, 4},
         {"99999999999", "2147483648", nullptr, nullptr},
         "alle righe 2 e 3 (conto vendita, DDT):"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        dir.write("_2020_ncv.txt", c.file);
        LoadLastNumbers();
        // This refers to the live numbers, not to a copy, so the invoice number raised further
        // down shows through it when `held` is filled.
        const LastNumbers& n = Numbers();
        EXPECT_EQ((std::array<qint32, 4>{n.LastConsignmentNumber, n.LastTransportDocNumber,
                                         n.LastCreditNoteNumber, n.LastInvoiceNumber}),
                  c.numbers);
        for (int i = 0; i < 4; ++i) {
            const std::optional<QString> line = UnreadableLastNumberLine(i);
            // An unreadable empty line gives an empty text, a line that was read gives no value at
            // all; the two must not be mixed up.
            EXPECT_EQ(line.has_value(), c.kept[size_t(i)] != nullptr) << i;
            if (line) {
                EXPECT_EQ(*line, QString::fromLatin1(c.kept[size_t(i)])) << i;
            }
        }
        if (*c.said) {
            // Several bad lines share one message, which names them together.
            ASSERT_EQ(DialogScript::messages().size(), 1);
            const QString m = DialogScript::messages().at(0);
            EXPECT_TRUE(m.contains(Paths().LastNumbersFilePath)) << m.toStdString();
            EXPECT_TRUE(m.contains(QString::fromUtf8(c.said))) << m.toStdString();
            EXPECT_FALSE(m.contains("quei documenti")) << m.toStdString();
        } else {
            EXPECT_TRUE(DialogScript::log().isEmpty());
        }
        // A save writes the numbers read and the unreadable lines as found.
        qint32& invoice = Numbers().LastInvoiceNumber;
        // The invoice number changes so that the save has something new to write. At the top of
        // the range adding 1 would overflow, so that case goes to 1 instead.
        invoice = invoice == std::numeric_limits<qint32>::max() ? 1 : invoice + 1;
        ASSERT_TRUE(SaveLastNumbers());
        QByteArray expected = kTitle;
        const std::array<qint32, 4> held = {n.LastConsignmentNumber, n.LastTransportDocNumber,
                                            n.LastCreditNoteNumber, n.LastInvoiceNumber};
        // An unreadable line wins over the number held. In "decimals" the invoice goes from 0 to 1
        // in memory, yet the file gets "8,5" back; in "all plain" the padded " 15 " is written as
        // "15".
        for (size_t i = 0; i < 4; ++i)
            expected += "\r\n" + (c.kept[i] ? QByteArray(c.kept[i]) : QByteArray::number(held[i]));
        EXPECT_EQ(dir.read("_2020_ncv.txt"), expected + "\r\n");
    }
}

TEST_F(LastNumbersTest, AnUnreadableLineIsWrittenOnceItsNumberIsKnownAgain) {
    dir.write("_2020_ncv.txt", "t\r\n15\r\n2\r\n3\r\n4x0\r\n");
    DialogScript::answer(plat::vbOK);
    LoadLastNumbers();
    // Here the title has index 0, so index 4 is the invoice line, while the unreadable-line
    // functions count the four numbers from 0 and call the invoice 3.
    EXPECT_EQ(LastNumbersLines().value(4), "4x0");
    Numbers().LastInvoiceNumber = 40;
    // Setting the number is not enough: as long as the line is marked unreadable, a save writes
    // "4x0" back. Clearing the mark before the save lets the 40 through.
    ClearUnreadableLastNumber(3);
    EXPECT_FALSE(UnreadableLastNumberLine(3));
    ASSERT_TRUE(SaveLastNumbers());
    EXPECT_EQ(dir.read("_2020_ncv.txt"), kTitle + "\r\n15\r\n2\r\n3\r\n40\r\n");
    // A new load forgets what an earlier one could not read.
    LoadLastNumbers();
    EXPECT_FALSE(UnreadableLastNumberLine(3));
    EXPECT_EQ(Numbers().LastInvoiceNumber, 40);
}

TEST_F(LastNumbersTest, SaveReplacesTheFileWholeInsteadOfRewritingItInPlace) {
    // A second name for the old file keeps the old contents: the new file was
    // written aside and renamed over the old one, never truncated and refilled.
    const QByteArray old = kTitle + "\r\n1\r\n2\r\n3\r\n4\r\n";
    dir.write("_2020_ncv.txt", old);
    // A hard link gives the same file contents a second name. Writing in place would change both
    // names; a rename moves only the first one to the new contents.
    ASSERT_EQ(::link(QFile::encodeName(dir.file("_2020_ncv.txt")).constData(),
                     QFile::encodeName(dir.file("old_ncv.txt")).constData()),
              0);
    Numbers() = LastNumbers{5, 6, 7, 8};
    ASSERT_TRUE(SaveLastNumbers());
    EXPECT_EQ(dir.read("_2020_ncv.txt"), kTitle + "\r\n5\r\n6\r\n7\r\n8\r\n");
    EXPECT_EQ(dir.read("old_ncv.txt"), old);
}

TEST_F(LastNumbersTest, FailedWriteIsReportedWithThePath) {
    dir.write("file", "x");
    // The path runs through a plain file, so it can be neither opened nor created. SetUp puts the
    // proper path back for the next test.
    Paths().LastNumbersFilePath = dir.file("file/_2020_ncv.txt");
    EXPECT_FALSE(SaveLastNumbers());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().at(0).contains(Paths().LastNumbersFilePath));

    DialogScript::clear();
    LoadLastNumbers(); // creating the missing file fails too
    // The failed creation is reported once, with no second message for the missing file.
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().at(0).contains(Paths().LastNumbersFilePath));
}

TEST_F(LastNumbersTest, FirmHeaderFile) {
    const QString xs(23, QLatin1Char('X'));
    // A value from the settings does not survive: without the file every header line becomes 23
    // "X" and the agent code "0".
    Firm().FirmHeader[2] = "dalle impostazioni";
    Firm().AgentCode = "A1";
    ReadFirmHeaderFile();
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(Firm().FirmHeader[i], xs) << i;
    EXPECT_EQ(Firm().AgentCode, "0");

    dir.write("_2020_RAGIONE.txt", "Ditta\r\n via Mare \r\n\r\nTel\r\nPI");
    ReadFirmHeaderFile();
    EXPECT_EQ(Firm().FirmHeader[1], "Ditta");
    EXPECT_EQ(Firm().FirmHeader[2], " via Mare ");
    EXPECT_EQ(Firm().FirmHeader[3], "");
    EXPECT_EQ(Firm().FirmHeader[5], "PI");
    EXPECT_EQ(Firm().FirmHeader[6], xs);
    EXPECT_EQ(Firm().FirmHeader[7], xs);
    EXPECT_EQ(Firm().AgentCode, "0");

    dir.write("_2020_RAGIONE.txt",
              Cp1252(QString::fromUtf8("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nCittà\r\nB7 \r\n")));
    ReadFirmHeaderFile();
    EXPECT_EQ(Firm().FirmHeader[7], QString::fromUtf8("Città"));
    EXPECT_EQ(Firm().AgentCode, "B7 ");
}

TEST_F(LastNumbersTest, DocumentHeaderLinesFromTheLetterhead) {
    for (int i = 1; i <= 7; ++i)
        Firm().FirmHeader[i] = QStringLiteral("F%1").arg(i);

    Firm().DocHeader = {"", "  ", "", " ", "d4", "", "d6", "d7"};
    SetDocumentHeaderLines();
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(Firm().DocHeader[i], QStringLiteral("F%1").arg(i));

    Firm().DocHeader = {"", " Ditta ", "", "", "", "", "", ""};
    SetDocumentHeaderLines();
    EXPECT_EQ(Firm().DocHeader[1], "Ditta"); // trimmed in place
    for (int i = 2; i <= 7; ++i)
        EXPECT_EQ(Firm().DocHeader[i], "") << i;
}
