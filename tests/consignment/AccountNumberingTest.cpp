// Numbering the day's consignment accounts without the window: the limit
// below the 9999 marker, a counter that cannot be read, the day file and
// the counter recorded together, and the accounts already printed that a
// renumbering would change.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountNumbering.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/IssuedDocuments.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace {

using plat::DialogScript;

class AccountNumberingTest : public ConsignmentDayTest {
protected:
    TextTable list;

    // A day of the suppliers (one sale each, in this order) and its list.
    void accounts(const QList<QStringList>& rows) {
        loadDay(rows);
        list = BuildAccountRows(Data().DayBookTable);
    }
    static QStringList row(const QString& supplier, const QString& number = QString()) {
        QStringList r = SaleRow(supplier, "Orata", "1", "10");
        r[DayField::AccountNumber - 1] = number;
        r[DayField::AccountDate - 1] = number.isEmpty() ? QString() : "15/03/2024";
        return r;
    }
    // "number supplier" of every list row.
    QStringList numbers() const {
        QStringList out;
        for (int i = 1; i <= list.rowCount(); ++i)
            out << list(AccountColumn::Number, i) + " " + list(AccountColumn::Supplier, i);
        return out;
    }
};

// The list dates each account with its supplier's last dated row of the
// book (the supplier's name as SameSupplier takes it: case and outer blanks
// aside), and with the day's date when none of its rows holds a date.
TEST_F(AccountNumberingTest, AccountsAreDatedFromTheirSuppliersLastDatedRow) {
    QList<QStringList> rows = {row("Adriatica Pesca"),  row("Mare Blu"),
                               row("adriatica pesca "), row("Lido"),
                               row(" Mare blu"),        row("Adriatica Pesca")};
    const char* dates[] = {"10/03/2024", "11/03/2024", "12/03/2024", "", "x", ""};
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i][DayField::AccountDate - 1] = QString::fromLatin1(dates[i]);
    accounts(rows);
    DateAccountRows(list, Data().DayBookTable, "16/03/2024");
    QStringList dated;
    for (int i = 1; i <= list.rowCount(); ++i)
        dated << plat::Trim(list(AccountColumn::Supplier, i)) + " " + list(AccountColumn::Date, i);
    dated.sort();
    EXPECT_EQ(dated, (QStringList{"Adriatica Pesca 12/03/2024", "Adriatica Pesca 12/03/2024",
                                  "Lido 16/03/2024", "Mare Blu 11/03/2024", "Mare blu 11/03/2024",
                                  "adriatica pesca 12/03/2024"}));
}

// 9999 marks an account not numbered: the numbering stops at 9998, keeps
// what it gave, and says who got no number. It numbers the list only: the
// day book, the day file and the counter stay as they were.
TEST_F(AccountNumberingTest, NumbersStopBelowTheUnnumberedMarker) {
    struct Case {
        const char* what;
        qint32 last;
        QList<QStringList> rows;
        QStringList numbered;  // the list afterwards
        const char* refusedAt; // the supplier the message names ("" for none)
    };
    const QList<Case> cases = {
        {"room for all",
         9995,
         {row("ALFA"), row("BETA"), row("GAMMA")},
         {"9996 GAMMA", "9997 BETA", "9998 ALFA"},
         ""},
        {"room for one",
         9997,
         {row("ALFA"), row("BETA"), row("GAMMA")},
         {"9998 GAMMA", "9999 BETA", "9999 ALFA"},
         "BETA"},
        {"the last one typed by hand",
         9996,
         {row("ALFA"), row("BETA", "9998"), row("GAMMA")},
         {"9997 GAMMA", "9998 BETA", "9999 ALFA"},
         "ALFA"},
        {"none left", 9998, {row("ALFA")}, {"9999 ALFA"}, "ALFA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Paths().LastNumbersFilePath);
        DialogScript::clear();
        Numbers().LastConsignmentNumber = c.last;
        accounts(c.rows);
        const QByteArray dayFile = app.read(QDir(app.path()).relativeFilePath(Day().DayFilePath));
        const TextTable book = Data().DayBookTable;
        // An unnumbered account is 0 or 9999; the test marks them 9999.
        for (int i = 1; i <= list.rowCount(); ++i)
            if (list(AccountColumn::Number, i).isEmpty()) list(AccountColumn::Number, i) = "9999";
        if (*c.refusedAt) DialogScript::answer(plat::vbOK);
        const AccountNumberingResult r = NumberUnnumberedAccounts(list, "15/03/2024");
        EXPECT_EQ(r.refused, *c.refusedAt != 0);
        EXPECT_EQ(numbers(), c.numbered);
        EXPECT_EQ(app.read(QDir(app.path()).relativeFilePath(Day().DayFilePath)), dayFile);
        EXPECT_TRUE(Data().DayBookTable.rows() == book.rows());
        EXPECT_FALSE(plat::FileExists(Paths().LastNumbersFilePath));
        EXPECT_EQ(Numbers().LastConsignmentNumber, c.last);
        if (*c.refusedAt) {
            ASSERT_EQ(DialogScript::messages().size(), 1);
            EXPECT_TRUE(DialogScript::messages()[0].contains(
                QStringLiteral("supera il massimo 9998: nessun numero è stato dato a ") +
                c.refusedAt))
                << DialogScript::messages()[0].toStdString();
        } else {
            EXPECT_TRUE(DialogScript::log().isEmpty());
        }
    }
}

// The numbering goes through the one-party check: a number another
// supplier's rows of the day carry is skipped. It goes on after the
// accounts on paper in the year, however low the counter was typed at the
// start: neither another supplier's account nor the supplier's own account
// printed on the day is given again.
TEST_F(AccountNumberingTest, NumbersSkipWhatAnotherAccountHolds) {
    struct Case {
        const char* what;
        QList<QStringList> rows;
        QStringList numbered;
    };
    const QList<Case> cases = {
        {"OMEGA's 41 of the 14th, BETA's 42 of the day on paper",
         {row("ALFA"), row("OMEGA", "43")},
         {"43 OMEGA", "44 ALFA"}},
        {"the supplier's own account of another day", {row("OMEGA")}, {"43 OMEGA"}},
        {"the supplier's own account of the day", {row("BETA")}, {"43 BETA"}},
        {"printed numbers among typed ones",
         {row("ALFA"), row("GAMMA", "44"), row("DELTA")},
         {"43 DELTA", "44 GAMMA", "45 ALFA"}},
    };
    // Printed on 14/03 for OMEGA: 41; on the day for BETA: 42.
    Day().DayKey = "20240314";
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 41, "OMEGA", QByteArray(20, 'o')}}));
    Day().DayKey = "20240315";
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 42, "BETA", QByteArray(20, 'b')}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript::clear();
        Numbers().LastConsignmentNumber = 40;
        accounts(c.rows);
        const AccountNumberingResult r = NumberUnnumberedAccounts(list, "15/03/2024");
        EXPECT_FALSE(r.refused);
        SortAccountRowsByNumber(list);
        EXPECT_EQ(numbers(), c.numbered);
        EXPECT_TRUE(DialogScript::log().isEmpty());
    }
}

// The list's numbers reach the day file in one save, and accounts on paper
// reach the register with the counter in one save: a kill at any step never
// leaves a printed account number above the stored counter until the next
// start. Numbers only saved on the rows move no counter: after a kill the
// day is old or new and the counter as it was. After a print cut short, the
// register and the counter are both old or both new.
TEST_F(AccountNumberingTest, AKillAtAnyStepNeverLeavesAPrintedNumberAboveTheCounter) {
    struct Killed {};
    auto prepare = [&] {
        QFile::remove(IssuedDocumentsFilePath());
        ForgetIssuedDocumentsRegister();
        Numbers().LastConsignmentNumber = 40;
        plat::WriteLines(Paths().LastNumbersFilePath, {"t", "40", "1", "2", "3"});
        accounts({row("ALFA"), row("BETA"), row("GAMMA")});
        NumberUnnumberedAccounts(list, "15/03/2024");
    };
    auto onDisk = [&] {
        int highest = 0;
        for (const QString& n : fileNumbers())
            highest = std::max(highest, n.toInt());
        return std::make_pair(storedCounter().toInt(), highest);
    };
    // The counter on disk and the highest account number the register on
    // disk holds as printed.
    auto printedOnDisk = [&] {
        qint32 highest = 0;
        for (const auto& [number, record] :
             IssuedRecordsOfFile(IssuedDocumentsFilePath(), IssuedKind::ConsignmentAccount))
            highest = std::max(highest, number);
        return std::make_pair(storedCounter().toInt(), int(highest));
    };
    // The list's accounts go to paper: cleared in the register, then
    // recorded with the day and the counter.
    auto print = [&] {
        QList<IssuedDocument> documents;
        QList<LedgerDocument> printed;
        for (int r = 1; r <= list.rowCount(); ++r) {
            const qint32 number = list(AccountColumn::Number, r).toInt();
            const QString supplier = list(AccountColumn::Supplier, r);
            documents.append(
                {IssuedKind::ConsignmentAccount, number, supplier, QByteArray(20, char('a' + r))});
            printed.append({IssuedKind::ConsignmentAccount, number, supplier, Day().DayKey});
        }
        if (!ClearDocumentsForPaper(documents, false)) return false;
        return RecordPrintedAccounts(printed);
    };
    int steps = 0;
    prepare();
    EXPECT_EQ(onDisk(), std::make_pair(40, 0));
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++steps; });
    ASSERT_TRUE(SaveListNumbering(list));
    plat::AtomicBatch::SetStepHook({});
    ASSERT_GE(steps, 1);
    EXPECT_EQ(onDisk(), std::make_pair(40, 43));
    for (int killAt = 0; killAt < steps; ++killAt) {
        SCOPED_TRACE(killAt);
        prepare();
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == killAt) throw Killed{};
        });
        EXPECT_THROW(SaveListNumbering(list), Killed);
        plat::AtomicBatch::SetStepHook({});
        EXPECT_EQ(storedCounter(), "40");
        plat::RemoveSaveLeftovers(Paths().AppFolder);
        const auto after = onDisk();
        EXPECT_TRUE(after == std::make_pair(40, 0) || after == std::make_pair(40, 43))
            << after.first << " " << after.second;
    }

    // Printing the accounts raises the counter to the last printed.
    int printSteps = 0;
    prepare();
    ASSERT_TRUE(SaveListNumbering(list));
    EXPECT_EQ(printedOnDisk(), std::make_pair(40, 0));
    plat::AtomicBatch::SetStepHook([&](const QString&) { ++printSteps; });
    ASSERT_TRUE(print());
    plat::AtomicBatch::SetStepHook({});
    ASSERT_GE(printSteps, 2);
    EXPECT_EQ(printedOnDisk(), std::make_pair(43, 43));
    EXPECT_EQ(Numbers().LastConsignmentNumber, 43);
    for (int killAt = 0; killAt < printSteps; ++killAt) {
        SCOPED_TRACE(QStringLiteral("print, kill at %1").arg(killAt).toStdString());
        prepare();
        ASSERT_TRUE(SaveListNumbering(list));
        int step = 0;
        plat::AtomicBatch::SetStepHook([&](const QString&) {
            if (step++ == killAt) throw Killed{};
        });
        EXPECT_THROW(print(), Killed);
        plat::AtomicBatch::SetStepHook({});
        const auto [counter, printed] = printedOnDisk();
        EXPECT_LE(printed, counter);
        plat::RemoveSaveLeftovers(Paths().AppFolder);
        const auto after = printedOnDisk();
        EXPECT_TRUE(after == std::make_pair(40, 0) || after == std::make_pair(43, 43))
            << after.first << " " << after.second;
    }
}

// A consignment line of the last-numbers file that could not be read numbers
// nothing and keeps the line; the message names the file and the line.
TEST_F(AccountNumberingTest, AnUnreadableCounterNumbersNothing) {
    plat::WriteLines(Paths().LastNumbersFilePath, {"t", "4x0", "1", "2", "3"});
    DialogScript::answer(plat::vbOK);
    LoadLastNumbers();
    accounts({row("ALFA"), row("BETA")});
    DialogScript::clear();
    DialogScript::answer(plat::vbOK);
    const AccountNumberingResult r = NumberUnnumberedAccounts(list, "15/03/2024");
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(r.numberedRows.isEmpty());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].contains(Paths().LastNumbersFilePath));
    EXPECT_TRUE(DialogScript::messages()[0].contains("alla riga 2: \"4x0\""));
    EXPECT_EQ(numbers(), QStringList({" BETA", " ALFA"}));
    EXPECT_EQ(fileNumbers(), QStringList({"", ""}));
    EXPECT_EQ(storedCounter(), "4x0");
}

// Numbers typed or renumbered: one that the day book cannot hold is refused
// before anything is written; saved on the rows and never printed, they
// move the counter neither up nor down.
TEST_F(AccountNumberingTest, SavingTheListsNumbering) {
    Numbers().LastConsignmentNumber = 50;
    accounts({row("ALFA", "41"), row("BETA", "42")});
    for (const char* bad : {"10000", "abc", "-3", "4x"}) {
        SCOPED_TRACE(bad);
        DialogScript::clear();
        TextTable typed = list;
        typed(AccountColumn::Number, 1) = bad;
        DialogScript::answer(plat::vbOK);
        EXPECT_FALSE(SaveListNumbering(typed));
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_TRUE(DialogScript::messages()[0].contains(QStringLiteral("non valido per BETA: \"") +
                                                         bad + "\""));
        EXPECT_EQ(fileNumbers(), QStringList({"41", "42"}));
        EXPECT_FALSE(plat::FileExists(Paths().LastNumbersFilePath));
    }
    DialogScript::clear();
    TextTable typed = list;
    typed(AccountColumn::Number, 1) = "44"; // BETA
    typed(AccountColumn::Number, 2) = "43"; // ALFA
    EXPECT_TRUE(SaveListNumbering(typed));
    EXPECT_EQ(fileNumbers(), QStringList({"43", "44"}));
    EXPECT_EQ(Numbers().LastConsignmentNumber, 50);
    EXPECT_EQ(storedCounter(), "50");
    typed(AccountColumn::Number, 2) = "60";
    EXPECT_TRUE(SaveListNumbering(typed));
    EXPECT_EQ(fileNumbers(), QStringList({"60", "44"}));
    EXPECT_EQ(Numbers().LastConsignmentNumber, 50);
    EXPECT_EQ(storedCounter(), "50");
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

// A printed account has its summary file under its number and date: only
// those whose number changes are named, and only they.
TEST_F(AccountNumberingTest, PrintedAccountsThatWouldChangeNumberAreNamed) {
    accounts({row("ALFA", "41"), row("BETA", "42"), row("GAMMA", "43")});
    plat::WriteLines(app.file(cvNo("03150041.txt")), {"ALFA"});
    plat::WriteLines(app.file(cvNo("03150042.txt")), {"BETA"});
    TextTable renumbered = list; // GAMMA, BETA, ALFA
    renumbered(AccountColumn::Number, 1) = "100";
    renumbered(AccountColumn::Number, 2) = "42";
    renumbered(AccountColumn::Number, 3) = "102";
    EXPECT_EQ(PrintedAccountsRenumbered(renumbered),
              QStringList({"n. 41 (ALFA) del 15/03/2024: diventa n. 102"}));
    EXPECT_TRUE(PrintedAccountsRenumbered(renumbered, {1, 2}).isEmpty());
    renumbered(AccountColumn::Number, 2) = "0";
    EXPECT_EQ(PrintedAccountsRenumbered(renumbered),
              QStringList({"n. 42 (BETA) del 15/03/2024: perde il numero",
                           "n. 41 (ALFA) del 15/03/2024: diventa n. 102"}));

    EXPECT_TRUE(ConfirmPrintedAccountsRenumbered({}));
    for (int answer : {plat::vbCancel, plat::vbOK}) {
        DialogScript::clear();
        DialogScript::answer(answer);
        EXPECT_EQ(ConfirmPrintedAccountsRenumbered(PrintedAccountsRenumbered(renumbered)),
                  answer == plat::vbOK);
        EXPECT_TRUE(DialogScript::messages().value(0).contains(
            "n. 42 (BETA) del 15/03/2024: perde il numero\r\nn. 41 (ALFA) del 15/03/2024: "
            "diventa n. 102"));
    }
}

// An account the register holds as printed for the day is printed, whatever
// date its summary carries (another date typed since, or no summary left).
TEST_F(AccountNumberingTest, AnAccountTheRegisterHoldsIsPrintedWithoutItsSummary) {
    accounts({row("ALFA", "41"), row("BETA", "42")});
    ASSERT_TRUE(ClearDocumentsForPaper(
        {{IssuedKind::ConsignmentAccount, 41, "ALFA", QByteArray(20, 'x')}}));
    TextTable renumbered = list; // BETA, ALFA
    renumbered(AccountColumn::Number, 1) = "52";
    renumbered(AccountColumn::Number, 2) = "51";
    EXPECT_EQ(PrintedAccountsRenumbered(renumbered),
              QStringList({"n. 41 (ALFA) del 15/03/2024: diventa n. 51"}));
}

} // namespace
