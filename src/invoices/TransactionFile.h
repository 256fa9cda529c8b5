#pragma once
// The day's bank transaction file, "Transazioni_<agent>_<day>.txt" in the
// bank folder: fixed-width 300-character records, a header "00", one detail
// record per listed invoice ("10") and credit note ("20") taken from the
// names of the day's page files, and a trailer "99" with count and total.
//
// The file is made whole in memory and written in one atomic rewrite, so a
// failed run leaves the previous file as it was and is reported. Page-file
// names that cannot be read are left out and named to the caller.

#include "invoices/PageFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

constexpr int kTransactionRecordWidth = 300;

// "00", the day as ddmmyyyy, "QALBEN", 4 blanks, agent code to 10 with
// leading zeros, blanks to 300.
QString TransactionHeaderRecord(const QString& dayKeyDMY, const QString& agentCode);
// The detail record of one listed document; `kind` "FAT" (case ignored) is
// an invoice, anything else a credit note. `year` is the first four
// characters of the day key.
QString TransactionDetailRecord(const ListedDocument& doc, const QString& kind,
                                const QString& year);
// "99", the day, the count to 18 digits, the total in cents to 15 (a negative
// total is "-" and its absolute value to 14 digits), blanks to 300.
QString TransactionTrailerRecord(const QString& dayKeyDMY, qint64 count, qint64 totalCents);

// The documents a transaction file lists, and the page-file names of the
// folder that could not be read as document names.
struct TransactionListing {
    QList<ListedDocument> Invoices, CreditNotes;
    QStringList Unreadable;
};
TransactionListing ListTransactionDocuments(const QString& invoiceFolder);

// Every record of the file for that listing.
QStringList TransactionRecords(const TransactionListing& listing, const QString& dayKey,
                               const QString& dayKeyDMY, const QString& agentCode);

// BankFolder joined with "Transazioni_" + agent + "_" + day key + ".txt".
QString TransactionFilePath(const QString& bankFolder, const QString& agentCode,
                            const QString& dayKey);

// Writes the chosen day's file from the day's invoice folder. False, with
// *error, when the folder cannot be made or the file cannot be written;
// *unreadable receives the names that were left out.
bool WriteTransactionFile(QString* error = nullptr, QStringList* unreadable = nullptr);
