#pragma once
// Producing the documents of the operator invoice window: one invoice or
// credit note of an entry (customer looked up, rows collected and checked,
// invoice rows marked with reference and number, rows grouped, totals, the
// credit note's accounting record, the copies printed), and every document
// of both lists in list order.

#include "invoices/InvoiceLists.h"
#include "invoices/TransportLayout.h"

#include <QStringList>

struct OperatorPrintJob {
    TransportBlock Transport;
    int Copies = 1;
    bool WriteRecords = true; // the credit notes' accounting records
    QWidget* Window = nullptr;
};

// Produces the document of entry `row` of `entries`; once it is printed its
// rows take its number (RecordIssuedDocument, the day file left to the
// caller to save) and `outcomes` learns how it went. False, with *problem,
// when the entry has no number, its customer is not in the registry (no
// document is printed with another customer's data), a row cannot be used,
// the record file cannot be written or the printer refused the job.
bool PrintOperatorDocument(TextTable& dayBook, const TextTable& entries, int row, DocumentKind kind,
                           const OperatorPrintJob& job, QString* problem,
                           const DocumentRowIndex* index = nullptr,
                           OperatorPrintData* printed = nullptr,
                           DocumentOutcomes* outcomes = nullptr);

// Every credit note, then every invoice, in table order; the problems of the
// documents that were not printed are collected in *problems. Returns the
// number of documents printed.
int PrintAllOperatorDocuments(TextTable& dayBook, const TextTable& invoices,
                              const TextTable& creditNotes, const OperatorPrintJob& job,
                              QStringList* problems, DocumentOutcomes* outcomes = nullptr);
