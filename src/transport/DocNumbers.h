#pragma once
// The numbers of the transport and sanitary documents and the document list
// of the two document windows, without the windows.
//
// The document list (DocumentTable) has one row per document: field 1 the
// customer name, field 2 the number text, field 3 the customer code (the
// key of the document: one document per code, whatever the name). A number text is the number with
// at least three digits ("007", "1234"), optionally one blank and the print markers "(ds)" (printed
// as a sanitary document) and "(ddt)" (printed as a transport document); a "(" means the document
// was printed.

#include "core/TextTable.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

class CounterRaises;
struct LedgerDocument;

namespace DocListField {
constexpr int Customer = 1;
constexpr int Number = 2;
constexpr int Code = 3;
constexpr int Count = 3;
} // namespace DocListField

// A number text's number is read by DocumentNumberValue (core/Numbering.h),
// as everywhere in the program: "012 (ds)" is 12; "12 5", "2.5", a marker
// alone and the empty text carry no number.

// "(ds)" when the text holds it (case ignored), else ""; likewise "(ddt)".
QString DsMarker(const QString& text);
QString DdtMarker(const QString& text);

// A number from 1 up written with at least the digits a transport
// document's number shows (three, DocumentKindTable: ShownNumberText).
QString ThreeDigits(qint64 number);

// The number typed for "Modifica": a text without a number above 0 gives the
// empty text;
// otherwise "000" form, one blank and the markers it holds ("12" gives
// "012 ", "7 (DDT)" gives "007 (ddt)").
QString TypedNumberText(const QString& typed);

// The normal form: "000" form, one blank and the markers, "(ds)" before
// "(ddt)", each once, no trailing blank; a text whose value is not above 0
// comes back unchanged.
QString NormalisedNumberText(const QString& text);

// The list line of a document: the name padded or cut to 50 characters,
// " |  ", the number text.
QString DocumentListLine(const TextTable& documents, int row);
// Every row's list line, row 1 first.
QStringList TransportListLines(const TextTable& documents);

// For each document of the list (row 1 first), the text naming another
// customer who carries its number in the year (the day's other rows, the
// register of printed documents, the year's other days, another document
// of the list); empty for a document whose number no one else carries or
// that has none. `transportDoc` as for TransportKindNoun.
QStringList TransportNumbersOfOthers(const TextTable& documents, bool transportDoc = true);

// A document table of one row with empty fields (no document).
TextTable EmptyDocumentTable();

// Orders the documents by customer name (column 1) or by number text
// (column 2), both in text order with case ignored ("1000" comes between
// "100" and "101"); equal keys keep their order. Descending reverses the
// sorted order. These are the sort buttons' orders.
void SortDocumentList(TextTable& documents, int column, bool ascending);

// Orders the documents by the value of their numbers, then by the number
// text (case ignored); equal keys keep their order. The order of the
// numbering check.
void SortDocumentsByNumberValue(TextTable& documents);

// The numbering check: afterwards the documents run without gaps and
// without doubles from `first` (above 0), sorted by number. Numbers are
// brought into normal form. A document without a valid number (none, not
// above zero, below `first`, or the second of two equal numbers) waits for
// a free number; the lowest number becomes `first` and every gap is closed
// by moving the last document (a waiting one, else the highest number) into
// it. So a valid number inside the final run stays with its document, with
// its markers; a document given a new number loses its markers. Of two
// documents under one number the printed one keeps it (then the earlier in
// text order, case ignored).
void CheckNumbering(TextTable& documents, qint64 first);

// Automatic numbering: row k gets first + k - 1 ("000" form); a document
// whose number stays the same keeps its markers, the others lose them.
void NumberDocumentsFrom(TextTable& documents, qint64 first);

// True when the number text carries a print marker (a "("): the document
// was printed, and its number is on paper.
bool NumberPrinted(const QString& text);

// What the transport window's documents are called in its messages: "DDT",
// or "documento sanitario" for a sanitary one.
QString TransportKindNoun(bool transportDoc);

// How a question names document `row` of the list, at the start of a line:
// the kind (a transport document unless told), the number text (the listed
// one unless given), the day and the customer by name and code:
// "DDT 019 (ds) del 11/12/2026 per Rossi (00101)", "Documento sanitario 019
// ..." ("senza numero" for none; the name alone for a customer without a
// code).
QString DocumentNamed(const TextTable& documents, int row,
                      const std::optional<QString>& numberText = std::nullopt,
                      bool transportDoc = true);

// The printed documents of `before` whose number `after` changes or clears,
// one text each naming the document and what it becomes
// ("DDT 019 (ds) del 11/12/2026 per Rossi (00101): diventa 023",
// "...: resta senza numero").
// Documents are matched by customer code (DocumentKey), so the two tables
// may list them in any order.
QStringList PrintedNumberChanges(const TextTable& before, const TextTable& after,
                                 bool transportDoc = true);

// The numbers `after` gives that no document of `before` carried (values,
// lowest first): the numbers a step would issue anew.
QList<qint64> NumbersGivenAnew(const TextTable& before, const TextTable& after);

// The print marker of a document kind: " (ddt)" for a transport document,
// " (ds)" for a sanitary one.
QString PrintMarker(bool transportDoc);
// Adds the marker to the document's number unless it holds it already
// (case ignored, with or without a blank before it); a number above zero
// comes back in normal form, so a document carries each marker once. True
// when the number changed.
bool MarkDocumentPrinted(TextTable& documents, int row, bool transportDoc);
// The same of a number text whose number (0 for none) is read already.
QString MarkedNumberText(const QString& text, qint32 number, bool transportDoc);

// The first number the windows propose in "Primo numero": the lowest
// number the documents already carry (a reopened day is checked from where
// its run began, so its printed numbers stay), else the transport
// documents' last number as the year's documents leave it
// (DocumentsLastNumber) plus 1, so the documents number on through the
// year; nothing while the counter's line cannot be read. Never held below a number issued: past
// HighestNumberOf(NumberCounter::TransportDoc) the proposal is refused by the check.
QString ProposedFirstNumber(const TextTable& documents);

// Raises the last transport document number in memory (through `raises`,
// never lowering it) to the highest number of the documents that a row of
// `book` carries: a number written onto no sale (a document of no customer)
// is carried by nothing and raises nothing. The caller writes it with the
// day file (SaveDayBookWithLastNumbers), so both are recorded together, and
// undoes the raise when that save fails.
void RaiseLastTransportNumber(const QList<LedgerDocument>& documents, const TextTable& book,
                              CounterRaises& raises);
