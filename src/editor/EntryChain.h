#pragma once
// How the focus walks the editor's entry boxes and what Enter and the typed
// characters mean in each box, as plain tables (box k holds day-book field
// k + 1). The window (Edita) reads its check boxes and its list, asks these
// and acts on the answer.
//
// The entry chain, in forward order, with the skip check box beside each box:
//   1 supplier (Check5), 2 customer name (Check6), 3 customer code (Check7),
//   4 species (Check1), 5 catch zone (Check2), 17 origin (Check3),
//   25 fishing gear (Check10), 27 size (Check11), 28 physical state (Check13),
//   29 processing (Check14), 30 presentation (Check15), 33 first landing
//   (Check16), 6 weight (Check8), 7 price (Check9), 18 lot (Check4),
//   9 packages (always visited).

#include <QChar>
#include <QString>

#include <functional>
#include <vector>

// The chain boxes in forward order.
const std::vector<int>& EntryChainBoxes();
bool IsChainBox(int box);

// The boxes the step forward from `box` examines, in order; empty for a box
// outside the chain. From the packages box only the supplier and the two
// customer boxes, from the supplier only the two customer boxes.
std::vector<int> ForwardCandidates(int box);

// The box the step forward from `box` goes to: the first candidate whose skip
// check box is unticked (`skipped(k)` true when ticked), the packages box when
// every candidate from a box between the customer name and the lot is
// skipped; -1 when the focus stays (outside the chain, or every candidate of
// the supplier or the packages box skipped).
int NextFieldTarget(int box, const std::function<bool(int)>& skipped);

// The fixed predecessor of a chain box (the customer code box when it is
// enabled, else the customer name, for the species box); -1 outside the
// chain.
int PreviousFieldTarget(int box, bool customerCodeEnabled);

// The boxes with a drop-down lookup list.
bool HasLookupList(int box);

// Whether Enter in `box` takes the drop-down list's selected entry, the box
// holding `typed`: a party (supplier, customer) is never taken from the list
// for a box nothing was typed in, where the list's first entry stands
// selected for no choice of the agent's.
bool TakesListEntry(int box, const QString& typed);

// Enter pressed in a box.
enum class EnterAction {
    Nothing,             // the allergens box, the last one
    SupplierLot,         // SetLotFromSupplier with the text, then step forward
    CodeFromName,        // CustomerCodeFromName with the text, then step forward
    NameFromCode,        // CustomerNameFromCode with the text, then step forward
    SpeciesFields,       // FillSpeciesFields with the text, then step forward
    StepForward,         // FocusNextField
    HideListStepForward, // the list is hidden, then FocusNextField
    NextIndex,           // the focus moves to Text1(box + 1)
};
// With the drop-down list shown and not empty the box first takes the
// selected entry (table A); with the list hidden the box's own text is used
// (table B).
EnterAction EnterActionFor(int box, bool listShown);

// What the character filter does with a typed character.
enum class TypedCharAction {
    Accept,     // entered as typed
    Decimal,    // the system's decimal character is entered instead
    Refuse,     // not entered
    CreditNote, // a minus in the price box: the credit-note window opens
    // Entered as typed, and the separator the filter changed into the
    // decimal character before goes back to the one typed: the text is no
    // number, and shows (and is refused) as the agent wrote it ("1.234,5",
    // not "1,234,5").
    AsTyped,
};
// Backspace, Tab and Enter always pass; the comment box passes everything.
// In the weight, price and advance-expenses boxes only the first "." or ","
// is changed (into the decimal character); nothing typed there is dropped,
// so a text that is no number reaches the add as typed and is refused: any
// other character but a digit (and the price's "c") is AsTyped.
// `boxText` is the box's text before the character, `decimal` the system's
// decimal character.
TypedCharAction FilterTypedChar(int box, QChar ch, const QString& boxText, QChar decimal);
