#pragma once
// Printing the saved text pages of invoices and credit notes on the current
// printer, in Courier, as they stand: a whole document one landscape sheet a
// page, or first pages two to a portrait sheet for the archive.

#include <QString>
#include <QStringList>

// Prints one page file on the current page in Courier 7, from the top of the
// sheet (half 1) or from its middle (any other half). A path that does not
// end in ".txt" prints nothing. The print job is left open. False, with
// *problem naming the file, when the file cannot be read.
bool PrintPageFileHalf(const QString& pageFile, int half, QString* problem = nullptr);

// Prints every page of the document whose first-page name is `documentName`
// in Courier 10 on landscape sheets, each page a print job of its own. False,
// with *problem naming the document and why, when no page of it exists, a
// page cannot be read or the printer did not print a page (the printer's
// failure is told here, not by a box of its own).
bool PrintSavedDocument(const QString& documentName, QString* problem = nullptr);

// A written document as messages name it ("fattura 00041 del cliente Bar
// Marino (00123)"), from the name of its first page (a path or a file
// name); the file name itself when it does not read.
QString PageFileDocumentText(const QString& firstPage);

// The first pages of the documents of a kind ("FAT" or "NAC") that a run
// wrote, `documents` (their first-page names, paths or file names), two to
// a portrait sheet in the order the folder lists them, one print job per
// sheet. The folder may hold pages of other documents (those of customers
// the run did not list, kept from an earlier run): they are not the run's
// and are not printed. Returns the number of sheets printed; each sheet
// that did not print whole (a page not read, the printer's failure) is
// named in *problems with why and the documents it leaves off paper.
// Within a plat::PrintRun each sheet is marked printed or not in the run,
// naming the documents it held, which tells the printer's failure:
// *problems then names only the pages not read. *notOnPaper receives the
// first pages (in `folder`) of the documents that did not reach paper: both
// of a sheet the printer did not take, the one whose page was not read.
int PrintArchiveSheets(const QString& folder, const QString& kind, const QStringList& documents,
                       QStringList* problems = nullptr, QStringList* notOnPaper = nullptr);
