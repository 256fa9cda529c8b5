// The account list, numbering helpers, collection and computation of the
// consignment accounts, without windows.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountNumbering.h"
#include "consignment/SaleAccount.h"
#include "store/RecordFields.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>

namespace {

// Lines already collected: species, weight, price, VAT rate; optional FAO
// code, size, processing and zone.
TextTable Lines(const QList<QStringList>& lines) {
    TextTable t(DayField::Count, 0);
    for (const QStringList& l : lines) {
        // All the columns start empty, and value() gives an empty text past the end of a short
        // list, so a case can leave out the optional fields. The - 1 is needed because the column
        // constants count from 1 and the list from 0.
        QStringList row(DayField::Count);
        row[DayField::Species - 1] = l.value(0);
        row[DayField::Weight - 1] = l.value(1);
        row[DayField::Price - 1] = l.value(2);
        row[DayField::VatRate - 1] = l.value(3);
        row[DayField::FaoCode - 1] = l.value(4);
        row[DayField::Size - 1] = l.value(5);
        row[DayField::Processing - 1] = l.value(6);
        row[DayField::CatchZone - 1] = l.value(7);
        t.appendRow(row);
    }
    return t;
}

// The amounts are binary floating-point numbers, and a result such as 9.2 need not be exact to the
// last bit. A difference up to 1e-9 passes, far below a cent.
void ExpectNear(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-9) << what;
}

// One account and what it must come to. The expenses and the commission are given as the texts of
// the list, and expenses is an amount or, with percent set, a percentage of the gross. There is no
// field for the VAT of class 3: it shows in total alone.
struct ComputeCase {
    const char* name;
    QList<QStringList> lines;
    QString expenses, commission;
    bool zeroVat, percent;
    double gross, commissionAmount, taxable1, taxable2, taxable3, vat1, vat2, total, expensesAmount,
        net;
    QList<int> unclassed;
};

TEST(SaleAccountCompute, WorkedExamplesAndVariants) {
    // The first case by hand: gross 100 + 50 = 150 and commission 8% = 12, taken from each class
    // in proportion, so 100 becomes 92 and 50 becomes 46. VAT is 9.2 and 10.12, the total 157.32,
    // and after expenses of 10 the net is 147.32. In the class 3 case the total 46.8 is 45 plus 4%
    // of it, 1.8.
    const QList<ComputeCase> cases = {
        {"100 at 10% and 50 at 22%, expenses 10, commission 8",
         {{"Orata", "10", "10", "10"}, {"Spigola", "5", "10", "22"}},
         "10",
         "8",
         false,
         false,
         150,
         12,
         92,
         46,
         0,
         9.2,
         10.12,
         157.32,
         10,
         147.32,
         {}},
        {"the same with expenses as 2% of the gross",
         {{"Orata", "10", "10", "10"}, {"Spigola", "5", "10", "22"}},
         "2",
         "8",
         false,
         true,
         150,
         12,
         92,
         46,
         0,
         9.2,
         10.12,
         157.32,
         3,
         154.32,
         {}},
        {"Azzera IVA puts every rate in class 1 without VAT",
         {{"Orata", "10", "10", "10"}, {"Spigola", "5", "10", "22"}, {"Sarda", "2", "10", "4"}},
         "0",
         "10",
         true,
         false,
         170,
         17,
         153,
         0,
         0,
         0,
         0,
         153,
         0,
         153,
         {}},
        {"a credit note lowers its class before the commission",
         {{"Orata", "10", "10", "10"}, {"Orata", "2", "-10", "10"}},
         "0",
         "0",
         false,
         false,
         80,
         0,
         80,
         0,
         0,
         8,
         0,
         88,
         0,
         88,
         {}},
        {"a rate of 5 is listed but in no class, and reported",
         {{"Orata", "10", "10", "10"}, {"Rombo", "1", "30", "5"}},
         "0",
         "10",
         false,
         false,
         100,
         10,
         90,
         0,
         0,
         9,
         0,
         99,
         0,
         99,
         {2}},
        {"an empty rate is in no class either",
         {{"Orata", "10", "10", ""}},
         "0",
         "0",
         false,
         false,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         {1}},
        {"class 3 at 4%",
         {{"Cozze", "25", "2", "4"}},
         "5",
         "10",
         false,
         false,
         50,
         5,
         0,
         0,
         45,
         0,
         0,
         46.8,
         5,
         41.8,
         {}},
        {"the one empty row of a supplier without lines",
         {{"", "", "", ""}},
         "",
         "",
         false,
         false,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         {}},
    };
    for (const ComputeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Not const, because the computation writes back into the table: the zero-VAT check below
        // reads the rates from it.
        TextTable lines = Lines(c.lines);
        SaleAccountOptions o;
        o.ZeroVat = c.zeroVat;
        o.ExpensesPercent = c.percent;
        const SaleAccount a = ComputeSaleAccount(
            AccountRow(QStringLiteral("12"), QStringLiteral("ALFA"), c.expenses, c.commission),
            lines, o);
        const SaleAccountTotals& t = a.Totals;
        ExpectNear(t.Gross, c.gross, "Gross");
        ExpectNear(t.Commission, c.commissionAmount, "Commission");
        ExpectNear(t.Taxable1, c.taxable1, "Taxable1");
        ExpectNear(t.Taxable2, c.taxable2, "Taxable2");
        ExpectNear(t.Taxable3, c.taxable3, "Taxable3");
        ExpectNear(t.Vat1, c.vat1, "Vat1");
        ExpectNear(t.Vat2, c.vat2, "Vat2");
        ExpectNear(t.Total, c.total, "Total");
        ExpectNear(t.AdvanceExpenses, c.expensesAmount, "AdvanceExpenses");
        ExpectNear(t.Net, c.net, "Net");
        // A line in no class is reported here by its number, counted from 1, and yet stays in
        // a.Lines, so the sizes agree. The case with the 5% rate gives {2}: its 30 is missing from
        // the gross of 100. The blank row of a supplier without lines is not reported, though its
        // rate is empty too.
        EXPECT_EQ(a.UnclassedLines, c.unclassed);
        EXPECT_EQ(a.Lines.size(), c.lines.size());
        EXPECT_EQ(t.AccountNumberText, QStringLiteral("12"));
        // With ZeroVat the rate becomes 0 in both places, the caller's table and the computed
        // lines, so later readers of either agree.
        if (c.zeroVat) {
            for (int i = 1; i <= lines.rowCount(); ++i)
                EXPECT_EQ(lines(DayField::VatRate, i), QStringLiteral("0"));
            for (const SaleAccountLineValue& v : a.Lines)
                EXPECT_EQ(v.VatRate, 0);
        }
    }
}

TEST(SaleAccountCompute, LineValuesAndTotalWeightIncludeUnclassedLines) {
    TextTable lines = Lines(
        {{"Orata (allevata)", "10,5", "12,5", "10", "SBG"}, {"Rombo", "2", "30", "7", "TUR"}});
    const SaleAccount a =
        ComputeSaleAccount(AccountRow("1", "ALFA", "", "0"), lines, SaleAccountOptions{});
    ASSERT_EQ(a.Lines.size(), 2);
    EXPECT_EQ(a.Lines[0].Description, QStringLiteral("Orata"));
    // The part in brackets is cut from the table as well as from the computed line.
    EXPECT_EQ(lines(DayField::Species, 1), QStringLiteral("Orata"));
    EXPECT_EQ(a.Lines[0].AlphaCodeText, QStringLiteral(" (SBG)"));
    ExpectNear(a.Lines[0].Amount, 131.25, "amount");
    ExpectNear(a.Lines[1].Amount, 60, "unclassed amount");
    ExpectNear(a.Totals.TotalWeight, 12.5, "total weight");
    ExpectNear(a.Totals.Gross, 131.25, "gross leaves out the unclassed line");
    // The computation starts again from the list's figures every time.
    const SaleAccount again =
        ComputeSaleAccount(AccountRow("1", "ALFA", "", "0"), lines, SaleAccountOptions{});
    ExpectNear(again.Totals.Gross, 131.25, "recomputed gross");
}

TEST(SaleAccountCompute, DescriptionWithSizeProcessingAndZone) {
    SaleAccountOptions o;
    o.WithSize = true;
    TextTable lines =
        Lines({{"Orata", "1", "1", "10", "SBG", "002 Media", "FIL Filetti", "A0237 - Mediterraneo"},
               {"Sarda", "1", "1", "10", "PIL", "", "", "A27"}});
    const SaleAccount a = ComputeSaleAccount(AccountRow("1", "ALFA", "", "0"), lines, o);
    // The leading codes 002 and FIL are dropped, and the zone is cut down to A0237, its part
    // before the dash.
    EXPECT_EQ(a.Lines[0].Description, QStringLiteral("Orata Media Filetti A0237"));
    // An empty size and an empty processing still leave their separating blanks, which makes three
    // before the zone.
    EXPECT_EQ(a.Lines[1].Description, QStringLiteral("Sarda   A27"));
}

TEST(SaleAccountList, OneAccountPerTrimmedSupplierFromItsLastRow) {
    // Sorted by supplier as the window sorts before building.
    QList<QStringList> rows = {
        SaleRow("ALFA", "Orata", "1", "10"),  SaleRow("Delta", "Orata", "1", "10"),
        SaleRow("DELTA", "Sarda", "1", "10"), SaleRow("DELTA ", "Cozze", "1", "10"),
        SaleRow("GAMMA", "Orata", "1", "10"),
    };
    // The figures stand in the last of the three DELTA rows alone, so finding them in the list
    // shows which row was read. The commission is written 8.5 and comes out with the decimal
    // comma.
    rows[3][DayField::Commission - 1] = QStringLiteral("8.5");
    rows[3][DayField::AccountNumber - 1] = QStringLiteral("12");
    rows[3][DayField::AdvanceExpenses - 1] = QStringLiteral("3");
    const TextTable list = BuildAccountRows(DayBookOf(rows));
    ASSERT_EQ(list.rowCount(), 3);
    // The list runs against the order of the rows: GAMMA first, ALFA last. Delta, DELTA and DELTA
    // with a trailing blank are one supplier, shown as the last row spells it.
    EXPECT_EQ(list(AccountColumn::Supplier, 1), QStringLiteral("GAMMA"));
    EXPECT_EQ(list(AccountColumn::Supplier, 2), QStringLiteral("DELTA "));
    EXPECT_EQ(list(AccountColumn::Number, 2), QStringLiteral("12"));
    EXPECT_EQ(list(AccountColumn::Commission, 2), QStringLiteral("8,5"));
    EXPECT_EQ(list(AccountColumn::AdvanceExpenses, 2), QStringLiteral("3"));
    EXPECT_EQ(list(AccountColumn::Supplier, 3), QStringLiteral("ALFA"));
}

// A sale added after the supplier's account was numbered (printed, say)
// carries no number yet: the account keeps its number, never taken for a
// new account to be numbered again.
// The supplier's rows are judged by their fields as plat::Trim leaves them:
// blanks around an account's number, date or price change nothing, any
// other difference does.
TEST(SaleAccountList, TheSupplierRowsAreJudgedByTheirFieldsTrimmed) {
    struct Case {
        const char* what;
        const char* number;
        const char* date;
        const char* price;
        bool unsaved;      // the list's account is still to be written on the row
        const char* named; // the row named as a price that cannot be read
    };
    // The list's account is number 61 of 14/12/2026 throughout, and the cases vary the day's row.
    // Blanks around a field are trimmed off, the one inside 6 1 is not. A price of blanks is
    // passed over as empty, whereas 12,5x is reported, with its outer blanks gone; neither price
    // makes the account unsaved.
    const Case cases[] = {
        {"as the list says", "61", "14/12/2026", "12,50", false, ""},
        {"blanks around each field", "  61 ", " 14/12/2026  ", "  12,50 ", false, ""},
        {"another number", "62", "14/12/2026", "12,50", true, ""},
        {"a blank inside the number", "6 1", "14/12/2026", "12,50", true, ""},
        {"another date", "61", "15/12/2026", "12,50", true, ""},
        {"no number yet", "", "", "12,50", true, ""},
        {"a price of blanks only", "61", "14/12/2026", "   ", false, ""},
        {"a price that is no number", "61", "14/12/2026", " 12,5x ", false,
         "riga 0001  ORATA  prezzo \"12,5x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable book(DayField::Count, 0);
        QStringList row(DayField::Count);
        row[DayField::RowNumber - 1] = QStringLiteral("0001");
        row[DayField::Supplier - 1] = QStringLiteral("ALFA");
        row[DayField::Species - 1] = QStringLiteral("ORATA");
        row[DayField::AccountNumber - 1] = QString::fromUtf8(c.number);
        row[DayField::AccountDate - 1] = QString::fromUtf8(c.date);
        row[DayField::Price - 1] = QString::fromUtf8(c.price);
        book.appendRow(row);
        QStringList account(AccountColumn::Count);
        account[AccountColumn::Supplier - 1] = QStringLiteral("ALFA");
        account[AccountColumn::Number - 1] = QStringLiteral("61");
        account[AccountColumn::Date - 1] = QStringLiteral("14/12/2026");
        EXPECT_EQ(AccountRowUnsaved(book, account), c.unsaved);
        const QStringList named = UnreadablePriceRows(book, QStringLiteral("ALFA"));
        EXPECT_EQ(named, *c.named ? QStringList{QString::fromUtf8(c.named)} : QStringList());
    }
}

TEST(SaleAccountList, ASaleAddedLaterJoinsTheNumberedAccount) {
    QList<QStringList> rows = {
        SaleRow("ALFA", "Orata", "1", "10"), SaleRow("ALFA", "Sarda", "1", "10"),
        SaleRow("ALFA", "Polpo", "1", "10"), SaleRow("BETA", "Orata", "1", "10"),
        SaleRow("BETA", "Sarda", "1", "10")};
    // Two sales carry number 41 and the later one a dash, as yet unnumbered. The last row alone
    // would make the account look new, so the number has to come from a row that has one.
    rows[0][DayField::AccountNumber - 1] = QStringLiteral("41");
    rows[1][DayField::AccountNumber - 1] = QStringLiteral("41");
    rows[2][DayField::AccountNumber - 1] = QStringLiteral("-");
    // 9999 counts as no number, so BETA stays unnumbered although this field is filled.
    rows[4][DayField::AccountNumber - 1] = QStringLiteral("9999");
    const TextTable list = BuildAccountRows(DayBookOf(rows));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list(AccountColumn::Supplier, 1), QStringLiteral("BETA"));
    EXPECT_TRUE(IsUnnumbered(list(AccountColumn::Number, 1)));
    EXPECT_EQ(list(AccountColumn::Supplier, 2), QStringLiteral("ALFA"));
    EXPECT_EQ(list(AccountColumn::Number, 2), QStringLiteral("41"));
}

TEST(SaleAccountList, NumbersAndUnnumberedAccounts) {
    // Reading stops at the first character that is no digit, so 7x gives 7 and abc gives 0.
    // Leading blanks and zeros do no harm, and 40000 is kept although it exceeds the 32767 of a
    // 16-bit integer.
    const QList<QPair<QString, int>> values = {{"12", 12},      {" 0042", 42},  {"", 0},
                                               {"abc", 0},      {"9999", 9999}, {"7x", 7},
                                               {"40000", 40000}};
    for (const auto& [text, value] : values)
        EXPECT_EQ(AccountNumberValue(text), value) << text.toStdString();
    // The value 9999 is read as a number above and still means unnumbered, like 0 and an empty
    // text.
    EXPECT_TRUE(IsUnnumbered("0"));
    EXPECT_TRUE(IsUnnumbered("9999"));
    EXPECT_TRUE(IsUnnumbered(""));
    EXPECT_FALSE(IsUnnumbered("12"));
}

TEST(SaleAccountList, SortByNumberKeepsEqualNumbersInOrder) {
    TextTable list(AccountColumn::Count, 0);
    // Sorted as texts, 1000 and 102 would come before 9. By value the order is 0, 9, 9, 102, 1000,
    // 9999, and B stays ahead of D because equal numbers keep the order they had.
    for (const auto& [number, supplier] : QList<QPair<QString, QString>>{
             {"102", "A"}, {"9", "B"}, {"0", "C"}, {"9", "D"}, {"9999", "E"}, {"1000", "F"}})
        list.appendRow(AccountRow(number, supplier, "0", "8"));
    SortAccountRowsByNumber(list);
    QStringList order;
    for (int i = 1; i <= list.rowCount(); ++i)
        order << list(AccountColumn::Supplier, i);
    EXPECT_EQ(order, QStringList({"C", "B", "D", "A", "F", "E"}));
}

TEST(SaleAccountList, ListAndHeaderLines) {
    TextTable list(AccountColumn::Count, 0);
    list.appendRow(AccountRow("12", "Pesca Nostra", "0", "8", ""));
    list.appendRow(
        AccountRow("7", "Cooperativa del Porto", "12,50", "10", "DDT 45 del 15/03/2024"));
    // The columns have fixed widths: the number is filled with zeros to five digits, supplier and
    // reference are filled or cut to 15 characters, and the expenses are filled to 7. Cooperativa
    // del Porto therefore ends after del, and the reference of the second account after 15/0.
    EXPECT_EQ(FormatAccountListLine(list, 1),
              QStringLiteral(" 00012 |15/03/2024|Pesca Nostra   |               |0      |8 %"));
    EXPECT_EQ(FormatAccountListLine(list, 2),
              QStringLiteral(" 00007 |15/03/2024|Cooperativa del|DDT 45 del 15/0|12,50  |10 %"));
    EXPECT_EQ(AccountListHeaderLine("NCV", "DataCV"),
              QStringLiteral("   NCV |   DataCV|   Fornitore   |     DDT_CV    |SpeAnt.|Prov.%"));
}

TEST(SaleAccountList, LastNumberToStoreNeverResetsTheNumbering) {
    // The account numbers of the list, top to bottom.
    const QList<QPair<QStringList, std::optional<qint16>>> cases = {
        {{"41", "42", "43"}, 43},     {{"41", "43", "9999"}, 43}, {{"0", ""}, std::nullopt},
        {{"", "9999"}, std::nullopt}, {{}, std::nullopt},         {{"0", " 100 "}, 100},
    };
    for (const auto& [numbers, expected] : cases) {
        TextTable accounts(AccountColumn::Count, 0);
        for (const QString& number : numbers)
            accounts.appendRow(AccountRow(number, "ALFA", "0", "8"));
        EXPECT_EQ(LastAccountNumberToStore(accounts), expected) << numbers.join(',').toStdString();
    }
}

// The account's reference box is the supplier's delivery note: confirmed,
// it reaches the sales, never the invoice reference a credit note keeps in
// the same field; a credit note's reference shown in the box (the account's
// first row is a credit note) is written nowhere.
TEST(SaleAccountList, TheDeliveryNoteNeverTakesACreditNotesInvoiceReference) {
    const QString invoiceRef = QStringLiteral("Rif.Fat. 352 - 18/12/2026");
    // A delivery note typed in the box goes to the sale's row, replacing its dash. A typed invoice
    // reference is dropped, and the dash remains.
    const struct {
        const char* typed;
        const char* saleAfter;
    } cases[] = {{"DDT 5 del 18/12", "DDT 5 del 18/12"}, {"Rif.Fat. 138 - 18/12/2026", "-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TextTable book =
            DayBookOf({SaleRow("ALFA", "Orata", "1", "10"), SaleRow("ALFA", "Cozze", "1", "-5")});
        book(DayField::AccountTransportRef, 1) = "-";
        book(DayField::AccountTransportRef, 2) = invoiceRef;
        AccountFieldValues v;
        v.number = "60";
        v.transportDocRef = QString::fromUtf8(c.typed);
        // Both rows count as written, since the credit note takes the account number even though
        // its reference is kept.
        EXPECT_EQ(WriteAccountFields(book, "ALFA", v), 2);
        EXPECT_EQ(book(DayField::AccountTransportRef, 1), QString::fromUtf8(c.saleAfter));
        EXPECT_EQ(book(DayField::AccountTransportRef, 2), invoiceRef);
        EXPECT_EQ(book(DayField::AccountNumber, 2), QStringLiteral("60"));
    }
}

TEST(SaleAccountList, WritingFieldsAndMovingAnAccountTouchOnlyItsSupplier) {
    // Three rows belong to ALFA: letter case and the trailing blank of the second are ignored, and
    // the credit note in row 4 counts as well.
    TextTable book =
        DayBookOf({SaleRow("ALFA", "Orata", "1", "10"), SaleRow("alfa ", "Sarda", "1", "10"),
                   SaleRow("BETA", "Orata", "1", "10"), SaleRow("ALFA", "Cozze", "1", "-5")});
    AccountFieldValues v;
    v.number = "41";
    v.date = "15/03/2024";
    v.commission = "8";
    EXPECT_EQ(WriteAccountFields(book, "ALFA", v), 3);
    for (int r : {1, 2, 4}) {
        EXPECT_EQ(book(DayField::AccountNumber, r), QStringLiteral("41"));
        EXPECT_EQ(book(DayField::Commission, r), QStringLiteral("8"));
        EXPECT_TRUE(book(DayField::AdvanceExpenses, r).isEmpty());
    }
    EXPECT_TRUE(book(DayField::AccountNumber, 3).isEmpty());

    // BETA's rows carry the same number by mistake: they stay BETA's.
    book(DayField::AccountNumber, 3) = "41";
    // A row moves when both number and supplier match. With the number alone BETA's row would
    // follow and the result would be 4.
    EXPECT_EQ(MoveAccountRows(book, "41", "ALFA", "ALFIO"), 3);
    EXPECT_EQ(book(DayField::Supplier, 1), QStringLiteral("ALFIO"));
    EXPECT_EQ(book(DayField::Supplier, 2), QStringLiteral("ALFIO"));
    EXPECT_EQ(book(DayField::Supplier, 3), QStringLiteral("BETA"));
}

TEST(SaleAccountCollect, SalesThenCreditNotesGroupedBySpeciesAndPriceText) {
    // What ALFA must get: weight 2 + 4 = 6 and 1 + 3 = 4 packages at 12,5, then weight 3 and 2
    // packages at 12,50, and the credit note at -3. The rows priced 0 and abc give no line.
    const TextTable book = DayBookOf({
        SaleRow("ALFA", "Orata", "2", "12,5", "10", "1"),
        SaleRow("BETA", "Orata", "9", "12,5"),
        SaleRow("ALFA", "Orata", "3", "12,50", "10", "2"),
        SaleRow("ALFA ", "Orata", "4", "12,5", "10", "3"),
        SaleRow("ALFA", "Sarda", "1", "0"),
        SaleRow("ALFA", "Sarda", "1", "abc"),
        SaleRow("alfa", "Cozze", "1", "-3"),
    });
    const TextTable all = CollectAccountLines(book, "ALFA", false);
    ASSERT_EQ(all.rowCount(), 3);
    EXPECT_EQ(all(DayField::Species, 1), QStringLiteral("Cozze"));
    // Equal price texts merge; 12,5 and 12,50 stay two lines.
    QMap<QString, QPair<QString, QString>> byPrice;
    // Keyed by price text, so the order of the two Orata lines does not matter.
    for (int r = 2; r <= 3; ++r)
        byPrice[all(DayField::Price, r)] = {all(DayField::Weight, r), all(DayField::Packages, r)};
    EXPECT_EQ(byPrice.value("12,5"), qMakePair(QStringLiteral("6"), QStringLiteral("4")));
    EXPECT_EQ(byPrice.value("12,50"), qMakePair(QStringLiteral("3"), QStringLiteral("2")));

    // The index of a run over all accounts finds the same rows.
    const SupplierRowIndex index(book);
    for (const QString supplier : {"ALFA", " alfa", "BETA", "GAMMA"}) {
        for (bool withoutCreditNotes : {false, true})
            EXPECT_EQ(CollectAccountLines(book, supplier, withoutCreditNotes, &index),
                      CollectAccountLines(book, supplier, withoutCreditNotes))
                << supplier.toStdString();
    }
    // The index lists book rows counted from 1, in rising order. Rows 5 and 6, whose prices give
    // no line, are in it, so the price is judged later, when the lines are collected.
    EXPECT_EQ(index.rowsOf("alfa "), (std::vector<int>{1, 3, 4, 5, 6, 7}));

    const TextTable sales = CollectAccountLines(book, "ALFA", true);
    EXPECT_EQ(sales.rowCount(), 2);

    const TextTable none = CollectAccountLines(book, "GAMMA", false);
    // A supplier without sales yields one blank row and not an empty table. ComputeSaleAccount
    // takes such a row without reporting it as unclassed.
    ASSERT_EQ(none.rowCount(), 1);
    EXPECT_EQ(none.row(1), none.blankRow());
}

TEST(SaleAccountCollect, IndexOfADayWithManySuppliers) {
    // Enough suppliers for the index's table to grow many times over.
    QList<QStringList> rows;
    // Supplier s returns after 200 rows, so Fornitore 0 stands in rows 1, 201 and 401. It is
    // looked up in another letter case and with a trailing blank.
    for (int i = 0; i < 600; ++i)
        rows << SaleRow(QStringLiteral("Fornitore %1").arg(i % 200), "Orata", "1", "10");
    const TextTable book = DayBookOf(rows);
    const SupplierRowIndex index(book);
    for (int s = 0; s < 200; ++s)
        EXPECT_EQ(index.rowsOf(QStringLiteral("fornitore %1 ").arg(s)),
                  (std::vector<int>{s + 1, s + 201, s + 401}))
            << s;
    EXPECT_TRUE(index.rowsOf("Nessuno").empty());
}

// The suppliers' registry read once for a print-all gives each account the
// addressee the walk gives it: the first row of a name, blanks and letter
// case aside, and nothing (all empty) for a supplier not there.
TEST(SaleAccountAddressee, RegistryIndexFindsWhatTheWalkFinds) {
    // The registry is part of the program's global data, reset before the test and again at its
    // end so that its three suppliers do not reach other tests.
    resetProgramState();
    TextTable& suppliers = Data().Suppliers;
    suppliers = TextTable(SupplierField::Count, 0);
    auto add = [&](const QString& name, const QString& street) {
        QStringList row(SupplierField::Count);
        row[SupplierField::Name1 - 1] = name;
        row[SupplierField::Street - 1] = street;
        row[SupplierField::VatNumber - 1] = street + QStringLiteral(" iva");
        suppliers.appendRow(row);
    };
    add(QStringLiteral("PESCA NORD"), QStringLiteral("Via Uno"));
    add(QStringLiteral(" Pesca Sud "), QStringLiteral("Via Due"));
    // The same name as the first one, in lower case. A lookup that let later rows win would give
    // Via Tre instead of Via Uno.
    add(QStringLiteral("pesca nord"), QStringLiteral("Via Tre"));
    const SupplierRegistryIndex index(suppliers);
    const struct {
        QString supplier, street;
    } cases[] = {{QStringLiteral("Pesca Nord"), QStringLiteral("Via Uno")},
                 {QStringLiteral("PESCA SUD "), QStringLiteral("Via Due")},
                 {QStringLiteral("Pesca Ovest"), QString()}};
    for (const auto& c : cases) {
        // New for each case, so nothing found for one supplier carries over to the next.
        SupplierAddressee walked, indexed;
        const bool walkedFound = FindSupplierAddressee(c.supplier, &walked);
        const bool indexedFound = FindSupplierAddressee(c.supplier, &indexed, &index);
        EXPECT_EQ(walked.lines.Street, c.street) << c.supplier.toStdString();
        EXPECT_EQ(walkedFound, !c.street.isEmpty());
        EXPECT_EQ(indexedFound, walkedFound) << c.supplier.toStdString();
        EXPECT_EQ(indexed.lines.Street, walked.lines.Street);
        EXPECT_EQ(indexed.lines.Name1, walked.lines.Name1);
        EXPECT_EQ(indexed.vatNumber, walked.vatNumber);
    }
    resetProgramState();
}

TEST(SaleAccountCollect, RowsOfAnotherVatRateStayLinesOfTheirOwn) {
    // The same species and price at 10% and at 4%: merged, the account's
    // classes would follow the first row's rate.
    const TextTable book = DayBookOf({SaleRow("ALFA", "Orata", "10", "10", "10"),
                                      SaleRow("ALFA", "Orata", "10", "10", "4"),
                                      SaleRow("ALFA", "Orata", "5", "10", "10")});
    const TextTable lines = CollectAccountLines(book, "ALFA", false);
    ASSERT_EQ(lines.rowCount(), 2);
    QMap<QString, QString> weightByRate;
    for (int r = 1; r <= 2; ++r)
        weightByRate[lines(DayField::VatRate, r)] = lines(DayField::Weight, r);
    EXPECT_EQ(weightByRate.value("10"), QStringLiteral("15"));
    EXPECT_EQ(weightByRate.value("4"), QStringLiteral("10"));
}

} // namespace
