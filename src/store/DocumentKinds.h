#pragma once
// The kinds of numbered document, and the one place that says how each
// part of the program names them: the register of issued documents (its
// kinds and the codes of its file), the counters of the last-numbers file,
// the invoice windows (invoices and credit notes) and the names printed
// documents carry. A kind is mapped here and nowhere else.

#include "core/Numbering.h"

#include <QString>

#include <optional>

// Every numbered document: what the register keeps.
enum class IssuedKind { ConsignmentAccount, TransportDoc, Invoice, CreditNote };

// The documents of the invoice windows.
enum class DocumentKind { Invoice, CreditNote };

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

// What one document of the kind is called in messages ("fattura", "DDT"...);
// `variant` as for PrintedKindOf: a sanitary document is a "documento
// sanitario" though it takes a transport document's number (a manual
// account is a "conto vendita" as any other).
QString KindNoun(IssuedKind kind, bool variant = false);

// The kind as the names of printed documents show it ("Fattura", "DDT"...):
// `variant` is a manual account or a sanitary document, printed under the
// numbers of accounts and transport documents.
QString PrintedKindOf(IssuedKind kind, bool variant = false);
QString PrintedKindOf(DocumentKind kind);
