#pragma once
// The numbers of the transport and sanitary documents and the document list
// of the two document windows, without the windows.
//
// The document list (DocumentTable) has one row per document: field 1 the
// customer name, field 2 the number text. A number text is the number with at
// least three digits ("007", "1234"), optionally one blank and the print
// markers "(ds)" (printed as a sanitary document) and "(ddt)" (printed as a
// transport document); a "(" means the document was printed; "999" stands
// for a document without a valid number while the numbering is checked.

#include "core/TextTable.h"

#include <QString>
#include <QStringList>

namespace DocListField {
constexpr int Customer = 1;
constexpr int Number = 2;
constexpr int Count = 2;
} // namespace DocListField

// The value of a number text: the decimal number it starts with, blanks
// skipped, "." as decimal point ("012 (ds)" is 12, "12 5" is 125, "12,7" is
// 12, a marker alone and the empty text 0).
double NumberTextValue(const QString& text);
// The value rounded to a whole number, halves to the even one.
qint64 DocNumberWhole(const QString& text);

// "(ds)" when the text holds it (case ignored), else ""; likewise "(ddt)".
QString DsMarker(const QString& text);
QString DdtMarker(const QString& text);

// A whole number written with at least three digits.
QString ThreeDigits(qint64 number);

// The number typed for "Modifica": its value below 1 gives the empty text;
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

// A document table of one row with two empty fields (no document).
TextTable EmptyDocumentTable();

// Orders the documents by customer name (column 1, text order, case
// ignored) or by number (column 2, by value, then by text); equal keys keep
// their order. Descending reverses the sorted order.
void SortDocumentList(TextTable& documents, int column, bool ascending);

// The result of the numbering check: documents without a valid number,
// below the first number or doubled get the free numbers, so that the
// documents run from `first` without gaps; markers of the numbers that stay
// are kept, in normal form. The table ends sorted by number, ascending.
// `first` must be above 0.
void CheckNumbering(TextTable& documents, int first);

// The steps of the check, for the tests and the window.
void NormaliseNumbers(TextTable& documents);
void ApplyFirstNumber(TextTable& documents, int first);
void RemoveDoubleNumbers(TextTable& documents);
void CloseNumberGaps(TextTable& documents);

// Automatic numbering: row k gets first + k - 1 ("000" form), markers gone.
void NumberDocumentsFrom(TextTable& documents, qint64 first);

// The print marker of a document kind: " (ddt)" for a transport document,
// " (ds)" for a sanitary one.
QString PrintMarker(bool transportDoc);
// Appends the marker to the document's number unless it holds it already
// (case ignored). True when the number changed.
bool MarkDocumentPrinted(TextTable& documents, int row, bool transportDoc);

// True when any number of the list holds "(" (a printed document).
bool AnyNumberPrinted(const TextTable& documents);
