#pragma once
// Adding a sale line, without the editor window: whether an add goes ahead,
// the consignment boxes a new row is given, and what is cleared for the next
// line of the same sale. The editor's add command reads its boxes and ticks,
// calls these and shows the result.

#include "editor/EntryRules.h"

// What an add does after the check of the boxes.
enum class AddStart {
    Refused,            // the check refused the line (the user has been told)
    ReplacePlaceholder, // an empty day: the line is written over its placeholder row
    NotOffered,         // the add command is not offered now
    Add,
};
AddStart StartOfAdd(short validation, bool placeholderDay, bool addOffered);

// The message shown when the checked line has errors, after the
// consignment boxes are filled and before anything is stored.
QString AddRowErrorText();

// The consignment boxes of a row, added ("Add") or written over ("Modify").
// With the consignment boxes edited by the user (editConsignment) the empty
// ones get "0" (expenses, commission), "9999" (account number) and "no"
// (control mark). Otherwise the program fills them: account number and date
// "-", expenses "0", control mark "no", the reference "-" for a price that is
// not negative (an added row) or above zero (a modified row), the weight
// trimmed (and the price, for a modified row); an added row takes the
// account number of the supplier's earlier row. A modified row
// (`modifiedRow`, its day-book row) of the same supplier keeps its account
// number, date, expenses and control mark; one moved to another supplier
// takes that supplier's account number like an added row.
enum class RowAction { Add, Modify };
void FillConsignmentBoxes(EntryBoxes& b, bool editConsignment, RowAction action,
                          int modifiedRow = 0);

// Which boxes survive an add for the next line of the same sale: the
// settings' clearing choices and the editor's keep ticks.
struct NextLineRules {
    bool clearCustomer = false; // the customer's name and code
    bool clearWeight = false;   // unless keepWeight
    bool clearPrice = false;    // unless keepPrice
    bool keepWeight = false, keepPrice = false;
    bool keepLot = false, keepFishingGear = false, keepSize = false, keepPhysicalState = false,
         keepProcessing = false, keepPresentation = false, keepFirstLanding = false;
};
// The boxes after an add: the comment always cleared, the rest by the rules.
void ClearForNextLine(EntryBoxes& b, const NextLineRules& rules);

// The boxes of a line about to be added, completed before its check's
// outcome is told: the merge codes, no transport or invoice number (a new
// row gets them only from the numbering) and the consignment boxes.
void PrepareAddedRow(EntryBoxes& b, bool editConsignment);

// Storing a checked line as a new row at the end of the day book: a price
// per package is converted; with automatic numbering (autoNumber) a sale
// (leading value of the price above 0) takes its customer's transport
// number or the next one (AssignTransportDocNumber; none while the last
// number cannot be read, the sale waiting for it); the row is appended,
// stored, the addition counted for the automatic save, and the day marked
// changed.
struct AddedRow {
    bool stored = false;     // false: the next number passes what the field holds, nothing stored
    int row = 0;             // the new row's number
    int listLinesBefore = 0; // the day list's lines before the row's line was added
    bool autoSaveDue = false;
};
AddedRow StoreAddedRow(EntryBoxes& b, bool autoNumber);

// The message of a line refused because it could not be given a transport
// number: the number would pass what the field holds.
QString TransportNumberRefusedText();

// The rules of the next line from the settings' clearing choices (the keep
// ticks are the window's, filled in by the caller).
NextLineRules NextLineRulesFromSettings();
