#pragma once
// The outside accounting record of a credit note: one fixed-order line,
// "<day>_<number>_Quor.txt" in the record folder, written for every credit
// note the operator window prints (when the setting asks for it). Each
// record file replaces the one of the same credit note of the same day,
// atomically; a print's records go to the disk together.

#include "invoices/OperatorTotals.h"

#include <QList>
#include <QString>
#include <QStringList>

// value x 100 rounded (halves away from zero), at least `width` digits with
// leading zeros, "-" in front when negative.
QString ZeroPaddedField(double value, int width);

// What the line holds besides the document's own values.
struct RecordContext {
    QString AgentCode, FirmName, FirmHeader7, DayKey, CreditNoteNumberText;
    QString CustCode, CustName, CustVatNumber;
    VatRates Rates;
};
// The context from the firm, the chosen day, the settings and the current
// customer buffers.
RecordContext CurrentRecordContext(const QString& creditNoteNumberText);

QString BuildQuorRecord(const QString& kind, const OperatorPrintData& data,
                        const RecordContext& context);

// QuorReportFolder joined with day + "_" + number + "_Quor.txt"; empty when
// the day key is not a real date or the number not digits or "NA" and digits.
QString QuorRecordFilePath(const QString& folder, const RecordContext& context);

// Makes the folder and writes the record. False, with *error, on failure (a
// day key or credit-note number that cannot be part of a file name is refused
// before anything is made, and so is a firm file whose seventh line does not
// end with the firm's eleven-digit tax number, which the record carries).
bool WriteQuorRecordFile(const QString& kind, const OperatorPrintData& data,
                         const RecordContext& context, const QString& folder,
                         QString* error = nullptr);

// One record to write: the document's kind, its totals and what the line
// names besides.
struct QuorRecordWrite {
    QString kind;
    OperatorPrintData data;
    RecordContext context;
};
// Writes every record as WriteQuorRecordFile writes one, all of them
// reaching the disk in one wait: each file stands on its own, so one that
// cannot be written leaves the others written. Gives one error for each
// record not written, in their order (empty: all written).
QStringList WriteQuorRecordFiles(const QList<QuorRecordWrite>& records, const QString& folder);
