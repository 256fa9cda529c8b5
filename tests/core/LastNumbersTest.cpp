#include "TestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/ProgramPaths.h"
#include "platform/Dialogs.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using plat::DialogScript;

namespace {

class LastNumbersTest : public ::testing::Test {
protected:
    TempAppFolder dir;
    void SetUp() override { InitProgramPaths(); }
};

const QByteArray kTitle = "Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura";

} // namespace

TEST_F(LastNumbersTest, MissingFileIsCreatedWithZeros) {
    Numbers().LastInvoiceNumber = 9;
    LoadLastNumbers();
    EXPECT_EQ(dir.read("_2020_ncv.txt"), kTitle + "\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(Numbers().LastInvoiceNumber, 0);
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

TEST_F(LastNumbersTest, SavedNumbersReadBack) {
    Numbers() = LastNumbers{12, 2147483647, -3, 0};
    ASSERT_TRUE(SaveLastNumbers());
    EXPECT_EQ(dir.read("_2020_ncv.txt"), kTitle + "\r\n12\r\n2147483647\r\n-3\r\n0\r\n");
    Numbers() = LastNumbers{};
    dir.write("_2020_ncv.txt", dir.read("_2020_ncv.txt").replace(kTitle, "qualsiasi titolo"));
    LoadLastNumbers();
    EXPECT_EQ(Numbers().LastConsignmentNumber, 12);
    EXPECT_EQ(Numbers().LastTransportDocNumber, 2147483647);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, -3);
    EXPECT_EQ(Numbers().LastInvoiceNumber, 0);
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

TEST_F(LastNumbersTest, LinesStartingWithANumberAreRounded) {
    dir.write("_2020_ncv.txt", "t\r\n 15 fatture\r\n7.5\r\n8.5\r\n-2\r\n");
    LoadLastNumbers();
    EXPECT_EQ(Numbers().LastConsignmentNumber, 15);
    EXPECT_EQ(Numbers().LastTransportDocNumber, 8); // halves to even
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 8);
    EXPECT_EQ(Numbers().LastInvoiceNumber, -2);
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

TEST_F(LastNumbersTest, UnreadableLinesAreReportedNotSilentlyZero) {
    struct Case {
        const char* file;
        const char* lines;
    } cases[] = {
        {"t\r\n15\r\nabc\r\n3\r\n4\r\n", "3"},
        {"t\r\n15\r\n2\r\n\r\n4\r\n", "4"},
        {"t\r\n15\r\n2\r\n", "4, 5"},
        {"t\r\n99999999999\r\n2\r\n3\r\n4\r\n", "2"},
    };
    for (const Case& c : cases) {
        DialogScript::clear();
        dir.write("_2020_ncv.txt", c.file);
        LoadLastNumbers();
        ASSERT_EQ(DialogScript::messages().size(), 1) << c.file;
        const QString m = DialogScript::messages().at(0);
        EXPECT_TRUE(m.contains(Paths().LastNumbersFilePath)) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("riga ") + c.lines)) << m.toStdString();
    }
    // The lines that could be read are kept.
    EXPECT_EQ(Numbers().LastConsignmentNumber, 0);
    EXPECT_EQ(Numbers().LastTransportDocNumber, 2);
    EXPECT_EQ(Numbers().LastInvoiceNumber, 4);
}

TEST_F(LastNumbersTest, SaveReplacesTheFileWholeInsteadOfRewritingItInPlace) {
    // A second name for the old file keeps the old contents: the new file was
    // written aside and renamed over the old one, never truncated and refilled.
    const QByteArray old = kTitle + "\r\n1\r\n2\r\n3\r\n4\r\n";
    dir.write("_2020_ncv.txt", old);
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
    Paths().LastNumbersFilePath = dir.file("file/_2020_ncv.txt");
    EXPECT_FALSE(SaveLastNumbers());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().at(0).contains(Paths().LastNumbersFilePath));

    DialogScript::clear();
    LoadLastNumbers(); // creating the missing file fails too
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().at(0).contains(Paths().LastNumbersFilePath));
}

TEST_F(LastNumbersTest, FirmHeaderFile) {
    const QString xs(23, QLatin1Char('X'));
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
