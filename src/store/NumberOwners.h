#pragma once
// One number, one party: the check every door that gives or prints a
// numbered document goes through, over the whole open day and the register
// of issued documents, never over one window's list.
//
// A consignment account belongs to a supplier; a transport document, an
// invoice and a credit note to a customer (by code, or by name where a sale
// has no code). A number that another party's rows of the day carry, or
// that the register holds as printed for another party, is refused before
// any question, naming both documents.

#include "core/TextTable.h"
#include "store/IssuedDocuments.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A number a door is about to give (or print) for a party.
struct NumberClaim {
    IssuedKind kind = IssuedKind::Invoice;
    qint32 number = 0; // 0 or less: no number, nothing to check
    QString party;     // supplier for an account, customer code (else name)
    QString partyName; // how messages name the party; empty: the party
    // A sanitary document, under a transport document's number: messages
    // call it by its own name.
    bool variant = false;
};

// The party a day-book row's document of `kind` belongs to.
QString RowPartyOf(IssuedKind kind, const TextRow& row);
// The number a day-book row carries for `kind`: 0 when none (an account
// not numbered yet, AccountNumberCarried; an invoice field holding a credit
// note...).
qint32 RowNumberOf(IssuedKind kind, const TextRow& row);
// The same of the text of the kind's field (DayFieldOf) as a day file holds it.
qint32 DayTextNumber(IssuedKind kind, QStringView field);
// The digits the kind's field carries (after blanks and the kind's letters),
// however many there are (a run past 64 bits counts as the largest):
// nothing for a field of another kind or without digits there. A number
// too large for DayTextNumber is still one, past its kind's highest.
std::optional<qint64> DayTextDigits(IssuedKind kind, QStringView field);

// Each claim whose number another party carries, as one text naming both:
// "DDT 112 per Gino (00101): è già di Ristorante Il Faro (00102), nel giorno
// 14/12/2026"; a supplier is named with his registry code ("conto vendita 61
// per Pesca Adriatica S.n.c. (0012): è dato anche a Cooperativa Pescatori
// Orvanta (0031), nel giorno 14/12/2026").
// `plan` is every number the command gives (claims included): a party in it
// is judged by the plan, not by what its rows carry now, so numbers swapped
// or moved in one command are not taken for a clash. Two claims of the
// plan under one number for two parties clash too. A number the register
// holds as printed, or another day of the year carries, for the claim's own
// party on another day is that day's document: it clashes too ("fattura 10
// per Bar Marino (00101): è già di Bar Marino (00101), nel giorno
// 15/12/2026"). `book` is the open day's book unless named.
QStringList NumbersOfOtherParties(const QList<NumberClaim>& claims,
                                  const QList<NumberClaim>& plan = {},
                                  const TextTable* book = nullptr);

// The same, one text for each claim in its order, empty for a claim whose
// number no other party carries: what the document windows' lists mark.
QStringList OtherPartyOfEachClaim(const QList<NumberClaim>& claims,
                                  const QList<NumberClaim>& plan = {},
                                  const TextTable* book = nullptr);

// NumbersOfOtherParties, told: one message naming every clash, and false;
// true (nothing shown) when no number is another party's.
bool RefuseNumbersOfOtherParties(const QList<NumberClaim>& claims,
                                 const QList<NumberClaim>& plan = {},
                                 const TextTable* book = nullptr);

// The first number from claim.number up to `highest` that a numbering may
// give the claim's party: no other party's (NumbersOfOtherParties over
// `plan` and `book`, said nothing) and none the register holds as printed
// on another day, whatever the party (a new number is no document's yet).
// Nothing when every number up to `highest` is taken.
std::optional<qint32> FirstNumberFreeFor(NumberClaim claim, qint32 highest,
                                         const QList<NumberClaim>& plan = {},
                                         const TextTable* book = nullptr);

// How messages name a party of a document of the kind: a customer by name
// and code ("Ristorante Il Faro (00102)"), the name taken from the day's rows
// or else from the customers' register; a supplier by name and the code the
// suppliers' register gives him ("Pesca Adriatica S.n.c. (0012)"); a party
// not found, as given. `registry`: the customers' or (for an account) the
// suppliers' table to look in instead of the one loaded (Data()).
QString PartyShownName(IssuedKind kind, const QString& party, const TextTable* book = nullptr,
                       const TextTable* registry = nullptr);
// How a question names a customer's document of the open day: "la nota di
// accredito NA003 del 14/12/2026 di Bar Marino (00120)", without the number
// when `number` is empty.
QString DayDocumentWords(IssuedKind kind, const QString& name, const QString& code,
                         const QString& number = {});
// The line a gap question adds when the document being numbered leaves its
// own number among the empty ones: "Il numero NA003, che la nota di ...
// lascia, resta vuoto: non sarà più dato."
QString NumberLeftEmptyLine(const QString& number, const QString& document);
// The customer's name alone, found as PartyShownName finds it; empty for a
// supplier or a customer whose name is not found.
QString PartyNameOf(IssuedKind kind, const QString& party, const TextTable* book = nullptr,
                    const TextTable* registry = nullptr);

// What HighestNumberCarried leaves out.
struct CarriedExcept {
    // Rows of the book (1-based): the document whose number is being
    // judged, which is not to count against itself.
    QList<int> rows;
    // The party whose documents the register holds as printed on the day:
    // its own number given back to it is not one given to another.
    QString party;
    // The register not asked at all: what the rows carry, and only that.
    bool rowsOnly = false;
    // Parties whose rows do not count (blanks around and letter case aside):
    // the documents being numbered, which are not to count against
    // themselves.
    QStringList rowParties;

    // The rows but `rows`, and the register but the party's documents.
    static CarriedExcept RowsAndParty(QList<int> rows, QString party = {}) {
        CarriedExcept e;
        e.rows = std::move(rows);
        e.party = std::move(party);
        return e;
    }
    // The rows alone, but `rows`.
    static CarriedExcept RowsAlone(QList<int> rows = {}) {
        CarriedExcept e;
        e.rows = std::move(rows);
        e.rowsOnly = true;
        return e;
    }
    // The rows alone, but those of `parties`.
    static CarriedExcept RowsOfOthers(QStringList parties) {
        CarriedExcept e;
        e.rowParties = std::move(parties);
        e.rowsOnly = true;
        return e;
    }
};

// The highest number of the kind the open day's documents carry: the rows
// of `book` (the open day's unless named; RowNumberOf) and the documents the
// register holds as printed on the day, on paper even if no row carries
// their number any more; 0 when none. Every count of what the day carries
// is this one: the numbering unit's day source (HighestDayNumber), the
// questions about a number typed in the editor or the invoice windows, and
// LastNumberOfDocuments.
qint32 HighestNumberCarried(IssuedKind kind, const TextTable* book = nullptr,
                            const CarriedExcept& except = {});

// The last number of the counter as the open day's documents leave it
// (SettledLastNumber of HighestNumberCarried), a number typed on the rows
// included: what the numbering may not give again, and what a save of the
// day writes.
qint32 LastNumberOfDocuments(NumberCounter counter);

// Whose documents numbers first..last of the kind already are, one text
// each in number order: "DDT 113 è già di Ristorante Il Faro (00102),
// stampato il 12/12/2026" for a number on paper (the register), "fattura 41
// è già di Bar Marino (00120), nel giorno 14/12/2026" for one the open day's
// rows carry.
// Numbers no document carries are left out.
QStringList NumberOwnersText(IssuedKind kind, qint32 first, qint32 last,
                             const TextTable* book = nullptr);

// Makes the numbering unit's at-or-below questions name the owners of the
// numbers (NumberOwnersText over the open day). Called when a day is loaded.
void InstallNumberOwnerSource();
