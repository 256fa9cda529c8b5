// Opening a day without the start form: the checks of the chosen date and of
// the last-number boxes, the lists loaded, the day's folders and file, the
// last numbers stored, and what stops an opening.

#include "StartTestSupport.h"

#include "core/Files.h"
#include "core/LastNumbers.h"
#include "platform/Paths.h"
#include "start/OpenDay.h"

#include <string>
#include <vector>

namespace {

class OpenDayTest : public StartFixture {
protected:
    // The program started on the fixture's folder, with no window.
    void start() {
        writeProgramFolder();
        StartupInit();
        ASSERT_FALSE(ProgramEnded());
        plat::DialogScript::clear();
    }

    OpenDayRequest request(const char* day, int month, const char* year,
                           std::array<const char*, 4> numbers = {"56", "1", "9", "18"}) {
        OpenDayRequest r;
        r.dayText = QString::fromLatin1(day);
        r.monthIndex = month;
        r.yearText = QString::fromLatin1(year);
        for (size_t i = 0; i < 4; ++i)
            r.lastNumberTexts[i] = QString::fromLatin1(numbers[i]);
        r.today = QDate(2026, 12, 13);
        r.beforeCodeLists = [this] { around.push_back("before"); };
        r.afterCodeLists = [this] { around.push_back("after"); };
        return r;
    }

    std::vector<std::string> around;
};

// What stops an opening, in the order the user meets the checks: nothing is
// loaded before the year, the older program's days and the last-number boxes
// have passed, and nothing is stored unless the day opens.
TEST_F(OpenDayTest, RefusedDays) {
    start();
    const QByteArray storedNumbers = app.read(QStringLiteral("_2020_ncv.txt"));
    const QString nl = QStringLiteral("\r\n");
    struct Case {
        const char* name;
        OpenDayRequest request;
        OpenDayOutcome outcome;
        QStringList messages;
        bool listsLoaded;
        int badLastNumber = -1;
    } cases[] = {
        {"a year of two digits",
         request("12", 11, "26"),
         OpenDayOutcome::YearNotFourDigits,
         {QStringLiteral("12/12/26") + nl + QStringLiteral("immettere una data valida...")},
         false},
        {"a year of five digits",
         request("12", 11, "20266"),
         OpenDayOutcome::YearNotFourDigits,
         {QStringLiteral("12/12/20266") + nl + QStringLiteral("immettere una data valida...")},
         false},
        {"next year", request("1", 0, "2027"), OpenDayOutcome::YearAfterCurrent, {}, false},
        {"a day of the older program",
         request("1", 2, "2020"),
         OpenDayOutcome::OlderProgram,
         {},
         false},
        {"a last number that is no number",
         request("12", 11, "2026", {"56", "1", "9a", "18"}),
         OpenDayOutcome::LastNumberNotANumber,
         {},
         false,
         LastInvoiceBox},
        {"an empty last number",
         request("12", 11, "2026", {"", "1", "9", "18"}),
         OpenDayOutcome::LastNumberNotANumber,
         {},
         false,
         LastConsignmentBox},
        {"31 November",
         request("31", 10, "2026", {"57", "1", "9", "18"}),
         OpenDayOutcome::NotARealDate,
         {QStringLiteral("31/11/2026") + nl + QStringLiteral("immettere una data valida...")},
         true},
        {"tomorrow",
         request("14", 11, "2026", {"57", "1", "9", "18"}),
         OpenDayOutcome::DayAfterToday,
         {QString::fromUtf8("Secondo questo PC oggi è 13/12/2026"),
          QStringLiteral("Non si possono inserire dati per il futuro")},
         true},
    };
    for (Case& c : cases) {
        Data().Customers = TextTable();
        around.clear();
        plat::DialogScript::clear();
        const OpenDayResult result = OpenDay(c.request);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.messages, c.messages) << c.name;
        EXPECT_EQ(result.badLastNumber, c.badLastNumber) << c.name;
        EXPECT_TRUE(plat::DialogScript::log().isEmpty()) << c.name << ": the form shows them";
        EXPECT_EQ(Data().Customers.rowCount() > 0, c.listsLoaded) << c.name;
        const std::vector<std::string> expectedAround =
            c.listsLoaded ? std::vector<std::string>{"before", "after"}
                          : std::vector<std::string>{};
        EXPECT_EQ(around, expectedAround) << c.name;
        EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), storedNumbers) << c.name;
        EXPECT_FALSE(app.exists(QStringLiteral("2026"))) << c.name;
    }
}

TEST_F(OpenDayTest, AGoodDayOpensAndStoresChangedNumbersTogether) {
    start();
    const OpenDayResult same = OpenDay(request("12", 11, "2026"));
    EXPECT_EQ(same.outcome, OpenDayOutcome::Opened);
    EXPECT_TRUE(same.messages.isEmpty());
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
    EXPECT_EQ(Day().DayKey, QStringLiteral("20261212"));
    EXPECT_EQ(Day().DayDateText, QStringLiteral("12/12/2026"));
    EXPECT_EQ(StartVals().DayKeyDMY, QStringLiteral("12122026"));
    EXPECT_EQ(Day().DayFilePath, app.file(QStringLiteral("2026/20261212.txt")));
    EXPECT_TRUE(plat::FolderExists(app.file(QStringLiteral("2026"))));
    EXPECT_TRUE(plat::FolderExists(app.file(QStringLiteral("2026_fat/20261212"))));
    EXPECT_EQ(Data().Customers.rowCount(), 1);
    EXPECT_EQ(around, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), lastNumbersBytes(56, 18, 1, 9));

    // One box changed: all four written.
    const OpenDayResult changed = OpenDay(request("12", 11, "2026", {"56", "2", "9", "18"}));
    EXPECT_EQ(changed.outcome, OpenDayOutcome::Opened);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 2);
    LoadLastNumbers();
    EXPECT_EQ(Numbers().LastConsignmentNumber, 56);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 2);
    EXPECT_EQ(Numbers().LastInvoiceNumber, 9);
    EXPECT_EQ(Numbers().LastTransportDocNumber, 18);
}

TEST_F(OpenDayTest, WorkingCopyModeOpensTheDatFile) {
    start();
    ASSERT_TRUE(WriteFileLines(app.file(QStringLiteral("2026/20261211.txt")),
                               {DayLine(1, QStringLiteral("Gino"))}));
    OpenDayRequest r = request("11", 11, "2026");
    r.workingCopy = true;
    EXPECT_EQ(OpenDay(r).outcome, OpenDayOutcome::Opened);
    EXPECT_EQ(Day().DayFilePath, app.file(QStringLiteral("2026/20261211.dat")));
    EXPECT_EQ(app.read(QStringLiteral("2026/20261211.dat")),
              app.read(QStringLiteral("2026/20261211.txt")));
}

// A day whose folder cannot be made could never be saved: it is not opened,
// and the changed last numbers are not stored.
TEST_F(OpenDayTest, AYearFolderThatCannotBeMadeStopsTheOpening) {
    start();
    app.write(QStringLiteral("2026"), "un file, non una cartella");
    plat::DialogScript::answer(plat::vbOK);
    const OpenDayResult r = OpenDay(request("12", 11, "2026", {"57", "1", "9", "18"}));
    EXPECT_EQ(r.outcome, OpenDayOutcome::YearFolderNotMade);
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages()[0].startsWith(app.file(QStringLiteral("2026/"))))
        << plat::DialogScript::messages()[0].toStdString();
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), lastNumbersBytes(56, 18, 1, 9));
}

// An unreadable registry is reported by its loader and the day still opens
// (the registry is never written over while it cannot be read).
TEST_F(OpenDayTest, AnUnreadableListIsReportedAndTheDayOpens) {
    start();
    const QByteArray customers = app.read(QStringLiteral("_2020_Client32.txt"));
    plat::DialogScript::answer(plat::vbOK);
    {
        plat::ReadFault fault(QStringLiteral("_2020_Client32.txt"));
        EXPECT_EQ(OpenDay(request("12", 11, "2026")).outcome, OpenDayOutcome::Opened);
    }
    ASSERT_EQ(plat::DialogScript::messages().size(), 1);
    EXPECT_TRUE(plat::DialogScript::messages()[0].contains(QStringLiteral("_2020_Client32.txt")));
    EXPECT_EQ(app.read(QStringLiteral("_2020_Client32.txt")), customers);
}

} // namespace
