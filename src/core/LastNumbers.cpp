#include "core/LastNumbers.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QRegularExpression>

#include <array>

namespace {

void reportWriteFailure(const QString& path, const QString& error) {
    plat::MsgBox(QStringLiteral("Impossibile scrivere il file") + Vals().NewLine + path +
                     Vals().NewLine + error,
                 plat::vbOKOnly | plat::vbExclamation);
}

QStringList numbersLines(const std::array<qint32, 4>& n) {
    return {LastNumbersTitle(), QString::number(n[0]), QString::number(n[1]), QString::number(n[2]),
            QString::number(n[3])};
}

bool writeNumbers(const QString& path, const std::array<qint32, 4>& n) {
    const QStringList lines = numbersLines(n);
    QString error;
    if (plat::WriteLines(path, lines, &error)) return true;
    reportWriteFailure(path, error);
    return false;
}

// The number a line starts with, rounded to a whole number; false when the
// line holds none or it does not fit a 32-bit integer.
bool readNumber(const QString& line, qint32* value) {
    static const QRegularExpression startsWithNumber(
        QStringLiteral("^[ \\t]*[-+]?[ \\t]*(\\d|\\.\\d)"));
    if (!startsWithNumber.match(line).hasMatch()) return false;
    bool overflow = false;
    const qint32 v = plat::CLng(plat::Val(line), &overflow);
    if (overflow) return false;
    *value = v;
    return true;
}

} // namespace

QString LastNumbersTitle() {
    return QStringLiteral("Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura");
}

void LoadLastNumbers() {
    LastNumbers& n = Numbers();
    n = LastNumbers{};
    const QString& path = Paths().LastNumbersFilePath;
    if (!plat::FileExists(path)) {
        writeNumbers(path, {0, 0, 0, 0});
        return;
    }
    QStringList lines;
    QString error;
    if (!plat::ReadLines(path, &lines, &error)) {
        plat::MsgBox(
            QStringLiteral("Impossibile leggere il file degli ultimi numeri") + Vals().NewLine +
                path + Vals().NewLine + error + Vals().NewLine +
                QStringLiteral("Controllare gli ultimi numeri prima di emettere documenti..."),
            plat::vbOKOnly | plat::vbExclamation);
        return;
    }
    qint32* targets[4] = {&n.LastConsignmentNumber, &n.LastTransportDocNumber,
                          &n.LastCreditNoteNumber, &n.LastInvoiceNumber};
    QStringList bad;
    for (int i = 0; i < 4; ++i) {
        const int lineNo = i + 2;
        if (lines.size() < lineNo || !readNumber(lines[lineNo - 1], targets[i]))
            bad << QString::number(lineNo);
    }
    if (!bad.isEmpty())
        plat::MsgBox(
            QStringLiteral("Il file degli ultimi numeri") + Vals().NewLine + path + Vals().NewLine +
                QStringLiteral("non ha un numero valido alla riga ") +
                bad.join(QStringLiteral(", ")) + QStringLiteral(": quel numero riparte da 0.") +
                Vals().NewLine +
                QStringLiteral("Controllare gli ultimi numeri prima di emettere documenti..."),
            plat::vbOKOnly | plat::vbExclamation);
}

bool SaveLastNumbers() {
    plat::DoEvents();
    const LastNumbers& n = Numbers();
    const bool ok = writeNumbers(Paths().LastNumbersFilePath,
                                 {n.LastConsignmentNumber, n.LastTransportDocNumber,
                                  n.LastCreditNoteNumber, n.LastInvoiceNumber});
    plat::DoEvents();
    return ok;
}

QStringList LastNumbersLines() {
    const LastNumbers& n = Numbers();
    return numbersLines({n.LastConsignmentNumber, n.LastTransportDocNumber, n.LastCreditNoteNumber,
                         n.LastInvoiceNumber});
}

void ReadFirmHeaderFile() {
    FirmIdentity& firm = Firm();
    for (int i = 1; i <= 7; ++i)
        firm.FirmHeader[i] = QString(23, QLatin1Char('X'));
    firm.AgentCode = QStringLiteral("0");
    QStringList lines;
    QString error;
    bool unreadable = false;
    if (!plat::ReadLines(Paths().FirmHeaderFilePath, &lines, &error, &unreadable)) {
        if (unreadable) ReportUnreadableFile(Paths().FirmHeaderFilePath, error);
        return;
    }
    for (int i = 1; i <= 7 && i <= lines.size(); ++i)
        firm.FirmHeader[i] = lines[i - 1];
    if (lines.size() >= 8) firm.AgentCode = lines[7];
}

void SetDocumentHeaderLines() {
    FirmIdentity& firm = Firm();
    for (int i = 1; i <= 3; ++i)
        firm.DocHeader[i] = plat::Trim(firm.DocHeader[i]);
    if (firm.DocHeader[1].isEmpty() && firm.DocHeader[2].isEmpty() && firm.DocHeader[3].isEmpty())
        for (int i = 1; i <= 7; ++i)
            firm.DocHeader[i] = firm.FirmHeader[i];
}
