// The summary file of a consignment account: its name, its 13 lines byte
// for byte, the twin in CV_SI, and a failed write.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountSummaryFile.h"
#include "editor/Edita.h"
#include "platform/Vb.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(AccountSummaryFileName, FromDateAndNumber) {
    struct Case {
        QString date, number, name;
        bool ok;
    };
    const QList<Case> cases = {
        {"03/05/2024", "12", "05030012.txt", true},
        {"15/03/2024", " 7 ", "03150007.txt", true},
        {"15/03/2024", "10000", "031510000.txt", true},
        {"15/03/2024", "123456", "0315123456.txt", true},
        {"15/03/2024", "..\\..\\x", "", false},
        {"15/03/2024", "12/../x", "", false},
        {"15/03/2024", "", "", false},
        {"1a/03/2024", "12", "", false},
        {"", "12", "", false},
    };
    for (const Case& c : cases) {
        QString name;
        EXPECT_EQ(SummaryFileName(c.date, c.number, &name), c.ok) << c.number.toStdString();
        if (c.ok) {
            EXPECT_EQ(name, c.name);
        }
    }
}

SaleAccountTotals WorkedTotals() {
    SaleAccountTotals t;
    t.Gross = 150;
    t.Commission = 12;
    t.Taxable1 = 92;
    t.Vat1 = 9.2;
    t.Taxable2 = 46;
    t.Vat2 = 10.12;
    t.Total = 157.32;
    t.AdvanceExpenses = 10;
    t.Net = 147.32;
    return t;
}

TEST(AccountSummaryFileLines, ThirteenLinesInTheSystemDecimal) {
    EXPECT_EQ(SummaryFileLines("  ALFA PESCA ", WorkedTotals()),
              QStringList({"ALFA PESCA", "150,00", "12,00", "46,00", "10,12", "92,00", "9,20", "157,32", "10,00",
                           "147,32", "no", ",00", ",00"}));
    SaleAccountTotals small;
    small.Gross = 12.5;
    small.Net = -0.5;
    const QStringList lines = SummaryFileLines("B", small);
    EXPECT_EQ(lines[1], QStringLiteral("12,50"));
    EXPECT_EQ(lines[8], QStringLiteral(",00"));
    EXPECT_EQ(lines[9], QStringLiteral("-,50"));
    EXPECT_EQ(SummaryFileLines("B", small, 11).size(), 11);

    plat::SetSystemDecimalChar(QLatin1Char('.'));
    EXPECT_EQ(SummaryFileLines("B", small)[1], QStringLiteral("12.50"));
    plat::SetSystemDecimalChar(QLatin1Char(','));
}

class AccountSummaryFileWrite : public ConsignmentDayTest {};

TEST_F(AccountSummaryFileWrite, ReplacesTheFileAndDeletesTheTwinEvenReadOnly) {
    app.write(cvNo("05030012.txt"), "old contents that are longer than the new ones");
    app.write("2024/CV_SI/05030012.txt", "twin");
    QFile::setPermissions(app.file("2024/CV_SI/05030012.txt"), QFile::ReadOwner);
    const QStringList lines = SummaryFileLines("ALFA", WorkedTotals());
    QString error;
    ASSERT_TRUE(WriteSummaryFile(ConsignmentFolderPath(), "05030012.txt", lines, &error))
        << error.toStdString();
    EXPECT_EQ(app.read(cvNo("05030012.txt")),
              QByteArray("ALFA\r\n150,00\r\n12,00\r\n46,00\r\n10,12\r\n92,00\r\n9,20\r\n157,32\r\n10,00\r\n"
                         "147,32\r\nno\r\n,00\r\n,00\r\n"));
    EXPECT_FALSE(app.exists("2024/CV_SI/05030012.txt"));
}

TEST_F(AccountSummaryFileWrite, AFileThatCannotBeWrittenIsReported) {
    // A folder in the file's place cannot be replaced by the new file.
    QDir().mkpath(app.file(cvNo("05030012.txt")));
    app.write(cvNo("05030012.txt/inside.txt"), "kept");
    QString error;
    EXPECT_FALSE(WriteSummaryFile(ConsignmentFolderPath(), "05030012.txt",
                                  SummaryFileLines("ALFA", WorkedTotals()), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(app.read(cvNo("05030012.txt/inside.txt")), QByteArray("kept"));
}

TEST_F(AccountSummaryFileWrite, AMissingFolderIsReported) {
    QString error;
    EXPECT_FALSE(WriteSummaryFile(app.file("2023/CV_NO"), "05030012.txt",
                                  SummaryFileLines("ALFA", WorkedTotals()), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(app.exists("2023/CV_NO/05030012.txt"));
}

TEST_F(AccountSummaryFileWrite, TheFolderIsTheEditorsOrTheYearsCvNo) {
    EXPECT_EQ(ConsignmentFolderPath(), app.file("2024/CV_NO"));
    EditorVals().ConsignmentFolder = app.file("elsewhere/CV_NO");
    EXPECT_EQ(ConsignmentFolderPath(), app.file("elsewhere/CV_NO"));
}

} // namespace
