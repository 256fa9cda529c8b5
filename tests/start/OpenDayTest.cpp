// Opening a day without the start form: the checks of the chosen date and of
// the last-number boxes, the lists loaded, the day's folders and file, the
// last numbers stored, and what stops an opening.

#include "StartTestSupport.h"

#include "core/Files.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "start/OpenDay.h"
#include "store/RecordFields.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

class OpenDayTest : public StartFixture {
protected:
    // The program started on the fixture's folder, with no window.
    void start() {
        writeProgramFolder();
        // The account box the cases type is the stored number: a box raised
        // past the year's documents asks first (the gap question's own test).
        app.write(QStringLiteral("_2020_ncv.txt"), lastNumbersBytes(56, 18, 1, 9));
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

// What stops an opening, in the order the user meets the checks: whatever
// stops it, no list is loaded, nothing is stored and the open day keeps its
// key and date.
TEST_F(OpenDayTest, RefusedDays) {
    start();
    const QByteArray storedNumbers = app.read(QStringLiteral("_2020_ncv.txt"));
    const QString nl = QStringLiteral("\r\n");
    struct Case {
        const char* name;
        OpenDayRequest request;
        OpenDayOutcome outcome;
        QStringList messages;
        int badLastNumber = -1;
    } cases[] = {
        {"a year of two digits",
         request("12", 11, "26"),
         OpenDayOutcome::YearNotFourDigits,
         {QStringLiteral("12/12/26") + nl + QStringLiteral("immettere una data valida...")}},
        {"a year of five digits",
         request("12", 11, "20266"),
         OpenDayOutcome::YearNotFourDigits,
         {QStringLiteral("12/12/20266") + nl + QStringLiteral("immettere una data valida...")}},
        {"next year", request("1", 0, "2027"), OpenDayOutcome::YearAfterCurrent, {}},
        {"a day of the older program", request("1", 2, "2020"), OpenDayOutcome::OlderProgram, {}},
        {"a last number that is no number",
         request("12", 11, "2026", {"56", "1", "9a", "18"}),
         OpenDayOutcome::LastNumberNotANumber,
         {},
         LastNumberBoxOf(NumberCounter::Invoice)},
        {"an empty last number",
         request("12", 11, "2026", {"", "1", "9", "18"}),
         OpenDayOutcome::LastNumberNotANumber,
         {},
         LastNumberBoxOf(NumberCounter::Consignment)},
        {"31 November",
         request("31", 10, "2026", {"57", "1", "9", "18"}),
         OpenDayOutcome::NotARealDate,
         {QStringLiteral("31/11/2026") + nl + QStringLiteral("immettere una data valida...")}},
        {"tomorrow",
         request("14", 11, "2026", {"57", "1", "9", "18"}),
         OpenDayOutcome::DayAfterToday,
         {QString::fromUtf8("Secondo questo PC oggi è 13/12/2026"),
          QStringLiteral("Non si possono inserire dati per il futuro")}},
    };
    Day().DayKey = QStringLiteral("20261130");
    Day().DayDateText = QStringLiteral("30/11/2026");
    Day().DayYear = QStringLiteral("2026");
    for (Case& c : cases) {
        Data().Customers = TextTable();
        around.clear();
        plat::DialogScript::clear();
        const OpenDayResult result = OpenDay(c.request);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.messages, c.messages) << c.name;
        EXPECT_EQ(result.badLastNumber, c.badLastNumber) << c.name;
        EXPECT_TRUE(plat::DialogScript::log().isEmpty()) << c.name << ": the form shows them";
        EXPECT_EQ(Data().Customers.rowCount(), 0) << c.name;
        EXPECT_TRUE(around.empty()) << c.name;
        EXPECT_EQ(Day().DayKey, QStringLiteral("20261130")) << c.name;
        EXPECT_EQ(Day().DayDateText, QStringLiteral("30/11/2026")) << c.name;
        EXPECT_EQ(Day().DayYear, QStringLiteral("2026")) << c.name;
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

    // One box changed: all four written (OK to leaving credit note 2 empty).
    plat::DialogScript::answer(plat::vbOK);
    const OpenDayResult changed = OpenDay(request("12", 11, "2026", {"56", "2", "9", "18"}));
    EXPECT_EQ(changed.outcome, OpenDayOutcome::Opened);
    EXPECT_EQ(plat::DialogScript::pending(), 0);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 2);
    LoadLastNumbers();
    EXPECT_EQ(Numbers().LastConsignmentNumber, 56);
    EXPECT_EQ(Numbers().LastCreditNoteNumber, 2);
    EXPECT_EQ(Numbers().LastInvoiceNumber, 9);
    EXPECT_EQ(Numbers().LastTransportDocNumber, 18);
}

// The last-number boxes go through the numbering unit: a lower number is
// asked and named, Cancel keeps everything, what is no plain number or too
// large for its kind, or below a number on paper this year, is refused
// naming the box, before anything is stored.
TEST_F(OpenDayTest, LastNumberBoxes) {
    start();
    const QByteArray stored = lastNumbersBytes(56, 18, 1, 9);
    // Account 41 is on paper this year, for OMEGA, and sanitary document 18
    // (numbered as the transport documents are) for the customer 00101,
    // whom the customers' file names.
    app.write(QStringLiteral("2026/_Documenti_emessi.txt"),
              "CV\t41\tOMEGA\t" + QByteArray(40, 'a') + "\t20261211\r\n" + "DDT\t18\t00101\t" +
                  QByteArray(40, 'b') + "\t20261210\tFIN=DSA\r\n");
    struct Case {
        const char* what;
        std::array<const char*, 4> boxes; // consignment, credit note, invoice, transport
        int answer;                       // to the question asked; 0 when none is asked
        OpenDayOutcome outcome;
        int badBox;
        QByteArray after; // the last-numbers file afterwards
        const char* message = "";
        // What the question says (the lowering's unless named).
        const char* asked = "l'ultimo numero di fattura scende da 9 a 3: i numeri da 4 a 9";
    };
    const char* gap = "Il numero di fattura 13 lascia vuoti i numeri 10\u201312 (l'ultimo numero "
                      "dato \u00e8 9)";
    const Case cases[] = {
        {"raised past the documents, OK to the numbers left empty",
         {"56", "1", "12", "18"},
         plat::vbOK,
         OpenDayOutcome::Opened,
         -1,
         lastNumbersBytes(56, 18, 1, 12),
         "",
         gap},
        {"raised past the documents, Cancel",
         {"56", "1", "12", "18"},
         plat::vbCancel,
         OpenDayOutcome::LastNumberGapCancelled,
         LastNumberBoxOf(NumberCounter::Invoice),
         stored,
         "",
         gap},
        {"equal", {"56", "1", "9", "18"}, 0, OpenDayOutcome::Opened, -1, stored},
        {"lowered, OK",
         {"56", "1", "3", "18"},
         plat::vbOK,
         OpenDayOutcome::Opened,
         -1,
         lastNumbersBytes(56, 18, 1, 3)},
        {"lowered, Cancel",
         {"57", "1", "3", "18"},
         plat::vbCancel,
         OpenDayOutcome::LastNumberLoweringCancelled,
         LastNumberBoxOf(NumberCounter::Invoice),
         stored},
        {"blank",
         {"56", "1", " ", "18"},
         0,
         OpenDayOutcome::LastNumberNotANumber,
         LastNumberBoxOf(NumberCounter::Invoice),
         stored},
        {"a word",
         {"56", "1", "abc", "18"},
         0,
         OpenDayOutcome::LastNumberNotANumber,
         LastNumberBoxOf(NumberCounter::Invoice),
         stored},
        {"digits and a letter",
         {"56", "1", "4x0", "18"},
         0,
         OpenDayOutcome::LastNumberNotANumber,
         LastNumberBoxOf(NumberCounter::Invoice),
         stored},
        {"past 32 bits",
         {"56", "1", "2147483648", "18"},
         0,
         OpenDayOutcome::LastNumberNotANumber,
         LastNumberBoxOf(NumberCounter::Invoice),
         stored},
        {"an invoice number past five digits",
         {"56", "1", "123456", "18"},
         0,
         OpenDayOutcome::LastNumberTooLarge,
         LastNumberBoxOf(NumberCounter::Invoice),
         stored,
         "oltre il massimo 99999"},
        {"a credit note past its limit",
         {"56", "40000", "9", "18"},
         0,
         OpenDayOutcome::LastNumberTooLarge,
         LastNumberBoxOf(NumberCounter::CreditNote),
         stored,
         "oltre il massimo 32767"},
        {"below an account on paper this year",
         {"40", "1", "9", "18"},
         0,
         OpenDayOutcome::LastNumberBelowPrinted,
         LastNumberBoxOf(NumberCounter::Consignment),
         stored,
         "sotto un numero già stampato: conto vendita 41 del 11/12/2026 per OMEGA"},
        {"below a sanitary document on paper this year",
         {"56", "1", "9", "17"},
         0,
         OpenDayOutcome::LastNumberBelowPrinted,
         LastNumberBoxOf(NumberCounter::TransportDoc),
         stored,
         "sotto un numero già stampato: documento sanitario 18 del 10/12/2026 per Pescheria Gino "
         "(00101)"},
        {"the unnumbered account marker",
         {"9999", "1", "9", "18"},
         0,
         OpenDayOutcome::LastNumberTooLarge,
         LastNumberBoxOf(NumberCounter::Consignment),
         stored,
         "oltre il massimo 9998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As at the program's start: the customers' register not read yet.
        Data().Customers = TextTable(CustomerField::Count, 0);
        app.write(QStringLiteral("_2020_ncv.txt"), stored);
        LoadLastNumbers();
        Day().DayFilePath.clear();
        plat::DialogScript::clear();
        if (c.answer) plat::DialogScript::answer(c.answer);
        const OpenDayResult result = OpenDay(request("12", 11, "2026", c.boxes));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.badLastNumber, c.badBox);
        EXPECT_EQ(plat::DialogScript::pending(), 0);
        if (c.answer) {
            ASSERT_EQ(plat::DialogScript::messages().size(), 1);
            EXPECT_TRUE(plat::DialogScript::messages()[0].contains(QString::fromUtf8(c.asked)))
                << plat::DialogScript::messages()[0].toStdString();
        } else {
            EXPECT_TRUE(plat::DialogScript::log().isEmpty());
        }
        if (*c.message) {
            EXPECT_EQ(result.messages, QStringList{QString::fromUtf8(c.message)});
        }
        EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), c.after);
        EXPECT_EQ(Day().DayFilePath.isEmpty(), c.outcome != OpenDayOutcome::Opened);
        // The number held is the number stored.
        const QByteArray held = LastNumbersLines().join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        EXPECT_EQ(held, c.after);
    }
}

// A last number typed for a line that could not be read asks nothing about
// going down, so the numbers the year's days carry are its floor: a box
// below the highest transport document a day of the year carries is
// refused, naming the number and the day; at or above it the day opens.
TEST_F(OpenDayTest, ABoxForAnUnreadableLineStaysAboveTheYearsDays) {
    start();
    QStringList row(35);
    row[0] = "0001";
    row[1] = "Pesca Adriatica";
    row[19] = "113";
    app.write("2026/20261201.txt", row.join('\t').toUtf8() + "\r\n");
    const struct {
        const char* box;
        OpenDayOutcome outcome;
        const char* message;
    } cases[] = {
        {"112", OpenDayOutcome::LastNumberBelowPrinted,
         "sotto un numero già dato: DDT 113 nel giorno 01/12/2026"},
        {"113", OpenDayOutcome::Opened, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        app.write(QStringLiteral("_2020_ncv.txt"), "t\r\n56\r\n4x0\r\n1\r\n9\r\n");
        plat::DialogScript::answer(plat::vbOK); // the line that cannot be read
        LoadLastNumbers();
        Day().DayFilePath.clear();
        plat::DialogScript::clear();
        const OpenDayResult result = OpenDay(request("12", 11, "2026", {"56", "1", "9", c.box}));
        EXPECT_EQ(result.outcome, c.outcome);
        if (*c.message) {
            EXPECT_EQ(result.messages, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(result.badLastNumber, LastNumberBoxOf(NumberCounter::TransportDoc));
        }
    }
}

// The question about a lower last number comes before the day changes: on
// Cancel the day open before stays open as it was (key, date, paths, lists,
// numbers); on OK the new day opens with the lowered number.
TEST_F(OpenDayTest, TheLoweringQuestionComesBeforeTheDayChanges) {
    start();
    ASSERT_EQ(OpenDay(request("12", 11, "2026")).outcome, OpenDayOutcome::Opened);
    const ChosenDay open = Day();
    const QString openDMY = StartVals().DayKeyDMY;
    const QByteArray stored = app.read(QStringLiteral("_2020_ncv.txt"));
    struct Case {
        const char* what;
        int answer;
        bool opens;
    };
    const Case cases[] = {{"Cancel", plat::vbCancel, false}, {"OK", plat::vbOK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A stand-in for the open day's lists: an opening reloads them.
        Data().Customers = TextTable(CustomerField::Count, 0);
        around.clear();
        plat::DialogScript::clear();
        plat::DialogScript::answer(c.answer);
        const OpenDayResult result = OpenDay(request("3", 10, "2025", {"56", "1", "3", "18"}));
        ASSERT_EQ(plat::DialogScript::messages().size(), 1);
        EXPECT_TRUE(plat::DialogScript::messages()[0].contains("scende da 9 a 3"));
        EXPECT_EQ(result.outcome,
                  c.opens ? OpenDayOutcome::Opened : OpenDayOutcome::LastNumberLoweringCancelled);
        EXPECT_EQ(Day().DayKey, c.opens ? QStringLiteral("20251103") : open.DayKey);
        EXPECT_EQ(Day().DayDateText, c.opens ? QStringLiteral("03/11/2025") : open.DayDateText);
        EXPECT_EQ(Day().DayYear, c.opens ? QStringLiteral("2025") : open.DayYear);
        EXPECT_EQ(Day().DayFilePath,
                  c.opens ? app.file(QStringLiteral("2025/20251103.txt")) : open.DayFilePath);
        EXPECT_EQ(Day().YearFolder, c.opens ? app.file(QStringLiteral("2025")) : open.YearFolder);
        EXPECT_EQ(StartVals().DayKeyDMY, c.opens ? QStringLiteral("03112025") : openDMY);
        EXPECT_EQ(Data().Customers.rowCount() > 0, c.opens);
        EXPECT_EQ(around.empty(), !c.opens);
        EXPECT_EQ(app.exists(QStringLiteral("2025")), c.opens);
        EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")),
                  c.opens ? lastNumbersBytes(56, 18, 1, 3) : stored);
        EXPECT_EQ(Numbers().LastInvoiceNumber, c.opens ? 3 : 9);
    }
}

// A box of a counter whose file line could not be read shows that line; left
// so it stores nothing and the line stays; a number typed there is stored
// without a question, as the user has now said what it is.
TEST_F(OpenDayTest, AnUnreadableLastNumberIsLeftOrSetFromItsBox) {
    start();
    const QByteArray damaged =
        Cp1252(QStringLiteral("Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura\r\n"
                              "56\r\n18\r\n1\r\n4x0\r\n"));
    app.write(QStringLiteral("_2020_ncv.txt"), damaged);
    plat::DialogScript::answer(plat::vbOK);
    LoadLastNumbers();
    plat::DialogScript::clear();
    for (const char* left : {"4x0", " 4x0 "}) {
        EXPECT_EQ(OpenDay(request("12", 11, "2026", {"56", "1", left, "18"})).outcome,
                  OpenDayOutcome::Opened);
        EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), damaged);
        EXPECT_TRUE(CounterUnreadable(NumberCounter::Invoice));
    }
    // Another box changed (OK to leaving account 57 empty): the file is
    // written, the damaged line as it was.
    plat::DialogScript::answer(plat::vbOK);
    EXPECT_EQ(OpenDay(request("12", 11, "2026", {"57", "1", "4x0", "18"})).outcome,
              OpenDayOutcome::Opened);
    EXPECT_EQ(plat::DialogScript::pending(), 0);
    plat::DialogScript::clear();
    EXPECT_TRUE(app.read(QStringLiteral("_2020_ncv.txt")).endsWith("57\r\n18\r\n1\r\n4x0\r\n"));
    EXPECT_EQ(OpenDay(request("12", 11, "2026", {"57", "1", "4x1", "18"})).outcome,
              OpenDayOutcome::LastNumberNotANumber);
    EXPECT_EQ(OpenDay(request("12", 11, "2026", {"57", "1", "3", "18"})).outcome,
              OpenDayOutcome::Opened);
    EXPECT_TRUE(plat::DialogScript::log().isEmpty());
    EXPECT_FALSE(CounterUnreadable(NumberCounter::Invoice));
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")), lastNumbersBytes(57, 18, 1, 3));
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
    plat::DialogScript::answer(plat::vbOK); // leaving account 57 empty
    plat::DialogScript::answer(plat::vbOK);
    const OpenDayResult r = OpenDay(request("12", 11, "2026", {"57", "1", "9", "18"}));
    EXPECT_EQ(r.outcome, OpenDayOutcome::YearFolderNotMade);
    ASSERT_EQ(plat::DialogScript::messages().size(), 2);
    EXPECT_TRUE(plat::DialogScript::messages()[1].startsWith(app.file(QStringLiteral("2026/"))))
        << plat::DialogScript::messages()[1].toStdString();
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

namespace {

// The last numbers typed on the form go to the disk as the day opens: a
// write of the file that fails at any of its stages is told, naming the file
// and the cause, and the day still opens. Up to the rename the file keeps
// its old numbers; a failed sync of the folder leaves the new ones in place,
// not yet safe from a power cut.
class OpenDayNumbersWriteTest : public OpenDayTest,
                                public ::testing::WithParamInterface<plat::WriteStage> {};

TEST_P(OpenDayNumbersWriteTest, AFailedWriteOfTheTypedNumbersIsToldWithItsCause) {
    start();
    plat::DialogScript::answer(plat::vbOK); // leaving credit note 2 empty
    {
        plat::WriteFault fault(GetParam(), QStringLiteral("_2020_ncv.txt"), 0);
        EXPECT_EQ(OpenDay(request("12", 11, "2026", {"56", "2", "9", "18"})).outcome,
                  OpenDayOutcome::Opened);
        EXPECT_EQ(fault.failures(), 1);
    }
    const QString path = app.file(QStringLiteral("_2020_ncv.txt"));
    const QString cause =
        plat::FileErrorText(GetParam() == plat::WriteStage::FolderSync ? EIO : ENOSPC);
    const QStringList told = plat::DialogScript::messages().filter(path);
    ASSERT_FALSE(told.isEmpty()) << plat::DialogScript::messages().join(" || ").toStdString();
    EXPECT_TRUE(told.join(QStringLiteral("\n")).contains(cause)) << told.join(" || ").toStdString();
    const bool renamed = GetParam() == plat::WriteStage::FolderSync;
    EXPECT_EQ(app.read(QStringLiteral("_2020_ncv.txt")),
              lastNumbersBytes(56, 18, renamed ? 2 : 1, 9));
    EXPECT_EQ(Day().DayKey, QStringLiteral("20261212"));
}

INSTANTIATE_TEST_SUITE_P(EachStage, OpenDayNumbersWriteTest,
                         ::testing::Values(plat::WriteStage::Open, plat::WriteStage::Write,
                                           plat::WriteStage::Flush, plat::WriteStage::Commit,
                                           plat::WriteStage::Rename, plat::WriteStage::FolderSync));

} // namespace
