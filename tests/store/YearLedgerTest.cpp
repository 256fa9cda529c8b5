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
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDir>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

// A register line of a printed document.
QByteArray printed(const char* code, int number, const char* party, const char* dayKey) {
    return QByteArray(code) + '\t' + QByteArray::number(number) + '\t' + party + '\t' +
           QByteArray(40, 'a') + '\t' + dayKey + "\r\n";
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
    dir.write("2026/20261215.txt",
              DayFileBytes({NumberedSale("COOP", "00130", "105", "00071", "91"),
                            NumberedSale("DELTA", "00131", "106", "00080", "95")}));
    NoteDayBroughtIn(dir.file("2026/20261215.txt"));
    CounterRaises raises;
    EXPECT_TRUE(SettleCountersWith("20261215", {}, raises));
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
    NoteDayBroughtIn(dir.file("2026/20261218.txt"));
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
    EXPECT_TRUE(index.contains("DDT\t40\t1\t00101")) << index.join("|").toStdString();
    EXPECT_TRUE(index.contains("FAT\t7\t1\t00101")) << index.join("|").toStdString();
    // An account of this machine's day, typed and never printed.
    EXPECT_TRUE(index.contains("CV\t30\t0\tALFA")) << index.join("|").toStdString();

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
// another year's day, another day of its year or none. What WouldRaise says
// beforehand is what the settling does, and it changes nothing itself. A
// day of an earlier year brought in moves nothing, whatever is open.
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
        dir.write(file, DayFileBytes({NumberedSale("COOP", "00130", "105", "00071", "91"),
                                      NumberedSale("DELTA", "00131", "106", "00080", "95")}));
        NoteDayBroughtIn(dir.file(file));
        QList<LedgerDocument> documents;
        for (const LedgerEntry& e : LedgerEntriesOfDay(folder, day))
            documents.append(e);
        ASSERT_EQ(documents.size(), 6);

        // In the last-numbers file's order.
        const IssuedKind kinds[] = {IssuedKind::ConsignmentAccount, IssuedKind::TransportDoc,
                                    IssuedKind::CreditNote, IssuedKind::Invoice};
        const auto counters = [&kinds] {
            QStringList now;
            for (IssuedKind kind : kinds)
                now << QString::number(LastNumberOf(CounterOf(kind)));
            return now;
        };
        const CounterRaise raise = WouldRaise(day, documents);
        EXPECT_EQ(counters(), before);
        QStringList told;
        for (IssuedKind kind : kinds)
            told << QString::number(raise.of(kind) > 0 ? raise.of(kind)
                                                       : LastNumberOf(CounterOf(kind)));
        EXPECT_EQ(told, c.counters);
        EXPECT_EQ(raise.any(), c.counters != before);

        CounterRaises raises;
        EXPECT_EQ(SettleCountersWith(day, documents, raises), c.counters != before);
        EXPECT_EQ(counters(), c.counters);
    }
}
