#pragma once
// The day's bank transaction file, "Transazioni_<agent>_<day>.txt" in the
// bank folder: fixed-width 300-character records, a header "00", one detail
// record per invoice ("10") and credit note ("20") of the operator window's
// record of printed documents, and a trailer "99" with count and total.
//
// Every field has a fixed width. A value that does not fit its field (a
// customer or agent code longer than ten characters, an amount of more
// digits than its field, a description longer than its 140 characters) is
// not cut and does not push the record past 300 characters: the records are
// refused, naming the document, and no file is written. The trailer's total
// is the sum of the amounts the detail records carry.
//
// The path is built only from an agent code of letters and digits and a day
// key that is a real date; anything else is refused before a file is
// touched. The file is made whole in memory and written in one atomic
// rewrite, so a failed run leaves the previous file as it was.

#include "invoices/InvoiceLists.h"

#include <QList>
#include <QString>
#include <QStringList>

constexpr int kTransactionRecordWidth = 300;

// An amount as the bank file carries it: whole cents, credit notes negative.
// The documents' printed totals are taken as they are printed.
using BankCents = qint64;

// One document the file lists.
struct BankDocument {
    DocumentKind Kind = DocumentKind::Invoice;
    QString Code, Number;
    BankCents Cents = 0; // the printed total, negative on a credit note
};

// "00", the day as ddmmyyyy, "QALBEN", 4 blanks, agent code to 10 with
// leading zeros, blanks to 300. Empty, with *problem, when the agent code
// has more than 10 characters.
QString TransactionHeaderRecord(const QString& dayKeyDMY, const QString& agentCode,
                                QString* problem = nullptr);
// The detail record of one document: kind, customer code to 10 with leading
// zeros, amount (15 digits, or "-" and 14 digits), agent code to 10, the
// description right-aligned in 140, 123 blanks. `year` is the first four
// characters of the day key. Empty, with *problem naming the document, when
// a value does not fit its field.
QString TransactionDetailRecord(const BankDocument& doc, const QString& agentCode,
                                const QString& year, QString* problem = nullptr);
// "99", the day, the count to 18 digits, the total in cents to 15 (a negative
// total is "-" and its absolute value to 14 digits), blanks to 300. Empty,
// with *problem, when the total does not fit.
QString TransactionTrailerRecord(const QString& dayKeyDMY, qint64 count, BankCents totalCents,
                                 QString* problem = nullptr);

// Every record of the file: header, the invoices, the credit notes, trailer.
// False, with *problem naming the first document that does not fit, and no
// records.
bool TransactionRecords(const QList<BankDocument>& docs, const QString& dayKey,
                        const QString& agentCode, QStringList* records, QString* problem = nullptr);

// BankFolder joined with "Transazioni_" + agent + "_" + day key + ".txt".
// Empty, with *problem, when the agent code is not letters and digits or the
// day key is not a real date "yyyymmdd".
QString TransactionFilePath(const QString& bankFolder, const QString& agentCode,
                            const QString& dayKey, QString* problem = nullptr);
