#pragma once
// The kinds of numbered document as the data store and the windows ask
// for them: each answer is read from DocumentKindTable
// (core/DocumentKindTable.h), the one place that maps a kind.

#include "core/Numbering.h"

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
