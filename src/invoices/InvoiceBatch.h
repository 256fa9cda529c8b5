#pragma once
// Putting a run of invoices and credit notes on disk and into the day book
// so that a failure or a crash at any point leaves each document with its
// old pages or its new ones, never none and never a mix, and the day file
// marks only documents whose pages exist.
//
// The order of the steps is what keeps that promise:
// 1. every new page is written to a temporary file and they all reach the
//    disk; each document's pages then replace their files together
//    (AtomicBatch groups): nothing old is removed before this;
// 2. the rows of each document whose pages are in place (or that was
//    printed) take its number, the stored last numbers follow, and the day
//    file is saved once;
// 3. only then are the pages that no longer stand for a document removed
//    (an earlier print of a document made anew, and for a whole run the
//    documents no longer listed);
// 4. the report of issued documents is rewritten (atomically) from what is
//    on disk and what was printed.
// A crash between 1 and 2 leaves the day file as it was, which marks the old
// numbers whose pages are still there.

#include "invoices/DocumentAssembly.h"
#include "invoices/InvoiceLists.h"
#include "invoices/PageFiles.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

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

struct BatchOptions {
    QString folder;           // the day's invoice folder
    bool wholeRun = false;    // remove the pages of documents no longer listed
    QSet<QString> listed;     // CustomerDocumentKey of every listed entry
    bool writeReport = false; // rewrite the report of issued documents
    bool saveDay = true;      // save the day file once the rows are marked
};

struct BatchResult {
    QStringList written;  // first-page names of the documents written, in order
    QStringList problems; // one text per document or step that failed
    int invoices = 0;     // invoices issued (written or printed)
    int creditNotes = 0;  // credit notes issued
};

// Runs the steps above for the documents. A document whose name or pages
// cannot be made or written is named in the problems and marked failed in
// `outcomes`; the others are marked produced.
BatchResult WriteDocumentBatch(const QList<BatchDocument>& docs, const BatchOptions& options,
                               TextTable& dayBook, DocumentOutcomes& outcomes);
