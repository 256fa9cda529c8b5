// Every counter is derived in one place from the documents: the numbers the
// saved day's rows carry (given here, typed, or brought in with a day from
// another machine), what the register holds as printed in the year and what
// the disk holds, never lower. A number typed and taken off before the save,
// an account number typed and never printed, and a day of an earlier year
// move nothing.

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "store/DayBook.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/RecordFields.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {

QStringList sale(const char* supplier, const char* code, const char* transport, const char* invoice,
                 const char* account = "9999") {
    QStringList row(DayField::Count);
    row[DayField::RowNumber - 1] = QStringLiteral("0001");
    row[DayField::Supplier - 1] = QString::fromUtf8(supplier);
    row[DayField::CustomerName - 1] = QStringLiteral("Cliente ") + QString::fromUtf8(code);
    row[DayField::CustomerCode - 1] = QString::fromUtf8(code);
    row[DayField::Species - 1] = QStringLiteral("ORATA");
    row[DayField::Weight - 1] = QStringLiteral("2");
    row[DayField::Price - 1] = QStringLiteral("9");
    row[DayField::VatRate - 1] = QStringLiteral("10");
    row[DayField::TransportDocNumber - 1] = QString::fromUtf8(transport);
    row[DayField::InvoiceNumber - 1] = QString::fromUtf8(invoice);
    row[DayField::AccountNumber - 1] = QString::fromUtf8(account);
    return row;
}

QByteArray dayFileBytes(const QList<QStringList>& rows) {
    QByteArray bytes;
    for (const QStringList& r : rows)
        bytes += r.join(QLatin1Char('\t')).toUtf8() + "\r\n";
    return bytes;
}

class CountersTest : public ::testing::Test {
protected:
    TempAppFolder dir;

    // The day `key` of its year opened with the counters (account,
    // transport, credit note, invoice) on the disk.
    void openDay(const QString& key, const QStringList& counters) {
        Day().DayYear = key.left(4);
        Day().DayKey = key;
        Day().YearFolder = dir.file(key.left(4));
        Day().DayFilePath = dir.file(key.left(4) + "/" + key + ".txt");
        QDir().mkpath(Day().YearFolder);
        Paths().LastNumbersFilePath = dir.file("_2020_ncv.txt");
        ASSERT_TRUE(plat::WriteLines(Paths().LastNumbersFilePath,
                                     QStringList{LastNumbersTitle()} + counters));
        LoadLastNumbers();
        LoadDayBook();
        DialogScript::clear();
    }
    // The counters as the disk holds them (account, transport, credit
    // note, invoice).
    QStringList countersOnDisk() const {
        QStringList lines;
        plat::ReadLines(Paths().LastNumbersFilePath, &lines);
        return lines.mid(1);
    }
};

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
         {sale("ALFA", "00101", "31", "00071"), sale("ALFA", "00102", "35", "00085"),
          sale("BETA", "00103", "35", "NA006")},
         {},
         {"60", "35", "6", "85"}},
        {"the same day saved after a change of a row",
         today,
         {sale("ALFA", "00101", "31", "00085")},
         [] { Data().DayBookTable(DayField::Weight, 1) = QStringLiteral("3"); },
         {"60", "31", "4", "85"}},
        {"a slip typed and taken off before the save",
         today,
         {sale("ALFA", "00101", "", "")},
         [] {
             Data().DayBookTable(DayField::InvoiceNumber, 1) = QStringLiteral("00999");
             Data().DayBookTable(DayField::InvoiceNumber, 1) = QString();
         },
         before},
        {"an account number typed on the rows, never printed",
         today,
         {sale("ALFA", "00101", "", "", "9999")},
         [] { Data().DayBookTable(DayField::AccountNumber, 1) = QStringLiteral("75"); },
         before},
        {"a day of an earlier year opened and saved",
         QString::number(Vals().Today.year() - 1) + "1230",
         {sale("ALFA", "00101", "500", "00900")},
         [] { Data().DayBookTable(DayField::Weight, 1) = QStringLiteral("3"); },
         before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(c.dayKey.left(4) + "/" + c.dayKey + ".txt", dayFileBytes(c.dayFile));
        ASSERT_NO_FATAL_FAILURE(openDay(c.dayKey, before));
        if (c.change) c.change();
        Data().DayBookChanged = true;
        ASSERT_TRUE(SaveDayBook());
        EXPECT_EQ(countersOnDisk(), c.after);
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messages().join("|").toStdString();
        // The next number goes on from the counter: none of the day's is
        // given again.
        EXPECT_EQ(NextNumberAfter(NumberCounter::Invoice, 0, kHighestInvoiceNumber),
                  c.after[3].toInt() + 1);
    }
}

// The register's printed documents of the year count for the counter even
// when the stored number is lower (typed at the start while its line could
// not be read): the numbering goes on after them and the save writes them.
TEST_F(CountersTest, NumbersOnPaperRaiseACounterStoredBelowThem) {
    const QString key = QString::number(Vals().Today.year()) + "0315";
    dir.write(key.left(4) + "/" + key + ".txt",
              dayFileBytes({sale("OMEGA", "00101", "", "", "41"), sale("ALFA", "00102", "", "")}));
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
