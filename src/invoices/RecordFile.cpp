#include "invoices/RecordFile.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <cmath>
#include <QDir>
#include <QRegularExpression>

namespace {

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
    r += QStringLiteral("%1").arg(DocumentNumberValue(c.CreditNoteNumberText.mid(2)).value_or(0), 5,
                                  10, QLatin1Char('0'));
    r += c.CustCode;
    r += fixed18(c.CustName);
    r += c.CustVatNumber;
    r += QStringLiteral("B") + QString(11, QLatin1Char(' '));
    const double rates[3] = {c.Rates.Rate1, c.Rates.Rate2, c.Rates.Rate3};
    const double taxables[3] = {d.Taxable1, d.Taxable2, d.Taxable3};
    const double vats[3] = {d.Vat1, d.Vat2, d.Vat3};
    for (int i = 0; i < 3; ++i)
        r += ZeroPaddedField(rates[i], 5) + ZeroPaddedField(taxables[i], 12) +
             ZeroPaddedField(vats[i], 11);
    for (int i = 0; i < 2; ++i)
        r += ZeroPaddedField(0, 5) + ZeroPaddedField(0, 12) + ZeroPaddedField(0, 11);
    r += ZeroPaddedField(d.DocumentTotal, 12) + ZeroPaddedField(d.VatTotal, 12) +
         ZeroPaddedField(data.GoodsTotal, 12);
    r += kind.toUpper();
    r += QString(32, QLatin1Char(' '));
    return r;
}

QString QuorRecordFilePath(const QString& folder, const RecordContext& c) {
    if (!plat::IsPathPart(plat::PathPart::DayKey, c.DayKey) ||
        !plat::IsPathPart(plat::PathPart::DocumentNumber, c.CreditNoteNumberText))
        return QString();
    return JoinPath(folder, c.DayKey + QLatin1Char('_') + c.CreditNoteNumberText +
                                QStringLiteral("_Quor.txt"));
}

bool WriteQuorRecordFile(const QString& kind, const OperatorPrintData& data,
                         const RecordContext& context, const QString& folder, QString* error) {
    // Day and number become part of a file name: checked before any folder
    // is made.
    const QString path = QuorRecordFilePath(folder, context);
    if (path.isEmpty()) {
        if (error)
            *error = !plat::IsPathPart(plat::PathPart::DayKey, context.DayKey)
                         ? QStringLiteral("La data del giorno non è valida: nessun file scritto.")
                         : QStringLiteral("Numero di nota di accredito non valido: ") +
                               context.CreditNoteNumberText;
        return false;
    }
    // The firm's tax number is the end of the firm file's seventh line; a
    // record with anything else there would carry it as a tax number.
    static const QRegularExpression elevenDigits(QStringLiteral("^[0-9]{11}$"));
    if (!elevenDigits.match(context.FirmHeader7.right(11)).hasMatch()) {
        if (error)
            *error =
                QStringLiteral("La riga 7 di %1 non termina con la partita IVA (11 cifre): "
                               "\"%2\". Registrazione della nota di accredito non scritta.")
                    .arg(QDir::toNativeSeparators(Paths().FirmHeaderFilePath), context.FirmHeader7);
        return false;
    }
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("Impossibile creare la cartella ") + folder;
        return false;
    }
    QString why;
    if (!plat::WriteOutputLines(path, {BuildQuorRecord(kind, data, context)}, &why)) {
        if (error) *error = path + QStringLiteral("\r\n") + why;
        return false;
    }
    return true;
}
