#pragma once
// Putting a run of invoices and credit notes on paper, on disk and into the
// day book so that a number reaches paper or a page file only once the day
// file and the stored last numbers hold it, and a failure or a crash at any
// point leaves each document with its old pages or its new ones, never none
// and never a mix.
//
// The order of the steps is what keeps that promise. First the rows of every
// document of the run take its number and the stored last numbers follow,
// and the day file and the last-numbers file are saved together once
// (SaveDayBookWithLastNumbers); when that save fails the run stops there:
// nothing is printed, written or removed. Next the documents of a graphic
// layout are printed. Then every new page, the notes that they and the
// graphic prints are their documents' latest prints (for a document whose
// other print the folder holds or notes), the notes withdrawing the
// documents a whole run no longer lists, and the report of issued documents
// go to disk as one group (AtomicBatch; PageFiles.h): the report is made
// from the folder, read once, as that group and the clean-up after it will
// leave it, so that after a crash at any point, and the next start, all of
// them are old or all new and the report lists each document once, at the
// amount of its one set of pages. Nothing old is removed before this. A
// document whose own file fails is left out of the group, which is written
// again without it (where the failed commit does not tell which document's
// file it was, the documents go again in halves until it is found, each
// half that goes in place a whole group with the report as the folder then
// stands); a document whose pages or print fail keeps its number (printed
// again, it gets the same one). Only then are the pages that no
// longer stand for a document removed (an earlier print of a document made
// anew, pages an earlier run left superseded, and for a whole run the
// documents no longer listed). The group that makes such a clean-up owed
// marks it (QueuePageCleanUpMark), and the clean-up removes the mark once
// every superseded page is gone: a crash before that leaves superseded
// pages that no listing counts and the next start removes (or names, when
// it cannot).
// A crash before the day file is saved leaves the day as it was; after it,
// the day file and the counter hold the numbers, and printing again gives
// each document the number it already carries.

#include "invoices/DocumentAssembly.h"
#include "invoices/InvoiceLists.h"
#include "invoices/PageFiles.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// One document of the run, assembled.
struct BatchDocument {
    DocumentKind kind = DocumentKind::Invoice;
    QString code;       // the customer's code, trimmed
    QString number;     // as listed ("00041", "NA003")
    QList<int> dayRows; // the day-book rows it was made from
    DocumentPrintData data;
    TextPageContext context;
};

// Failures of one kind told once: the first in full and how many more.
class FailureSummary {
public:
    explicit FailureSummary(QString title) : title_(std::move(title)) {}
    void add(const QString& text);
    // Nothing, the one failure, or the first with the count.
    QStringList texts() const;

private:
    QString title_, first_;
    int count_ = 0;
};

// A document as a run's messages name it: "fattura 00041 del cliente Bar
// Marino (00123)", "nota di accredito NA007 del cliente Bar Marino (00123)";
// `name` the customer's name it was composed with (else looked up).
QString PrintedDocumentText(DocumentKind kind, const QString& number, const QString& code,
                            const QString& name = QString());

// A copy after the first that the printer did not take ("Copia 2 non
// stampata: fattura 00041 del cliente ..."): the document is on paper with
// its first copy, and stays issued.
QString LaterCopyNotPrintedText(int copy, const QString& document);

// An entry without its number: "Mancano numeri di fattura...del cliente
// 00123" or "Manca il numero di nota di accredito a 00123...", and on a
// second line the customer by name and code, the day, and that the document
// is not printed until it is numbered.
QString MissingDocumentNumberText(DocumentKind kind, const QString& code, const QString& name);

// Assembles the document of entry `row` (from 1) of `entries`: the customer
// looked up (Current() and the page context), its rows of that kind
// collected, merged and totalled, numbered with the entry's number. False,
// with *problem, when the entry has no number (a credit note "NA" and
// digits), the customer is not in the registry or a row cannot be used;
// true with no rows when the customer has none of that kind.
bool AssembleDocument(const TextTable& dayBook, const TextTable& entries, int row,
                      DocumentKind kind, const DocumentRowIndex* index, BatchDocument* doc,
                      QString* problem);

// What keeps entry `row`'s document from being made, as AssembleDocument
// would tell it (no number, a customer the registry lacks, a row that
// cannot be used); empty when nothing does. It composes nothing and keeps
// the customer's buffers but where the lookup fails, as AssembleDocument
// does: a window asks it before its question, so that it never asks about a
// print it will then refuse.
QString DocumentRefusal(const TextTable& dayBook, const TextTable& entries, int row,
                        DocumentKind kind);

// The numbered documents of a print, each with what the register of
// issued documents held under its number before they were cleared for
// paper: a document that then reaches neither paper nor its pages gets
// that back (withdrawUnmade), so that the register records only what was
// issued. Both invoice windows, one document or a whole run, keep their
// register so.
class RegisterBeforePrint {
public:
    // A document of the print; one without a number is passed over.
    void add(DocumentKind kind, const QString& code, const QString& number);
    // The entries of a list (`only`: that entry alone).
    void add(const TextTable& entries, DocumentKind kind, int only = 0);
    // What the register holds now under every document's number: taken
    // before the numbers are issued.
    void take();
    // A document cleared for paper that did not reach it, nor its pages (its
    // outcome failed), is not recorded as issued: its register entry goes
    // back to what it was, saved with the day (with `filesQueued`, the day
    // is saved even when the register is as it was: files put back with
    // AddToNextDaySave go in place in that one group). Its rows keep the
    // number, which its next print takes again. When that save fails the
    // register on the disk still holds such a document as issued, and so
    // does the register in memory, so that no later save takes it back
    // apart from what was written with it: false, with a text for each
    // document that stays recorded as issued added to *stillIssued.
    bool withdrawUnmade(const DocumentOutcomes& outcomes, QStringList* stillIssued,
                        bool filesQueued = false) const;

private:
    struct Listed {
        DocumentKind kind;
        QString code;
        qint32 number;
        QString numberText; // as listed ("00041", "NA008")
    };
    QList<Listed> docs_;
    QList<IssuedEntryBefore> before_;
};

struct BatchOptions {
    QString folder;        // the day's invoice folder
    bool wholeRun = false; // remove the pages of documents no longer listed
    // CustomerDocumentKey of every document the day still has; a whole run
    // withdraws only the documents not among them.
    QSet<QString> listed;
    bool writeReport = false; // rewrite the report of issued documents
    bool saveDay = true;      // save the day file once the rows are marked
    // Prints a document in its graphic layout (every copy), instead of its
    // page files; false when the print failed. Empty: page files.
    std::function<bool(const BatchDocument&)> printInvoice, printCreditNote;
    const std::function<bool(const BatchDocument&)>& printerFor(DocumentKind kind) const;
    // Called once the numbers are issued, every question answered, before
    // anything goes to paper or to pages: what the window sets only for a
    // run that goes ahead (the printer's orientation, its boxes).
    std::function<void()> issued;
};

struct BatchResult {
    QStringList written;  // first-page names of the documents written, in order
    QStringList problems; // one text per document or step that failed
    int invoices = 0;     // invoices issued (written or printed)
    int creditNotes = 0;  // credit notes issued
    int notProduced = 0;  // documents of the run neither written nor printed
    bool stopped = false; // the day file was not saved: nothing printed or written
    // "documenti scritti o stampati: N, non fatti: M", for the run's last word.
    QString countsText() const;
};

// The key (CustomerDocumentKey) of every document the day book's rows make,
// of either kind, whatever list shows it.
QSet<QString> DayDocumentKeys(const TextTable& dayBook);

// Runs the steps above for the documents. A document whose name or pages
// cannot be made or written, or whose print fails, is marked failed in
// `outcomes` (one problem text per kind of failure, naming the first and
// how many more); the others are marked produced. With
// options.writeReport, a report that exists and cannot be read is asked
// about first: No stops the run as a cancelled number question does
// (result.stopped, nothing saved, printed or written).
BatchResult WriteDocumentBatch(const QList<BatchDocument>& docs, const BatchOptions& options,
                               TextTable& dayBook, DocumentOutcomes& outcomes);

// What the window does while documents are made, between the plain steps.
struct DocumentRunSteps {
    // Told each problem as it happens: an entry left out, a failed print or
    // write. Every problem is told once. Must be set.
    std::function<void(const QString&)> problem;
    // Asked before a customer's document is made, with the customer as the
    // lookup found him (the buffers take him only after a true); false
    // leaves the document out.
    std::function<bool(const QString& code, const CurrentRecords& customer)> confirmCustomer;
    // Prints a document in its graphic layout (every copy); false when the
    // print failed. Empty for a kind that goes to page files only.
    std::function<bool(const BatchDocument&)> printInvoice, printCreditNote;
    // The place the documents are dated at, as the window's box gave it
    // (the settings' own when not given).
    std::optional<QString> city;
    // BatchOptions::issued.
    std::function<void()> issued;
    // Options for a batch in `folder` with these printers.
    BatchOptions batchOptions(const QString& folder) const;
};

// One entry of a list made into a document: assembled and its customer
// confirmed (printing is the batch's). Nothing when the entry is
// left out (a problem told, the document marked not produced in
// `outcomes`) or its customer has no rows of that kind (nothing told).
std::optional<BatchDocument> PrepareDocument(const TextTable& dayBook, const TextTable& entries,
                                             int row, DocumentKind kind,
                                             const DocumentRowIndex* index,
                                             const DocumentRunSteps& steps,
                                             DocumentOutcomes& outcomes);

// A whole run of both lists: the credit notes, then the invoices, each in
// list order, prepared one by one; then all of them numbered, written and
// printed together (WriteDocumentBatch) as a whole run with the report. A
// day file that cannot be saved stops the run (result.stopped; the save has
// told why, nothing more is told). A credit note not
// "NA" and a number holds back the credit notes (told as a problem); the
// invoices are made all the same. Listed documents left out this time keep
// their earlier pages, and so do the documents of customers the lists do not
// show (a run of the excluded customers or of the restaurants only): only a
// document whose customer has no rows of its kind left in the day is
// withdrawn. result.notProduced counts the entries left out too.
BatchResult RunDocumentBatch(TextTable& dayBook, const TextTable& invoices,
                             const TextTable& creditNotes, const QString& folder,
                             const DocumentRunSteps& steps, DocumentOutcomes& outcomes);
