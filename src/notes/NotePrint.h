#pragma once
// The printed supplier note: the firm's letterhead, the day, the supplier
// (and the origin of the goods), then one line per sale with catch zone,
// species, weight, price, buyer and lot, page by page with a partial amount
// per page and the total, optionally with frame lines and a signature block.
// The same layout prints all rows of the day as one note (supplier argument
// "TUTTO").
//
// Drawn on the current printer in millimetres; every call is one print job.
// Positions add the print offsets (settings BORDO3 at the side, DASU3 at the
// top); lines anchored to the foot are placed from the printable height,
// used as at most 279 mm.

#include "core/TextTable.h"

#include <QString>

#include <functional>

// What the note window tells the note besides its rows.
struct NotePrintContext {
    QString supplier;             // after "Fornitore: " (the entry's supplier)
    QString origin;               // after "Provenienza del Prodotto " (NoteOrigin)
    bool manyCreditNotes = false; // "Tante NA": 15 rows of 6 mm a page
    bool writeTotal = false;      // the total beside the last partial amount
    // The window caption shows the progress ("Pag. 1 di 2 in corso...").
    std::function<void(const QString&)> caption;
};

// Prints the rows in their order as one note. The supplier argument "TUTTO"
// (case ignored) is the whole-day note: 5 rows more a page, 6 mm apart, no
// origin line, no signature block; any other argument prints the note of
// the context's supplier. The document is named "Nota", the supplier and
// origin (or "Giornata") and the day. An empty table prints nothing and says
// "Nessuna trovata ..."; the result is then false. A print that fails
// (the printer refused a page or the document, the PDF file could not be
// written) is said in one message naming the note, its day, the printer and
// the reason (the file for a PDF); the result is then false.
bool PrintSupplierNote(const TextTable& rows, const QString& supplierArgument,
                       const NotePrintContext& context);
