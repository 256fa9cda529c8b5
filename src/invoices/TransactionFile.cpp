/*
 * Builds the fixed-width lines of a bank file: a "00" header, a "10" or "20" line for each invoice
 * or credit note, and a "99" trailer with their count and total. TransactionRecords runs the three
 * builders in that order, and the first one to refuse stops the whole list. A builder reports
 * refusal by an empty string, with the reason in *problem. TransactionFilePath makes the file's
 * name separately and writes nothing.
 */
#include "invoices/TransactionFile.h"

#include "core/Files.h"
#include "invoices/PageFiles.h"

#include <QtNumeric>

namespace {

// Text already at or over the width comes back unchanged, not cut, so callers check the length
// first to keep the columns in place.
QString zeros(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char('0')) + text;
}

QString blanksTo(const QString& text, int width) {
    return text + QString(width - text.size(), QLatin1Char(' '));
}

// A signed amount in `width` characters: digits with leading zeros, or "-"
// and the absolute value in one character less. Empty when it does not fit.
QString amountField(BankCents cents, int width) {
    // Subtracting in unsigned arithmetic is defined even for the most negative amount, whose
    // positive value does not fit the signed type.
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    const QString digits = QString::number(magnitude);
    // The sign uses up one place: in 15 characters, -1250 becomes "-" and "00000000001250", while
    // 1250 gets 15 digits.
    const int room = cents < 0 ? width - 1 : width;
    if (digits.size() > room) return QString();
    return (cents < 0 ? QStringLiteral("-") : QString()) + zeros(digits, room);
}

// A line break or another control character would split a record in two.
bool hasControl(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

QString documentName(const BankDocument& doc) {
    return (doc.Kind == DocumentKind::Invoice ? QStringLiteral("Fattura n. ")
                                              : QStringLiteral("Nota di accredito n. ")) +
           doc.Number + QStringLiteral(" del cliente ") + doc.Code;
}

// Returns the empty string that stands for failure, so a builder can set the message and leave in
// one statement.
QString refuse(QString* problem, const QString& why) {
    if (problem) *problem = why + QStringLiteral(": file per la banca non scritto.");
    return QString();
}

} // namespace

QString TransactionHeaderRecord(const QString& dayKeyDMY, const QString& agentCode,
                                QString* problem) {
    if (agentCode.size() > 10 || hasControl(agentCode))
        return refuse(problem, QStringLiteral("Il codice commissionario \"%1\" non entra nei "
                                              "suoi 10 caratteri")
                                   .arg(agentCode));
    // 2 + 8 + 6 + 4 + 10 = 30 characters, the rest blanks; the day must already be ddmmyyyy, as
    // its length is not checked here.
    const QString r = QStringLiteral("00") + dayKeyDMY + QStringLiteral("QALBEN") +
                      QString(4, QLatin1Char(' ')) + zeros(agentCode, 10);
    return blanksTo(r, kTransactionRecordWidth);
}

QString TransactionDetailRecord(const BankDocument& doc, const QString& agentCode,
                                const QString& year, QString* problem) {
    const bool invoice = doc.Kind == DocumentKind::Invoice;
    if (doc.Code.size() > 10 || hasControl(doc.Code))
        return refuse(problem,
                      documentName(doc) + QStringLiteral(": il codice cliente ha più di 10 "
                                                         "caratteri"));
    if (agentCode.size() > 10 || hasControl(agentCode))
        return refuse(problem,
                      documentName(doc) + QStringLiteral(": il codice commissionario ha più di 10 "
                                                         "caratteri"));
    const QString amount = amountField(doc.Cents, 15);
    if (amount.isEmpty())
        return refuse(problem, documentName(doc) +
                                   QStringLiteral(": l'importo non entra nelle sue 15 cifre"));
    const QString description = (invoice ? QStringLiteral("FAT n. ") : QStringLiteral("NAC n. ")) +
                                doc.Number + QLatin1Char('/') + year + QStringLiteral(" per ") +
                                doc.Code;
    // The number has no length limit of its own; it is held in by the 140 of the whole
    // description. The customer code was checked for control characters above.
    if (description.size() > 140 || hasControl(doc.Number))
        return refuse(problem,
                      documentName(doc) + QStringLiteral(": la descrizione non entra nei suoi 140 "
                                                         "caratteri"));
    // The widths add up to 2 + 10 + 15 + 10 + 140 + 123 = 300. The description stands at the right
    // end of its 140 characters, with the blanks before it.
    QString r = (invoice ? QStringLiteral("10") : QStringLiteral("20")) + zeros(doc.Code, 10) +
                amount + zeros(agentCode, 10);
    r += QString(140 - description.size(), QLatin1Char(' ')) + description;
    r += QString(123, QLatin1Char(' '));
    return r;
}

QString TransactionTrailerRecord(const QString& dayKeyDMY, qint64 count, BankCents totalCents,
                                 QString* problem) {
    const QString total = amountField(totalCents, 15);
    if (total.isEmpty())
        return refuse(problem, QStringLiteral("Il totale dei documenti non entra nelle sue 15 "
                                              "cifre"));
    const QString r = QStringLiteral("99") + dayKeyDMY + zeros(QString::number(count), 18) + total;
    return blanksTo(r, kTransactionRecordWidth);
}

// *records is assigned only once every line is built, so a refusal leaves the caller's list as it
// was. An empty document list still gives a header and a trailer with zero count and total.
bool TransactionRecords(const QList<BankDocument>& docs, const QString& dayKey,
                        const QString& agentCode, QStringList* records, QString* problem) {
    QStringList out;
    out.reserve(docs.size() + 2);
    // The day as ddmmyyyy, from its key.
    const QString dayKeyDMY = dayKey.mid(6, 2) + dayKey.mid(4, 2) + dayKey.left(4);
    // A key of "20310405" gives "05042031" here, and the year "2031" for the descriptions.
    out << TransactionHeaderRecord(dayKeyDMY, agentCode, problem);
    if (out.last().isEmpty()) return false;
    const QString year = dayKey.left(4);
    BankCents total = 0;
    qint64 count = 0;
    // One pass for each kind puts the invoices before the credit notes, each group in the order of
    // the given list.
    for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CreditNote}) {
        for (const BankDocument& d : docs) {
            if (d.Kind != kind) continue;
            const QString r = TransactionDetailRecord(d, agentCode, year, problem);
            if (r.isEmpty()) return false;
            out << r;
            // Amounts are added with their own sign. The sum is checked at each step because one
            // that wrapped around could look small enough for the trailer, which tests only the
            // final total against its 15 characters.
            if (qAddOverflow(total, d.Cents, &total)) {
                refuse(problem, QStringLiteral("Il totale dei documenti non entra nelle sue 15 "
                                               "cifre"));
                return false;
            }
            ++count;
        }
    }
    out << TransactionTrailerRecord(dayKeyDMY, count, total, problem);
    if (out.last().isEmpty()) return false;
    *records = out;
    return true;
}

// Both parts are checked before joining, the agent code first; a bad one gives an empty path. Code
// "A1" and day "20310405" give "Transazioni_A1_20310405.txt".
QString TransactionFilePath(const QString& bankFolder, const QString& agentCode,
                            const QString& dayKey, QString* problem) {
    if (!IsPlainNamePart(agentCode)) {
        if (problem)
            *problem = QStringLiteral("Il codice commissionario \"%1\" non può comporre un nome di "
                                      "file.")
                           .arg(agentCode);
        return QString();
    }
    if (!IsDayKeyDate(dayKey)) {
        if (problem)
            *problem = QStringLiteral("La data del giorno non è valida: nessun file scritto.");
        return QString();
    }
    return JoinPath(bankFolder, QStringLiteral("Transazioni_") + agentCode + QLatin1Char('_') +
                                    dayKey + QStringLiteral(".txt"));
}
