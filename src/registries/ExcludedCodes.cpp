/*
 * Holds the rules of the excluded-codes list: reading and writing it, testing a code against it,
 * and turning typed or pasted text into entries. Two lists are kept in step, Data().ExcludedCodes
 * and the copy behind ExcludedCodesCopy(), and both start at position 1. Loading and storing
 * replace the two together. The tests read the first one, where a reinstated entry fails to match
 * simply because its prefix makes it a different text.
 */
#include "registries/ExcludedCodes.h"

#include "core/Globals.h"
#include "platform/Vb.h"
#include "store/RecordFields.h"
#include "store/RegistryFiles.h"

#include <QRegularExpression>

namespace {

// Its length is also what gets cut off, so "_r_00123" becomes "00123".
const QString kReinstated = QStringLiteral("_r_");

// The initialiser runs once, on first use, and registers the reset at the same time. The reset
// calls copyList() itself, so it may only run after the initialisation has finished.
QStringList& copyList() {
    static QStringList list = [] {
        registerStateReset([] { copyList() = QStringList{QString(), QStringLiteral("Esclusi")}; });
        return QStringList{QString(), QStringLiteral("Esclusi")};
    }();
    return list;
}

bool isReinstated(const QString& entry) {
    return entry.startsWith(kReinstated, Qt::CaseInsensitive);
}

// Trims a piece and keeps it when it is a code.
void takePiece(const QString& piece, QStringList& codes) {
    const QString t = plat::Trim(piece);
    // Empty pieces, as between two separators in a row, drop out here or at PadCode5, which gives
    // "" for them.
    if (!plat::IsNumeric(t)) return;
    const QString code = PadCode5(t);
    if (!code.isEmpty()) codes.append(code);
}

} // namespace

QStringList& ExcludedCodesCopy() {
    return copyList();
}

void LoadExcludedList() {
    QStringList lines;
    if (!ReadRegistryLines(Paths().ExcludedFilePath, &lines) || lines.isEmpty()) {
        // This fallback lives in memory only; the file is not created or changed.
        Data().ExcludedCodes = QStringList{QString(), QStringLiteral("99999")};
        copyList() = Data().ExcludedCodes;
        return;
    }
    // Shifts the file's first line to position 1, where the loops over the list begin.
    lines.prepend(QString());
    Data().ExcludedCodes = lines;
    copyList() = lines;
}

bool SaveExcludedList() {
    QStringList lines;
    const QStringList& codes = Data().ExcludedCodes;
    // Starting at 1 keeps the filler at position 0 out of the file.
    for (int i = 1; i < codes.size(); ++i)
        lines.append(ItemLine(codes[i]));
    return WriteRegistryFile(Paths().ExcludedFilePath, lines);
}

int CheckExcludedCode(const QString& code) {
    return CheckExcludedCode(Data().ExcludedCodes, code);
}

int CheckExcludedCode(const QStringList& codes, const QString& code) {
    for (int i = 1; i < codes.size(); ++i) {
        // Without this an empty code would equal an empty entry and count as excluded.
        if (codes[i].isEmpty()) continue;
        if (codes[i].compare(code, Qt::CaseInsensitive) == 0) return 999;
    }
    return 0;
}

// The list is tried first, so the customer table is searched only for codes that are not on it.
bool IsCustomerExcluded(const TextTable& customers, const QStringList& excludedCodes,
                        const QString& code) {
    const QString wanted = plat::Trim(code);
    if (CheckExcludedCode(excludedCodes, wanted) == 999) return true;
    for (int r = 1; r <= customers.rowCount(); ++r) {
        if (plat::Trim(customers(CustomerField::Code, r)).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // Returns at the first record with the code, flagged or not; later records with the same
        // code have no say.
        return plat::Trim(customers(CustomerField::Excluded, r))
                   .compare(QStringLiteral("ESCLUSO"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

int ExcludedCustomerCheck(const QString& code) {
    if (CheckExcludedCode(code) == 999) return 999;
    // The empty list switches off the list half of the rule, leaving the customer's own flag to
    // decide between 1 and 0.
    return IsCustomerExcluded(Data().Customers, {}, code) ? 1 : 0;
}

QString PadCode5(const QString& code) {
    const int n = int(code.size());
    // For "42" the length is 2, so 5 - 2 = 3 zeros go in front: "00042".
    if (n >= 1 && n <= 4) return QString(5 - n, QLatin1Char('0')) + code;
    if (n == 5) return code;
    return QString();
}

QString TypedExcludedCode(const QString& typed) {
    const QString code = plat::Trim(typed);
    if (!plat::IsNumeric(code)) return QString();
    if (code.size() <= 4) return PadCode5(code);
    // Differs from the pastes here: a typed "123456" is kept, whereas PadCode5 would turn it into
    // "" and a paste would drop it.
    return code;
}

// The mark is recognised in either case but written in lower case: "_R_00123" gives "00123", and
// toggling again gives "_r_00123".
QString ToggleReinstated(const QString& entry) {
    if (isReinstated(entry)) return entry.mid(kReinstated.size());
    return kReinstated + entry;
}

// The line "_r_00123" goes into the main list as it stands and into the copy as "00123", so both
// keep the same length and positions.
bool StoreExcludedList(const QStringList& lines) {
    QStringList codes{QString()};
    QStringList copy{QString()};
    for (const QString& l : lines) {
        codes.append(l);
        copy.append(isReinstated(l) ? l.mid(kReinstated.size()) : l);
    }
    // Writes the empty file directly: SaveExcludedList would put the placeholder "Esclusi" into it
    // as an entry.
    if (lines.isEmpty()) {
        Data().ExcludedCodes = QStringList{QString(), QStringLiteral("Esclusi")};
        copyList() = Data().ExcludedCodes;
        return WriteRegistryFile(Paths().ExcludedFilePath, {});
    }
    // Memory is updated before the write, so after a failed write the new list is in force while
    // the file still holds the old one.
    Data().ExcludedCodes = codes;
    copyList() = copy;
    return SaveExcludedList();
}

QStringList PastedCodesByLines(const QString& text) {
    // CR LF stands before the single characters so that it counts as one separator. "123", TAB,
    // "456", two blanks, "7" gives 00123, 00456 and 00007; a third blank would be trimmed off the
    // next piece.
    static const QRegularExpression separator(QStringLiteral("\r\n|\r|\n|\t|  "));
    QStringList codes;
    for (const QString& piece : text.split(separator))
        takePiece(piece, codes);
    return codes;
}

QString PastedTextPreview(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QLatin1Char('\r'));
    // Each CR becomes a line break in the text box, so pieces appear on lines of their own, with
    // an empty line where two blanks stood.
    shown.replace(QStringLiteral("  "), QStringLiteral("\r\r"));
    return shown;
}

QStringList PastedCodesFirstWord(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList codes;
    for (const QString& line : text.split(lineBreak)) {
        // The line "123 Bar 7" is cut at position 3 and gives "00123". A line without a blank is
        // taken whole; one that begins with a blank gives an empty piece and is dropped.
        const int blank = int(line.indexOf(QLatin1Char(' ')));
        takePiece(blank < 0 ? line : line.left(blank), codes);
    }
    return codes;
}

QString ExcludedManualHelpText() {
    const QString& nl = Vals().NewLine;
    return QStringLiteral("Inserimento Manuale:") + nl + nl +
           QStringLiteral("il codice deve essere un numero composto da 5 cinfre.") + nl +
           QStringLiteral("Se sono meno il programma aggiunge degi zeri in testa.") + nl +
           QStringLiteral(
               "Scrivere il codice nella casella di testo e premere il bottone AGGIUNGI") +
           nl +
           QStringLiteral(
               "Per cancellare un codice selezionarlo con il mouse e premere il bottne CANCELLA") +
           nl +
           QStringLiteral(
               "Per escludere un clinte senza cancellare il codice fare doppio click con "
               "il mouse sul codice desiderato.") +
           nl + QStringLiteral("Condermare le operazioni on SALVA");
}

// INCOLLA stands for PastedCodesByLines and INCOLLA2 for PastedCodesFirstWord; these steps have to
// be kept in line with those parsers and with Esclusi::paste.
QString ExcludedAutomaticHelpText() {
    const QString& nl = Vals().NewLine;
    return QStringLiteral("Inserimento Automatico") + nl + nl +
           QStringLiteral("- Aprire il documento con la lista dei codici da importare.") + nl +
           QStringLiteral("- selezionare il testo di interesse evitando  quello che non serve") +
           nl +
           QStringLiteral("- dare il comando di copia (per esempio crtl-C, oppure bottone "
                          "destro->Copia, ecc.)") +
           nl + nl + QStringLiteral("- Portarsi in Velmorina") + nl +
           QStringLiteral("- nel menu di questa finestra fare click su INCOLLA") + nl +
           QStringLiteral("- se i dati non vengono trasferiti rifare e clickare INCOLLA2") + nl +
           QStringLiteral("- dare uno sguardo al testo incollato sulla destra") + nl +
           QStringLiteral("- Premere OK") + nl +
           QStringLiteral("Il programma salva la lista automaticamente");
}
