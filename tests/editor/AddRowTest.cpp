// Adding a sale line without the editor window: whether the add goes ahead,
// the consignment boxes of a new or rewritten row, and what the next line of
// the same sale keeps.

#include "editor/AddRow.h"

#include "core/Globals.h"
#include "store/RecordFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace box;

// The checks have an order: a refused entry stops the add even on a placeholder day, a placeholder
// day goes before the question whether adding is offered, and only then can the row be added. An
// invalid entry on a placeholder day thus gives ReplacePlaceholder.
TEST(AddRow, WhatAnAddDoesAfterTheCheck) {
    struct Case {
        short validation;
        bool placeholderDay, addOffered;
        AddStart expected;
    } cases[] = {
        {kEntryRefused, false, true, AddStart::Refused},
        {kEntryRefused, true, true, AddStart::Refused}, // refused before the placeholder
        {kEntryValid, true, false, AddStart::ReplacePlaceholder},
        {kEntryInvalid, true, true, AddStart::ReplacePlaceholder},
        {kEntryValid, false, false, AddStart::NotOffered},
        {kEntryValid, false, true, AddStart::Add},
        // An invalid line is added no further than its error message, which
        // comes after the consignment boxes are filled.
        {kEntryInvalid, false, true, AddStart::Add},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartOfAdd(c.validation, c.placeholderDay, c.addOffered), c.expected)
            << c.validation << " " << c.placeholderDay << " " << c.addOffered;
    EXPECT_EQ(AddRowErrorText(), QStringLiteral("Dati errati o incompleti (o cliente escluso)"));
}

// A day book whose one earlier row of "Pescheria Rossi" has account 0042,
// printed on 13/12/2026 with expenses 5, and a row of another supplier.
void OneEarlierRowOfTheSupplier() {
    // Emptied to 0 rows first, because the table is shared data. The rows appended below then are
    // rows 1 and 2, the numbers the cases use.
    TextTable& t = Data().DayBookTable;
    t.resize(DayField::Count, 0);
    // DayField counts from 1 and the list from 0, hence the - 1 on each field.
    QStringList row(DayField::Count);
    // Written in capitals while the entry says "Pescheria Rossi": the supplier has to be found
    // whatever the case of the letters.
    row[DayField::Supplier - 1] = QStringLiteral("PESCHERIA ROSSI");
    row[DayField::AccountNumber - 1] = QStringLiteral("0042");
    row[DayField::AccountDate - 1] = QStringLiteral("13/12/2026");
    row[DayField::AdvanceExpenses - 1] = QStringLiteral("5");
    row[DayField::ControlMark - 1] = QStringLiteral("si");
    t.appendRow(row);
    // The same list is used again, so the second row has the date, expenses and mark of the first;
    // only the supplier and the account number differ.
    row[DayField::Supplier - 1] = QStringLiteral("Marinai");
    row[DayField::AccountNumber - 1] = QStringLiteral("0043");
    t.appendRow(row);
}

// With editConsignment the boxes stay as typed and only empty ones get a default. Without it the
// account number, date and expenses come from the supplier's earlier row, whatever was typed:
// expenses "3" become "5" and account "0007" becomes "0042".
TEST(AddRow, ConsignmentBoxesOfANewOrRewrittenRow) {
    OneEarlierRowOfTheSupplier();
    struct Case {
        const char* name;
        bool editConsignment;
        RowAction action;
        int row; // the day-book row rewritten
        const char* weight;
        const char* price;
        const char* reference;
        const char* expenses;
        const char* commission;
        const char* account;
        const char* control;
        // expected
        const char* wantWeight;
        // Blanks around the price go only when a row is rewritten, " 12 " to "12"; an added row
        // keeps them, though its weight is trimmed.
        const char* wantPrice;
        // An ordinary sale gets "-" for its reference and a negative price keeps the typed one.
        // Price 0 depends on the action: "-" when added, the typed text when rewritten.
        const char* wantReference;
        const char* wantExpenses;
        // The commission is not taken from the account: "8,5" stays, and an empty box becomes "0"
        // only when the consignment is edited.
        const char* wantCommission;
        const char* wantAccount;
        const char* wantDate;
        // A row rewritten in its own account takes the "si" of the day book even over a typed
        // "no". An added or moved row starts with "no", even over a typed "si".
        const char* wantControl;
    } cases[] = {
        {"edited, empty boxes get their defaults", true, RowAction::Add, 0, " 20 ", "12", "rif", "",
         "", "", "", " 20 ", "12", "rif", "0", "0", "9999", "", "no"},
        {"edited, typed boxes are kept", true, RowAction::Modify, 1, "20", " 12 ", "rif", "3",
         "8,5", "0007", "si", "20", " 12 ", "rif", "3", "8,5", "0007", "", "si"},
        // An added line joins the supplier's account with its date and expenses.
        {"added, the supplier's account", false, RowAction::Add, 0, " 20 ", " 12 ", "rif", "3",
         "8,5", "0007", "si", "20", " 12 ", "-", "5", "8,5", "0042", "13/12/2026", "no"},
        {"added at price 0: no reference", false, RowAction::Add, 0, "20", "0", "rif", "", "", "",
         "", "20", "0", "-", "5", "", "0042", "13/12/2026", "no"},
        {"added credit note keeps its reference", false, RowAction::Add, 0, "20", "-12", "NA 3", "",
         "", "", "", "20", "-12", "NA 3", "5", "", "0042", "13/12/2026", "no"},
        // A corrected line stays in its printed account.
        {"rewritten, price trimmed, its account kept", false, RowAction::Modify, 1, " 20 ", " 12 ",
         "rif", "3", "8,5", "0007", "no", "20", "12", "-", "5", "8,5", "0042", "13/12/2026", "si"},
        {"rewritten at price 0 keeps its reference", false, RowAction::Modify, 1, "20", "0", "rif",
         "", "", "", "", "20", "0", "rif", "5", "", "0042", "13/12/2026", "si"},
        {"rewritten credit note keeps its reference", false, RowAction::Modify, 1, "20", "-12",
         "NA 3", "", "", "", "", "20", "-12", "NA 3", "5", "", "0042", "13/12/2026", "si"},
        // A line moved to another supplier joins that supplier's account.
        {"moved from another supplier", false, RowAction::Modify, 2, "20", "12", "rif", "3", "8,5",
         "0043", "si", "20", "12", "-", "5", "8,5", "0042", "13/12/2026", "no"},
    };
    for (const Case& c : cases) {
        // New boxes for each case. The account date is not set here, so a date found afterwards
        // can only come from the day book.
        EntryBoxes b;
        b[Supplier] = QStringLiteral("Pescheria Rossi");
        b[Weight] = QString::fromUtf8(c.weight);
        b[Price] = QString::fromUtf8(c.price);
        b[AccountReference] = QString::fromUtf8(c.reference);
        b[AdvanceExpenses] = QString::fromUtf8(c.expenses);
        b[Commission] = QString::fromUtf8(c.commission);
        b[AccountNumber] = QString::fromUtf8(c.account);
        b[ControlMark] = QString::fromUtf8(c.control);
        FillConsignmentBoxes(b, c.editConsignment, c.action, c.row);
        const std::string name = c.name;
        EXPECT_EQ(b[Weight], QString::fromUtf8(c.wantWeight)) << name;
        EXPECT_EQ(b[Price], QString::fromUtf8(c.wantPrice)) << name;
        EXPECT_EQ(b[AccountReference], QString::fromUtf8(c.wantReference)) << name;
        EXPECT_EQ(b[AdvanceExpenses], QString::fromUtf8(c.wantExpenses)) << name;
        EXPECT_EQ(b[Commission], QString::fromUtf8(c.wantCommission)) << name;
        EXPECT_EQ(b[AccountNumber], QString::fromUtf8(c.wantAccount)) << name;
        EXPECT_EQ(b[AccountDate], QString::fromUtf8(c.wantDate)) << name;
        EXPECT_EQ(b[ControlMark], QString::fromUtf8(c.wantControl)) << name;
        // The supplier is what the account is looked up by, and it keeps the spelling of the
        // entry, not the capitals of the day book.
        EXPECT_EQ(b[Supplier], QStringLiteral("Pescheria Rossi")) << name;
    }
}

TEST(AddRow, WhatTheNextLineOfTheSaleKeeps) {
    // Each of the 35 boxes gets a text of its own, "v0" to "v34", so a box that was cleared or
    // took another's text shows up.
    EntryBoxes full;
    for (int k = 0; k < 35; ++k)
        full[size_t(k)] = QStringLiteral("v%1").arg(k);
    struct Case {
        const char* name;
        NextLineRules rules;
        // The boxes expected empty; all the others must still hold their text.
        QList<int> cleared;
    };
    NextLineRules keepAll;
    keepAll.keepLot = keepAll.keepFishingGear = keepAll.keepSize = keepAll.keepPhysicalState =
        keepAll.keepProcessing = keepAll.keepPresentation = keepAll.keepFirstLanding = true;
    // Built on keepAll, so that the boxes cleared beyond the comment can only come from the three
    // clear settings.
    NextLineRules clearing = keepAll;
    clearing.clearCustomer = clearing.clearWeight = clearing.clearPrice = true;
    NextLineRules tickedWeightAndPrice = clearing;
    // Both the clear and the keep flag are now set for weight and price. The keep flag wins, while
    // the customer's name and code are still cleared.
    tickedWeightAndPrice.keepWeight = tickedWeightAndPrice.keepPrice = true;
    NextLineRules onlyLot;
    onlyLot.keepLot = true;

    const Case cases[] = {
        {"nothing ticked: the comment and every optional box",
         NextLineRules{},
         {Comment, Lot, FishingGear, Size, PhysicalState, Processing, Presentation, FirstLanding}},
        {"every optional box kept: the comment only", keepAll, {Comment}},
        {"the settings clear customer, weight and price",
         clearing,
         {Comment, CustomerName, CustomerCode, Weight, Price}},
        {"the weight and price ticks win over the settings",
         tickedWeightAndPrice,
         {Comment, CustomerName, CustomerCode}},
        {"the lot kept alone",
         onlyLot,
         {Comment, FishingGear, Size, PhysicalState, Processing, Presentation, FirstLanding}},
    };
    for (const Case& c : cases) {
        // ClearForNextLine changes the boxes in place, so each case works on a copy and `full`
        // stays whole for the comparison.
        EntryBoxes b = full;
        ClearForNextLine(b, c.rules);
        // Goes through all 35 boxes, not just the listed ones, so a box cleared by mistake fails
        // as well as one wrongly kept.
        for (int k = 0; k < 35; ++k) {
            const bool cleared = c.cleared.contains(k);
            EXPECT_EQ(b[size_t(k)], cleared ? QString() : full[size_t(k)])
                << c.name << ", box " << k;
        }
    }
}

} // namespace
