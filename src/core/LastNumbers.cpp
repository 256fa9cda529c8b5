/*
 * Keeps the four last document numbers in step with their file and fills the letterhead from the
 * firm-header file. Loading records the numbers held, the text of each line that did not parse,
 * and the numbers known to be on disk. Saving writes the held numbers but puts an unparsed line
 * back as found, and refuses when the file itself could not be read. Comparing held and disk
 * numbers tells whether a save is due.
 */
#include "core/LastNumbers.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>

namespace {

using UnreadableLines = std::array<std::optional<QString>, 4>;

// Registers its own reset on first use. The lambda calls unreadable() only when a reset runs, so
// the static is not re-entered while it is being initialised.
UnreadableLines& unreadable() {
    static UnreadableLines lines;
    static const bool registered = (registerStateReset([] { unreadable() = {}; }), true);
    (void)registered;
    return lines;
}

// What the program knows of the last-numbers file on disk: whether it could
// be read at all, and the numbers it was last read or written with (a
// number given since then is still to be written).
struct OnDisk {
    bool unreadableFile = false;
    std::array<qint32, 4> numbers{};
};

OnDisk& onDisk() {
    return ProgramState<OnDisk>();
}

// The number held for the file's line `index` (0 the first after the title).
qint32& heldAt(size_t index) {
    // `held` is a pointer to member, so the returned reference reaches into Numbers() and writing
    // through it changes the program-wide number.
    return Numbers().*FactsAtCounterLine(int(index))->held;
}

std::array<qint32, 4> heldNumbers() {
    std::array<qint32, 4> held{};
    for (size_t i = 0; i < held.size(); ++i)
        held[i] = heldAt(i);
    return held;
}

void reportWriteFailure(const QString& path, const QString& error) {
    plat::MsgBox(QStringLiteral("Impossibile scrivere il file") + Vals().NewLine + path +
                     Vals().NewLine + error,
                 plat::vbOKOnly | plat::vbExclamation);
}

// The text found in an unreadable line wins over the number: with "4x0" marked and 12 held, "4x0"
// is written until the mark is cleared.
QStringList numbersLines(const std::array<qint32, 4>& n) {
    QStringList lines = {LastNumbersTitle()};
    for (size_t i = 0; i < n.size(); ++i)
        lines << unreadable()[i].value_or(QString::number(n[i]));
    return lines;
}

bool writeNumbers(const QString& path, const std::array<qint32, 4>& n) {
    if (onDisk().unreadableFile) {
        reportWriteFailure(path, QStringLiteral("il file non si è potuto leggere e non viene "
                                                "sovrascritto"));
        return false;
    }
    const QStringList lines = numbersLines(n);
    QString error;
    if (plat::WriteLines(path, lines, &error)) {
        // Recorded only after a successful write, so after a failed one the numbers still count as
        // pending.
        onDisk().numbers = n;
        return true;
    }
    reportWriteFailure(path, error);
    return false;
}

// A line that is a plain whole number of 32 bits (blanks around allowed);
// false for anything else: a number read from the start of "4x0" or "7.5"
// would be a guess.
bool readNumber(const QString& line, qint32* value) {
    // Ten digits at most always fit 64 bits; the range check below then refuses values such as
    // 3000000000.
    static const QRegularExpression wholeNumber(QStringLiteral("^-?\\d{1,10}$"));
    const QString t = line.trimmed();
    if (!wholeNumber.match(t).hasMatch()) return false;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    *value = qint32(v);
    return true;
}

} // namespace

QString LastNumbersTitle() {
    return QStringLiteral("Ultimo numero Conto Vendita,DDT, Nota Accredito, Fattura");
}

// Works on the kinds still marked, or on all four when the whole file was unreadable. If the file
// is missing or fails again, the marks stay as they were.
void RereadUnreadableLastNumbers() {
    const bool wholeFile = onDisk().unreadableFile;
    UnreadableLines& lines = unreadable();
    if (!wholeFile && std::none_of(lines.begin(), lines.end(), [](const auto& l) { return l; }))
        return;
    QStringList read;
    if (!plat::FileExists(Paths().LastNumbersFilePath) ||
        !plat::ReadLines(Paths().LastNumbersFilePath, &read))
        return;
    for (size_t i = 0; i < lines.size(); ++i) {
        qint32& held = heldAt(i);
        // A line read well before keeps what is held: only what was not
        // known is taken from the file.
        if (!wholeFile && !lines[i]) continue;
        const int lineNo = LastNumberFileLine(int(i));
        const QString line = read.size() < lineNo ? QString() : read[lineNo - 1];
        qint32 value = 0;
        if (read.size() < lineNo || !readNumber(line, &value)) {
            lines[i] = line;
            // Setting the disk number equal to the held one keeps this kind from counting as
            // pending, since a save would only write its old text back.
            onDisk().numbers[i] = held;
            continue;
        }
        lines[i].reset();
        onDisk().numbers[i] = value;
        // With 12 in the file and 15 held, 15 stays and is pending; with 20 in the file, 20 is
        // taken and nothing is pending.
        held = std::max(held, value);
    }
    // Reached only after a successful read, so saving is allowed again; lines that are still bad
    // are now marked one by one.
    onDisk().unreadableFile = false;
}

// The three resets come first because writeNumbers consults both the marks and the unreadable
// flag: leftovers from an earlier load would end up in a new file or block its creation.
void LoadLastNumbers() {
    Numbers() = LastNumbers{};
    unreadable() = {};
    onDisk() = OnDisk{};
    const QString& path = Paths().LastNumbersFilePath;
    // A folder in the file's place is a file that cannot be read, never a
    // missing one to be made anew.
    if (!plat::FileExists(path) && !plat::FolderExists(path)) {
        writeNumbers(path, {0, 0, 0, 0});
        return;
    }
    QStringList lines;
    QString error;
    if (!plat::ReadLines(path, &lines, &error)) {
        // From here writeNumbers refuses to touch the file, while the four numbers stay 0.
        onDisk().unreadableFile = true;
        plat::MsgBox(
            QStringLiteral("Impossibile leggere il file degli ultimi numeri") + Vals().NewLine +
                path + Vals().NewLine + error + Vals().NewLine +
                QStringLiteral("Controllare gli ultimi numeri prima di emettere documenti..."),
            plat::vbOKOnly | plat::vbExclamation);
        return;
    }
    QList<int> bad; // the kinds whose line could not be read
    for (int i = 0; i < int(unreadable().size()); ++i) {
        const int lineNo = LastNumberFileLine(i);
        const QString line = lines.size() < lineNo ? QString() : lines[lineNo - 1];
        // readNumber stores a value only on success, so a bad line leaves its number at the 0 set
        // above.
        if (lines.size() >= lineNo && readNumber(line, &heldAt(size_t(i)))) continue;
        unreadable()[size_t(i)] = line;
        bad << i;
    }
    // Taken after the loop, so a bad kind has 0 on both sides and a fresh load leaves nothing
    // pending.
    onDisk().numbers = heldNumbers();
    if (!bad.isEmpty()) {
        // Each line named with the kind it counts, so the agent knows which
        // documents wait for their last number.
        QStringList lineNumbers;
        QStringList nouns;
        for (int i : std::as_const(bad)) {
            lineNumbers << QString::number(LastNumberFileLine(i));
            nouns << CounterNoun(CounterAtFileIndex(i));
        }
        plat::MsgBox(
            QStringLiteral("Il file degli ultimi numeri") + Vals().NewLine + path + Vals().NewLine +
                QStringLiteral("non ha un numero valido ") +
                (bad.size() == 1 ? QStringLiteral("alla riga ") : QStringLiteral("alle righe ")) +
                ListInWords(lineNumbers) + QStringLiteral(" (") + nouns.join(QStringLiteral(", ")) +
                QStringLiteral("): non sarà dato nessun numero di ") +
                nouns.join(QStringLiteral(" né di ")) +
                QStringLiteral(
                    " finché l'ultimo numero non sarà scritto nella finestra iniziale.") +
                Vals().NewLine +
                (bad.size() == 1 ? QStringLiteral("La riga resta com'è nel file.")
                                 : QStringLiteral("Le righe restano come sono nel file.")),
            plat::vbOKOnly | plat::vbExclamation);
    }
}

std::optional<QString> UnreadableLastNumberLine(int index) {
    if (index < 0 || index >= 4) return std::nullopt;
    return unreadable()[size_t(index)];
}

int LastNumberFileLine(int index) {
    return index + 2;
}

// Removes only the mark; the number itself has to be set in Numbers() separately.
void ClearUnreadableLastNumber(int index) {
    if (index >= 0 && index < 4) unreadable()[size_t(index)].reset();
}

bool SaveLastNumbers() {
    plat::DoEvents();
    // A reference, so a number changed by an event handled in the DoEvents above still goes into
    // the file.
    const LastNumbers& n = Numbers();
    const bool ok = writeNumbers(Paths().LastNumbersFilePath,
                                 {n.LastConsignmentNumber, n.LastTransportDocNumber,
                                  n.LastCreditNoteNumber, n.LastInvoiceNumber});
    plat::DoEvents();
    return ok;
}

// Does not look at the whole-file flag and records nothing as written: a caller checks
// LastNumbersFileUnreadable() first and calls MarkLastNumbersWritten() after its own write
// succeeds.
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

bool LastNumbersFileUnreadable() {
    return onDisk().unreadableFile;
}

bool LastNumbersPending() {
    // A difference in either direction counts, so a number lowered by hand is pending too.
    return heldNumbers() != onDisk().numbers;
}

qint32 LastNumberOnDisk(int index) {
    return index >= 0 && index < 4 ? onDisk().numbers[size_t(index)] : 0;
}

// For a caller that wrote LastNumbersLines() itself; called before the write has succeeded, it
// would hide numbers still to be saved.
void MarkLastNumbersWritten() {
    onDisk().numbers = heldNumbers();
}
