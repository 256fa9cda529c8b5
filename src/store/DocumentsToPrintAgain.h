#pragma once
// Documents on paper that a sale joined afterwards: their paper does not
// hold the sale until they are printed again. The editor marks them when it
// stores the sale; the windows that print them show the mark on the
// document's line until it is printed again.
//
// A mark keeps what the register of issued documents held of the party's
// documents of that kind on the day (each number and fingerprint) when the
// sale joined: once the register holds anything else for them (printed
// again, under the same number or another), the mark is gone. So no print
// path has to clear it, and a print cancelled or failed (the register put
// back) leaves it. Marks are the open day's, while the program runs.

#include "store/DocumentKinds.h"

#include <QList>
#include <QString>

struct DocumentToPrintAgain {
    IssuedKind kind = IssuedKind::TransportDoc;
    QString party; // customer code (name when it has none) or supplier, as the register holds it
    QString named; // how messages name it: "DDT 111 di Gino Rossi (00101)"
};

// Marks the party's document of the kind, on paper on the open day, to be
// printed again; nothing when the register holds none printed on the day.
void MarkToPrintAgain(IssuedKind kind, const QString& party, const QString& named);

// The open day's documents still to be printed again, in the order marked.
QList<DocumentToPrintAgain> DocumentsToPrintAgain();

// Whether the party's document of the kind is among them (party compared
// with blanks and letter case aside, as the register compares it).
bool IsToPrintAgain(const QList<DocumentToPrintAgain>& marks, IssuedKind kind,
                    const QString& party);

// The mark a document's list line takes while it is to be printed again,
// and what a pointer's rest on the line says.
inline const QString kPrintAgainMark = QStringLiteral("  (ristampare)");
inline const QString kPrintAgainTip =
    QStringLiteral("Una vendita è stata aggiunta dopo la stampa: stampare di nuovo il documento "
                   "perché la comprenda.");
