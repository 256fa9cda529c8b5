#pragma once
// The numbers of a sale row: weight, price, VAT rate, packages, advance
// expenses and commission (DayField::Weight, ...). Every document and every
// total reads them here, so one sale carries the same numbers on the
// consignment account, the invoice or credit note, the transport document,
// the note, the market file and the statistics.
//
// A number field is read as the day-book editor reads what the agent types
// into its box: blanks around it dropped, an optional "-" in front, digits,
// and at most one separator, "." or ",", which is the decimal one whatever
// the computer's setting ("12,5", " 12.5 ", ",5" and "12," are 12.5, 12.5,
// 0.5 and 12).
//
// Any other text is no number. These are the texts the editor refuses, which
// only a day file of an earlier version or of another program can hold:
// "1.234,5" and "1,234.5" (read with thousands separators they are one
// number, without them another or none), "1e3", "+5", "12 kg", "abc", and
// the empty text. Such a field reads alike everywhere: a document that checks
// its rows names it (the invoices, the market file, the statistics), and a
// composition that adds it up counts it as 0 (SaleNumberOr0), never as a
// number some other reading would make of it.

#include <QString>
#include <QStringView>

#include <optional>

// The number of a sale's number field. False, with *value untouched, when
// the text is no number.
[[nodiscard]] bool ReadSaleNumber(QStringView text, double* value);

// The number of the field, or 0 when the text is no number.
double SaleNumberOr0(QStringView text);

// The text a number box keeps in the day book for what the agent typed: the
// number written with the system's decimal character, a "0" before a
// leading separator and no trailing one ("12.5" gives "12,5", ",5" "0,5",
// "12," "12"); nothing when the text is no number.
std::optional<QString> SaleNumberText(QStringView text);
