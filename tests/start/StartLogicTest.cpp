// The start form's rules without its window: the chosen date and weekday,
// month lengths, the day key and its checks, the last-number boxes, working
// copies and the scan of the last day file.

#include "StartTestSupport.h"

#include "core/Files.h"
#include "platform/TextFile.h"
#include "start/StartLogic.h"
#include "store/DayBook.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDir>

#include <array>

namespace {

TEST(StartLogicTest, ChosenDateTextAndWeekday) {
    struct Case {
        const char* day;
        int month;
        const char* year;
        const char* date;
        const char* weekday;
    } cases[] = {
        {"13", 11, "2026", "13/12/2026", "(Domenica)"},
        {"7", 0, "2025", "07/01/2025", "(Martedì)"},
        {" 29", 1, "2024", "29/02/2024", "(Giovedì)"},
        // Not a date: the fallback, a Wednesday.
        {"29", 1, "2025", "01/01/2014", "(Mercoledì)"},
        {"0", 4, "2026", "01/01/2014", "(Mercoledì)"},
        {"", 4, "2026", "01/01/2014", "(Mercoledì)"},
        {"31", 3, "2026", "01/01/2014", "(Mercoledì)"},
        {"12", -1, "2026", "01/01/2014", "(Mercoledì)"},
        {"12", 5, " 2026", "01/01/2014", "(Mercoledì)"}, // the year box is not trimmed
        {"12", 5, "26", "01/01/2014", "(Mercoledì)"},
        {"5", 5, "2026", "05/06/2026", "(Venerdì)"},
        {"6", 5, "2026", "06/06/2026", "(Sabato)"},
        {"8", 5, "2026", "08/06/2026", "(Lunedì)"},
    };
    for (const Case& c : cases) {
        const QString date =
            ChosenDateText(QString::fromUtf8(c.day), c.month, QString::fromUtf8(c.year));
        EXPECT_EQ(date, QString::fromUtf8(c.date)) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(WeekdayLabel(date), QString::fromUtf8(c.weekday)) << c.date;
    }
}

TEST(StartLogicTest, MonthDayLimits) {
    EXPECT_EQ(MonthDayLimit(1, QStringLiteral("2024")), 29);
    EXPECT_EQ(MonthDayLimit(1, QStringLiteral("2023")), 28);
    // Divisibility by 4 alone.
    EXPECT_EQ(MonthDayLimit(1, QStringLiteral("2100")), 29);
    for (int m : {3, 5, 8, 10})
        EXPECT_EQ(MonthDayLimit(m, QStringLiteral("2026")), 30) << m;
    for (int m : {-1, 0, 2, 4, 6, 7, 9, 11})
        EXPECT_EQ(MonthDayLimit(m, QStringLiteral("2026")), 0) << m;
}

TEST(StartLogicTest, DayKeyAndItsChecks) {
    DayKeyParts k = MakeDayKeyParts(QStringLiteral(" 7 "), 2, QStringLiteral(" 2026 "));
    EXPECT_EQ(k.DayKey(), QStringLiteral("20260307"));
    EXPECT_EQ(k.DayKeyDMY(), QStringLiteral("07032026"));
    k = MakeDayKeyParts(QStringLiteral("abc"), -1, QStringLiteral("2026"));
    EXPECT_EQ(k.DayKey(), QStringLiteral("20260000"));

    const QString today = QStringLiteral("20261213");
    EXPECT_TRUE(BelongsToOlderProgram(QStringLiteral("20200301"), today));
    EXPECT_FALSE(BelongsToOlderProgram(QStringLiteral("20200302"), today));
    EXPECT_TRUE(BelongsToOlderProgram(QStringLiteral("1213"), today)); // empty year
    // On a clock before 2 March 2020 every day is this program's.
    EXPECT_FALSE(BelongsToOlderProgram(QStringLiteral("20190315"), QStringLiteral("20200301")));

    for (const char* y : {"2026", "0999"})
        EXPECT_TRUE(IsYearText(QString::fromLatin1(y))) << y;
    for (const char* y : {"", "26", "20261", "2026 ", "20x6", "..", "2026\t", "+202"})
        EXPECT_FALSE(IsYearText(QString::fromLatin1(y))) << y;
    EXPECT_TRUE(IsRealDate(QStringLiteral("29/02/2024")));
    for (const char* d :
         {"29/02/2025", "31/04/2026", "00/12/2026", "13/\t1/2026", "1/12/2026", "13/12/+202"})
        EXPECT_FALSE(IsRealDate(QString::fromLatin1(d))) << d;
}

TEST(StartLogicTest, LastNumberBoxes) {
    qint32 v = -1;
    EXPECT_TRUE(ReadLastNumberBox(QStringLiteral(" 57 "), &v));
    EXPECT_EQ(v, 57);
    EXPECT_TRUE(ReadLastNumberBox(QStringLiteral("0"), &v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ReadLastNumberBox(QStringLiteral("2147483647"), &v));
    EXPECT_EQ(v, 2147483647);
    v = 5;
    for (const char* t : {"", " ", "abc", "12a", "-3", "1,5", "2147483648", "1 2"})
        EXPECT_FALSE(ReadLastNumberBox(QString::fromLatin1(t), &v)) << t;
    EXPECT_EQ(v, 5);
}

class WorkingCopyTest : public StartFixture {};

TEST_F(WorkingCopyTest, MadeOnceFromTheDayFileOrAsThePlaceholderDay) {
    const QString year = app.file(QStringLiteral("2026"));
    QDir().mkpath(year);

    // No day file: the copy holds the placeholder row, not a sale.
    const QString empty = PrepareWorkingCopy(year, QStringLiteral("20261201"));
    EXPECT_EQ(empty, JoinPath(year, QStringLiteral("20261201.dat")));
    EXPECT_EQ(app.read(QStringLiteral("2026/20261201.dat")),
              Cp1252(DayBookLine(PlaceholderDayBookRow()) + QStringLiteral("\r\n")));
    Day().DayFilePath = empty;
    LoadDayBook();
    EXPECT_EQ(Data().DayBookTable(DayField::Supplier, 1),
              QStringLiteral("Modificare questa riga..."));

    // A day file: copied byte for byte.
    const QByteArray day =
        Cp1252(DayLine(1, QStringLiteral("Pescheria Gino")) + QStringLiteral("\r\n"));
    app.write(QStringLiteral("2026/20261202.txt"), day);
    PrepareWorkingCopy(year, QStringLiteral("20261202"));
    EXPECT_EQ(app.read(QStringLiteral("2026/20261202.dat")), day);

    // An existing copy is taken as it is, even when the day file changed.
    app.write(QStringLiteral("2026/20261202.txt"), QByteArray("newer\r\n"));
    PrepareWorkingCopy(year, QStringLiteral("20261202"));
    EXPECT_EQ(app.read(QStringLiteral("2026/20261202.dat")), day);
}

TEST_F(WorkingCopyTest, ACopyThatCannotBeMadeIsReportedAndOpensNothing) {
    // The year folder is missing, so neither a copy nor a new file can be made.
    const QString year = app.file(QStringLiteral("2026"));
    EXPECT_TRUE(PrepareWorkingCopy(year, QStringLiteral("20261201")).isEmpty());
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages().first().startsWith(
        QStringLiteral("Non è stato possibile preparare la copia di lavoro")));
    EXPECT_TRUE(plat::DialogScript::messages().first().contains(QStringLiteral("20261201.dat")));
    EXPECT_FALSE(app.exists(QStringLiteral("2026/20261201.dat")));
}

class ScanTest : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        Paths().AppFolder = app.path();
        Day().DayYear = QStringLiteral("2026");
    }
};

TEST_F(ScanTest, NoYearFolderOrNoDayFileGivesZero) {
    Numbers().LastConsignmentNumber = 40;
    EXPECT_EQ(ScanLastDayFile(), QStringLiteral("0"));
    QDir().mkpath(app.file(QStringLiteral("2026")));
    EXPECT_EQ(ScanLastDayFile(), QStringLiteral("0"));
    app.write(QStringLiteral("2026/20261212.txt"), QByteArray());
    EXPECT_EQ(ScanLastDayFile(), QStringLiteral("0"));
    EXPECT_FALSE(app.exists(QStringLiteral("2026/20261212.txt")));
}

// The last day file is empty (and deleted); the one before proposes its
// highest account number when it is above the stored one.
TEST_F(ScanTest, EmptyLastFileIsDeletedAndTheOneBeforeScanned) {
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines.append(DayLine(i + 1, QStringLiteral("Cliente"), QString::number(55 + i)));
    lines.append(DayLine(4, QStringLiteral("Cliente"), QStringLiteral("  ")));
    ASSERT_TRUE(WriteFileLines(app.file(QStringLiteral("2026/20261210.txt")), lines));
    app.write(QStringLiteral("2026/20261211.txt"), QByteArray());
    // The accounts of 10/12 are on paper.
    app.write(QStringLiteral("2026/_Documenti_emessi.txt"),
              "CV\t57\tPesca Adriatica\t" + QByteArray(40, 'a') + "\t20261210\r\n");

    Numbers().LastConsignmentNumber = 50;
    EXPECT_EQ(ScanLastDayFile(), QStringLiteral("57"));
    EXPECT_FALSE(app.exists(QStringLiteral("2026/20261211.txt")));
    EXPECT_TRUE(app.exists(QStringLiteral("2026/20261210.txt")));
    Numbers().LastConsignmentNumber = 60;
    EXPECT_EQ(ScanLastDayFile(), QStringLiteral("60"));
    // 9999 and above are not account numbers: the year's last account stands.
    ASSERT_TRUE(WriteFileLines(app.file(QStringLiteral("2026/20261212.txt")),
                               {DayLine(1, QStringLiteral("C"), QStringLiteral("9999"))}));
    Numbers().LastConsignmentNumber = 50;
    EXPECT_EQ(ScanLastDayFile(), QStringLiteral("57"));
}

// Only day files are scanned: "yyyymmdd.txt" (the extension in any case)
// naming a real date of the year. The register of issued documents, a copy
// of the last-numbers file and any other ".txt" of the year folder are no
// day, whatever their name sorts after and whatever they hold; an empty one
// of them is never deleted as an empty day would be. The transport
// documents the day files carry raise their counter.
TEST_F(ScanTest, OnlyDayFilesAreScanned) {
    const auto accounts = [](std::initializer_list<int> numbers) {
        QStringList lines;
        int row = 0;
        for (int n : numbers) {
            QStringList f = DayLine(++row, QStringLiteral("Cliente"), QString::number(n))
                                .split(QLatin1Char('\t'));
            f[DayField::TransportDocNumber - 1] = QString::number(n);
            lines.append(f.join(QLatin1Char('\t')));
        }
        return lines;
    };
    struct File {
        const char* name;
        QStringList lines; // empty: an empty file
    };
    struct Case {
        const char* what;
        QList<File> files;
        const char* proposed;
        QStringList gone; // files deleted by the scan
    };
    const QList<File> lastDay = {{"20261213.txt", accounts({57, 58, 59, 60})}};
    const Case cases[] = {
        {"the register and the last-numbers file sort after the days",
         lastDay + QList<File>{{"_Documenti_emessi.txt", accounts({3, 4})},
                               {"_2020_ncv.txt", {"t", "70", "1", "2", "3"}}},
         "60",
         {}},
        {"other names that are no day",
         lastDay + QList<File>{{"note.txt", accounts({80})},
                               {"2026.txt", accounts({81})},
                               {"20261340.txt", accounts({82})},
                               {"20251231.txt", accounts({83})},
                               {"202612140.txt", accounts({84})},
                               {"x20261215.txt", accounts({85})},
                               {"20261214.dat", accounts({86})}},
         "60",
         {}},
        {"an upper-case day after a lower-case one",
         lastDay + QList<File>{{"20261214.TXT", accounts({61})}, {"_documenti_emessi.TXT", {}}},
         "61",
         {}},
        {"an empty last day is deleted, an empty register is not",
         lastDay + QList<File>{{"20261215.Txt", {}}, {"_Documenti_emessi.txt", {}}},
         "60",
         {"20261215.Txt"}},
        {"no day at all", {{"_Documenti_emessi.txt", accounts({90})}, {"note.txt", {}}}, "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(app.file(QStringLiteral("2026"))).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(app.file(QStringLiteral("2026"))));
        for (const File& f : c.files) {
            const QString path = app.file(QStringLiteral("2026/") + QString::fromLatin1(f.name));
            if (f.lines.isEmpty())
                app.write(QStringLiteral("2026/") + QString::fromLatin1(f.name), QByteArray());
            else
                ASSERT_TRUE(WriteFileLines(path, f.lines));
        }
        Numbers().LastConsignmentNumber = 56;
        Numbers().LastTransportDocNumber = 0;
        ForgetYearLedgers();
        // Account numbers typed on rows and never printed are no accounts;
        // a year without a day proposes none.
        const bool noDay = QByteArray(c.proposed) == "0";
        EXPECT_EQ(ScanLastDayFile(), noDay ? QStringLiteral("0") : QStringLiteral("56"));
        EXPECT_EQ(LastNumberShown(NumberCounter::TransportDoc),
                  QString::fromLatin1(c.proposed).toInt());
        for (const File& f : c.files)
            EXPECT_EQ(app.exists(QStringLiteral("2026/") + QString::fromLatin1(f.name)),
                      !c.gone.contains(QString::fromLatin1(f.name)))
                << f.name;
        EXPECT_EQ(Numbers().LastConsignmentNumber, 56);
    }
}

// An account number typed on the last day's rows and never printed is no
// account: where the year's register holds the accounts printed, only they
// are proposed (a day from before the register counts its rows).
TEST_F(ScanTest, AnAccountNumberTypedAndNeverPrintedIsNotProposed) {
    const auto cv = [](int number) {
        return "CV\t" + QByteArray::number(number) + "\tPesca Adriatica\t" + QByteArray(40, 'a') +
               "\t20261212\r\n";
    };
    struct Case {
        const char* what;
        QByteArray printed; // the year's register
        const char* proposed;
    };
    const Case cases[] = {
        {"75 typed, 58 and 60 printed", cv(58) + cv(60), "60"},
        {"75 printed too", cv(58) + cv(60) + cv(75), "75"},
        {"no register yet", QByteArray(), "56"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(app.file(QStringLiteral("2026"))).removeRecursively();
        ASSERT_TRUE(WriteFileLines(app.file(QStringLiteral("2026/20261212.txt")),
                                   {DayLine(1, QStringLiteral("Cliente"), QStringLiteral("58")),
                                    DayLine(2, QStringLiteral("Cliente"), QStringLiteral("60")),
                                    DayLine(3, QStringLiteral("Cliente"), QStringLiteral("75"))}));
        if (!c.printed.isEmpty())
            app.write(QStringLiteral("2026/_Documenti_emessi.txt"), c.printed);
        Numbers().LastConsignmentNumber = 56;
        ForgetYearLedgers();
        EXPECT_EQ(ScanLastDayFile(), QString::fromLatin1(c.proposed));
        // Nothing is raised by looking.
        EXPECT_EQ(Numbers().LastConsignmentNumber, 56);
    }
}

// The 21-field layout: field 21 an invoice number or "NA" and a credit-note
// number, field 20 a transport-document number; the 35-field layout holds
// them in the same fields. Every day file of the year counts, whatever its
// layout; account numbers typed and never printed do not.
TEST_F(ScanTest, OlderLayoutsRaiseTheOtherNumbers) {
    auto line21 = [](const QString& account, const QString& doc, const QString& invoice) {
        QStringList f(21);
        f[0] = QStringLiteral("0001");
        f[10] = account;
        f[19] = doc;
        f[20] = invoice;
        return f.join(QLatin1Char('\t'));
    };
    // A text that is no document number ("1 234", "99,5") raises nothing.
    ASSERT_TRUE(WriteFileLines(
        app.file(QStringLiteral("2026/20261212.txt")),
        {line21(QStringLiteral("3"), QStringLiteral("17 (ds)"), QStringLiteral("NA012")),
         line21(QStringLiteral("4"), QStringLiteral("005"), QStringLiteral("00045")),
         line21(QStringLiteral("-"), QStringLiteral("1 234"), QStringLiteral("99,5"))}));
    LastNumbers& n = Numbers();
    n = LastNumbers{};
    n.LastInvoiceNumber = 44;
    n.LastCreditNoteNumber = 20;
    EXPECT_EQ(ScanLastDayFile(), QStringLiteral("0"));
    const auto shown = [] {
        return std::array<qint32, 3>{LastNumberShown(NumberCounter::CreditNote),
                                     LastNumberShown(NumberCounter::Invoice),
                                     LastNumberShown(NumberCounter::TransportDoc)};
    };
    EXPECT_EQ(shown(), (std::array<qint32, 3>{20, 45, 17}));
    // Shown, not raised: "Continua" stores what the boxes show.
    EXPECT_EQ(n.LastInvoiceNumber, 44);

    // 20 fields: field 20 is the transport-document number.
    QStringList f(20);
    f[19] = QStringLiteral("30");
    ASSERT_TRUE(
        WriteFileLines(app.file(QStringLiteral("2026/20261213.txt")), {f.join(QLatin1Char('\t'))}));
    ScanLastDayFile();
    EXPECT_EQ(shown(), (std::array<qint32, 3>{20, 45, 30}));

    // The current layout: the same fields.
    QStringList g = DayLine(1, QStringLiteral("C"), QStringLiteral("7")).split(QLatin1Char('\t'));
    g[19] = QStringLiteral("99");
    g[20] = QStringLiteral("NA099");
    ASSERT_TRUE(
        WriteFileLines(app.file(QStringLiteral("2026/20261214.txt")), {g.join(QLatin1Char('\t'))}));
    n.LastConsignmentNumber = 5;
    EXPECT_EQ(ScanLastDayFile(), QStringLiteral("5"));
    EXPECT_EQ(shown(), (std::array<qint32, 3>{99, 45, 99}));
}

} // namespace
