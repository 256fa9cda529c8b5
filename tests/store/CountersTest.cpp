// Every counter is derived in one place from the documents: the numbers the
// saved day's rows carry (given here, typed, or brought in with a day from
// another machine), what the register holds as printed in the year and what
// the disk holds, never lower. A number typed and taken off before the save,
// an account number typed and never printed, and a day of an earlier year
// move nothing.

#include "CountersTestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

class CountersTest : public DayCountersTest {};

} // namespace

TEST_F(CountersTest, ASaveDerivesEveryCounterFromTheDocuments) {
    const QString thisYear = QString::number(Vals().Today.year());
    const QString today = thisYear + "0315";
    struct Case {
        const char* what;
        QString dayKey;
        QList<QStringList> dayFile;   // the day as found on the disk when it opens
        std::function<void()> change; // what the agent does before the save
        QStringList after;            // the counters on the disk after the save
    };
    const QStringList before = {"60", "30", "4", "70"};
    const Case cases[] = {
        {"a day brought in from another machine with higher numbers",
         today,
         {NumberedSale("ALFA", "00101", "31", "00071"),
          NumberedSale("ALFA", "00102", "35", "00085"),
          NumberedSale("BETA", "00103", "35", "NA006")},
         {},
         {"60", "35", "6", "85"}},
        {"the same day saved after a change of a row",
         today,
         {NumberedSale("ALFA", "00101", "31", "00085")},
         [] { Data().DayBookTable(DayField::Weight, 1) = QStringLiteral("3"); },
         {"60", "31", "4", "85"}},
        {"a slip typed and taken off before the save",
         today,
         {NumberedSale("ALFA", "00101", "", "")},
         [] {
             Data().DayBookTable(DayField::InvoiceNumber, 1) = QStringLiteral("00999");
             Data().DayBookTable(DayField::InvoiceNumber, 1) = QString();
         },
         before},
        {"an account number typed on the rows, never printed",
         today,
         {NumberedSale("ALFA", "00101", "", "", "9999")},
         [] { Data().DayBookTable(DayField::AccountNumber, 1) = QStringLiteral("75"); },
         before},
        {"a day of an earlier year opened and saved",
         QString::number(Vals().Today.year() - 1) + "1230",
         {NumberedSale("ALFA", "00101", "500", "00900")},
         [] { Data().DayBookTable(DayField::Weight, 1) = QStringLiteral("3"); },
         before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(c.dayKey.left(4) + "/" + c.dayKey + ".txt", DayFileBytes(c.dayFile));
        ASSERT_NO_FATAL_FAILURE(openDay(c.dayKey, before));
        if (c.change) c.change();
        Data().DayBookChanged = true;
        ASSERT_TRUE(SaveDayBook());
        EXPECT_EQ(countersOnDisk(), c.after);
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join("|").toStdString();
        // The next number goes on from the counter, or on a day of an
        // earlier year from that year's documents: none of the day's is
        // given again.
        const bool earlierYear = c.dayKey.left(4) != thisYear;
        EXPECT_EQ(
            NextNumberAfter(NumberCounter::Invoice, 0, HighestNumberOf(NumberCounter::Invoice)),
            earlierYear ? 901 : c.after[3].toInt() + 1);
    }
}

// The register's printed documents of the year count for the counter even
// when the stored number is lower (typed at the start while its line could
// not be read): the numbering goes on after them and the save writes them.
TEST_F(CountersTest, NumbersOnPaperRaiseACounterStoredBelowThem) {
    const QString key = QString::number(Vals().Today.year()) + "0315";
    dir.write(key.left(4) + "/" + key + ".txt",
              DayFileBytes({NumberedSale("OMEGA", "00101", "", "", "41"),
                            NumberedSale("ALFA", "00102", "", "")}));
    ASSERT_NO_FATAL_FAILURE(openDay(key, {"40", "30", "4", "70"}));
    const TextTable& day = Data().DayBookTable;
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 41, "OMEGA", RowsFingerprint({&day.row(1)})}}));
    DialogScript::clear();
    EXPECT_EQ(SettledLastNumber(NumberCounter::Consignment, 0), 41);
    EXPECT_EQ(NextNumberAfter(NumberCounter::Consignment, 0, 9998), 42);
    // The questions count it too: 41 is asked, naming its owner.
    DialogScript::answer(plat::vbCancel);
    EXPECT_FALSE(ConfirmNumbersAtOrBelowLast(NumberCounter::Consignment, 41, 41));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains("OMEGA"))
        << DialogScript::messages()[0].toStdString();
    Data().DayBookChanged = true;
    ASSERT_TRUE(SaveDayBook());
    EXPECT_EQ(countersOnDisk(), (QStringList{"41", "30", "4", "70"}));
}

// Each counter stored below what the register holds as printed in the year
// (its line lowered by hand, a day removed): the next number goes above the
// printed one and the save writes it. A question about numbers for documents
// leaves out what those same documents have on paper of the day (numbered
// again for their own party, nothing is asked), but still asks about another
// party's paper, naming it.
TEST_F(CountersTest, EveryCounterGoesAboveTheNumbersOnPaper) {
    const QString year = QString::number(Vals().Today.year());
    const QString key = year + "0315";
    const struct {
        const char* what;
        IssuedKind kind;
        int line;       // of the counters (account, transport, credit note, invoice)
        qint32 printed; // on paper on 14/03 for "other"; printed + 2 on the open day for "own"
        const char* other;
        const char* own;
    } cases[] = {
        {"account", IssuedKind::ConsignmentAccount, 0, 45, "OMEGA", "ALFA"},
        {"transport document", IssuedKind::TransportDoc, 1, 35, "00101", "00102"},
        {"credit note", IssuedKind::CreditNote, 2, 9, "00101", "00102"},
        {"invoice", IssuedKind::Invoice, 3, 75, "00101", "00102"},
    };
    const QStringList lowered = {"40", "30", "4", "70"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NumberCounter counter = CounterOf(c.kind);
        // The year made anew: what the program knew of the last one's
        // register (written with its check) is forgotten with it.
        QDir(dir.file(year)).removeRecursively();
        ForgetYearLedgers();
        dir.write(year + "/" + key + ".txt", DayFileBytes({NumberedSale("ALFA", "00102", "", "")}));
        ASSERT_NO_FATAL_FAILURE(openDay(key, lowered));
        Day().DayKey = year + "0314";
        ASSERT_TRUE(ClearDocumentsForPaper({{c.kind, c.printed, c.other, QByteArray(20, 'a')}}));
        Day().DayKey = key;
        ASSERT_TRUE(ClearDocumentsForPaper({{c.kind, c.printed + 2, c.own, QByteArray(20, 'b')}}));
        // The counter line lowered by hand after the paper.
        ASSERT_NO_FATAL_FAILURE(openDay(key, lowered));
        const qint32 highest = HighestNumberOf(counter);
        EXPECT_EQ(NextNumberAfter(counter, 0, highest), c.printed + 3);
        // Numbered again for its own party: nothing asked.
        EXPECT_TRUE(
            ConfirmNumbersAtOrBelowLast(counter, c.printed + 1, c.printed + 2, {}, {}, {c.own}));
        EXPECT_TRUE(ConfirmTypedDocumentNumber(counter, c.printed + 2, 0, {}, {c.own}));
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join("|").toStdString();
        // For another party, each of them is asked, Cancel the default.
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(ConfirmNumbersAtOrBelowLast(counter, c.printed, c.printed, {}, {}, {c.own}));
        DialogScript::answer(plat::vbCancel);
        EXPECT_FALSE(ConfirmTypedDocumentNumber(counter, c.printed + 2, 0, {}, {"00999"}));
        EXPECT_EQ(AtOrBelowQuestionsAsked(), (QList<qint32>{c.printed, c.printed + 2}));
        const QStringList asked = DialogScript::messages();
        EXPECT_EQ(asked.size(), 2);
        if (asked.size() == 2) {
            EXPECT_TRUE(asked[0].contains(c.other)) << asked[0].toStdString();
            EXPECT_TRUE(asked[1].contains(c.own)) << asked[1].toStdString();
        }
        // The save writes the counter as the paper leaves it, the others as
        // they were.
        Data().DayBookChanged = true;
        ASSERT_TRUE(SaveDayBook());
        QStringList expected = lowered;
        expected[c.line] = QString::number(c.printed + 2);
        EXPECT_EQ(countersOnDisk(), expected);
    }
}

// Whether the open day is of the counters' year is asked again at each use:
// a day worked in late December, then reopened once the new year's folder
// is there and today is in it, is an earlier year's day and its rows move
// no counter.
TEST_F(CountersTest, ADayReopenedOnceTheNextYearBeganMovesNoCounter) {
    const QDate today = Vals().Today;
    const int year = today.year();
    const QString key = QString::number(year) + "1230";
    dir.write(key.left(4) + "/" + key + ".txt",
              DayFileBytes({NumberedSale("ALFA", "00101", "31", "00071")}));
    ASSERT_NO_FATAL_FAILURE(openDay(key, {"60", "30", "4", "70"}));
    Data().DayBookChanged = true;
    ASSERT_TRUE(SaveDayBook());
    ASSERT_EQ(countersOnDisk(), (QStringList{"60", "31", "4", "71"}));

    QDir().mkpath(dir.file(QString::number(year + 1)));
    Vals().Today = QDate(year + 1, 1, 2);
    dir.write(key.left(4) + "/" + key + ".txt",
              DayFileBytes({NumberedSale("ALFA", "00101", "40", "00090")}));
    ASSERT_NO_FATAL_FAILURE(openDay(key, {"2", "5", "1", "3"}));
    Data().DayBookChanged = true;
    const bool saved = SaveDayBook();
    Vals().Today = today;
    ASSERT_TRUE(saved);
    EXPECT_EQ(countersOnDisk(), (QStringList{"2", "5", "1", "3"}));
}
