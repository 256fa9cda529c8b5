#pragma once
// The day-book notes without their window: the supplier list the note window
// offers, the rows one supplier's note collects, and the values each printed
// row shows.
//
// A supplier-list entry is the origin (day-book field 18, as stored), " ::: "
// and the supplier (field 2, as stored); with the notes set to go without
// origin the origin part is empty, so the entry begins " ::: ".

#include "core/TextTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The text that separates the origin from the supplier in an entry.
inline constexpr char16_t kNoteEntrySeparator[] = u" ::: ";

// One entry of the supplier list: the origin and the supplier as the day
// book stores them (the origin empty when the notes go without origin).
struct NoteEntry {
    QString origin;
    QString supplier;
};
// The entry's line in the window's list: origin, " ::: ", supplier.
QString NoteEntryLine(const NoteEntry& entry);

// The entries of the supplier list for a day book already sorted by supplier,
// in the order the window's sorted list shows them (text order of their
// lines, case ignored). Rows are visited from the last to the first and a
// row adds its entry when its key (supplier, blank, origin; the supplier
// alone without origin) differs, case ignored, from the key of the entry
// added last: a supplier whose rows carry several origins gets one entry per
// run of equal origins. With origins, an entry whose origin and supplier
// equal its neighbour's (case ignored) is then dropped, so each appears once.
QList<NoteEntry> BuildNoteEntries(const TextTable& dayBook, bool withoutOrigin);

// The rows of one note, copied whole from the work table in its order: the
// rows whose field 2, trimmed, equals the supplier and, unless the notes go
// without origin, whose field 18, trimmed, equals the origin (trimmed), case
// ignored both. Then ordered by field 5 (species) or by field 1 (row number),
// rows with equal keys keeping their order. No row: an empty table.
TextTable CollectNoteRows(const TextTable& work, const QString& supplier, const QString& origin,
                          bool withoutOrigin, bool sortBySpecies);

// What a printed note shows of one day-book row.
struct NoteLine {
    QString zone;      // NoteZoneText
    QString species;   // field 5 in lower case
    QString buyer;     // NoteBuyerText
    QString lot;       // field 19 trimmed, in upper case
    double weight = 0; // field 7; a text that is not a number counts 0
    double price = 0;  // field 8; not a number: 0
    // A credit note's row (IsCreditNotePrice of field 8).
    bool credit = false;
    // For a credit note's row, the reference of the credited invoice
    // (field 13, as the credit-note entry stores it); else empty.
    QString creditReference;
    QString supplier; // field 2 trimmed: the whole-day note heads each supplier's rows
    bool isCredit() const { return credit; }
};
NoteLine NoteLineOf(const QStringList& row);

// The zone column: a catch zone (field 6) beginning "C" or "B" (either case)
// gives that letter, "_" and the first two characters of the trimmed origin
// (field 18); any other gives the zone up to its first "-", trimmed.
QString NoteZoneText(const QString& zone, const QString& origin);

// The buyer column: customer code, two blanks, customer name, whole (the
// printed note fits a long one into its column).
QString NoteBuyerText(const QString& code, const QString& name);

// Rows per page and the step between row lines of a printed note, in mm.
struct NotePageShape {
    int rowsPerPage = 25;
    int step = 7;
};
// 25 rows of 7 mm; 15 of 6 mm with many credit notes ("Tante NA"); the
// whole-day note has 5 rows more a page and a step of 6 mm.
NotePageShape NotePageShapeFor(bool wholeDay, bool manyCreditNotes);
// Pages of a note of `rows` rows (at least 1 for a non-empty note).
int NotePageCount(int rows, int rowsPerPage);

// One printed line of a note: a supplier's heading (the whole-day note), a
// credit note's heading, or a row (`row`, from 0, into the note's lines).
struct NotePrintLine {
    enum Kind { SupplierHeading, CreditHeading, Row };
    Kind kind = Row;
    int row = 0;
};
// The note's lines page by page. A page holds at most `linesPerPage` printed
// lines, the heading lines included, so no row ever runs into the foot of
// the page: a credit note's heading stays on the page of its row; in the
// whole-day note (`supplierHeadings`) each supplier's rows are headed by its
// name, again at the top of a page that goes on with them, and a heading
// never ends a page. Rows keep their order.
QList<QList<NotePrintLine>> PaginateNote(const std::vector<NoteLine>& lines, int linesPerPage,
                                         bool supplierHeadings);
