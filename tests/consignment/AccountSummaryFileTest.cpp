// The summary file of a consignment account: its name, its 13 lines byte
// for byte, the twin in CV_SI, and a failed write.

#include "ConsignmentTestSupport.h"
#include "SmallDisk.h"

#include "consignment/AccountSummaryFile.h"
#include "editor/Edita.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QDir>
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
              QStringList({"ALFA PESCA", "150,00", "12,00", "46,00", "10,12", "92,00", "9,20",
                           "157,32", "10,00", "147,32", "no", ",00", ",00"}));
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
    EXPECT_EQ(
        app.read(cvNo("05030012.txt")),
        QByteArray(
            "ALFA\r\n150,00\r\n12,00\r\n46,00\r\n10,12\r\n92,00\r\n9,20\r\n157,32\r\n10,00\r\n"
            "147,32\r\nno\r\n,00\r\n,00\r\n"));
    EXPECT_FALSE(app.exists("2024/CV_SI/05030012.txt"));
}

// One summary per account: the same supplier's account of the same day
// summarised before under another number (renumbered since) goes; other
// suppliers and other days stay.
TEST_F(AccountSummaryFileWrite, TheSuppliersEarlierSummaryOfTheDayUnderAnotherNumberGoes) {
    const struct {
        const char* name;
        const char* supplier;
        bool kept;
    } others[] = {
        {"05030058.txt", " alfa ", false}, // the same supplier, renumbered
        {"05030059.txt", "BETA", true},    // another supplier's account
        {"05040058.txt", "ALFA", true},    // the supplier's account of another day
        {"0503notes.txt", "ALFA", true},   // not a summary's name
    };
    for (const auto& o : others)
        app.write(cvNo(o.name), QByteArray(o.supplier) + "\r\n150,00\r\n");
    QString error;
    ASSERT_TRUE(WriteSummaryFile(ConsignmentFolderPath(), "05030063.txt",
                                 SummaryFileLines("ALFA", WorkedTotals()), &error))
        << error.toStdString();
    EXPECT_TRUE(app.exists(cvNo("05030063.txt")));
    for (const auto& o : others)
        EXPECT_EQ(app.exists(cvNo(o.name)), o.kept) << o.name;
}

// A command writing several summaries reads each summary's supplier once
// and knows those it wrote: after every write the folder holds what it
// holds when each write reads the folder anew, the summaries of the day
// before the command included.
TEST_F(AccountSummaryFileWrite, SummariesKnownToACommandGoAsThoseReadFromTheDisk) {
    const struct {
        const char* name;
        const char* supplier;
    } writes[] = {
        {"05030063.txt", "ALFA"},   // ALFA's summary 058, written before, goes
        {"05030064.txt", "BETA"},   // BETA's 059 goes
        {"05030065.txt", " alfa "}, // renumbered within the command: 063 goes
        {"05030064.txt", "BETA"},   // the same again: nothing else goes
        {"05030066.txt", "GAMMA"},  // a supplier of no other summary
        {"05030066.txt", "DELTA"},  // the number given to another supplier
        {"05030067.txt", "DELTA"},  // DELTA renumbered: 066 is his and goes
    };
    const QStringList after[] = {
        {"05030059.txt", "05030063.txt", "05040058.txt"},
        {"05030063.txt", "05030064.txt", "05040058.txt"},
        {"05030064.txt", "05030065.txt", "05040058.txt"},
        {"05030064.txt", "05030065.txt", "05040058.txt"},
        {"05030064.txt", "05030065.txt", "05030066.txt", "05040058.txt"},
        {"05030064.txt", "05030065.txt", "05030066.txt", "05040058.txt"},
        {"05030064.txt", "05030065.txt", "05030067.txt", "05040058.txt"},
    };
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "one command" : "each write alone");
        QDir(app.file("2024/CV_NO")).removeRecursively();
        app.write(cvNo("05030058.txt"), "ALFA\r\n150,00\r\n");
        app.write(cvNo("05030059.txt"), "BETA\r\n150,00\r\n");
        app.write(cvNo("05040058.txt"), "ALFA\r\n150,00\r\n");
        SummaryFirstLines known;
        for (size_t i = 0; i < std::size(writes); ++i) {
            SCOPED_TRACE(writes[i].name);
            QString error;
            const QStringList lines = SummaryFileLines(writes[i].supplier, WorkedTotals());
            ASSERT_TRUE(
                shared ? WriteSummaryFile(ConsignmentFolderPath(), writes[i].name, lines, &error,
                                          &known)
                       : WriteSummaryFile(ConsignmentFolderPath(), writes[i].name, lines, &error))
                << error.toStdString();
            EXPECT_EQ(QDir(app.file("2024/CV_NO")).entryList(QDir::Files, QDir::Name), after[i]);
        }
    }
}

// One summary per account number, whatever its date: an account printed
// again under another date replaces its summary (and the twin of it), so
// the yearly check counts it once. The manual window keeps a supplier's
// other accounts of the day: two of them are two numbers.
TEST_F(AccountSummaryFileWrite, TheSameNumberUnderAnotherDateGoes) {
    const struct {
        const char* name;
        const char* supplier;
        bool keptAutomatic, keptManual;
    } others[] = {
        {"05030063.txt", "ALFA", false, false}, // the account, dated the day before
        {"04280063.txt", "BETA", false, false}, // the number, whoever it named
        {"05020058.txt", "ALFA", true, true},   // another number of another day
        {"05040064.txt", "ALFA", false, true},  // the supplier's other number that day
        {"05040163.txt", "BETA", true, true},   // another number ending alike
    };
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "automatic");
        for (const auto& o : others) {
            app.write(cvNo(o.name), QByteArray(o.supplier) + "\r\n150,00\r\n");
            app.write(QStringLiteral("2024/CV_SI/") + o.name, "twin");
        }
        const QStringList lines = SummaryFileLines("ALFA", WorkedTotals());
        QString error;
        ASSERT_TRUE(
            manual ? WriteSummaryFileOnly(ConsignmentFolderPath(), "05040063.txt", lines, &error)
                   : WriteSummaryFile(ConsignmentFolderPath(), "05040063.txt", lines, &error))
            << error.toStdString();
        EXPECT_TRUE(app.exists(cvNo("05040063.txt")));
        for (const auto& o : others) {
            const bool kept = manual ? o.keptManual : o.keptAutomatic;
            EXPECT_EQ(app.exists(cvNo(o.name)), kept) << o.name;
            // The automatic window's twins go with their summaries; the
            // manual window leaves CV_SI as it is.
            EXPECT_EQ(app.exists(QStringLiteral("2024/CV_SI/") + o.name), kept || manual) << o.name;
        }
        QDir(app.file("2024/CV_NO")).removeRecursively();
        QDir(app.file("2024/CV_SI")).removeRecursively();
        QDir().mkpath(app.file("2024/CV_NO"));
        QDir().mkpath(app.file("2024/CV_SI"));
    }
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

// The twin in CV_SI stands for the account until the new summary is on the
// disk: a write that fails at any step, or on a read-only disk, leaves both
// the old summary and the twin as they were.
TEST_F(AccountSummaryFileWrite, TheTwinStaysWhenTheNewFileIsNotWritten) {
    const QByteArray old = "old summary\r\n";
    const QStringList lines = SummaryFileLines("ALFA", WorkedTotals());
    for (plat::WriteStage stage :
         {plat::WriteStage::Open, plat::WriteStage::Write, plat::WriteStage::Flush,
          plat::WriteStage::Commit, plat::WriteStage::Rename}) {
        SCOPED_TRACE(int(stage));
        app.write(cvNo("05030012.txt"), old);
        app.write("2024/CV_SI/05030012.txt", "twin");
        QString error;
        {
            plat::WriteFault fault(stage, "05030012.txt");
            EXPECT_FALSE(WriteSummaryFile(ConsignmentFolderPath(), "05030012.txt", lines, &error));
        }
        EXPECT_EQ(error.left(11), QStringLiteral("disco pieno"));
        EXPECT_TRUE(error.endsWith(app.file(cvNo("05030012.txt")))) << error.toStdString();
        EXPECT_EQ(app.read(cvNo("05030012.txt")), old);
        EXPECT_EQ(app.read("2024/CV_SI/05030012.txt"), QByteArray("twin"));
    }

    SmallDisk disk(app.file("2024/CV_NO"), 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    app.write(cvNo("05030012.txt"), old);
    ASSERT_TRUE(disk.makeReadOnly());
    QString error;
    EXPECT_FALSE(WriteSummaryFile(ConsignmentFolderPath(), "05030012.txt", lines, &error));
    EXPECT_EQ(error, "disco in sola lettura: " + app.file(cvNo("05030012.txt")));
    EXPECT_EQ(app.read(cvNo("05030012.txt")), old);
    EXPECT_EQ(app.read("2024/CV_SI/05030012.txt"), QByteArray("twin"));
    ASSERT_TRUE(disk.makeWritable());
}

// The twin's folder is derived from the folder's form, never by cutting
// characters: a folder that is not a CV_NO folder, or a name that is not a
// summary name, touches no file.
TEST_F(AccountSummaryFileWrite, TheTwinFolderComesFromTheFormOfTheFolder) {
    const QStringList lines = SummaryFileLines("ALFA", WorkedTotals());
    struct Case {
        QString folder, name;
        bool written;
    };
    const QList<Case> cases = {
        {app.file("2024/CV_NO"), "05030012.txt", true},
        {app.file("2024/CV_NO/"), "05030012.txt", true},
        {app.file("2024/CV_NO") + "\\", "05030012.txt", true},
        {app.file("2024/cv_no"), "05030012.txt", true},
        {app.file("2024/CV_N"), "05030012.txt", false},
        {app.file("2024"), "05030012.txt", false},
        {app.file("2024/CV_NO"), "../CV_SI/05030012.txt", false},
        {app.file("2024/CV_NO"), "0503001.txt", false},
        {app.file("2024/CV_NO"), "05030012.txt.bak", false},
    };
    QDir().mkpath(app.file("2024/CV_N"));
    for (const Case& c : cases) {
        SCOPED_TRACE((c.folder + " " + c.name).toStdString());
        QDir(app.file("2024/CV_NO")).removeRecursively();
        QDir().mkpath(app.file("2024/CV_NO"));
        app.write("2024/CV_SI/05030012.txt", "twin");
        QString error;
        EXPECT_EQ(WriteSummaryFile(c.folder, c.name, lines, &error), c.written)
            << error.toStdString();
        EXPECT_EQ(app.exists(cvNo("05030012.txt")), c.written);
        EXPECT_EQ(app.exists("2024/CV_SI/05030012.txt"), !c.written);
        EXPECT_EQ(QDir(app.file("2024/CV_N")).entryList(QDir::Files), QStringList());
        if (!c.written) {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

// An existing summary that cannot be read is replaced only when the user
// says so; the new file is readable whatever the old one's permissions.
TEST_F(AccountSummaryFileWrite, AnUnreadableSummaryIsReplacedOnlyWithConsent) {
    const QStringList lines = SummaryFileLines("ALFA", WorkedTotals());
    const QString path = app.file(cvNo("05030012.txt"));
    app.write(cvNo("05030012.txt"), "unreadable");
    QFile::setPermissions(path, QFile::WriteOwner);
    {
        plat::ReadFault fault("05030012.txt");
        // The yearly check has tried to read it already.
        EXPECT_FALSE(plat::ReadLines(path, nullptr));
        for (bool (*write)(const QString&, const QString&, const QStringList&, QString*) :
             {&WriteSummaryFile, &WriteSummaryFileOnly}) {
            plat::DialogScript::clear();
            plat::DialogScript::answer(plat::vbNo);
            QString error;
            EXPECT_FALSE(write(ConsignmentFolderPath(), "05030012.txt", lines, &error));
            ASSERT_EQ(plat::DialogScript::messages().size(), 1);
            EXPECT_TRUE(plat::DialogScript::messages()[0].startsWith(
                "Il file riassuntivo esistente non si può leggere:"));
            EXPECT_TRUE(error.endsWith(path)) << error.toStdString();
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            EXPECT_EQ(app.read(cvNo("05030012.txt")), QByteArray("unreadable"));
            QFile::setPermissions(path, QFile::WriteOwner);
        }
        plat::DialogScript::answer(plat::vbYes);
        QString error;
        EXPECT_TRUE(WriteSummaryFile(ConsignmentFolderPath(), "05030012.txt", lines, &error))
            << error.toStdString();
    }
    EXPECT_EQ(QFile::permissions(path) & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadUser | QFile::WriteUser |
                                                     QFile::ReadGroup | QFile::ReadOther);
    QStringList read;
    ASSERT_TRUE(plat::ReadLines(path, &read));
    EXPECT_EQ(read, lines);
}

TEST_F(AccountSummaryFileWrite, TheFolderIsTheEditorsOrTheYearsCvNo) {
    EXPECT_EQ(ConsignmentFolderPath(), app.file("2024/CV_NO"));
    EditorVals().ConsignmentFolder = app.file("elsewhere/CV_NO");
    EXPECT_EQ(ConsignmentFolderPath(), app.file("elsewhere/CV_NO"));
}

} // namespace
