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
};

// A document of an entry checked and totalled, ready to be numbered and
// printed.
struct PreparedOperatorDocument {
    DocumentKind kind = DocumentKind::Invoice;
    QString code, number;
    QList<int> dayRows;
    OperatorPrintData data;
    CurrentRecords customer; // the customer's buffers for the print
};

// The checks and totals of PrintOperatorDocument, nothing printed or marked.
bool PrepareOperatorDocument(const TextTable& dayBook, const TextTable& entries, int row,
                             DocumentKind kind, QString* problem, const DocumentRowIndex* index,
                             DocumentOutcomes* outcomes, PreparedOperatorDocument* doc);
// Prints a prepared document whose number is already issued (the credit
// note's accounting record first). A failed print keeps the number.
bool PrintPreparedOperatorDocument(const PreparedOperatorDocument& doc, const OperatorPrintJob& job,
                                   QString* problem, OperatorDocument* printed,
                                   DocumentOutcomes* outcomes);

// Produces the document of entry `row` of `entries`: before it is printed
// its rows take its number and the day file and the stored last numbers are
// saved together (IssueDocumentNumbers); when that save fails nothing is
// printed. A failed print keeps the number. `outcomes` learns how it went. The transport costs go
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
// file cannot be saved nothing more is done. Then the record, the report and the bank file are
// written together with what this window printed: each listed document as printed now, or as
// printed before when it could not be printed now (or its list was held back). Returns the problems
// in the order they came.
QStringList RunOperatorBatch(TextTable& dayBook, const TextTable& invoices,
                             const TextTable& creditNotes, const OperatorPrintJob& job,
                             DocumentOutcomes* outcomes,
                             const std::function<void(const QString&)>& warn);
