#pragma once
// The rules of the registry editors and of the customer list, as plain
// functions over box texts and the tables, so the windows only read their
// controls, call these and show the result.

#include "store/RecordFields.h"

#include <QString>
#include <QStringList>

// ---- suppliers ----------------------------------------------------------------

// A registry editor's box k holds its record's field k + 1.
constexpr int kSupplierBoxes = SupplierField::Count;
constexpr int kCarrierBoxes = CarrierField::Count;
constexpr int kCustomerBoxes = CustomerField::Count;
constexpr int RecordBoxOf(int field) {
    return field - 1;
}

// The supplier code as stored: the number at the start of the text (read as
// VB's Val reads it), rounded to a whole number (halves to the even
// neighbour), written with at least four digits: "12" gives "0012", "7.5"
// "0008", "12345" "12345", "A12" and "" "0000", "-3" "-0003".
QString FormSupplierCode(const QString& box);

// A VAT number the supplier editor takes: exactly 11 characters whose
// leading number is above 0 ("01234567890" yes, "00000000000" and
// "A1234567890" no).
bool IsSupplierVatNumber(const QString& vat);

// The supplier editor's check over its nine boxes (box k = field k + 1):
// boxes 0 to 6 lose their blanks at both ends, boxes 7 and 8 stay as typed;
// the result is true (incomplete) when the code, name line 1, street or town
// is empty or the VAT number is refused; then, complete or not, the code box
// becomes FormSupplierCode of itself.
bool CheckSupplierFields(QStringList& boxes);

// The carrier editor's check: the three boxes lose their blanks at both ends;
// true (incomplete) when any is then empty.
bool CheckCarrierFields(QStringList& boxes);

// ---- customers ------------------------------------------------------------------

// The customer editor's check over its twelve boxes: boxes 0 to 5 lose their
// blanks at both ends and the two flag boxes take their stored form
// (StoredCustomerFlag); true (incomplete) when the code, company name, street
// or town is empty, or the VAT box holds fewer than 11 characters.
bool ValidateCustomerBoxes(QStringList& boxes);

// A flag box as the customer file holds it: `flag` ("ESCLUSO" or
// "RISTORANTE") when the box holds that word (blanks around it and letter
// case aside), "-" otherwise, also when the box is empty.
QString StoredCustomerFlag(const QString& box, const QString& flag);

// Double click on the excluded-flag box: "-" becomes "ESCLUSO", anything else
// (also an empty box) "-". On the restaurant box: "-" becomes "RISTORANTE",
// anything else "-".
QString ToggleExcludedFlag(const QString& box);
QString ToggleRestaurantFlag(const QString& box);

// The record panel text of customer row `row`: the twelve fields, the first
// eleven each followed by CR LF, the whole trimmed of blanks at its ends.
QString CustomerRecordText(int row);

// The customer list search. `selected` is the selected position (-1 none).
// The search starts at the line after the selected one (at the first line
// when none is selected or the last one is), goes down to the last line and
// takes the first line containing the text (trimmed, case ignored; an empty
// text matches every line). `start` is where it started; the result is the
// position found, or -1.
struct CustomerSearch {
    int start = 0;
    int found = -1;
};
CustomerSearch SearchCustomerLines(const QStringList& lines, int selected, const QString& text);

// "Ordina" of the customer list: reorders the customers by a field (1 code,
// 2 company name, 3 nickname), refills the list (long form for the nickname)
// and rewrites the customer file in the new order. The file keeps every
// record (also one whose code is empty) and the nicknames as typed: the "zz"
// the long form shows for an empty nickname stays on the screen. False when
// the file could not be written (after the warning; the old file stays).
bool SortCustomersAndSave(short field);

// The agent codes for which the customer editor shows the custom-code box and
// its help entry, compared without regard to case. The list starts with the
// program's built-in codes and may be replaced.
QStringList& CustomCodeAgents();
bool IsCustomCodeAgent(const QString& agentCode);
