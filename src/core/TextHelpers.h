#pragma once
// Lookups in the in-memory registries that fill the current-record buffers,
// and small text helpers (cut at a marker, strip a parenthesised suffix, take
// the last TAB field off a line).

#include <QString>

// The buffers of the record last looked up, read by the document printers.
// Put back to empty by resetProgramState() (registered on first use).
struct CurrentRecords {
    // Current customer: customer fields 1, 2, 3, 4, 5, 6, 9, 10 and 11.
    QString CustCode, CustName, CustNickname, CustStreet, CustTown, CustVatNumber, CustIban,
        CustDestStreet, CustDestTown;

    // The supplier lot code found by the last supplier lookup (supplier
    // field 8); the editor builds automatic lot codes from it.
    QString LookupResult;

    // The addressee of the consignment account being printed: supplier
    // fields 1 to 6, filled by the consignment windows.
    QString AddresseeCode, AddresseeName1, AddresseeName2, AddresseeStreet, AddresseeTown,
        AddresseeVatNumber;
};

CurrentRecords& Current();
void ResetCurrentRecords();

// Finds the first customer whose name (field 2, blanks around it removed)
// equals `name` (as given) without regard to case, copies its fields into the
// current-customer buffers and returns its row; 0 when none, after the
// warning "Il cliente <name> non è stato trovato...". On a failed lookup the
// street, town and VAT number buffers read "xxxx" and the other six buffers
// are empty (never the previous customer's values).
int FindCustomerByName(const QString& name);

// The same by the customer's code (field 1, blanks around it removed, as
// given): two customers of one name stay apart. An empty code looks the
// customer up by `name`; a code not found warns naming both.
int FindCustomerByCode(const QString& code, const QString& name);
// The same without the warning, for a caller that tells it its own way.
int LookUpCustomerByCode(const QString& code, const QString& name);

// With automatic lot codes on (`autoLots`: the settings record's AutoLots is
// not 0):
// the lot code (field 8) of the first supplier whose name line 1 (field 2)
// equals `supplierName` without regard to case goes into
// Current().LookupResult; when no supplier has that name, LookupResult
// becomes empty. With automatic lot codes off nothing changes.
void LookupSupplierLotCode(const QString& supplierName, bool autoLots);
// Same with the settings record's AutoLots (FlagLottiAutomatici).
void LookupSupplierLotCode(const QString& supplierName);

// The text before the first occurrence of `marker` (case ignored), without
// blanks around it; the whole text unchanged when the marker does not occur.
// An empty marker gives empty text.
QString TextBeforeMarker(const QString& text, const QString& marker);

// The name without blanks around it, cut before its first "(" and without up
// to three closing ")" at its end.
[[nodiscard]] QString StripParenthesisSuffix(const QString& name);

// A transport-document reference as its receiver reads it: the program's
// print marks "(ds)" and "(ddt)" (case ignored) are bookkeeping of ours, so
// they are left out with the blanks before them ("019 (ds)(ddt) del
// 13/12/2026" gives "019 del 13/12/2026"). The stored text keeps them.
[[nodiscard]] QString WithoutPrintMarks(const QString& reference);

// A count and its noun, which agrees with it: "1 problema", "2 problemi",
// "0 problemi".
[[nodiscard]] QString CountOf(qint64 count, const QString& one, const QString& many);

// The text after the line's last TAB (a TAB in the last position is not
// looked at); the caller's line becomes the text before that TAB. Without a
// TAB: the whole line, and the line is not changed.
QString PopLastField(QString& line);
// The same on a view of the line.
QStringView PopLastField(QStringView& line);

// Items as a sentence lists them: "2", "2 e 4", "2, 3 e 4"; "" for none.
QString ListInWords(const QStringList& items);
