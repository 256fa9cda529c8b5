#pragma once
// The name every printed document carries: in the printer's queue, as the
// PDF printer's file name and as the PDF's title. An agent who prints forty
// invoices finds each one by what it holds, e.g.
// "Fattura_00012_Bar-Marino_20261214" or
// "ContoVendita_0057_Pesca-Adriatica_20261214".
//
// A document is named by the code that prints it, just before it prints,
// through NameDocuments; the name holds for the documents printed after it
// until the next one is named. The PDF printer never writes over a file: a
// name already in its folder gets "_2", "_3" ... before ".pdf".

#include <QString>

namespace plat {

// The kinds of document, as the names show them.
namespace DocKind {
inline const QString Invoice = QStringLiteral("Fattura");
inline const QString CreditNote = QStringLiteral("NotaAccredito");
inline const QString ConsignmentAccount = QStringLiteral("ContoVendita");
inline const QString ManualAccount = QStringLiteral("ContoManuale");
inline const QString AccountCheck = QStringLiteral("ControlloCV");
inline const QString TransportDoc = QStringLiteral("DDT");
inline const QString SanitaryDoc = QStringLiteral("DocSanitario");
inline const QString DayNote = QStringLiteral("Nota");
inline const QString Labels = QStringLiteral("Etichette");
inline const QString List = QStringLiteral("Lista");
inline const QString Statistics = QStringLiteral("Statistica");
inline const QString Privacy = QStringLiteral("Privacy");
} // namespace DocKind

// The letters before a credit note's number, wherever it is written (the
// day book, the lists, the page files' names): "NA012". The table of
// document kinds (core/DocumentKindTable.h) gives it to every other place;
// the platform's own check of the names of files (IsPathPart) reads it here.
inline const QString CreditNotePrefix = QStringLiteral("NA");

// One part of a name made fit for a file name on every system: accents
// dropped ("Città" gives "Citta"), every run of other characters than
// letters and digits one "-", none at either end, at most 40 characters.
QString DocumentNamePart(const QString& text);

// Kind, number, party (the customer or supplier) and day ("yyyymmdd"),
// each through DocumentNamePart, joined by "_"; an empty part is left out.
QString DocumentName(const QString& kind, const QString& number = QString(),
                     const QString& party = QString(), const QString& dayKey = QString());

// A document name (any text) made fit for a file name: each of its parts
// between "_" through DocumentNamePart, the empty ones left out.
QString DocumentFileBase(const QString& documentName);

// The documents printed from now on carry DocumentName(kind, number, party,
// dayKey).
void NameDocuments(const QString& kind, const QString& number = QString(),
                   const QString& party = QString(), const QString& dayKey = QString());
// The name NameDocuments gave last ("" before any).
QString CurrentDocumentName();
// Forgets the name (tests, a new run).
void ForgetDocumentName();

// The path of a new PDF file in `folder` for the document name `base`:
// base + ".pdf", or base + "_2.pdf", "_3.pdf" ... when that file is
// already there.
QString UnusedPdfPath(const QString& folder, const QString& base);

} // namespace plat
