// The preview lines of a computed account and the typing rules of the
// account boxes.

#include "ConsignmentTestSupport.h"

#include "consignment/AccountEntryBoxes.h"
#include "consignment/SaleAccountPreview.h"
#include "platform/Vb.h"

#include <gtest/gtest.h>

namespace {

TEST(SaleAccountPreview, LinesOfTheWorkedExample) {
    TextTable lines(DayField::Count, 0);
    // Only the fields the preview needs are filled. The code "SBG" is set to show that it stays
    // out of these lines, unlike in the manual account's preview.
    auto add = [&](const QString& species, const QString& w, const QString& p, const QString& vat) {
        QStringList row(DayField::Count);
        row[DayField::Species - 1] = species;
        row[DayField::Weight - 1] = w;
        row[DayField::Price - 1] = p;
        row[DayField::VatRate - 1] = vat;
        row[DayField::FaoCode - 1] = "SBG";
        lines.appendRow(row);
    };
    add("Orata di allevamento grande", "1234,5", "0,1", "10");
    add("Spigola", "5", "10", "22");
    // A rate of 5 belongs to no class. Its 0,50 is missing from the 173,45 of taxable amounts, yet
    // the line is still printed, with the rate as "05%", and its kilo counts in the 1240,50.
    add("Rombo", "1", "0,5", "5");
    const QStringList row = AccountRow("41", "ALFA", "10", "8", "DDT 7");
    const SaleAccount a = ComputeSaleAccount(row, lines, SaleAccountOptions{});
    const QStringList preview = SaleAccountPreviewLines(
        {"Cooperativa Alba", "X", "Via Molo 9", "63100 Ascoli"}, row, a, SaleAccountOptions{});
    // The commission is 8% of 173.45, rounded to 13.88. Class 1 is 123.45 - 9.876 = 113.57 with
    // VAT 11.36, class 2 is 46 with 10.12, together 181.05, and 10 of expenses leaves 171.05.
    // Species are cut or filled to 20 characters, and the "X" of the address is not printed.
    const QStringList expected = {
        "Spett.le  Cooperativa Alba",
        "Via Molo 9 63100 Ascoli",
        " ",
        "Num Conto Vendita: 41",
        "Data: 15/03/2024",
        "Rif. DDT/Bolla n. DDT 7",
        " ",
        "Nr.  Qualità                Kg.   Prezzo  Importo Iva",
        " ",
        "001  Orata di allevamento : 1.234,500 x 0,10 = 123,45 + 10% ",
        "002  " + QString("Spigola").leftJustified(20) + " : 5,000 x 10,00 = 50,00 + 22% ",
        "003  " + QString("Rombo").leftJustified(20) + " : 1,000 x 0,50 = 0,50 + 05% ",
        " ",
        "Totale Imponibile = 173,45",
        "Totale commissioni (8,00 %) = 13,88",
        "Imponibile 10% = 113,57",
        "Iva 10% = 11,36",
        "Imponibile 22% = 46,00",
        "Iva 22% = 10,12",
        "Totale  = 181,05",
        "Spese anticipate = 10,00",
        "Totale = 171,05",
        " ",
        "Kg Totali 1240,50",
        " ",
        "ESC per tornare....",
    };
    EXPECT_EQ(preview, expected);
}

// Here a line at 4% does pay commission, unlike in a manual account: 4 less 10% leaves 3,60.
TEST(SaleAccountPreview, NoExpensesNoSecondTotalAndSmallCommission) {
    TextTable lines(DayField::Count, 1);
    lines(DayField::Species, 1) = "Cozze";
    lines(DayField::Weight, 1) = "2";
    lines(DayField::Price, 1) = "2";
    lines(DayField::VatRate, 1) = "4";
    const QStringList row = AccountRow("41", "ALFA", "0", "10");
    const SaleAccount a = ComputeSaleAccount(row, lines, SaleAccountOptions{});
    const QStringList preview =
        SaleAccountPreviewLines({"A", "", "B", "C"}, row, a, SaleAccountOptions{});
    EXPECT_TRUE(preview.contains("Totale commissioni (10,00 %) = 0,40"));
    EXPECT_TRUE(preview.contains("Imponibile 4% = 3,60"));
    EXPECT_FALSE(preview.filter("Spese anticipate").size());
    // The first total is written with two blanks before the equals sign, so this text with one
    // blank can match only the total after expenses, which must be absent when they are 0.
    EXPECT_EQ(preview.filter("Totale =").size(), 0);
    EXPECT_EQ(preview[1], QStringLiteral("B C"));
}

// Return and Down circle through boxes 2, 3, 4 and 5 and back to 2. Up is not the exact reverse:
// it goes from 2 and from 0 to 5, but does nothing in 5. Boxes 1 and 6 start no move in these
// cases, and -1 leaves the focus alone.
TEST(AccountEntryBoxes, FocusMoves) {
    using namespace plat;
    const QList<std::tuple<int, int, int>> cases = {
        {2, vbKeyReturn, 3},  {3, vbKeyDown, 4},  {4, vbKeyReturn, 5}, {5, vbKeyReturn, 2},
        {0, vbKeyReturn, -1}, {6, vbKeyDown, -1}, {0, vbKeyUp, 5},     {2, vbKeyUp, 5},
        {3, vbKeyUp, 2},      {4, vbKeyUp, 3},    {5, vbKeyUp, -1},    {1, vbKeyUp, -1},
        {3, vbKeyLeft, -1},
    };
    for (const auto& [box, key, target] : cases)
        EXPECT_EQ(AccountBoxFocusTarget(box, key), target) << box << " " << key;
}

TEST(AccountEntryBoxes, NumberBoxesTakeDigitsAndOneDecimal) {
    // Types the keys one by one, passing the text so far, because the treatment of a separator
    // depends on whether one is already there. A returned character 9 counts as nothing typed.
    auto type = [](int box, const QString& keys, QChar decimal) {
        QString text;
        for (QChar k : keys) {
            const QChar c = AccountBoxCharacter(box, k, text, decimal);
            if (c.unicode() != 9) text += c;
        }
        return text;
    };
    EXPECT_EQ(type(4, "12.5", QLatin1Char(',')), QStringLiteral("12,5"));
    EXPECT_EQ(type(4, "8,5", QLatin1Char('.')), QStringLiteral("8.5"));
    // What is no number stays as typed, to be refused when read, never made
    // into another number.
    EXPECT_EQ(type(5, "a", QLatin1Char(',')), QStringLiteral("a"));
    // The first point becomes the decimal comma and the typed comma stays, which leaves two commas
    // and so no valid number. In the next check the point comes after a comma and is kept as it
    // is.
    EXPECT_EQ(type(5, "1.234,5", QLatin1Char(',')), QStringLiteral("1,234,5"));
    EXPECT_EQ(type(5, "1,2.-x3", QLatin1Char(',')), QStringLiteral("1,2.-x3"));
    EXPECT_EQ(type(4, "-5", QLatin1Char('.')), QStringLiteral("-5"));
    EXPECT_EQ(type(3, "DDT 4/a", QLatin1Char(',')), QStringLiteral("DDT 4/a"));
    // Backspace must pass through unchanged even when the text already holds a decimal, or the box
    // could not be corrected.
    EXPECT_EQ(AccountBoxCharacter(4, QChar(8), "1,2", QLatin1Char(',')), QChar(8));
}

// Box 3 gets the date added after its text without looking for one already there, so a second
// double click adds it again. Box 2 is replaced by the date, and box 0 keeps its text.
TEST(AccountEntryBoxes, DoubleClickTexts) {
    EXPECT_EQ(AccountBoxDoubleClickText(3, "DDT 45", "15/03/2024"),
              QStringLiteral("DDT 45 del 15/03/2024"));
    EXPECT_EQ(AccountBoxDoubleClickText(3, "DDT 45 del 15/03/2024", "15/03/2024"),
              QStringLiteral("DDT 45 del 15/03/2024 del 15/03/2024"));
    EXPECT_EQ(AccountBoxDoubleClickText(2, "ALFA", "15/03/2024"), QStringLiteral("15/03/2024"));
    EXPECT_EQ(AccountBoxDoubleClickText(0, "41", "15/03/2024"), QStringLiteral("41"));
}

} // namespace
