/*
 * Builds one fixed-order text line for a credit note and writes it to a file of its own.
 * CurrentRecordContext copies the global buffers into a context, BuildQuorRecord joins that with
 * the document's totals, and QuorRecordFilePath names the file. The batch writer refuses unusable
 * records first, then makes the folder, asks about files already there and commits the rest
 * together. A record that fails at one stage drops out there while the others go on.
 */
#include "invoices/RecordFile.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "platform/AtomicBatch.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <cmath>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <vector>

namespace {

// Pads with 18 blanks and then cuts, so short, empty and overlong texts all come out at exactly 18
// characters.
QString fixed18(const QString& text) {
    return (text + QString(18, QLatin1Char(' '))).left(18);
}

} // namespace

QString ZeroPaddedField(double value, int width) {
    const double cents = std::round(value * 100.0); // halves away from zero
    const bool negative = cents < 0;
    QString digits = QString::number(std::fabs(cents), 'f', 0);
    if (digits.size() < width) digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return negative ? QStringLiteral("-") + digits : digits;
}

// Takes copies, so the context stays with its customer when the current buffers move on; call it
// while that customer is still the current one.
RecordContext CurrentRecordContext(const QString& creditNoteNumberText) {
    RecordContext c;
    c.AgentCode = Firm().AgentCode;
    c.FirmName = Firm().FirmName;
    c.FirmHeader7 = Firm().FirmHeader[7];
    c.DayKey = Day().DayKey;
    c.CreditNoteNumberText = creditNoteNumberText;
    c.CustCode = Current().CustCode;
    c.CustName = Current().CustName;
    c.CustVatNumber = Current().CustVatNumber;
    c.Rates = ConfiguredVatRates();
    return c;
}

QString BuildQuorRecord(const QString& kind, const OperatorPrintData& data,
                        const RecordContext& c) {
    const DocumentPrintData& d = data.Document;
    QString r = c.AgentCode;
    r += fixed18(c.FirmName);
    r += c.FirmHeader7.right(11);
    r += c.DayKey.mid(2);
    // The first two characters, the "NA" of a credit note, are dropped; a value of 41 is written
    // "00041", and a number that gives no value "00000".
    r += QStringLiteral("%1").arg(DocumentNumberValue(c.CreditNoteNumberText.mid(2)).value_or(0), 5,
                                  10, QLatin1Char('0'));
    r += c.CustCode;
    r += fixed18(c.CustName);
    r += c.CustVatNumber;
    r += QStringLiteral("B") + QString(11, QLatin1Char(' '));
    const double rates[3] = {c.Rates.Rate1, c.Rates.Rate2, c.Rates.Rate3};
    const double taxables[3] = {d.Taxable1, d.Taxable2, d.Taxable3};
    const double vats[3] = {d.Vat1, d.Vat2, d.Vat3};
    // Each rate group takes 5 + 12 + 11 = 28 characters when nothing is negative or too long; a
    // rate of 22 is written "02200".
    for (int i = 0; i < 3; ++i)
        r += ZeroPaddedField(rates[i], 5) + ZeroPaddedField(taxables[i], 12) +
             ZeroPaddedField(vats[i], 11);
    // Two zero groups follow the three real ones, so the totals always come after five groups.
    for (int i = 0; i < 2; ++i)
        r += ZeroPaddedField(0, 5) + ZeroPaddedField(0, 12) + ZeroPaddedField(0, 11);
    r += ZeroPaddedField(d.DocumentTotal, 12) + ZeroPaddedField(d.VatTotal, 12) +
         ZeroPaddedField(data.GoodsTotal, 12);
    r += kind.toUpper();
    r += QString(32, QLatin1Char(' '));
    return r;
}

// The empty result is what recordRefused reads as a refusal, so both parts are tested before they
// are joined.
QString QuorRecordFilePath(const QString& folder, const RecordContext& c) {
    if (!plat::IsPathPart(plat::PathPart::DayKey, c.DayKey) ||
        !plat::IsPathPart(plat::PathPart::DocumentNumber, c.CreditNoteNumberText))
        return QString();
    return JoinPath(folder, c.DayKey + QLatin1Char('_') + c.CreditNoteNumberText +
                                QStringLiteral("_Quor.txt"));
}

namespace {

// Why the record cannot be written before anything is made: a day or
// number that cannot be part of a file name, or a firm tax number the
// record could not carry. Empty when it can.
QString recordRefused(const RecordContext& context, const QString& path) {
    // The empty path does not tell which part was bad, so the day is tested again to choose the
    // message; when both are bad, the day is named.
    if (path.isEmpty())
        return !plat::IsPathPart(plat::PathPart::DayKey, context.DayKey)
                   ? QStringLiteral("La data del giorno non è valida: nessun file scritto.")
                   : QStringLiteral("Numero di nota di accredito non valido: ") +
                         context.CreditNoteNumberText;
    // The firm's tax number is the end of the firm file's seventh line; a
    // record with anything else there would carry it as a tax number.
    static const QRegularExpression elevenDigits(QStringLiteral("^[0-9]{11}$"));
    // A line shorter than 11 characters comes back whole from right(11) and fails the match too.
    if (!elevenDigits.match(context.FirmHeader7.right(11)).hasMatch())
        return QStringLiteral("La riga 7 di %1 non termina con la partita IVA (11 cifre): "
                              "\"%2\". Registrazione della nota di accredito non scritta.")
            .arg(QDir::toNativeSeparators(Paths().FirmHeaderFilePath), context.FirmHeader7);
    return QString();
}

} // namespace

bool WriteQuorRecordFile(const QString& kind, const OperatorPrintData& data,
                         const RecordContext& context, const QString& folder, QString* error) {
    const QStringList errors = WriteQuorRecordFiles({{kind, data, context}}, folder);
    if (!errors.isEmpty() && error) *error = errors.first();
    return errors.isEmpty();
}

QStringList WriteQuorRecordFiles(const QList<QuorRecordWrite>& records, const QString& folder) {
    // One slot for each record, empty while nothing has gone wrong. Errors found at different
    // stages thus still come out in the order of the records.
    std::vector<QString> errorOf(size_t(records.size()));
    auto errors = [&] {
        QStringList all;
        for (const QString& e : errorOf)
            if (!e.isEmpty()) all << e;
        return all;
    };
    // Day and number become part of a file name: checked before any folder
    // is made.
    std::vector<std::pair<qsizetype, QString>> ready; // record, path
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString path = QuorRecordFilePath(folder, records[i].context);
        errorOf[size_t(i)] = recordRefused(records[i].context, path);
        if (errorOf[size_t(i)].isEmpty()) ready.emplace_back(i, path);
    }
    if (ready.empty()) return errors();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        // Records refused earlier keep their own message; only those that were ready get this one.
        for (const auto& [i, path] : ready)
            errorOf[size_t(i)] = QStringLiteral("Impossibile creare la cartella ") + folder;
        return errors();
    }
    // A record the folder does not hold cannot be there to ask about: the
    // folder is listed once.
    QStringList paths;
    for (const auto& [i, path] : ready)
        paths << path;
    const QStringList listed = FolderNames(folder).MayExist(paths);
    const QSet<QString> mayExist(listed.cbegin(), listed.cend());
    plat::AtomicBatch batch;
    // Read by another program.
    batch.setPermissions(plat::Permissions::Normal);
    // Grows in step with the batch, because skipped records leave gaps in the numbering: if record
    // 1 of 0, 1 and 2 is skipped, this holds 0 and 2, and a failure of file 1 is told for record
    // 2.
    std::vector<qsizetype> recordOfFile;
    for (const auto& [i, path] : ready) {
        QString why;
        if (mayExist.contains(path) && !plat::ReplaceUnreadableAllowed(path, &why)) {
            errorOf[size_t(i)] = path + QStringLiteral("\r\n") + why;
            continue;
        }
        const QuorRecordWrite& r = records[i];
        batch.addLines(path, {BuildQuorRecord(r.kind, r.data, r.context)});
        recordOfFile.push_back(i);
    }
    if (batch.size() > 0 && !batch.commit())
        for (int f = 0; f < batch.size(); ++f)
            if (!batch.ok(f))
                errorOf[size_t(recordOfFile[size_t(f)])] =
                    batch.path(f) + QStringLiteral("\r\n") + batch.error(f);
    return errors();
}
