#include "invoices/TransactionFile.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QDir>

namespace {

QString zeros(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

QString blanksTo(const QString& text, int width) {
    return text.size() >= width ? text.left(width)
                                : text + QString(width - text.size(), QLatin1Char(' '));
}

bool isInvoiceKind(const QString& kind) {
    return kind.compare(QStringLiteral("FAT"), Qt::CaseInsensitive) == 0;
}

// The amount of a listed credit note with its sign (the name holds it as
// "-2345"; a name without the sign still counts as a credit).
qint64 signedCents(const ListedDocument& doc, bool invoice) {
    QString t = doc.AmountCents.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative) t.remove(0, 1);
    const qint64 v = t.toLongLong();
    return invoice ? (negative ? -v : v) : -v;
}

} // namespace

QString TransactionHeaderRecord(const QString& dayKeyDMY, const QString& agentCode) {
    const QString r = QStringLiteral("00") + dayKeyDMY + QStringLiteral("QALBEN") +
                      QString(4, QLatin1Char(' ')) + zeros(agentCode, 10);
    return blanksTo(r, kTransactionRecordWidth);
}

QString TransactionDetailRecord(const ListedDocument& doc, const QString& kind,
                                const QString& year) {
    const bool invoice = isInvoiceKind(kind);
    QString amount;
    if (invoice) {
        amount = zeros(doc.AmountCents, 15);
    } else {
        const QString digits =
            doc.AmountCents.startsWith(QLatin1Char('-')) ? doc.AmountCents.mid(1) : doc.AmountCents;
        amount = QStringLiteral("-") + zeros(digits, 14);
    }
    const QString description = (invoice ? QStringLiteral("FAT n. ") : QStringLiteral("NAC n. ")) +
                                doc.Number + QLatin1Char('/') + year + QStringLiteral(" per ") +
                                doc.Code;
    QString r = (invoice ? QStringLiteral("10") : QStringLiteral("20")) + QStringLiteral("00000") +
                doc.Code + amount + zeros(doc.Agent, 10);
    r += description.size() >= 140
             ? description
             : QString(140 - description.size(), QLatin1Char(' ')) + description;
    r += QString(123, QLatin1Char(' '));
    return r;
}

QString TransactionTrailerRecord(const QString& dayKeyDMY, qint64 count, qint64 totalCents) {
    const QString total = totalCents < 0
                              ? QStringLiteral("-") + zeros(QString::number(-totalCents), 14)
                              : zeros(QString::number(totalCents), 15);
    const QString r = QStringLiteral("99") + dayKeyDMY + zeros(QString::number(count), 18) + total;
    return blanksTo(r, kTransactionRecordWidth);
}

TransactionListing ListTransactionDocuments(const QString& invoiceFolder) {
    TransactionListing out;
    if (invoiceFolder.isEmpty()) return out;
    out.Invoices = ListDocumentPageFiles(invoiceFolder, QStringLiteral("FAT"));
    out.CreditNotes = ListDocumentPageFiles(invoiceFolder, QStringLiteral("NAC"));
    // A name of the document kinds that does not split into its fields is
    // not guessed at: it is named to the user and left out.
    for (const QString& name : plat::ListFolder(invoiceFolder, QStringLiteral("*.txt"))) {
        if (!ParsePageFileName(name).valid &&
            (name.contains(QStringLiteral("_FAT_"), Qt::CaseInsensitive) ||
             name.contains(QStringLiteral("_NAC_"), Qt::CaseInsensitive)))
            out.Unreadable << name;
    }
    return out;
}

QStringList TransactionRecords(const TransactionListing& listing, const QString& dayKey,
                               const QString& dayKeyDMY, const QString& agentCode) {
    QStringList records;
    records.reserve(listing.Invoices.size() + listing.CreditNotes.size() + 2);
    records << TransactionHeaderRecord(dayKeyDMY, agentCode);
    const QString year = dayKey.left(4);
    qint64 total = 0;
    for (const ListedDocument& d : listing.Invoices) {
        records << TransactionDetailRecord(d, QStringLiteral("FAT"), year);
        total += signedCents(d, true);
    }
    for (const ListedDocument& d : listing.CreditNotes) {
        records << TransactionDetailRecord(d, QStringLiteral("NAC"), year);
        total += signedCents(d, false);
    }
    records << TransactionTrailerRecord(
        dayKeyDMY, listing.Invoices.size() + listing.CreditNotes.size(), total);
    return records;
}

QString TransactionFilePath(const QString& bankFolder, const QString& agentCode,
                            const QString& dayKey) {
    return JoinPath(bankFolder, QStringLiteral("Transazioni_") + agentCode + QLatin1Char('_') +
                                    dayKey + QStringLiteral(".txt"));
}

bool WriteTransactionFile(QString* error, QStringList* unreadable) {
    const QString folder = Paths().BankFolder;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("Impossibile creare la cartella ") + folder;
        return false;
    }
    const TransactionListing listing = ListTransactionDocuments(DayInvoiceFolder());
    if (unreadable) *unreadable = listing.Unreadable;
    const QString path = TransactionFilePath(folder, Firm().AgentCode, Day().DayKey);
    QString why;
    // Day, month, year of the chosen day, from its key.
    const QString& key = Day().DayKey;
    const QString dayKeyDMY = key.mid(6, 2) + key.mid(4, 2) + key.left(4);
    if (!plat::WriteLines(path, TransactionRecords(listing, key, dayKeyDMY, Firm().AgentCode),
                          &why)) {
        if (error) *error = path + QStringLiteral("\r\n") + why;
        return false;
    }
    return true;
}
