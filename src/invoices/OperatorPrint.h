#pragma once
// Producing the documents of the operator invoice window: one invoice or
// credit note of an entry (customer looked up, rows collected and checked,
// invoice rows marked with reference and number, rows grouped, totals, the
// credit note's accounting record, the copies printed), and every document
// of both lists in list order.

#include "core/TextHelpers.h"
#include "invoices/InvoiceLists.h"
#include "invoices/OperatorRecord.h"
#include "invoices/TransportLayout.h"

#include <QStringList>

#include <functional>

struct OperatorPrintJob {
    TransportBlock Transport;
    int Copies = 1;
    bool WriteRecords = true; // the credit notes' accounting records
    QWidget* Window = nullptr;
    // Called once the numbers are issued, every question answered, before
    // the first sheet: what the window sets only for a print that goes
    // ahead (the printer's orientation, its boxes).
    std::function<void()> issued;
};

// A document of an entry composed once, ready to be numbered and printed:
// its customer, rows, totals, and the transport block with the costs as
// this print adds them (a credit note carries no costs and no carrier). The
// paper, the record's total and the register's fingerprint all come from
// it.
struct PreparedOperatorDocument {
    DocumentKind kind = DocumentKind::Invoice;
    QString code, number;
    QList<int> dayRows;
    OperatorPrintData data;
    CurrentRecords customer; // the customer's buffers for the print
    TransportBlock transport;
    TransportCosts costs;
};

// The register's fingerprint of the composed document: the invoice
// window's composition (ComposedDocumentFingerprint) with the transport
// block, the costs and their VAT, the total with costs, the packages and
// weight the page prints.
QByteArray OperatorDocumentFingerprint(const PreparedOperatorDocument& doc);
DocumentComposition OperatorDocumentComposition(const PreparedOperatorDocument& doc);

// The checks and the composition of PrintOperatorDocument, nothing printed
// or marked.
bool PrepareOperatorDocument(const TextTable& dayBook, const TextTable& entries, int row,
                             DocumentKind kind, const TransportBlock& transport, QString* problem,
                             const DocumentRowIndex* index, DocumentOutcomes* outcomes,
                             PreparedOperatorDocument* doc);
// Prints a prepared document whose number is already issued, every copy
// from its composition (a credit note's accounting record is written before,
// with the other records of its print: WriteCreditNoteRecords). A failed
// print keeps the number. A document whose first copy printed is printed:
// a later copy the printer did not take is added to *problem.
bool PrintPreparedOperatorDocument(const PreparedOperatorDocument& doc, const OperatorPrintJob& job,
                                   QString* problem, OperatorDocument* printed,
                                   DocumentOutcomes* outcomes);
// The accounting records of the credit notes among `docs` (when the job
// writes them), all reaching the disk in one wait before the first sheet;
// one that cannot be written stops nothing. Gives one problem for each
// record not written.
QStringList WriteCreditNoteRecords(const QList<PreparedOperatorDocument>& docs,
                                   const OperatorPrintJob& job);

// Produces the document of entry `row` of `entries`: before it is printed
// its rows take its number and the day file and the stored last numbers are
// saved together (IssueDocumentNumbers); when that save fails, or the agent
// cancels the register's question, nothing is printed. A credit note's
// accounting record that exists and cannot be read is asked about before
// that: No prints and changes nothing. A failed print keeps
// the number. `outcomes` learns how it went. The transport costs go
// on invoices only: a credit note prints no costs. False, with *problem,
// when the entry has no number, its customer is not in the registry (no
// document is printed with another customer's data), a row cannot be used,
// the record file cannot be written or the printer refused the job.
// *printed receives the document as printed (its total as on the paper).
bool PrintOperatorDocument(TextTable& dayBook, const TextTable& entries, int row, DocumentKind kind,
                           const OperatorPrintJob& job, QString* problem,
                           const DocumentRowIndex* index = nullptr,
                           OperatorDocument* printed = nullptr,
                           DocumentOutcomes* outcomes = nullptr);

// The operator window's double click as a plain flow: the entry of the
// customer `code` (found by its code, whatever the list's order; told when
// the list no longer has it) printed alone (PrintOperatorDocument), then
// put into the record, and the record, the report and the bank file made
// again from it as one group; of those, the ones that exist and cannot be
// read are asked about with the print's questions, and No prints and
// changes nothing. Gives the problems in the order they came; none when
// all was done.
QStringList PrintOneOperatorDocument(TextTable& dayBook, const TextTable& entries,
                                     const QString& code, DocumentKind kind,
                                     const OperatorPrintJob& job, DocumentOutcomes* outcomes);

// Every credit note, then every invoice, in table order: all prepared, then
// all numbered with one save of the day file and the last numbers, then
// printed. When that save fails nothing is printed (*stopped). The problems
// are collected in *problems (failed prints once, the first named with the
// count). Returns the documents printed.
QList<OperatorDocument> PrintAllOperatorDocuments(TextTable& dayBook, const TextTable& invoices,
                                                  const TextTable& creditNotes,
                                                  const OperatorPrintJob& job,
                                                  QStringList* problems,
                                                  DocumentOutcomes* outcomes = nullptr,
                                                  bool* stopped = nullptr);

// A whole run of the operator window. A credit note whose number does not
// pass the check holds back the credit notes only (`warn` is told at once):
// the invoices, the report and the bank file are still made. Every other
// document is numbered and printed (PrintAllOperatorDocuments); when the day
// file cannot be saved nothing more is done (nor when the agent says No to
// replacing one of the files below that cannot be read, asked before
// anything is saved). Then the record, the report and the bank file are
// written together with what this window printed: each listed document as printed now, or as
// printed before when it could not be printed now (or its list was held back). Returns the problems
// in the order they came.
QStringList RunOperatorBatch(TextTable& dayBook, const TextTable& invoices,
                             const TextTable& creditNotes, const OperatorPrintJob& job,
                             DocumentOutcomes* outcomes,
                             const std::function<void(const QString&)>& warn);
