#pragma once
// The kinds of numbered document as the data store and the windows ask
// for them: each answer is read from DocumentKindTable
// (core/DocumentKindTable.h), the one place that maps a kind.

#include "core/Numbering.h"
#include "core/TextTable.h"

#include <QString>

#include <optional>

// Every kind, in the register file's order of codes.
inline constexpr IssuedKind kIssuedKinds[] = {IssuedKind::ConsignmentAccount,
                                              IssuedKind::TransportDoc, IssuedKind::Invoice,
                                              IssuedKind::CreditNote};

// The counter that numbers the kind, and back.
NumberCounter CounterOf(IssuedKind kind);
NumberCounter CounterOf(DocumentKind kind);
IssuedKind IssuedKindOf(NumberCounter counter);
IssuedKind IssuedKindOf(DocumentKind kind);
// The invoice windows' kind of an invoice or credit note; nothing for the
// other kinds.
std::optional<DocumentKind> DocumentKindOf(IssuedKind kind);

// The kind's code in the register's file ("CV", "DDT", "FAT", "NAC"), and
// back (nothing for a text that is no kind's code).
QString RegisterCodeOf(IssuedKind kind);
std::optional<IssuedKind> IssuedKindOfRegisterCode(const QString& code);

// The invoice windows' code of the kind, as the register, the page files'
// names and the operator record write it ("FAT", "NAC"), and back (nothing
// for a text that is neither).
QString DocumentCodeOf(DocumentKind kind);
std::optional<DocumentKind> DocumentKindOfCode(QStringView code,
                                               Qt::CaseSensitivity cs = Qt::CaseSensitive);

// What one document of the kind is called in messages ("fattura", "DDT"...);
// `variant` as for PrintedKindOf ("documento sanitario").
QString KindNoun(IssuedKind kind, bool variant = false);
// A word ending in "o" as it agrees with the kind's noun (and its variant):
// "stampato" for a DDT or a conto vendita, "stampata" for a fattura or a
// nota di accredito.
QString KindAgreed(IssuedKind kind, const QString& masculine);

// The kind as the names of printed documents show it ("Fattura", "DDT"...):
// `variant` is a manual account or a sanitary document, printed under the
// numbers of accounts and transport documents.
QString PrintedKindOf(IssuedKind kind, bool variant = false);
QString PrintedKindOf(DocumentKind kind);

// The day book's field that carries the kind's number (invoices and credit
// notes share one).
int DayFieldOf(IssuedKind kind);
// Whether `text`, a value of DayFieldOf(kind), is a number of the kind and
// not of another kind sharing the field (a credit note's "NA007" in the
// invoices' field).
bool DayTextOfKind(IssuedKind kind, QStringView text);
// How a day-book row holds the number of the kind: an invoice's "00041"
// (five digits), a credit note's "NA007"; other kinds as the plain number.
QString DayNumberText(IssuedKind kind, qint32 number);
// The number as the agent reads it on the kind's paper: a transport
// document's three digits, an invoice's five; other kinds plain.
QString ShownNumberText(IssuedKind kind, qint32 number);
// The number as messages name a document with its party or owner ("DDT
// 020 (ROSSI)", "fattura 41"): a transport document's three digits.
QString NamedNumberText(IssuedKind kind, qint32 number);

// The letters before a number of the kind wherever it is written (the day
// book, the invoice windows' lists, the page files' names): a credit note's
// "NA"; empty for the other kinds.
QString RowPrefixOf(IssuedKind kind);
// Whether `text`, blanks before it skipped, begins with the kind's letters
// (either case); false for a kind without any.
bool StartsWithRowPrefix(IssuedKind kind, QStringView text);
// `text` without the blanks around it and, where it begins with them, the
// kind's letters: "NA012" gives "012", " 12" "12".
QStringView WithoutRowPrefix(IssuedKind kind, QStringView text);
// The digits the kind's numbers are padded to where they are written, as a
// mask for plat::Format: an invoice's "00000", a credit note's "000"; empty
// for a kind written as it is.
QString RowDigitsMask(IssuedKind kind);

// The number a day-book row carries for a document of the kind not
// numbered yet (an account's 9999); 0 for a kind without one.
qint32 NotNumberedMarkOf(IssuedKind kind);

// Whether a day-book row is a credit note's, as the day file stores it: its
// price text, blanks before it skipped, begins with "-" ("-1,50", and
// "-0,00" too: a credit note of nothing is a credit note all the same;
// "0,00" and an empty price are not). Every place that tells a credit-note
// row from a sale asks this, never the price's value.
bool IsCreditNotePrice(QStringView price);
bool IsCreditNotePrice(FieldView price);
inline bool IsCreditNotePrice(const QString& price) {
    return IsCreditNotePrice(QStringView(price));
}
// The same of a row (false for a row without a price field).
bool IsCreditNoteRow(const TextRow& row);

// ---- account numbers: the one reader of an account number's text (a
// day-book row's field, an account box, the account windows' lists)

// The number the text carries, read as DocumentNumberValue reads every
// document number (the digits; what follows them is not read: "7x" is 7);
// 0 when it carries none ("", "-", "abc").
qint32 AccountNumberValue(QStringView text);
// Whether the text marks an account not numbered yet: no number (0) or
// exactly the mark NotNumberedMarkOf (9999), which the editor writes for a
// new sale. A number above the mark is no mark but a number the field cannot
// hold (AccountNumberFits): the account windows refuse it by name.
bool IsUnnumbered(QStringView text);
// An account number the day book can hold: empty or a whole number of at
// most four digits (blanks around allowed).
bool AccountNumberFits(QStringView text);
// The number the text gives its account, which claims it for its supplier
// and counts for the counter: its number from 1 to the highest an account
// can be given (9998); 0 for none, for the mark and for a number above it.
// A number typed in a form the boxes refuse ("00041") still claims its
// number, so that no other supplier is given it.
qint32 AccountNumberCarried(QStringView text);
// The same of a QString (and of a literal, which QStringView does not take).
inline qint32 AccountNumberValue(const QString& text) {
    return AccountNumberValue(QStringView(text));
}
inline bool IsUnnumbered(const QString& text) {
    return IsUnnumbered(QStringView(text));
}
inline bool AccountNumberFits(const QString& text) {
    return AccountNumberFits(QStringView(text));
}
inline qint32 AccountNumberCarried(const QString& text) {
    return AccountNumberCarried(QStringView(text));
}
