#pragma once
// Printing the saved text pages of invoices and credit notes on the current
// printer, in Courier, as they stand: a whole document one landscape sheet a
// page, or first pages two to a portrait sheet for the archive.

#include <QString>

// Prints one page file on the current page in Courier 7, from the top of the
// sheet (half 1) or from its middle (any other half). A path that does not
// end in ".txt" prints nothing. The print job is left open.
void PrintPageFileHalf(const QString& pageFile, int half);

// Prints every page of the document whose first-page name is `documentName`
// in Courier 10 on landscape sheets, each page a print job of its own. False
// when no page of it exists.
bool PrintSavedDocument(const QString& documentName);

// The first pages of the day's documents of a kind ("FAT" or "NAC") in the
// folder, two to a portrait sheet, one print job per sheet. Returns the
// number of sheets.
int PrintArchiveSheets(const QString& folder, const QString& kind);
