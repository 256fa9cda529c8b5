// Each year is its own ledger: every day file of the year and its register
// of issued documents, whichever machine numbered them. The last-numbers
// file is the latest year's, and only documents of that year move it; a day
// of an earlier year goes on from its own documents; a day brought in counts
// at once; an account typed and never printed claims its number but moves
// no counter.

#include "CountersTestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "store/CheckLine.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDir>
#include <QThread>

#include <atomic>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

// A register line of a printed document.
QByteArray printed(const char* code, int number, const char* party, const char* dayKey) {
    return QByteArray(code) + '\t' + QByteArray::number(number) + '\t' + party + '\t' +
           QByteArray(40, 'a') + '\t' + dayKey + "\r\n";
}

// Writes `bytes` over the file in place, as a copy that keeps its times
// does: the same size, the modification time set back.
void RewriteKeepingTimes(const QString& path, const QByteArray& bytes) {
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    ASSERT_EQ(bytes.size(), before.st_size);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

class YearLedgerTest : public DayCountersTest {
protected:
    void SetUp() override { Vals().Today = QDate(2027, 1, 4); }

    // 2026 as the agent left it: DDT up to 113, account 59 and invoice 12
    // on paper, on 14/12 and 04/09.
    void write2026() {
        dir.write("2026/20260904.txt",
                  DayFileBytes({NumberedSale("ALFA", "00102", "1", "00001", "1"),
                                NumberedSale("ALFA", "00110", "2", "00002", "1")}));
        dir.write("2026/20261214.txt",
                  DayFileBytes({NumberedSale("ALFA", "00101", "113", "00012", "59"),
                                NumberedSale("BETA", "00101", "113", "00012", "58")}));
        dir.write("2026/_Documenti_emessi.txt", printed("CV", 58, "BETA", "20261214") +
                                                    printed("CV", 59, "ALFA", "20261214") +
                                                    printed("DDT", 113, "00101", "20261214") +
                                                    printed("FAT", 12, "00101", "20261214"));
    }
    // Brings in the day file `name` of the folder holding `rows`, from
    // another machine.
    void bringIn(const char* name, const QList<QStringList>& rows) {
        const BroughtInDay done =
            BringInDay(dir.file(QString::fromLatin1(name)), DayFileBytes(rows));
        ASSERT_TRUE(done.written) << done.errors.join("|").toStdString();
    }
    qint32 next(NumberCounter counter) const {
        return NextNumberAfter(counter, 0, HighestNumberOf(counter)).value_or(-1);
    }
};

} // namespace

// The new year began with its counters set back (account 1 of 2027 on
// paper): nothing done on a day of 2026 moves them, and a number given there
// goes on from 2026's own documents.
TEST_F(YearLedgerTest, ADayOfAnEarlierYearMovesNoCounterAndGoesOnFromItsYear) {
    write2026();
    dir.write("2027/20270104.txt", DayFileBytes({NumberedSale("ALFA", "00101", "", "", "1")}));
    dir.write("2027/_Documenti_emessi.txt", printed("CV", 1, "ALFA", "20270104"));
    const QStringList newYear = {"1", "0", "0", "0"};
    struct Case {
        const char* what;
        const char* dayKey;
        std::function<void()> work; // on the open day
    };
    const Case cases[] = {
        {"an account of 14/12 reprinted unchanged", "20261214",
         [] {
             CounterRaises raises;
             SettleCountersWith(Day().DayKey,
                                {{IssuedKind::ConsignmentAccount, 59, "ALFA", Day().DayKey}},
                                raises);
         }},
        {"an invoice of 14/12 issued again", "20261214",
         [] {
             CounterRaises raises;
             SettleCountersWith(Day().DayKey, {{IssuedKind::Invoice, 12, "00101", Day().DayKey}},
                                raises);
         }},
        {"a sale forgotten on 31/12, numbered and saved", "20261231",
         [] {
             Data().DayBookTable = TextTable(DayField::Count, 0);
             Data().DayBookTable.appendRow(NumberedSale("GAMMA", "00120", "114", "00013", "60"));
             Data().DayBookChanged = true;
             ASSERT_TRUE(SaveDayBook());
         }},
        {"a day of 2026 opened and saved", "20260904",
         [] {
             Data().DayBookChanged = true;
             ASSERT_TRUE(SaveDayBook());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openDay(QString::fromLatin1(c.dayKey), newYear));
        EXPECT_FALSE(OpenDayOfCountersYear());
        c.work();
        EXPECT_EQ(countersOnDisk(), newYear);
        EXPECT_EQ(LastNumberOf(NumberCounter::Consignment), 1);
        EXPECT_EQ(LastNumberOf(NumberCounter::TransportDoc), 0);
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join("|").toStdString();
    }
    // A number given on a day of 2026 continues 2026's series.
    ASSERT_NO_FATAL_FAILURE(openDay("20261230", newYear));
    EXPECT_EQ(next(NumberCounter::TransportDoc), 115); // 114 saved on 31/12 above
    EXPECT_EQ(next(NumberCounter::Invoice), 14);
    EXPECT_EQ(next(NumberCounter::Consignment), 60); // 60 typed on 31/12, never printed
    // DDT 1 is 00102's of 04/09: refused for another customer, naming the day.
    const QStringList clash = NumbersOfOtherParties({{IssuedKind::TransportDoc, 1, "00120", {}}});
    ASSERT_EQ(clash.size(), 1);
    EXPECT_TRUE(clash[0].contains("nel giorno 04/09/2026")) << clash[0].toStdString();
    // And on the new year's day the counters go on as stored.
    ASSERT_NO_FATAL_FAILURE(openDay("20270104", newYear));
    EXPECT_TRUE(OpenDayOfCountersYear());
    EXPECT_EQ(next(NumberCounter::Consignment), 2);
    EXPECT_EQ(next(NumberCounter::TransportDoc), 1);
}

// A day brought in from another machine counts at once, without being
// opened: its invoices, transport documents and accounts raise the counters,
// and none of its numbers is proposed or given to another party.
TEST_F(YearLedgerTest, ADayBroughtInCountsAtOnce) {
    Vals().Today = QDate(2026, 12, 16);
    ASSERT_NO_FATAL_FAILURE(openDay("20261216", {"57", "100", "3", "70"}));
    ASSERT_NO_FATAL_FAILURE(
        bringIn("2026/20261215.txt", {NumberedSale("COOP", "00130", "105", "00071", "91"),
                                      NumberedSale("DELTA", "00131", "106", "00080", "95")}));
    EXPECT_EQ(countersOnDisk(), QStringList({"95", "106", "3", "80"}));
    EXPECT_EQ(LastNumberOf(NumberCounter::Invoice), 80);
    EXPECT_EQ(LastNumberOf(NumberCounter::TransportDoc), 106);
    EXPECT_EQ(LastNumberOf(NumberCounter::Consignment), 95);
    EXPECT_EQ(next(NumberCounter::Invoice), 81);
    // 91 is Cooperativa's on 15/12: refused for another supplier.
    const QStringList clash =
        NumbersOfOtherParties({{IssuedKind::ConsignmentAccount, 91, "ALFA", {}}});
    ASSERT_EQ(clash.size(), 1);
    EXPECT_TRUE(clash[0].contains("COOP")) << clash[0].toStdString();
    EXPECT_TRUE(clash[0].contains("15/12/2026")) << clash[0].toStdString();
    // A first number chosen below passes over what the day carries.
    EXPECT_EQ(FirstNumberFreeFor({IssuedKind::Invoice, 71, "00140", {}}, 99999), 72);
}

// A day of this machine's keeps its accounts typed and never printed out of
// the counter, whatever its saves; a day brought in from another machine
// counts its accounts.
TEST_F(YearLedgerTest, AccountsCountOncePrintedOrNumberedElsewhere) {
    Vals().Today = QDate(2026, 12, 17);
    dir.write("2026/20261216.txt", DayFileBytes({NumberedSale("ALFA", "00101", "", "", "75")}));
    ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "0", "0", "0"}));
    // Typed on 16/12 and never printed: claimed, not counted.
    EXPECT_EQ(next(NumberCounter::Consignment), 58);
    EXPECT_EQ(NumbersOfOtherParties({{IssuedKind::ConsignmentAccount, 75, "BETA", {}}}).size(), 1);
    // This day typed 150 and saved: still no account.
    Data().DayBookTable = TextTable(DayField::Count, 0);
    Data().DayBookTable.appendRow(NumberedSale("GAMMA", "00101", "", "", "150"));
    Data().DayBookChanged = true;
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(countersOnDisk().value(0), "57");
    // A day file found in the folder, not brought in (a save cut short
    // leaves one): its accounts are typed ones until printed.
    dir.write("2026/20261218.txt", DayFileBytes({NumberedSale("COOP", "00101", "", "", "95")}));
    ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "0", "0", "0"}));
    EXPECT_EQ(next(NumberCounter::Consignment), 58);
    // Brought in from another machine: they count.
    ASSERT_TRUE(BringInDay(dir.file("2026/20261218.txt"),
                           DayFileBytes({NumberedSale("COOP", "00101", "", "", "95")}))
                    .written);
    EXPECT_EQ(next(NumberCounter::Consignment), 96);
    Data().DayBookChanged = true;
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(countersOnDisk().value(0), "95");
    // Printed, 150 counts.
    const TextTable& day = Data().DayBookTable;
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 150, "GAMMA", RowsFingerprint({&day.row(1)})}}));
    EXPECT_EQ(countersOnDisk().value(0), "150");
}

// The index of the year's day files is kept beside them and read back: a
// fresh start knows what each day carries from it, and a day file changed
// outside the program is read again from its stamp.
TEST_F(YearLedgerTest, TheIndexIsKeptBesideTheDaysAndFollowsTheirStamps) {
    Vals().Today = QDate(2026, 12, 17);
    dir.write("2026/20261215.txt",
              DayFileBytes({NumberedSale("ALFA", "00101", "40", "00007", "30")}));
    ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"0", "0", "0", "0"}));
    QStringList index;
    ASSERT_TRUE(plat::ReadLines(LedgerIndexFileIn(dir.file("2026")), &index));
    EXPECT_TRUE(index.contains("DDT\t40\t00101")) << index.join("|").toStdString();
    EXPECT_TRUE(index.contains("FAT\t7\t00101")) << index.join("|").toStdString();
    // An account of this machine's day, typed and never printed.
    EXPECT_TRUE(index.contains("CV\t30\tALFA")) << index.join("|").toStdString();

    // A fresh start: the index says it all.
    ForgetYearLedgers();
    EXPECT_EQ(LedgerHighest(dir.file("2026"), IssuedKind::TransportDoc), 40);
    // Changed outside the program: read again at the next look.
    dir.write("2026/20261215.txt",
              DayFileBytes({NumberedSale("ALFA", "00101", "44", "00007", "30")}));
    RefreshYearLedger(dir.file("2026"));
    EXPECT_EQ(LedgerHighest(dir.file("2026"), IssuedKind::TransportDoc), 44);
    // A day removed counts no more.
    QFile::remove(dir.file("2026/20261215.txt"));
    RefreshYearLedger(dir.file("2026"));
    EXPECT_EQ(LedgerHighest(dir.file("2026"), IssuedKind::TransportDoc), 0);
}

// A day brought in settles its own year, whatever day the editor holds:
// another year's day, another day of its year or none; once settled, its
// documents raise nothing more. A day of an earlier year brought in moves
// nothing, whatever is open.
TEST_F(YearLedgerTest, ADayBroughtInSettlesItsOwnYearWhateverDayIsOpen) {
    Vals().Today = QDate(2026, 12, 17);
    const QStringList before = {"57", "100", "3", "70"};
    const QStringList raised = {"95", "106", "3", "80"};
    struct Case {
        const char* what;
        const char* open; // the day open in the editor; empty: none
        const char* broughtIn;
        QStringList counters; // account, transport, credit note, invoice after
    };
    const Case cases[] = {
        {"a day of the year before open", "20251212", "20261215", raised},
        {"no day open", "", "20261215", raised},
        {"another day of its year open", "20261216", "20261215", raised},
        {"a day of the year before, this year's open", "20261216", "20251215", before},
        {"a day of the year before, no day open", "", "20251215", before},
        {"a day of the year before, another of its year open", "20251212", "20251215", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.file("2025")).removeRecursively();
        QDir(dir.file("2026")).removeRecursively();
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        ASSERT_TRUE(QDir().mkpath(dir.file("2025")));
        ASSERT_TRUE(QDir().mkpath(dir.file("2026")));
        const QString open = QString::fromLatin1(c.open);
        if (open.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(UseDayWithCounters(dir, "20261216", before));
            Day() = ChosenDay{};
            Paths().AppFolder = dir.path();
        } else {
            ASSERT_NO_FATAL_FAILURE(openDay(open, before));
        }
        const QString day = QString::fromLatin1(c.broughtIn);
        const QString folder = dir.file(day.left(4));
        const QString file = day.left(4) + "/" + day + ".txt";
        // In the last-numbers file's order.
        const IssuedKind kinds[] = {IssuedKind::ConsignmentAccount, IssuedKind::TransportDoc,
                                    IssuedKind::CreditNote, IssuedKind::Invoice};
        const auto counters = [&kinds] {
            QStringList now;
            for (IssuedKind kind : kinds)
                now << QString::number(LastNumberOf(CounterOf(kind)));
            return now;
        };
        const BroughtInDay done = BringInDay(
            dir.file(file), DayFileBytes({NumberedSale("COOP", "00130", "105", "00071", "91"),
                                          NumberedSale("DELTA", "00131", "106", "00080", "95")}));
        ASSERT_TRUE(done.written) << done.errors.join("|").toStdString();
        EXPECT_EQ(counters(), c.counters);
        QList<LedgerDocument> documents;
        for (const LedgerEntry& e : LedgerEntriesOfDay(folder, day))
            documents.append(e);
        ASSERT_EQ(documents.size(), 6);
        // Settled once: the same documents raise nothing more, and settling
        // them again changes nothing, whatever day is open.
        EXPECT_FALSE(WouldRaise(day, documents).any());
        CounterRaises raises;
        EXPECT_FALSE(SettleCountersWith(day, documents, raises));
        EXPECT_EQ(counters(), c.counters);
    }
}

namespace {

// A year as the other tests of the index leave it, and what the numbering
// answers on it: 15/12 of this machine (DDT 40, invoice 7, account 30 typed
// and never printed), 16/12 brought in from another machine (account 95,
// DDT 41, invoice 9), 17/12 open.
class YearIndexCacheTest : public YearLedgerTest {
protected:
    void SetUp() override {
        YearLedgerTest::SetUp();
        Vals().Today = QDate(2026, 12, 17);
        dir.write("2026/20261215.txt",
                  DayFileBytes({NumberedSale("ALFA", "00101", "40", "00007", "30")}));
        ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "39", "0", "6"}));
        ASSERT_NO_FATAL_FAILURE(
            bringIn("2026/20261216.txt", {NumberedSale("COOP", "00130", "41", "00009", "95"),
                                          NumberedSale("COOP", "00131", "", "00008", "95")}));
        // The index on the disk, once the day files' stamps are older than
        // the file system's resolution (a stamp as recent as its change is
        // not trusted).
        QThread::msleep(100);
        RefreshYearLedger(dir.file("2026"), "20261217");
        restart();
    }

    // Every answer the numbering gives on the year: the next number of each
    // kind, who carries some numbers, the problems.
    QStringList answers() const {
        QStringList a;
        for (NumberCounter c : {NumberCounter::Consignment, NumberCounter::TransportDoc,
                                NumberCounter::CreditNote, NumberCounter::Invoice})
            a << QString::number(next(c));
        const QList<NumberClaim> claims = {{IssuedKind::TransportDoc, 40, "00140", {}},
                                           {IssuedKind::Invoice, 8, "00140", {}},
                                           {IssuedKind::ConsignmentAccount, 95, "ALFA", {}},
                                           {IssuedKind::ConsignmentAccount, 30, "BETA", {}}};
        for (const NumberClaim& claim : claims)
            a << QString::number(NumbersOfOtherParties({claim}).size());
        a << QString::number(qsizetype(YearLedgerProblems(dir.file("2026")).size()));
        return a;
    }

    // A fresh start of the program on the folder as it is, the last-numbers
    // file as it was before the day was brought in (a cache of the latest
    // year's documents, which must give its numbers back).
    void restart() {
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                     {LastNumbersTitle(), "57", "39", "0", "6"}));
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        LoadLastNumbers();
    }
};

} // namespace

// The index is a cache: whatever happens to its file, deleted, cut, filled
// with garbage, edited or replaced by another year's, a fresh start gives
// the same answers, counters and claims as with the index whole, the day
// brought in still counts its accounts.
TEST_F(YearIndexCacheTest, TheIndexDamagedInAnyWayChangesNoAnswer) {
    const QString indexFile = LedgerIndexFileIn(dir.file("2026"));
    restart();
    const QStringList whole = answers();
    EXPECT_EQ(whole.mid(0, 4), QStringList({"96", "42", "1", "10"}));
    {
        // Whole, the index says it all: a fresh start reads no day file.
        plat::ReadFault day15("20261215.txt"), day16("20261216.txt");
        restart();
        EXPECT_EQ(answers(), whole);
    }
    QByteArray index = dir.read("2026/_Numeri_dei_giorni.txt");
    ASSERT_FALSE(index.isEmpty());
    // Another year's index, made by the program for 2025's days.
    dir.write("2025/20251215.txt", DayFileBytes({NumberedSale("ALFA", "00101", "7", "", "")}));
    RefreshYearLedger(dir.file("2025"));
    const QByteArray otherYear = dir.read("2025/_Numeri_dei_giorni.txt");
    ASSERT_FALSE(otherYear.isEmpty());
    const qsizetype dayLine = index.indexOf("G\t20261216");
    ASSERT_GT(dayLine, 0);
    const qsizetype afterDayLine = index.indexOf("\r\n", dayLine) + 2;
    struct Case {
        const char* what;
        std::function<QByteArray()> damaged; // nothing: the file removed
    };
    const Case cases[] = {
        {"deleted", {}},
        {"cut just after a day's line", [&] { return index.left(afterDayLine); }},
        {"cut in the middle", [&] { return index.left(index.size() / 2); }},
        {"garbage", [] { return QByteArray("\x01\x02 garbage\r\nG\tx\r\n\xff\xfe"); }},
        {"a number edited",
         [&] {
             QByteArray edited = index;
             edited.replace("DDT\t41\t", "DDT\t9000\t");
             return edited;
         }},
        {"an account's line removed",
         [&] {
             QByteArray edited = index;
             edited.replace("CV\t95\tCOOP\r\n", "");
             return edited;
         }},
        {"another year's", [&] { return otherYear; }},
        {"empty", [] { return QByteArray(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(indexFile);
        if (c.damaged) dir.write("2026/_Numeri_dei_giorni.txt", c.damaged());
        restart();
        EXPECT_EQ(answers(), whole);
        // A save of the open day moves no counter past the documents.
        Data().DayBookChanged = true;
        ASSERT_TRUE(SaveDayBook());
        EXPECT_EQ(countersOnDisk(), QStringList({"95", "41", "0", "9"}));
    }
}

// A day file that reaches the folder, or changes in it, while a day is open
// is seen by the next question, whatever the copy kept of its stamp.
TEST_F(YearIndexCacheTest, EveryQuestionSeesTheFolderAsItIsNow) {
    const QString path = dir.file("2026/20261215.txt");
    EXPECT_EQ(next(NumberCounter::Invoice), 10); // the year looked at
    // The other machine's 18/12 copied by hand into the folder: invoices 10
    // and 11 are its customer's, no longer free.
    dir.write("2026/20261218.txt",
              DayFileBytes({NumberedSale("DELTA", "00130", "42", "00010", ""),
                            NumberedSale("DELTA", "00132", "43", "00011", "")}));
    EXPECT_EQ(next(NumberCounter::Invoice), 12);
    EXPECT_EQ(next(NumberCounter::TransportDoc), 44);
    EXPECT_EQ(NumbersOfOtherParties({{IssuedKind::Invoice, 10, "00140", {}}}).size(), 1);

    // 15/12 rewritten in place with the same size, its modification time
    // set back as a copy that keeps stamps leaves it (the folder's stamp
    // unmoved): read again by a question once the last look at the day
    // files is a second old, as any question the agent asks after a copy,
    // also when every stamp was settled at that look.
    QThread::msleep(200);
    EXPECT_EQ(next(NumberCounter::TransportDoc), 44);
    ASSERT_NO_FATAL_FAILURE(RewriteKeepingTimes(
        path, DayFileBytes({NumberedSale("ALFA", "00101", "70", "00007", "30")})));
    QThread::msleep(1100);
    EXPECT_EQ(next(NumberCounter::TransportDoc), 71);
}

// A look at the year that every stamp made trustworthy is kept for the
// questions of one command; a day copied into the folder right after it
// moves the folder's stamp, and the very next question, asked at once,
// counts the day.
TEST_F(YearIndexCacheTest, ADayCopiedInRightAfterASettledLookCountsAtTheNextQuestion) {
    struct Case {
        const char* what;
        const char* file;
        const char* transport;
        const char* invoice;
        std::function<qint32()> ask;
        qint32 before, after;
    };
    const Case cases[] = {
        {"the next invoice", "2026/20261218.txt", "43", "00020",
         [this] { return next(NumberCounter::Invoice); }, 10, 21},
        {"the next DDT", "2026/20261219.txt", "60", "00019",
         [this] { return next(NumberCounter::TransportDoc); }, 44, 61},
        {"the year's last invoice", "2026/20261220.txt", "61", "00030",
         [this] { return YearLastNumber(dir.file("2026"), IssuedKind::Invoice, "20261217"); }, 20,
         30},
    };
    QThread::msleep(150); // every stamp of the folder older than its resolution
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.ask(), c.before); // a settled look
        dir.write(c.file,
                  DayFileBytes({NumberedSale("DELTA", "00130", c.transport, c.invoice, "")}));
        EXPECT_EQ(c.ask(), c.after);
        QThread::msleep(150);
    }
}

// The register is the one record of the days brought in and of the
// accounts printed. Whatever happens to it, cut just before its lines of
// days brought in (written last), emptied, deleted, edited or replaced by
// another year's, it is named as the ledger's problem with what it means;
// while it is so every account the day files carry counts, so that no
// number it no longer holds is given again, also with the last-numbers file
// lost too. The index's mark that the program wrote the register with its
// check makes one emptied, deleted or cut at both ends damaged; a register
// written before the check was kept reads as before where the index is of
// that time too, and one gone is then named as gone.
TEST_F(YearIndexCacheTest, TheRegisterDamagedInAnyWayIsNamedAndGivesNoNumberAgain) {
    const QString registerFile = IssuedDocumentsFileIn(dir.file("2026"));
    const QByteArray whole = dir.read("2026/_Documenti_emessi.txt");
    const qsizetype elsewhere = whole.indexOf("ALTROVE\t");
    ASSERT_GT(elsewhere, 0);
    // The same lines as a build before the check wrote them.
    QByteArray earlier = whole.mid(elsewhere);
    earlier.truncate(earlier.indexOf("S\t2026\t"));
    ASSERT_TRUE(earlier.contains("ALTROVE\tCV\t95\tCOOP\t20261216\r\n"));
    const QByteArray otherYear = RegisterFileBytes(
        dir.file("2025"), QString::fromLatin1(earlier).split("\r\n", Qt::SkipEmptyParts));
    struct Case {
        const char* what;
        std::optional<QByteArray> bytes; // nothing: the file removed
        bool named;
        bool lineCut = false; // its last line is no longer a line of the register
        // Gone, not damaged: named from what an index of an earlier build
        // says (a register present), and counted from nothing but the files.
        bool gone = false;
        // The year's index as an earlier build wrote it: "a register was
        // present", not "the program wrote it with its check".
        bool olderIndex = false;
    };
    const auto edited = [&](const char* from, const char* to) {
        QByteArray e = whole;
        e.replace(from, to);
        return e;
    };
    const QByteArray index = dir.read("2026/_Numeri_dei_giorni.txt");
    ASSERT_TRUE(index.contains("R\tregistro scritto con il controllo\r\n"));
    QByteArray olderIndex = index.left(index.indexOf("S\t2026\t"));
    olderIndex.replace("R\tregistro scritto con il controllo\r\n", "R\tregistro presente\r\n");
    olderIndex += CheckLineOf(olderIndex, "2026");
    const Case cases[] = {
        {"whole", whole, false},
        {"written before the check was kept", earlier, false, false, false, true},
        {"cut just before its days brought in", whole.left(elsewhere), true},
        {"cut in the middle of a line", whole.left(elsewhere + 12), true, true},
        {"without its check line", whole.left(whole.indexOf("S\t2026\t")), true},
        {"its title and its check cut off", earlier, true},
        {"cut to one byte", whole.left(1), true},
        {"emptied", QByteArray(), true},
        {"deleted", std::nullopt, true},
        {"emptied, the index of an earlier build", QByteArray(), true, false, true, true},
        {"deleted, the index of an earlier build", std::nullopt, true, false, true, true},
        {"an account's number edited", edited("ALTROVE\tCV\t95\t", "ALTROVE\tCV\t94\t"), true},
        {"a day brought in edited", edited("\t20261216\r\n", "\t20261215\r\n"), true},
        {"another year's", otherYear, true},
    };
    for (const bool countersLost : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (countersLost ? ", last numbers lost" : ""));
            QFile::remove(registerFile);
            if (c.bytes) dir.write("2026/_Documenti_emessi.txt", *c.bytes);
            dir.write("2026/_Numeri_dei_giorni.txt", c.olderIndex ? olderIndex : index);
            restart();
            if (countersLost) {
                ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                             {LastNumbersTitle(), "0", "0", "0", "0"}));
            }
            LoadLastNumbers();
            DialogScript::clear();
            if (c.lineCut) DialogScript::answer(plat::vbOK); // the line that does not read
            // Account 95 of the day brought in is never given again while
            // the register tells of its own damage; a register gone leaves
            // the counter and a message.
            EXPECT_EQ(next(NumberCounter::Consignment), !c.gone ? 96 : countersLost ? 1 : 58);
            const std::vector<LedgerProblem> problems = YearLedgerProblems(dir.file("2026"));
            ASSERT_EQ(problems.size(), c.named ? 1u : 0u);
            if (c.named) {
                const QString text = LedgerProblemText(problems[0]);
                EXPECT_TRUE(text.startsWith(registerFile)) << text.toStdString();
                EXPECT_TRUE(text.contains("registro dei documenti emessi")) << text.toStdString();
                EXPECT_TRUE(text.contains("copia di sicurezza")) << text.toStdString();
                EXPECT_TRUE(text.contains(c.gone ? "possono essere già stati dati"
                                                 : "contano tutti i conti vendita"))
                    << text.toStdString();
            }
            // Named at the first door that gives a number, once.
            for (int door = 0; door < 2; ++door) {
                DialogScript::clear();
                if (c.named && door == 0) DialogScript::answer(plat::vbOK);
                CounterRaises raises;
                SettleCountersWith(Day().DayKey,
                                   {{IssuedKind::TransportDoc, 42, "00140", Day().DayKey}}, raises);
                raises.Undo();
                const bool told = !DialogScript::messages().isEmpty() &&
                                  DialogScript::messages()[0].contains("registro dei documenti");
                EXPECT_EQ(told, c.named && door == 0)
                    << DialogScript::messages().join("|").toStdString();
            }
        }
    }
    // Written again by the program while the index of an earlier build
    // knows only that a register was there, the register holds its check
    // again; the number it lost is named no more.
    QFile::remove(registerFile);
    dir.write("2026/_Numeri_dei_giorni.txt", olderIndex);
    restart();
    DialogScript::clear();
    Data().DayBookChanged = true;
    ASSERT_TRUE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 42, "00140", QByteArray(20, 'x')}}));
    EXPECT_TRUE(YearLedgerProblems(dir.file("2026")).empty());
    EXPECT_EQ(countersOnDisk().value(0), "57"); // the register gone, nothing counts 95
    ForgetIssuedDocumentsRegister();
    ForgetYearLedgers();
    EXPECT_TRUE(YearLedgerProblems(dir.file("2026")).empty());
}

namespace {

// The year of YearIndexCacheTest with documents printed on 15/12 in its
// register besides the day brought in: account 30 of ALFA, DDT 40 and
// invoice 7 on paper.
class DamagedRegisterTest : public YearIndexCacheTest {
protected:
    void SetUp() override {
        YearIndexCacheTest::SetUp();
        QStringList lines = QString::fromUtf8(dir.read("2026/_Documenti_emessi.txt"))
                                .split("\r\n", Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        lines = lines.mid(1, lines.size() - 2); // without title and check
        const QString print = QString(40, 'a') + "\t20261215";
        lines = QStringList{"CV\t30\tALFA\t" + print, "DDT\t40\t00101\t" + print,
                            "FAT\t7\t00101\t" + print} +
                lines;
        whole = RegisterFileBytes(folder(), lines);
        dir.write("2026/_Documenti_emessi.txt", whole);
        elsewhere = whole.indexOf("ALTROVE\t");
        ASSERT_GT(elsewhere, 0);
        start();
        index = dir.read("2026/_Numeri_dei_giorni.txt");
        ASSERT_TRUE(index.contains("R\tregistro scritto con il controllo"));
    }
    QString folder() const { return dir.file("2026"); }
    // A start as the program makes it, on the folder as it is (the
    // last-numbers file as it is too): the start form reads the year.
    void start() {
        ForgetYearLedgers();
        ForgetIssuedDocumentsRegister();
        LoadLastNumbers();
        RefreshYearLedger(folder(), "20261217");
    }
    void lastNumbersLost() {
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                     {LastNumbersTitle(), "0", "0", "0", "0"}));
        LoadLastNumbers();
    }
    void damage(const QByteArray& bytes) {
        dir.write("2026/_Documenti_emessi.txt", bytes);
        dir.write("2026/_Numeri_dei_giorni.txt", index);
    }
    QByteArray edited(const char* from, const char* to) const {
        QByteArray e = whole;
        e.replace(from, to);
        return e;
    }
    bool damageNamed() const {
        for (const LedgerProblem& p : YearLedgerProblems(dir.file("2026")))
            if (p.kind == LedgerProblem::Kind::RegisterDamaged) return true;
        return false;
    }
    QByteArray whole;
    QByteArray index; // the year's index with the register whole
    qsizetype elsewhere = 0;
};

} // namespace

// A damaged register is named, and every account of the day files counts,
// through whatever writes the register or the day before the next start
// (a print, a day brought in, a save), also with the last-numbers file lost:
// a write keeps the damage (its mark), never makes the register whole. Put
// back from its copy, it is whole again; a copy without what was printed
// meanwhile leaves it damaged, naming that number, until the agent takes it
// as it is.
TEST_F(DamagedRegisterTest, TheDamageLastsThroughEveryWriteUntilTheRegisterIsPutBack) {
    struct Damage {
        const char* what;
        QByteArray bytes;
    };
    const Damage damages[] = {
        {"cut before its days brought in", whole.left(elsewhere)},
        {"without its check line", whole.left(whole.indexOf("S\t2026\t"))},
        {"an account of a day brought in edited", edited("ALTROVE\tCV\t95\t", "ALTROVE\tCV\t94\t")},
    };
    struct Write {
        const char* what;
        std::function<bool()> run;
        const char* printed = nullptr; // what the copy then lacks
    };
    const Write writes[] = {
        {"a DDT printed",
         [] {
             Data().DayBookChanged = true;
             return ClearDocumentsForPaper(
                 {{IssuedKind::TransportDoc, 42, "00140", QByteArray(20, 'x')}});
         },
         "DDT 42"},
        {"a day brought in",
         [&] {
             return BringInDay(dir.file("2026/20261214.txt"),
                               DayFileBytes({NumberedSale("DELTA", "00150", "43", "", "")}))
                 .written;
         }},
        {"the day saved",
         [] {
             Data().DayBookChanged = true;
             return SaveDayBook();
         }},
    };
    for (const Damage& d : damages) {
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(d.what) + ", then " + w.what);
            QFile::remove(dir.file("2026/20261214.txt"));
            damage(d.bytes);
            ASSERT_NO_FATAL_FAILURE(lastNumbersLost());
            start();
            ASSERT_TRUE(damageNamed());
            DialogScript::clear();
            ASSERT_TRUE(w.run());
            for (int again = 0; again < 2; ++again) {
                ASSERT_NO_FATAL_FAILURE(lastNumbersLost());
                start();
                EXPECT_TRUE(damageNamed());
                EXPECT_EQ(next(NumberCounter::Consignment), 96);
            }
            if (d.bytes != dir.read("2026/_Documenti_emessi.txt")) {
                EXPECT_TRUE(dir.read("2026/_Documenti_emessi.txt").contains("\r\nDANNEGGIATO\t"));
            }
            // Put back from its copy: whole, and the day brought in counts
            // as its own again.
            dir.write("2026/_Documenti_emessi.txt", whole);
            ASSERT_NO_FATAL_FAILURE(lastNumbersLost());
            start();
            if (w.printed) {
                const std::vector<LedgerProblem> problems = YearLedgerProblems(folder());
                ASSERT_FALSE(problems.empty());
                const QString text = LedgerProblemText(problems[0]);
                EXPECT_TRUE(
                    text.contains(QStringLiteral("non porta più numeri che portava: ") + w.printed))
                    << text.toStdString();
                ASSERT_TRUE(TakeRegisterAsItIs(folder()));
                start();
            }
            EXPECT_FALSE(damageNamed());
            EXPECT_EQ(next(NumberCounter::Consignment), 96);
            EXPECT_FALSE(dir.read("2026/_Numeri_dei_giorni.txt").contains("\r\nD\t"));
        }
    }
}

// The fallback decides the next number but raises no stored counter: an
// account typed (120) and never printed keeps the next number above it
// while the register is damaged, and the save leaves the counter where the
// documents on paper leave it; put back, the register gives the next
// number after what it holds, no number between left unasked.
TEST_F(DamagedRegisterTest, TheFallbackRaisesNoStoredCounter) {
    dir.write("2026/20261215.txt", DayFileBytes({NumberedSale("ALFA", "00101", "40", "00007", "30"),
                                                 NumberedSale("BETA", "00102", "", "", "120")}));
    damage(whole.left(elsewhere));
    start();
    Data().DayBookChanged = true;
    DialogScript::clear();
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(countersOnDisk().value(0), "57");
    EXPECT_EQ(next(NumberCounter::Consignment), 121);
    // Giving it leaves out the numbers after the last one known to be given,
    // and is asked as any gap, Cancel the default.
    DialogScript::clear();
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ConfirmTypedNumbers(NumberCounter::Consignment, 121, 121));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains(QString::fromUtf8("vuoti i numeri 58–120")))
        << DialogScript::messages()[0].toStdString();
    // What the start form's box shows and "Continua" would store.
    EXPECT_LT(YearLastNumber(folder(), IssuedKind::ConsignmentAccount), 96);
    start();
    EXPECT_EQ(next(NumberCounter::Consignment), 121);
    dir.write("2026/_Documenti_emessi.txt", whole);
    start();
    EXPECT_FALSE(damageNamed());
    EXPECT_EQ(next(NumberCounter::Consignment), 96);
    EXPECT_EQ(countersOnDisk().value(0), "57");
}

// While the register is damaged its own lines are no number's proof: a line
// edited past the documents raises no counter, at a save or in the year's
// last number the start form shows.
TEST_F(DamagedRegisterTest, ADamagedRegistersOwnLinesRaiseNoCounter) {
    struct Case {
        const char* what;
        QByteArray bytes;
        IssuedKind kind;
        int counterLine; // of countersOnDisk
        qint32 last;     // what the documents leave
    };
    const Case cases[] = {
        {"an account's line edited", edited("CV\t30\tALFA", "CV\t168\tALFA"),
         IssuedKind::ConsignmentAccount, 0, 95},
        {"a DDT's line edited", edited("DDT\t40\t00101", "DDT\t140\t00101"),
         IssuedKind::TransportDoc, 1, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        damage(c.bytes);
        restart();
        start();
        ASSERT_TRUE(damageNamed());
        EXPECT_EQ(YearLastNumber(folder(), c.kind), c.last);
        DialogScript::clear();
        Data().DayBookChanged = true;
        ASSERT_TRUE(SaveDayBook());
        EXPECT_EQ(countersOnDisk().value(c.counterLine), QString::number(c.last));
    }
}

// The damage ends when the register put back names every number the
// damaged one named, or when the agent says the numbers were checked: the
// question says what taking the register as it is accepts, and then the
// numbers it lost count no more.
TEST_F(DamagedRegisterTest, TheDamageEndsPutBackWhole_OrTakenAsItIsOnceChecked) {
    // The account's line edited (its check broken): the copy does not name
    // account 168, which the damaged one named.
    damage(edited("CV\t30\tALFA", "CV\t168\tALFA"));
    start();
    ASSERT_TRUE(damageNamed());
    dir.write("2026/_Documenti_emessi.txt", whole);
    start();
    EXPECT_TRUE(damageNamed());
    // Taken as it is.
    const QString question = TakeRegisterQuestion(folder());
    EXPECT_TRUE(question.contains("OK prende il registro com'è ora (3 documenti stampati e " +
                                  QString::number(whole.count("ALTROVE\t")) +
                                  " di giorni copiati da un altro computer)"))
        << question.toStdString();
    EXPECT_TRUE(question.contains("i numeri che ha perso non sono più contati"));
    ASSERT_TRUE(TakeRegisterAsItIs(folder()));
    EXPECT_FALSE(damageNamed());
    EXPECT_TRUE(TakeRegisterQuestion(folder()).isEmpty());
    start();
    EXPECT_FALSE(damageNamed());
    EXPECT_EQ(CheckBytes(dir.read("2026/_Documenti_emessi.txt"), "2026").state,
              CheckedBytes::State::Whole);
    // Cut before its days brought in and taken as it is: account 95 of
    // 16/12, which it lost, counts no more.
    damage(whole.left(elsewhere));
    restart();
    start();
    ASSERT_TRUE(damageNamed());
    EXPECT_EQ(next(NumberCounter::Consignment), 96);
    ASSERT_TRUE(TakeRegisterAsItIs(folder()));
    start();
    EXPECT_FALSE(damageNamed());
    EXPECT_EQ(next(NumberCounter::Consignment), 58);
}

// Where the file system keeps every stamp through a rewrite (a stick
// mounted in user space), a day rewritten in place keeping its size and
// times is seen by its content: at once before paper (a number it carries
// is never printed again), and at the next question once the look at the
// days' content off the questions' path has been made (a question itself
// reads no day it has no reason to).
TEST_F(YearIndexCacheTest, ADayRewrittenKeepingEveryStampIsSeenWhereStampsAreNotTrusted) {
    struct Untrusted {
        Untrusted() { plat::SetUntrustedStampsForTests(true); }
        ~Untrusted() { plat::SetUntrustedStampsForTests(false); }
    } untrusted;
    const QString path = dir.file("2026/20261215.txt");
    const QString year = dir.file("2026");
    struct Case {
        const char* what;
        const char* transport;
        const char* invoice;
        qint32 nextTransport, nextInvoice;
    };
    const Case cases[] = {
        {"a DDT raised", "70", "00007", 71, 10},
        {"an invoice raised", "70", "00012", 71, 13},
        {"both lowered again", "40", "00007", 42, 10},
    };
    // How the rewrite comes to be seen.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"before paper", [&year] { CheckYearContentBeforePaper(year); }},
        {"by the look off the questions' path, begun after it",
         [&year, this] {
             QThread::msleep(1100);
             next(NumberCounter::TransportDoc); // the next command's question: a look begins
             WaitForYearContentLook(year);
         }},
    };
    for (const auto& [how, see] : ways) {
        SCOPED_TRACE(how);
        restart();
        EXPECT_EQ(next(NumberCounter::TransportDoc), 42);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Nothing begun before the rewrite is still looking.
            WaitForYearContentLook(year);
            ASSERT_NO_FATAL_FAILURE(RewriteKeepingTimes(
                path, DayFileBytes({NumberedSale("ALFA", "00101", c.transport, c.invoice, "30")})));
            const std::optional<plat::FileStamp> after = plat::StampOfFile(path);
            ASSERT_TRUE(after && after->untrusted);
            see();
            EXPECT_EQ(next(NumberCounter::TransportDoc), c.nextTransport);
            EXPECT_EQ(next(NumberCounter::Invoice), c.nextInvoice);
        }
    }
    WaitForYearContentLook(year);
}

// The print's own check: a day rewritten in place on such a stick since the
// last look, carrying the number the open day is about to print for
// another customer, is seen, and the print is refused naming it.
TEST_F(YearIndexCacheTest, ANumberADayRewrittenInPlaceCarriesIsRefusedAtPaper) {
    struct Untrusted {
        Untrusted() { plat::SetUntrustedStampsForTests(true); }
        ~Untrusted() { plat::SetUntrustedStampsForTests(false); }
    } untrusted;
    const QString year = dir.file("2026");
    EXPECT_EQ(next(NumberCounter::TransportDoc), 42);
    WaitForYearContentLook(year);
    ASSERT_NO_FATAL_FAILURE(
        RewriteKeepingTimes(dir.file("2026/20261215.txt"),
                            DayFileBytes({NumberedSale("ALFA", "00101", "70", "00007", "30")})));
    EXPECT_FALSE(
        ClearDocumentsForPaper({{IssuedKind::TransportDoc, 70, "00140", QByteArray(20, 'e')}}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().first().contains(
        "DDT 070 per 00140: è già di 00101, nel giorno 15/12/2026"))
        << DialogScript::messages().first().toStdString();
    WaitForYearContentLook(year);
}

// A look off the questions' path that throws at a day looked at nothing
// there: it is said (a warning naming the day and what was
// thrown), and the next question looks at that day's whole content itself,
// so a day rewritten in place is seen all the same.
TEST_F(YearIndexCacheTest, ALookThatFailsIsSaidAndTheNextQuestionLooksItself) {
    struct Untrusted {
        Untrusted() { plat::SetUntrustedStampsForTests(true); }
        ~Untrusted() {
            plat::SetUntrustedStampsForTests(false);
            SetContentLookHookForTests({});
        }
    } untrusted;
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) warnings << text;
        });
    const QString year = dir.file("2026");
    const QString path = dir.file("2026/20261215.txt");
    restart();
    EXPECT_EQ(next(NumberCounter::TransportDoc), 42);
    WaitForYearContentLook(year);
    SetContentLookHookForTests([path](const QString& looked) {
        if (looked == path) throw std::runtime_error("disco staccato");
    });
    ASSERT_NO_FATAL_FAILURE(RewriteKeepingTimes(
        path, DayFileBytes({NumberedSale("ALFA", "00101", "70", "00007", "30")})));
    QThread::msleep(1100);
    next(NumberCounter::TransportDoc); // the next command's question: a look begins, and throws
    WaitForYearContentLook(year);
    EXPECT_EQ(next(NumberCounter::TransportDoc), 71);
    qInstallMessageHandler(before);
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_TRUE(warnings.join('|').contains("20261215") &&
                warnings.join('|').contains("disco staccato"))
        << warnings.join('|').toStdString();
    WaitForYearContentLook(year);
}

// The look before paper can take seconds on a big year over a slow mount:
// the pointer is the hourglass while it looks, and a command that had put
// it on itself keeps it on after the look.
TEST_F(YearIndexCacheTest, TheLookBeforePaperShowsTheProgramAtWork) {
    struct Untrusted {
        Untrusted() { plat::SetUntrustedStampsForTests(true); }
        ~Untrusted() {
            plat::SetUntrustedStampsForTests(false);
            SetContentLookHookForTests({});
            plat::SetBusyPointer(false);
        }
    } untrusted;
    const QString year = dir.file("2026");
    restart();
    EXPECT_EQ(next(NumberCounter::TransportDoc), 42);
    WaitForYearContentLook(year);
    static std::atomic<int> looked{0}, lookedBusy{0};
    SetContentLookHookForTests([](const QString&) {
        ++looked;
        if (plat::BusyPointerShown()) ++lookedBusy;
    });
    for (const bool commandBusy : {false, true}) {
        SCOPED_TRACE(commandBusy ? "the command's own pointer on" : "the pointer off");
        looked = lookedBusy = 0;
        plat::SetBusyPointer(commandBusy);
        CheckYearContentBeforePaper(year);
        EXPECT_GT(looked.load(), 0);
        EXPECT_EQ(lookedBusy.load(), looked.load());
        EXPECT_EQ(plat::BusyPointerShown(), commandBusy);
    }
}

// On a stick's file system (no inode change time, times to 2 seconds) two
// writes of a day file within its 2 seconds leave the same stamp: a stamp
// that recent is never trusted.
TEST_F(YearIndexCacheTest, AStampWithinTwoSecondsOfTheLookIsNotTrusted) {
    plat::SetCoarseStampsForTests(true);
    const QString path = dir.file("2026/20261215.txt");
    dir.write("2026/20261215.txt",
              DayFileBytes({NumberedSale("ALFA", "00101", "50", "00007", "30")}));
    RefreshYearLedger(dir.file("2026"), "20261217");
    EXPECT_EQ(next(NumberCounter::TransportDoc), 51);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(DayFileBytes({NumberedSale("ALFA", "00101", "60", "00007", "30")}));
    }
    // The question looks again at the days while their stamps are that
    // fresh, even with the folder's own stamp unmoved.
    EXPECT_EQ(next(NumberCounter::TransportDoc), 61);
    plat::SetCoarseStampsForTests(false);
}

// A number that a day file carries past its kind's highest never raises a
// counter (after which nothing of the kind could be numbered) and is named
// with its day, row, party and number.
TEST_F(YearLedgerTest, ANumberPastItsKindsHighestRaisesNoCounterAndIsNamed) {
    Vals().Today = QDate(2026, 12, 17);
    struct Case {
        const char* what;
        const char* invoice;
        const char* account;
        const char* transport;
        QStringList counters; // after a save of the open day
        QString named;
    };
    const Case cases[] = {
        {"an invoice of six digits",
         "123456",
         "",
         "41",
         {"57", "41", "0", "70"},
         "riga 2, 00131: fattura 123456 oltre il massimo 99999"},
        {"an invoice too long for any number",
         "3000000000",
         "",
         "41",
         {"57", "41", "0", "70"},
         "riga 2, 00131: fattura 3000000000 oltre il massimo 99999"},
        {"an account past the mark",
         "00071",
         "10000",
         "41",
         {"57", "41", "0", "71"},
         "riga 2, DELTA: conto vendita 10000 oltre il massimo 9998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.file("2026")).removeRecursively();
        ForgetYearLedgers();
        ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "40", "0", "70"}));
        // Brought in from the stick, and found in the folder at the next
        // start.
        const BroughtInDay done = BringInDay(
            dir.file("2026/20261216.txt"),
            DayFileBytes({NumberedSale("COOP", "00130", "", "", ""),
                          NumberedSale("DELTA", "00131", c.transport, c.invoice, c.account)}));
        ASSERT_TRUE(done.written);
        for (int start = 0; start < 2; ++start) {
            if (start == 1) {
                ForgetYearLedgers();
                QFile::remove(LedgerIndexFileIn(dir.file("2026")));
                ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "40", "0", "70"}));
            }
            Data().DayBookChanged = true;
            ASSERT_TRUE(SaveDayBook());
            EXPECT_EQ(countersOnDisk(), c.counters);
            EXPECT_EQ(next(NumberCounter::Invoice), c.counters[3].toInt() + 1);
            const std::vector<LedgerProblem> problems = YearLedgerProblems(dir.file("2026"));
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_TRUE(LedgerProblemText(problems[0]).contains(c.named))
                << LedgerProblemText(problems[0]).toStdString();
            EXPECT_TRUE(LedgerProblemText(problems[0]).startsWith("16/12/2026"));
        }
    }
}

// The register is the one record of a day brought in from another machine:
// its lines for the day and the day file reach the disk together or not at
// all. A write of any file of the copy that fails leaves both as they were;
// a kill before any file of it is in place, and the start after it, leaves
// both old or both new.
TEST_F(YearLedgerTest, ADayBroughtInAndItsRegisterLinesReachTheDiskTogether) {
    const struct {
        const char* what;
        const char* failing; // the file whose write fails; none: a kill
        plat::WriteStage stage;
        int kill; // the batch step the kill comes at
    } cases[] = {
        {"the day file's write fails", "20261216.txt", plat::WriteStage::Write, -1},
        {"the day file's sync fails", "20261216.txt", plat::WriteStage::Commit, -1},
        {"the register's write fails", "_Documenti_emessi.txt", plat::WriteStage::Write, -1},
        {"the counters' write fails", "_2020_ncv.txt", plat::WriteStage::Write, -1},
        {"a kill before the first file is in place", nullptr, plat::WriteStage::Write, 0},
        {"a kill before the second", nullptr, plat::WriteStage::Write, 1},
        {"a kill before the third", nullptr, plat::WriteStage::Write, 2},
    };
    struct Killed {};
    Vals().Today = QDate(2026, 12, 17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.file("2026")).removeRecursively();
        ForgetYearLedgers();
        dir.write("2026/20261215.txt", DayFileBytes({NumberedSale("ALFA", "00101", "40", "", "")}));
        dir.write("2026/_Documenti_emessi.txt", printed("DDT", 40, "00101", "20261215"));
        ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "40", "0", "0"}));
        const QByteArray registerBefore = dir.read("2026/_Documenti_emessi.txt");
        std::optional<plat::WriteFault> fault;
        if (c.failing) fault.emplace(c.stage, QString::fromLatin1(c.failing));
        int step = 0;
        if (c.kill >= 0)
            plat::AtomicBatch::SetStepHook([&](const QString&) {
                if (step++ == c.kill) throw Killed{};
            });
        bool written = false;
        try {
            written = BringInDay(dir.file("2026/20261216.txt"),
                                 DayFileBytes({NumberedSale("COOP", "00130", "41", "00009", "95")}))
                          .written;
        } catch (const Killed&) {
            plat::AtomicBatch::SetStepHook({});
            plat::AtomicBatch::FinishInterruptedGroups(dir.path(), 2, dir.path());
        }
        plat::AtomicBatch::SetStepHook({});
        fault.reset();
        const bool dayThere = QFile::exists(dir.file("2026/20261216.txt"));
        const QByteArray registerNow = dir.read("2026/_Documenti_emessi.txt");
        EXPECT_EQ(dayThere, registerNow.contains("20261216")) << registerNow.toStdString();
        if (c.failing) {
            EXPECT_FALSE(written);
            EXPECT_FALSE(dayThere);
            EXPECT_EQ(registerNow, registerBefore);
        }
    }
}

// A day file of the year that cannot be read is named, with its cause, at
// the first numbering question once the day is open (once), and by the
// ledger's problems for as long as it cannot be read.
TEST_F(YearLedgerTest, AnUnreadableDayIsNamedAtTheFirstQuestion) {
    Vals().Today = QDate(2026, 12, 17);
    dir.write("2026/20261213.txt", DayFileBytes({NumberedSale("ALFA", "00102", "150", "", "")}));
    dir.write("2026/20261215.txt", DayFileBytes({NumberedSale("ALFA", "00101", "120", "", "")}));
    plat::ReadFault unreadable("20261213.txt");
    ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "120", "0", "0"}));
    const std::vector<LedgerProblem> problems = YearLedgerProblems(dir.file("2026"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, LedgerProblem::Kind::Unreadable);
    EXPECT_EQ(problems[0].dayKey, "20261213");
    EXPECT_FALSE(problems[0].cause.isEmpty());
    for (int question = 0; question < 2; ++question) {
        SCOPED_TRACE(question);
        DialogScript::clear();
        DialogScript::answer(plat::vbOK);
        EXPECT_TRUE(ConfirmTypedNumbers(NumberCounter::TransportDoc, 130, 130));
        ASSERT_EQ(DialogScript::messages().size(), 1);
        const QString asked = DialogScript::messages()[0];
        EXPECT_EQ(asked.contains("13/12/2026") && asked.contains("non si può leggere"),
                  question == 0)
            << asked.toStdString();
    }
}

// A day brought in before the register kept such days was known as such
// only by the index of that time: its accounts go on counting, and the
// register keeps them from the first look at the year, so that the index can
// go; also when the day was saved again after that index was written (a row
// added), which that index did not follow.
TEST_F(YearLedgerTest, AnEarlierIndexHandsTheDaysBroughtInToTheRegister) {
    for (const bool savedSince : {false, true}) {
        SCOPED_TRACE(savedSince ? "the day saved since" : "the day as the index read it");
        QDir(dir.file("2026")).removeRecursively();
        ForgetYearLedgers();
        Vals().Today = QDate(2026, 12, 17);
        dir.write("2026/20261216.txt",
                  DayFileBytes({NumberedSale("COOP", "00130", "41", "", "95")}));
        const std::optional<plat::FileStamp> s = plat::StampOfFile(dir.file("2026/20261216.txt"));
        ASSERT_TRUE(s);
        if (savedSince)
            dir.write("2026/20261216.txt",
                      DayFileBytes({NumberedSale("COOP", "00130", "41", "", "95"),
                                    NumberedSale("COOP", "00131", "42", "", "95")}));
        const QStringList earlier = {
            "Numeri dei documenti di ogni giorno dell'anno (indice rifatto dal programma dai file "
            "dei giorni)",
            "G\t20261216\t" + QString::number(s->device) + "\t" + QString::number(s->inode) + "\t" +
                QString::number(s->size) + "\t" + QString::number(s->changedSeconds) + "\t" +
                QString::number(s->changedNanoseconds),
            "DDT\t41\t1\t00130", "CV\t95\t1\tCOOP"};
        ASSERT_TRUE(plat::WriteLines(LedgerIndexFileIn(dir.file("2026")), earlier));
        ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "0", "0", "0"}));
        EXPECT_EQ(next(NumberCounter::Consignment), 96);
        EXPECT_TRUE(
            dir.read("2026/_Documenti_emessi.txt").contains("ALTROVE\tCV\t95\tCOOP\t20261216"));
        QFile::remove(LedgerIndexFileIn(dir.file("2026")));
        ForgetYearLedgers();
        ASSERT_NO_FATAL_FAILURE(openDay("20261217", {"57", "0", "0", "0"}));
        EXPECT_EQ(next(NumberCounter::Consignment), 96);
    }
}
