#pragma once
// What the operator invoice window printed on a day, and the files made from
// it. The window prints its documents with the transport block and writes
// no page files; instead it keeps one record file per day and agent,
//     <day's invoice folder>/Operatore/<day>_<agent>_Documenti.txt,
// one line per printed document, "FAT;code;number;cents" or
// "NAC;code;number;cents", the cents being the document's total as printed
// (transport costs and their VAT included; negative on a credit note).
//
// A document printed again replaces its line (same kind and customer); the
// batch leaves the record holding the documents of its lists. The report of
// issued documents and the bank transaction file of the operator window are
// made from this record only, so they list what the window printed, each
// document once, whatever the invoice window left in the day's folder. The
// batch writes record, report and bank file as one group of an atomic
// batch: after a failure or a crash the three are all old or all new.

#include "invoices/InvoiceLists.h"
#include "invoices/TransactionFile.h"

#include <QList>
#include <QString>
#include <QStringList>

struct OperatorDocument {
    DocumentKind Kind = DocumentKind::Invoice;
    QString Code, Number;
    BankCents Cents = 0; // the printed total, negative on a credit note
    bool operator==(const OperatorDocument&) const = default;
};

// The whole cents of an amount as the documents print it (two decimals).
BankCents PrintedCents(double amount);

// The record file of the chosen day and agent. Empty, with *problem, when
// the day key is not a real date or the agent code is not letters and digits.
QString OperatorRecordPath(QString* problem = nullptr);

// One line of the record, and back. A line that does not read as a document
// gives false.
QString OperatorRecordLine(const OperatorDocument& doc);
bool ParseOperatorRecordLine(const QString& line, OperatorDocument* doc);

// The documents of the record file; a missing file is an empty record. The
// lines that are not documents are left out and given in *unreadable. False,
// with *error, when the file exists but cannot be read.
bool ReadOperatorRecord(const QString& path, QList<OperatorDocument>* docs,
                        QStringList* unreadable = nullptr, QString* error = nullptr);

// Puts the document in place of the one of the same kind and customer, or
// adds it; the record stays in listing order (invoices, then credit notes,
// each by customer code).
void PutOperatorDocument(QList<OperatorDocument>& docs, const OperatorDocument& doc);

// The record after a batch over the two lists: every listed document as just
// printed, or, when it was not printed this time, as an earlier print left
// it; documents no longer listed are dropped.
QList<OperatorDocument> OperatorRecordAfterBatch(const QList<OperatorDocument>& earlier,
                                                 const QList<OperatorDocument>& printed,
                                                 const TextTable& invoices,
                                                 const TextTable& creditNotes);

// The report of issued documents for the record's documents, in the form of
// the invoice window's report.
QStringList OperatorReportLines(const QList<OperatorDocument>& docs, const QString& dayDateText,
                                const QString& firmName);

// The bank file's view of the record.
QList<BankDocument> BankDocuments(const QList<OperatorDocument>& docs);

// One document printed on its own put into the record, and the record, the
// report and the bank file made again from it, written as one group
// (WriteOperatorDayFiles): no file of the three is written before the
// others. A record with lines that do not read as documents is left alone,
// since rewriting it would drop them: false, with *problems naming it, as
// when it cannot be read or the group cannot be written.
bool RecordPrintedOperatorDocument(const OperatorDocument& doc, QStringList* problems);

// The files WriteOperatorDayFiles writes over (record, report, bank file)
// as the chosen day and agent name them; one that cannot be named is left
// out. With `recordKept`, for a document printed alone: a record that
// exists and cannot be read is left as it is and none of the three is
// written (RecordPrintedOperatorDocument), so none is given.
QStringList OperatorDayFilePaths(bool recordKept);

// Writes the record, the report of issued documents and the bank file
// together: when a folder cannot be made or a file cannot be written, none
// of the three is (each stays as it was). A bank file whose records would
// not fit their fields is refused (the document named in *problems) and
// left as it was; record and report are then written without it. False,
// with every reason in *problems, when anything was not written: the file
// that failed is named first, with why, and then the files of the group
// kept as they were because of it.
bool WriteOperatorDayFiles(const QList<OperatorDocument>& docs, QStringList* problems);
