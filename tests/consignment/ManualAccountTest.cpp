// The manual consignment accounts as plain functions: the account list read
// from the day book, the lines of one account, the computation, the summary
// file's lines, the preview lines and the boxes' focus moves.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountSummaryFile.h"
#include "consignment/ManualAccount.h"
#include "platform/Vb.h"

#include <gtest/gtest.h>

namespace {

// A sale row of a manual account: number, date, reference, expenses and
// commission as the user typed them in the editor.
QStringList ManualRow(const QString& number, const QString& supplier, const QString& species,
                      const QString& weight, const QString& price,
                      const QString& vat = QStringLiteral("10"),
                      const QString& date = QStringLiteral("14/03/2024"),
                      const QString& ref = QStringLiteral("DDT 5"),
                      const QString& expenses = QStringLiteral("5"),
                      const QString& commission = QStringLiteral("10")) {
    // DayField numbers count from 1, as the table's columns do, while a QStringList counts from 0,
    // hence the - 1 on each index. These five assignments overwrite whatever SaleRow put in the
    // fields.
    QStringList r = SaleRow(supplier, species, weight, price, vat);
    r[DayField::AccountNumber - 1] = number;
    r[DayField::AccountDate - 1] = date;
    r[DayField::AccountTransportRef - 1] = ref;
    r[DayField::AdvanceExpenses - 1] = expenses;
    r[DayField::Commission - 1] = commission;
    return r;
}

// The three rates define the VAT classes: a line belongs to the class whose rate equals its own
// VAT. A caller can make two classes collide by passing equal rates, or leave a line without a
// class by giving it a rate that is none of the three.
SaleAccountOptions rates(double r1 = 10, double r2 = 22, double r3 = 4) {
    SaleAccountOptions o;
    o.VatRate1 = r1;
    o.VatRate2 = r2;
    o.VatRate3 = r3;
    return o;
}

// The decimal character is state shared beyond one test, so it is set to a comma before each test
// and reset after it. The typed "2,5" and "1,333" and the expected "7,92" all rely on the comma.
class ManualAccountTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetSystemDecimalChar(QLatin1Char(',')); }
    void TearDown() override { plat::ResetSystemDecimalChar(); }

    // The worked example: 10 kg at 5 (VAT 10), 4 kg at 10 (VAT 22), 2 kg at 3 (VAT 4).
    static TextTable example() {
        // One line falls in each class of rates(), and the species differ, so collecting account 7
        // keeps three separate lines instead of merging them.
        return DayBookOf({ManualRow("7", "Pescheria Rossi", "Orata", "10", "5", "10"),
                          ManualRow("7", "Pescheria Rossi", "Rombo", "4", "10", "22"),
                          ManualRow("7", "Pescheria Rossi", "Sogliola", "2", "3", "4")});
    }
};

// The amounts are 50, 40 and 6. Gross is 50 + 40 = 90, and the commission is 10% of that, 9. It is
// taken off class by class: 50 - 5 = 45 and 40 - 4 = 36, while class 3 keeps its full 6. With VAT
// of 4.5, 7.92 and 0.24 the total is 87 + 12.66 = 99.66, and the 5 of expenses leaves 94.66 net.
TEST_F(ManualAccountTest, WorkedExampleLeavesClassThreeOutOfGrossAndCommission) {
    TextTable lines = CollectManualAccountRows(example(), "7");
    const SaleAccount a =
        ComputeManualSaleAccount(AccountRow("7", "Pescheria Rossi", "5", "10"), lines, rates());
    const SaleAccountTotals& t = a.Totals;
    EXPECT_NEAR(t.Gross, 90, 1e-9);
    EXPECT_NEAR(t.Commission, 9, 1e-9);
    EXPECT_NEAR(t.Taxable1, 45, 1e-9);
    EXPECT_NEAR(t.Taxable2, 36, 1e-9);
    EXPECT_NEAR(t.Taxable3, 6, 1e-9);
    EXPECT_NEAR(t.Vat1, 4.5, 1e-9);
    EXPECT_NEAR(t.Vat2, 7.92, 1e-9);
    EXPECT_NEAR(t.Vat3, 0.24, 1e-9);
    EXPECT_NEAR(t.Total, 99.66, 1e-9);
    EXPECT_NEAR(t.Net, 94.66, 1e-9);
    EXPECT_TRUE(a.UnclassedLines.isEmpty());

    // The order of these lines is part of the file's format: class 2 with its VAT comes before
    // class 1. Class 3 has no line of its own, so the printed taxables and VAT add up to 93.42,
    // and the missing 6.24 shows only inside the total. The supplier's name is written trimmed.
    EXPECT_EQ(ManualSummaryFileLines(" Pescheria Rossi ", t),
              QStringList({"Pescheria Rossi", "90", "9", "36", "7,92", "45", "4,5", "99,66", "5",
                           "94,66", "no"}));
}

TEST_F(ManualAccountTest, ComputationEdgeCases) {
    // The amounts are what the computation must return for the rows after they pass through the
    // collection. The unclassed list holds positions among the collected lines, counted from 1.
    struct Case {
        const char* name;
        QList<QStringList> rows;
        SaleAccountOptions options;
        QString expenses, commission;
        double gross, commissionAmount, taxable1, taxable2, class3, total;
        QList<int> unclassed;
    };
    const QList<Case> cases = {
        {"equal rates: class 2 takes the line",
         {ManualRow("1", "Pescheria Rossi", "Orata", "10", "5", "10")},
         rates(10, 10, 4),
         "0",
         "10",
         50,
         5,
         0,
         45,
         0,
         49.5,
         {}},
        {"a rate of no class counts nowhere",
         {ManualRow("1", "Pescheria Rossi", "Orata", "10", "5", "10"),
          ManualRow("1", "Pescheria Rossi", "Rombo", "3", "10", "5")},
         rates(),
         "0",
         "10",
         50,
         5,
         45,
         0,
         0,
         49.5,
         {2}},
        {"only class 3: no gross, no commission",
         {ManualRow("1", "Pescheria Rossi", "Orata", "10", "5", "4")},
         rates(),
         "0",
         "10",
         0,
         0,
         0,
         0,
         50,
         52,
         {}},
        {"a negative commission and expenses read without sign",
         {ManualRow("1", "Pescheria Rossi", "Orata", "10", "5", "10")},
         rates(),
         "-2",
         "-8",
         50,
         4,
         46,
         0,
         0,
         50.6,
         {}},
        {"a line amount is rounded to the cent, its VAT once more",
         {ManualRow("1", "Pescheria Rossi", "Orata", "3", "1,333", "4")},
         rates(),
         "0",
         "0",
         0,
         0,
         0,
         0,
         4.00,
         4.16,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The collected table is kept in a variable that can be changed because the computation
        // also writes to it, as the description test below shows for the species.
        TextTable lines = CollectManualAccountRows(DayBookOf(c.rows), "1");
        const SaleAccount a = ComputeManualSaleAccount(
            AccountRow("1", "Pescheria Rossi", c.expenses, c.commission), lines, c.options);
        EXPECT_NEAR(a.Totals.Gross, c.gross, 1e-9);
        EXPECT_NEAR(a.Totals.Commission, c.commissionAmount, 1e-9);
        EXPECT_NEAR(a.Totals.Taxable1, c.taxable1, 1e-9);
        EXPECT_NEAR(a.Totals.Taxable2, c.taxable2, 1e-9);
        EXPECT_NEAR(a.Totals.Taxable3, c.class3, 1e-9);
        EXPECT_NEAR(a.Totals.Total, c.total, 1e-9);
        // Expenses lower the net whatever their sign: with "-2" the net is 50.6 - 2 = 48.6, not
        // 52.6.
        EXPECT_NEAR(a.Totals.Net, c.total - std::fabs(plat::Val(c.expenses)), 1e-9);
        EXPECT_EQ(a.UnclassedLines, c.unclassed);
    }
}

// Rows 1 and 3 share number, species and price once the blanks of " 7 " are ignored, so their
// weights add up to 12,5. Row 4 has another price and stays a line of its own, and row 2 belongs
// to account 8, so its 99 kg must not leak in.
TEST_F(ManualAccountTest, LinesOfOneAccountGroupedBySpeciesAndPrice) {
    const TextTable book = DayBookOf({ManualRow("7", "Pescheria Rossi", "Orata", "10", "5"),
                                      ManualRow("8", "Ittica Bianchi", "Orata", "99", "5"),
                                      ManualRow(" 7 ", "Pescheria Rossi", "Orata", "2,5", "5"),
                                      ManualRow("7", "Pescheria Rossi", "Orata", "1", "6")});
    const TextTable lines = CollectManualAccountRows(book, "7");
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines(DayField::Weight, 1), "12,5");
    // Merged into the first of its rows in the day book, whose number stays.
    EXPECT_EQ(lines(DayField::AccountNumber, 1), "7");
    EXPECT_EQ(lines(DayField::Price, 2), "6");
    EXPECT_EQ(CollectManualAccountRows(book, "9").rowCount(), 1); // an empty line, no rows
}

// The rows of an account number, as a run's index and a single account's
// collection find them, and the other suppliers of the number: exactly the
// rows whose number, trimmed, compares equal to the number as given (case
// ignored; "07" is not "7"), in day-book order, in the program's locale and
// in the "C" one.
TEST_F(ManualAccountTest, RowsAndOtherSuppliersOfAnAccountNumber) {
    struct Row {
        QString number, supplier, price = QStringLiteral("5");
    };
    // The rows are day-book row numbers counted from 1. The other suppliers are listed trimmed, in
    // order of first appearance. A name equal to the given supplier is skipped whatever its letter
    // case, but repeats among the others are dropped only when their text is identical: for Rossi,
    // both "Ittica Bianchi" and "ITTICA BIANCHI" are expected, while the copy with trailing blanks
    // adds nothing.
    struct Lookup {
        QString number, supplier;
        std::vector<int> rows;
        QStringList others;
    };
    struct Case {
        const char* name;
        QList<Row> day;
        QList<Lookup> lookups;
    };
    const QString rossi = QStringLiteral("Pescheria Rossi");
    const QString bianchi = QStringLiteral("Ittica Bianchi");
    const QString blu = QStringLiteral("Mare Blu");
    // An empty number is looked up like the rest: it finds the rows whose number is empty or
    // blank, here 2 and 5, and not the "0" or "9999" ones. A supplier need not own a row of the
    // number he is asked with: Rossi asking for 6 gets Blu as the other supplier.
    const QList<Case> cases = {
        {"blanks around the number",
         {{" 7", rossi},
          {"8", rossi},
          {"7  ", rossi},
          {"7", rossi},
          {"  7  ", rossi},
          {"17", rossi}},
         {{"7", rossi, {1, 3, 4, 5}, {}},
          {"8", rossi, {2}, {}},
          // The number is taken as given: the print trims it first.
          {" 7", rossi, {}, {}}}},
        {"leading zeros make another number",
         {{"07", rossi}, {"7", bianchi}, {"007", blu}, {" 07", rossi}},
         {{"7", bianchi, {2}, {}}, {"07", rossi, {1, 4}, {}}, {"007", blu, {3}, {}}}},
        {"letter case does not count, accents do",
         {{"7a", rossi}, {"7A", rossi}, {"7à", bianchi}, {" 7a ", rossi}, {"7À", bianchi}},
         {{"7A", rossi, {1, 2, 4}, {}}, {"7a", rossi, {1, 2, 4}, {}}, {"7à", bianchi, {3, 5}, {}}}},
        {"a number shared by two suppliers",
         {{"5", rossi},
          {"5", bianchi},
          {"6", blu},
          {"5", " pescheria rossi "},
          {"5", "ITTICA BIANCHI"},
          {"5", bianchi + "  "},
          {"5", blu}},
         {{"5", rossi, {1, 2, 4, 5, 6, 7}, {bianchi, "ITTICA BIANCHI", blu}},
          {"5", "ittica bianchi", {1, 2, 4, 5, 6, 7}, {rossi, "pescheria rossi", blu}},
          {"6", rossi, {3}, {blu}},
          {"6", blu, {3}, {}}}},
        {"credit notes stay in day-book order",
         {{"3", rossi, "5"},
          {"3", rossi, "-5"},
          {"4", rossi, "-2"},
          {"3", rossi, "6"},
          {"3", rossi, "-1,5"}},
         {{"3", rossi, {1, 2, 4, 5}, {}}, {"4", rossi, {3}, {}}}},
        {"rows not numbered yet",
         {{"9999", rossi}, {"", bianchi}, {"9999", bianchi}, {"0", rossi}, {"  ", blu}},
         {{"9999", rossi, {1, 3}, {bianchi}},
          {"", bianchi, {2, 5}, {blu}},
          {"0", rossi, {4}, {}},
          {"1", rossi, {}, {}}}},
        {"the empty day", {}, {{"1", rossi, {}, {}}, {"", rossi, {}, {}}}},
    };

    // A default-constructed QLocale holds the current default, which the loop replaces for the
    // whole process. The loop uses EXPECT checks, which do not leave the function on failure, so
    // the restoring line at the end is still reached.
    const QLocale previous;
    for (const QLocale& locale : {QLocale(QLocale::Italian, QLocale::Italy), QLocale::c()}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + ": " + c.name);
            QList<QStringList> rows;
            for (const Row& r : c.day) {
                // A species of its own for each row: the grouping of the
                // collected lines, which sorts by species, keeps them in
                // day-book order and merges none.
                rows << ManualRow(
                    r.number, r.supplier,
                    QStringLiteral("Specie %1").arg(rows.size() + 1, 2, 10, QLatin1Char('0')), "1",
                    r.price);
            }
            const TextTable book = DayBookOf(rows);
            // The index is built once for the table and serves each lookup of the case, as it
            // would in a run over many accounts.
            const AccountNumberRowIndex index(book);
            for (const Lookup& l : c.lookups) {
                // Made by QString::arg: GCC 12 at -O3 takes the quotes added
                // around a std::string for overlapping copies (a false
                // -Wrestrict, which every build turns into an error).
                SCOPED_TRACE(QStringLiteral("\"%1\"").arg(l.number).toStdString());
                EXPECT_EQ(index.rowsOf(l.number), l.rows);
                // Whole rows are compared, not just their numbers, so the collection must hand
                // over each unmerged row with its fields unchanged, including the blanks around
                // the account number.
                QList<QStringList> expected;
                for (int r : l.rows)
                    expected << book.row(r).toList();
                // An account without rows still yields one line, made of DayField::Count empty
                // fields, so the expected list is never empty either.
                if (expected.isEmpty()) expected << QStringList(DayField::Count, QString());
                // A null index makes the collection find the rows by itself. Both ways must give
                // the same lines, or an account would differ depending on whether it is computed
                // alone or in a run.
                const AccountNumberRowIndex* const indexes[] = {&index, nullptr};
                for (const AccountNumberRowIndex* given : indexes) {
                    const TextTable lines = CollectManualAccountRows(book, l.number, given);
                    QList<QStringList> collected;
                    for (int i = 1; i <= lines.rowCount(); ++i)
                        collected << lines.row(i).toList();
                    EXPECT_EQ(collected, expected) << (given ? "run's index" : "own index");
                }
                EXPECT_EQ(OtherSuppliersOfAccountNumber(book, l.supplier, l.number, index),
                          l.others);
            }
        }
    }
    // Without this the "C" locale of the last pass would stay the default for the tests that
    // follow in the same process.
    QLocale::setDefault(previous);
}

// The row goes straight to the computation, without the collection, so its fields arrive exactly
// as written here, with the blanks around the code.
TEST_F(ManualAccountTest, DescriptionWithSizeProcessingAndZone) {
    QStringList row = ManualRow("1", "Pescheria Rossi", "Orata (Sparus aurata)", "1", "5");
    row[DayField::FaoCode - 1] = " SBA ";
    row[DayField::Size - 1] = "T02 Media";
    row[DayField::Processing - 1] = "L01 Intero";
    row[DayField::CatchZone - 1] = "A0227 - Atlantico nord-orientale";
    SaleAccountOptions with = rates();
    // This one switch brings in size, processing and zone together. The code is trimmed, the
    // species loses its bracketed part, size and processing lose their leading codes ("T02 Media"
    // gives "Media"), and the zone keeps only its code, "A0227".
    with.WithSize = true;
    TextTable lines = DayBookOf({row});
    SaleAccount a =
        ComputeManualSaleAccount(AccountRow("1", "Pescheria Rossi", "0", "0"), lines, with);
    EXPECT_EQ(a.Lines[0].Description, "SBA Orata Media Intero A0227");
    // The computation shortens the species in the caller's table as well, so a table that has been
    // through it no longer holds the original text.
    EXPECT_EQ(lines(DayField::Species, 1), "Orata");
    // A fresh table is needed because the first computation has already changed the other one.
    // Without the switch the code is not trimmed: " SBA ", a blank and "Orata" give the two blanks
    // in the middle.
    TextTable plain = DayBookOf({row});
    a = ComputeManualSaleAccount(AccountRow("1", "Pescheria Rossi", "0", "0"), plain, rates());
    EXPECT_EQ(a.Lines[0].Description, " SBA  Orata");
}

TEST_F(ManualAccountTest, AccountListFromTheDayBookSortedByNumber) {
    // Sorted by field 11 as text: "100" < "12" < "7" < "9".
    const TextTable book = DayBookOf({
        ManualRow("100", "Ittica Bianchi", "Orata", "1", "5", "10", "14/03/2024", "DDT 100", "0",
                  "8"),
        ManualRow("12", "Pescheria Rossi", "Orata", "1", "5", "10", "13/03/2024", "DDT 1", "2,5",
                  "10"),
        ManualRow("7", "Ittica Bianchi", "Orata", "1", "5", "10", "01/03/2024", "DDT 9"),
        ManualRow("7", "Ittica Bianchi", "Rombo", "1", "5", "10", "02/03/2024", "DDT 9"),
        ManualRow("7", "Ittica Bianchi", "Rombo", "1", "5", "10", "", "Rif. NC 3", "1.5", "9"),
        ManualRow("9", "Pescheria Rossi", "Orata", "1", "5", "10", "13/03/2024", "DDT 2", "0", "0"),
    });
    // The second argument is the day's date, used for an account whose describing row has no valid
    // date.
    const ManualAccountListResult r = BuildManualAccountRows(book, "15/03/2024");
    // Six rows give four accounts, since the three rows of number 7 become one.
    ASSERT_EQ(r.rows.rowCount(), 4);
    QStringList numbers;
    for (int k = 1; k <= 4; ++k)
        numbers << r.rows(AccountColumn::Number, k);
    // The accounts come out in the reverse of the text order, so "9" is first and "100" last.
    EXPECT_EQ(numbers, QStringList({"9", "7", "12", "100"}));
    // Account 7 is described by its last row: no valid date, the day's date;
    // its credit-note reference gives way to the supplier's first transport
    // document in the rows and boxes, and in the list line as well.
    EXPECT_EQ(r.rows.row(2),
              QStringList({"7", "15/03/2024", "Ittica Bianchi", "DDT 100", "1,5", "9"}));
    // The line has fixed widths of 5, 10, 19, 19, 7 and 7 characters between the bars, with the
    // number filled with zeros. The header further down uses the same widths, and the two must
    // change together or the columns no longer line up.
    EXPECT_EQ(r.lines[1],
              "00007|15/03/2024|Ittica Bianchi     |DDT 100            | 1,5   | 9%    ");
    EXPECT_EQ(r.lines[2],
              "00012|13/03/2024|Pescheria Rossi    |DDT 1              | 2,5   | 10%   ");
    EXPECT_EQ(ManualAccountListHeader("NCV", "data CV", "Fornitore", "DDT_CV"),
              " NCV | data CV  |Fornitore          |DDT_CV             |SpeAnt.|Prov. %");
}

// Rows without a number are no account yet: each supplier's are listed on
// a line of their own under his name, never gathered under another's.
TEST_F(ManualAccountTest, AccountListWithoutNumbers) {
    const QStringList rossi = SaleRow("Pescheria Rossi", "Orata", "1", "5");
    const QStringList bianchi = SaleRow("Ittica Bianchi", "Rombo", "2", "5");
    QStringList marked = SaleRow("Mare Blu", "Sarda", "1", "5");
    marked[DayField::AccountNumber - 1] = "9999";
    // The expected orders follow the book from its end. In the first case Rossi's third row is met
    // before Bianchi's second, so he is listed first; in the second case Bianchi is. The 9999 mark
    // is listed like an ordinary number.
    const struct {
        const char* what;
        QList<QStringList> rows;
        QStringList expected; // number and supplier of each line
    } cases[] = {
        {"no row numbered", {rossi, bianchi, rossi}, {"|Pescheria Rossi", "|Ittica Bianchi"}},
        {"some rows numbered",
         {rossi, bianchi, ManualRow("3", "Ittica Bianchi", "Orata", "1", "5"), marked},
         {"9999|Mare Blu", "3|Ittica Bianchi", "|Ittica Bianchi", "|Pescheria Rossi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ManualAccountListResult r = BuildManualAccountRows(DayBookOf(c.rows), "15/03/2024");
        QStringList listed;
        for (int k = 1; k <= r.rows.rowCount(); ++k) {
            listed << r.rows(AccountColumn::Number, k) + "|" + r.rows(AccountColumn::Supplier, k);
            // Row k and text line k - 1 describe the same account. QStringList::value gives an
            // empty string past the end, so a list that is too short fails the check instead of
            // stopping the program.
            EXPECT_TRUE(r.lines.value(k - 1).contains(r.rows(AccountColumn::Supplier, k)));
        }
        EXPECT_EQ(listed, c.expected);
    }
    // The list is never empty: a day book without rows gives one empty line.
    const ManualAccountListResult none = BuildManualAccountRows(DayBookOf({}), "15/03/2024");
    ASSERT_EQ(none.rows.rowCount(), 1);
    EXPECT_EQ(none.rows.row(1), QStringList(6, QString()));
    ASSERT_EQ(none.lines.size(), 1);
    // An empty number is printed as five zeros in the line, although the row itself keeps it
    // empty.
    EXPECT_TRUE(none.lines[0].startsWith("00000||"));
}

// A credit note's invoice reference is no transport document: the list's
// line shows the supplier's transport document, as the boxes and the paper
// do, never "Rif.Fat.".
TEST_F(ManualAccountTest, TheListLineShowsTheTransportDocumentNotTheCreditNotesInvoice) {
    QStringList sale = ManualRow("57", "Pescheria Rossi", "Orata", "1", "5");
    sale[DayField::AccountTransportRef - 1] = "DDT 5";
    QStringList note = ManualRow("57", "Pescheria Rossi", "Orata", "1", "-5");
    note[DayField::AccountTransportRef - 1] = "Rif.Fat. 9 - 11/12/26";
    // The note is placed after the sale because an account is described by its last row. In the
    // other order the sale's own reference would be taken and the replacement would go untested.
    const ManualAccountListResult r = BuildManualAccountRows(DayBookOf({sale, note}), "15/03/2024");
    ASSERT_EQ(r.rows.rowCount(), 1);
    EXPECT_EQ(r.rows(AccountColumn::TransportDocRef, 1), "DDT 5");
    ASSERT_EQ(r.lines.size(), 1);
    // The bar before and the blank after tie the match to the start of the column and to the whole
    // number, so "DDT 55" would not pass.
    EXPECT_TRUE(r.lines[0].contains("|DDT 5 ")) << r.lines[0].toStdString();
    EXPECT_FALSE(r.lines[0].contains("Rif.")) << r.lines[0].toStdString();
}

// The computation must run before the preview, which prints the account's figures. The empty
// second entry of the address leaves no line or gap, and street and town share one line.
TEST_F(ManualAccountTest, PreviewLines) {
    TextTable lines = CollectManualAccountRows(example(), "7");
    const QStringList row = AccountRow("7", "Pescheria Rossi", "5", "10", "DDT 5", "14/03/2024");
    SaleAccount a = ComputeManualSaleAccount(row, lines, rates());
    const QStringList out = ManualAccountPreviewLines(
        {"Pescheria Rossi", "", "Via Porto 1", "60100 Ancona"}, row, a, rates());
    EXPECT_EQ(out.mid(0, 4), QStringList({"Spett.le  Pescheria Rossi", "Via Porto 1 60100 Ancona",
                                          " ", "Num Conto Vendita: 7"}));
    EXPECT_TRUE(out.contains("Rif. DDT/Bolla n. DDT 5"));
    EXPECT_TRUE(out.contains("001  SBG Orata : 10,00 x 5,00 = 50,00 + 10% "));
    EXPECT_TRUE(out.contains("Totale commissioni (10,00 %) = 9,00"));
    // Class 3 is printed before classes 1 and 2, so its line anchors the check of the order that
    // follows. The assertion must stop the test when it is missing: indexOf would give -1, and the
    // slice would start at the top of the preview.
    const int first = int(out.indexOf("Imponibile 4% = 6,00 Iva 4% = 0,24"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(out.mid(first + 1, 5),
              QStringList({"Imponibile 10% = 45,00 Iva 10% = 4,50",
                           "Imponibile 22% = 36,00 Iva 22% = 7,92", "Totale  =99,66",
                           "Spese anticipate = 5,00", "Totale =94,66"}));
    EXPECT_EQ(out.last(), "ESC per tornare....");

    // Equal rates: a line at 10 shows its class-1 part (0) and its class-2 amount.
    TextTable one = DayBookOf({ManualRow("1", "Pescheria Rossi", "Orata", "10", "5", "10")});
    TextTable oneLines = CollectManualAccountRows(one, "1");
    a = ComputeManualSaleAccount(AccountRow("1", "Pescheria Rossi", "0", "0"), oneLines,
                                 rates(10, 10, 4));
    EXPECT_TRUE(ManualAccountPreviewLines({}, AccountRow("1", "x", "0", "0"), a, rates(10, 10, 4))
                    .contains("001  SBG Orata : 10,00 x 5,00 = 0,00 + 10% 50,00 + 10% "));
}

// Return and Down go to the next box, Up to the previous one, and -1 means the focus stays. The
// moves do not wrap: box 5 has no next and box 0 no previous. Other keys, such as F2, move
// nothing.
TEST_F(ManualAccountTest, BoxFocusMoves) {
    struct Case {
        int index, key, target;
    };
    for (const Case& c :
         {Case{0, plat::vbKeyReturn, 1}, Case{4, plat::vbKeyDown, 5}, Case{5, plat::vbKeyDown, -1},
          Case{5, plat::vbKeyReturn, -1}, Case{3, plat::vbKeyUp, 2}, Case{0, plat::vbKeyUp, -1},
          Case{2, plat::vbKeyF2, -1}}) {
        EXPECT_EQ(ManualBoxFocusTarget(c.index, c.key), c.target) << c.index << " " << c.key;
    }
}

} // namespace
