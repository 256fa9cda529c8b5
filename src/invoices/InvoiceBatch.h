#pragma once
// Putting a run of invoices and credit notes on disk and into the day book
// so that a failure or a crash at any point leaves each document with its
// old pages or its new ones, never none and never a mix, and the day file
// marks only documents whose pages exist.
//
// The order of the steps is what keeps that promise. First every new page is
// written to a temporary file and they all reach the disk; each document's
// pages then replace their files together (AtomicBatch groups): nothing old
// is removed before this. Next the rows of each document whose pages are in
// place (or that was printed) take its number, the stored last numbers
// follow, and the day file is saved once. Only then are the pages that no
// longer stand for a document removed (an earlier print of a document made
// anew, and for a whole run the documents no longer listed). Last the report
// of issued documents is rewritten (atomically) from what is on disk and
// what was printed.
// A crash after the pages are in place and before the day file is saved
// leaves the day file as it was, which marks the old numbers whose pages
// are still there.

#include "invoices/DocumentAssembly.h"
#include "invoices/InvoiceLists.h"
#include "invoices/PageFiles.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One document of the run, assembled.
struct BatchDocument {
    DocumentKind kind = DocumentKind::Invoice;
    QString code;       // the customer's code, trimmed
    QString number;     // as listed ("00041", "NA003")
    QList<int> dayRows; // the day-book rows it was made from
    DocumentPrintData data;
    TextPageContext context;
    // Printed in a graphic layout already (no page files): only marked and
    // reported.
    bool printed = false;
};

// Assembles the document of entry `row` (from 1) of `entries`: the customer
// looked up (Current() and the page context), its rows of that kind
// collected, merged and totalled, numbered with the entry's number. False,
// with *problem, when the entry has no number (a credit note "NA" and
// digits), the customer is not in the registry or a row cannot be used;
// true with no rows when the customer has none of that kind.
bool AssembleDocument(const TextTable& dayBook, const TextTable& entries, int row,
                      DocumentKind kind, const DocumentRowIndex* index, BatchDocument* doc,
                      QString* problem);

struct BatchOptions {
    QString folder;           // the day's invoice folder
    bool wholeRun = false;    // remove the pages of documents no longer listed
    QSet<QString> listed;     // CustomerDocumentKey of every listed entry
    bool writeReport = false; // rewrite the report of issued documents
    bool saveDay = true;      // save the day file once the rows are marked
};

struct BatchResult {
    QStringList written;         // first-page names of the documents written, in order
    QStringList writtenInvoices; // of those, the invoices'
    QStringList problems;        // one text per document or step that failed
    int invoices = 0;            // invoices issued (written or printed)
    int creditNotes = 0;         // credit notes issued
};

// Runs the steps above for the documents. A document whose name or pages
// cannot be made or written is named in the problems and marked failed in
// `outcomes`; the others are marked produced.
BatchResult WriteDocumentBatch(const QList<BatchDocument>& docs, const BatchOptions& options,
                               TextTable& dayBook, DocumentOutcomes& outcomes);

// What the window does while documents are made, between the plain steps.
struct DocumentRunSteps {
    // Told each problem as it happens: an entry left out, a failed print or
    // write. Every problem is told once. Must be set.
    std::function<void(const QString&)> problem;
    // Asked before a customer's document is made; false leaves it out.
    std::function<bool(const QString& code)> confirmCustomer;
    // Prints a document in its graphic layout (every copy); false when the
    // print failed. Empty for a kind that goes to page files only.
    std::function<bool(const BatchDocument&)> printInvoice, printCreditNote;
};

// One entry of a list made into a document: assembled, its customer
// confirmed and, in a graphic layout, printed. Nothing when the entry is
// left out (a problem told, the document marked not produced in
// `outcomes`) or its customer has no rows of that kind (nothing told).
std::optional<BatchDocument> PrepareDocument(const TextTable& dayBook, const TextTable& entries,
                                             int row, DocumentKind kind,
                                             const DocumentRowIndex* index,
                                             const DocumentRunSteps& steps,
                                             DocumentOutcomes& outcomes);

// A whole run of both lists: the credit notes, then the invoices, each in
// list order, prepared one by one; then all of them written together
// (WriteDocumentBatch) as a whole run with the report. A credit note not
// "NA" and a number holds back the credit notes (told as a problem); the
// invoices are made all the same. Listed documents left out this time keep
// their earlier pages.
BatchResult RunDocumentBatch(TextTable& dayBook, const TextTable& invoices,
                             const TextTable& creditNotes, const QString& folder,
                             const DocumentRunSteps& steps, DocumentOutcomes& outcomes);
