#pragma once
// Producing the documents of the operator invoice window: one invoice or
// credit note of an entry (customer looked up, rows collected and checked,
// invoice rows marked with reference and number, rows grouped, totals, the
// credit note's accounting record, the copies printed), and every document
// of both lists in list order.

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

// Produces the document of entry `row` of `entries`; once it is printed its
// rows take its number (RecordIssuedDocument, the day file left to the
// caller to save) and `outcomes` learns how it went. The transport costs go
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

// Every credit note, then every invoice, in table order; the problems of the
// documents that were not printed are collected in *problems. Returns the
// documents printed.
QList<OperatorDocument> PrintAllOperatorDocuments(TextTable& dayBook, const TextTable& invoices,
                                                  const TextTable& creditNotes,
                                                  const OperatorPrintJob& job,
                                                  QStringList* problems,
                                                  DocumentOutcomes* outcomes = nullptr);

// A whole run of the operator window. A credit note whose number does not
// pass the check holds back the credit notes only (`warn` is told at once):
// the invoices, the report and the bank file are still made. Every other
// document is printed (PrintAllOperatorDocuments) and the day file saved
// when any was. Then the record, the report and the bank file are written
// together with what this window printed: each listed document as printed
// now, or as printed before when it could not be printed now (or its list
// was held back). Returns the problems in the order they came.
QStringList RunOperatorBatch(TextTable& dayBook, const TextTable& invoices,
                             const TextTable& creditNotes, const OperatorPrintJob& job,
                             DocumentOutcomes* outcomes,
                             const std::function<void(const QString&)>& warn);
