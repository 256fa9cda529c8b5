#pragma once
// The invoice window's prints as plain flows over the day: the window reads
// its option boxes into InvoicePrintOptions, asks the agent, and calls
// these; the tests drive them without the window.
//
// Each print goes the same way: the document chosen (by its customer, never
// by a list position), composed once (AssembleDocument: customer, rows,
// references, totals), checked against the register of issued documents
// together with every other document of the same call, recorded (rows
// marked; day file, counter and register saved together), and only then
// put on paper in a graphic layout or into page files, whose pages may then
// go to the printer. The paper, the pages, the report and the register's
// fingerprint (BatchDocumentFingerprint) are all made from that one
// composition, whichever layout prints it.

#include "core/TextTable.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/InvoiceBatch.h"
#include "invoices/InvoiceLists.h"

#include <QString>

#include <functional>
#include <optional>

// How the agent chose to print.
struct InvoicePrintOptions {
    // The graphic layout of each kind; none: that kind goes to page files.
    std::optional<GraphicLayout> invoiceLayout, creditNoteLayout;
    int copies = 1;           // of each graphic print, and of a document's pages printed alone
    bool printPages = false;  // "Stampa": the pages written are printed, one document a sheet
    bool twoPerSheet = false; // "2 x pagina": the run's first pages printed two to a sheet
    // "Città": the place the documents are dated at; the settings' own when
    // not given.
    std::optional<QString> city;
    // Called once every question is answered and the numbers are issued,
    // before any paper or page (BatchOptions::issued).
    std::function<void()> issued;
};

// Told each problem as it happens; every problem is told once.
using ProblemTeller = std::function<void(const QString&)>;

// The steps of a run with these options: every customer with missing
// details asked about, the graphic kinds printed (every copy) with the
// party they were composed for.
DocumentRunSteps InvoiceDocumentSteps(const InvoicePrintOptions& options,
                                      const ProblemTeller& problem);

// One document of the invoice window, the entry of the customer `code` of
// `entries` (the list's kind): composed, checked, recorded, then printed or
// written with the report of issued documents rewritten (it lists the
// document once, as printed now); with `printPages` its written pages then
// go to the printer. True when it was printed or written. A customer the
// list no longer has is told and nothing is printed; a Cancel to the
// register's question prints and changes nothing. A document that did not
// reach paper (or its pages) is told and not recorded as issued, as in a
// whole run.
bool PrintInvoiceDocument(TextTable& dayBook, const TextTable& entries, const QString& code,
                          DocumentKind kind, const InvoicePrintOptions& options,
                          DocumentOutcomes& outcomes, const ProblemTeller& problem);

// Every document of both lists (RunDocumentBatch): all composed, checked in
// one call, recorded with one save, then printed or written as one run with
// the report; then, as the options say, the pages of every document written
// (invoices and credit notes alike) printed one to a sheet, or their first
// pages two to a sheet (never those of customers the lists left out, whose
// earlier pages the folder keeps). A document whose pages the printer did
// not take is told, marked not produced in `outcomes` and counted in the
// result among the documents not made (result.countsText); a document that
// reached neither paper nor its pages is not recorded as issued: the
// register holds under its number what it held before the run (its rows
// keep the number, which its next print takes again). When the run stopped
// (result.stopped: a Cancel to the register's question or a day file that
// could not be saved) nothing was printed or written and result.problems
// says which; the problems of a run that went on are told as they come.
BatchResult PrintInvoiceLists(TextTable& dayBook, const TextTable& invoices,
                              const TextTable& creditNotes, const InvoicePrintOptions& options,
                              DocumentOutcomes& outcomes, const ProblemTeller& problem);
