#include "store/IssuedDocuments.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "store/CheckLine.h"
#include "store/DayBook.h"
#include "store/DocumentKinds.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/YearLedger.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace {

struct Entry {
    QString party;
    QByteArray fingerprint;
    QString dayKey; // the day it was last printed
    DocumentParts parts{};
    // Read from a register that no longer says what was printed: it names
    // its number (a reprint is compared with it) but raises no counter.
    bool doubtful = false;
};

// The register line's optional sixth field: "RIG=1a2b3c4d,TOT=...,FIN=OPE",
// each part's print by a code, parts with nothing printed left out, the
// window last. A line of five fields (as written before the parts were
// kept) is a document whose parts are not known.
constexpr std::array<const char*, kDocumentPartCount> kPartCodes = {
    "RIG", "TOT", "SPE", "INT", "DAT", "LUO", "NOT", "DES",
    "VET", "RIF", "DIT", "IMP", "AGG", "IND", "PIV", "FOR"};
constexpr int kPartPrintBytes = 4;

QByteArray partPrint(const QList<QByteArray>& hashes) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QByteArray& one : hashes)
        h.addData(one);
    return h.result().left(kPartPrintBytes);
}

const QByteArray& emptyPartPrint() {
    static const QByteArray empty = partPrint({});
    return empty;
}

// The SHA-1 of the text's UTF-8 form, without white space at either end.
// A day's documents hash tens of thousands of short texts, nearly all plain
// ASCII (whose UTF-8 form is their characters as bytes): one hash and one
// buffer serve each thread.
QByteArray textHash(const QString& text) {
    thread_local QCryptographicHash h(QCryptographicHash::Sha1);
    thread_local QByteArray ascii;
    const QStringView t = QStringView(text).trimmed();
    h.reset();
    if (std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        ascii.resize(t.size());
        std::transform(t.begin(), t.end(), ascii.begin(),
                       [](QChar c) { return char(c.unicode()); });
        h.addData(ascii);
    } else {
        h.addData(t.toUtf8());
    }
    return h.result();
}

QString partsField(const DocumentParts& parts) {
    QStringList tokens;
    for (int i = 0; i < kDocumentPartCount; ++i) {
        const QByteArray& print = parts.prints[size_t(i)];
        if (print.isEmpty() || print == emptyPartPrint()) continue;
        tokens << QLatin1String(kPartCodes[size_t(i)]) + QLatin1Char('=') +
                      QString::fromLatin1(print.toHex());
    }
    if (!parts.window.isEmpty()) tokens << QStringLiteral("FIN=") + parts.window;
    return tokens.join(QLatin1Char(','));
}

// Unknown parts when the field does not read: the line still names its
// document, only the question says less.
DocumentParts partsOfField(const QString& field) {
    DocumentParts parts{};
    for (QByteArray& print : parts.prints)
        print = emptyPartPrint();
    for (const QString& token : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString code = token.section(QLatin1Char('='), 0, 0);
        const QString value = token.section(QLatin1Char('='), 1);
        if (code == QLatin1String("FIN")) {
            parts.window = value;
            continue;
        }
        const auto at = std::find_if(kPartCodes.begin(), kPartCodes.end(),
                                     [&](const char* c) { return code == QLatin1String(c); });
        const QByteArray print = QByteArray::fromHex(value.toLatin1());
        if (at == kPartCodes.end() || print.size() != kPartPrintBytes ||
            print.toHex() != value.toLatin1().toLower())
            return DocumentParts{};
        parts.prints[size_t(at - kPartCodes.begin())] = print;
    }
    parts.known = true;
    return parts;
}

struct Register {
    QString path; // the file read; empty: nothing read yet
    bool unreadable = false;
    bool pending = false;                     // changed since it was read or written
    QHash<QString, Entry> entries;            // by kind code and number ("DDT;20")
    QHash<QString, Entry> onDisk;             // the entries as last read or written
    QStringList keptLines;                    // lines that are no entry, written back as found
    std::vector<ElsewhereDocument> elsewhere; // documents numbered elsewhere
    quint64 elsewhereGeneration = 0;
    RegisterState state = RegisterState::Missing;
    // Damaged: since when (the mark written with it while it stays so).
    QString damagedSince;
};

// Generations of what the registers hold as numbered elsewhere: one count
// for every register, so no two readings share one.
quint64 newElsewhereGeneration() {
    static std::atomic<quint64> next{1};
    return next++;
}

const QString kElsewhereCode = QStringLiteral("ALTROVE");

QString elsewhereLine(const ElsewhereDocument& d) {
    return kElsewhereCode + QLatin1Char('\t') + RegisterCodeOf(d.kind) + QLatin1Char('\t') +
           QString::number(d.number) + QLatin1Char('\t') + d.party + QLatin1Char('\t') + d.dayKey;
}

// A line of a document numbered elsewhere; nothing for any other line.
std::optional<ElsewhereDocument> parseElsewhere(QStringView line) {
    if (!line.startsWith(kElsewhereCode)) return std::nullopt;
    const QList<QStringView> f = line.split(QLatin1Char('\t'));
    bool ok = false;
    const qint32 number = f.value(2).toInt(&ok);
    const std::optional<IssuedKind> kind = IssuedKindOfRegisterCode(f.value(1).toString());
    if (f.size() != 5 || f[0] != kElsewhereCode || !ok || number <= 0 || !kind ||
        !plat::IsPathPart(plat::PathPart::DayKey, f[4].toString()))
        return std::nullopt;
    return ElsewhereDocument{*kind, number, f[3].toString(), f[4].toString()};
}

Register& reg() {
    return ProgramState<Register>();
}

// The first line of a register the program writes: with the check line at
// its end, a register cut anywhere (its lines of days brought in, written
// last, first of all) still tells itself apart from one written before the
// check was kept.
const QString kRegisterTitle =
    QStringLiteral("Documenti emessi nell'anno (registro del programma, controllato "
                   "dall'ultima riga)");

// The line a register written while damaged carries after its title: a
// register the program rewrites keeps its damage, with when it was first
// seen, until the agent puts it back from a copy or says the numbers were
// checked. Its check then holds, and the mark alone says it is damaged.
const QString kDamageMark = QStringLiteral("DANNEGGIATO");

QString nowText() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString damageMarkLine(const QString& since) {
    return kDamageMark + QLatin1Char('\t') + (since.isEmpty() ? nowText() : since);
}

// A register file as read: its lines without title, damage mark and check
// line.
struct RegisterRead {
    bool unreadable = false; // it exists and cannot be read (error says why)
    QString error;
    QStringList lines;
    int firstLine = 1; // the file's line number of lines[0]
    RegisterState state = RegisterState::Missing;
    QString damagedSince; // the mark's, when it has one
    bool marked = false;  // it carries the damage mark
};

QString yearOfRegister(const QString& path) {
    return FileNameOfPath(FolderOfPath(path));
}

QString entryKey(IssuedKind kind, qint32 number) {
    return RegisterCodeOf(kind) + QLatin1Char(';') + QString::number(number);
}

struct ParsedEntry {
    IssuedKind kind;
    qint32 number;
    Entry entry;
};

std::optional<ParsedEntry> parseEntry(const QString& line) {
    const QStringList f = line.split(QLatin1Char('\t'));
    bool ok = false;
    const qint32 number = f.value(1).toInt(&ok);
    const QByteArray fingerprint = QByteArray::fromHex(f.value(3).toLatin1());
    const std::optional<IssuedKind> kind = IssuedKindOfRegisterCode(f.value(0));
    if ((f.size() != 5 && f.size() != 6) || !ok || number <= 0 || fingerprint.size() != 20 || !kind)
        return std::nullopt;
    return ParsedEntry{
        *kind,
        number,
        {f[2], fingerprint, f[4], f.size() == 6 ? partsOfField(f[5]) : DocumentParts{}}};
}

RegisterRead readRegisterFile(const QString& path) {
    RegisterRead out;
    QByteArray bytes;
    if (path.isEmpty()) return out;
    if (!plat::ReadFileBytes(path, &bytes, &out.error, &out.unreadable)) {
        if (!out.unreadable) out.error.clear();
        out.state = out.unreadable ? RegisterState::Damaged : RegisterState::Missing;
        return out;
    }
    const CheckedBytes checked = CheckBytes(bytes, yearOfRegister(path));
    out.lines = plat::DecodeLines(checked.body);
    // A title cut short is a title still.
    const bool titled = !out.lines.isEmpty() && !out.lines[0].isEmpty() &&
                        kRegisterTitle.startsWith(out.lines[0]) &&
                        (out.lines.size() == 1 || out.lines[0] == kRegisterTitle);
    if (titled) {
        out.lines.removeFirst();
        out.firstLine = 2;
    }
    // A check line left inside by lines added after it is no line of the
    // register (the file still reads as damaged): dropped, never kept.
    static const QRegularExpression staleCheck(QStringLiteral("^S\\t\\d{4}\\t[0-9a-f]{40}$"));
    for (qsizetype i = 0; i < out.lines.size(); ++i) {
        if (staleCheck.match(out.lines[i]).hasMatch()) out.lines[i].clear();
        // The damage mark is no line of the register either.
        if (out.lines[i].startsWith(kDamageMark + QLatin1Char('\t'))) {
            if (!out.marked) out.damagedSince = out.lines[i].section('\t', 1);
            out.marked = true;
            out.lines[i].clear();
        }
    }
    const bool blank = std::all_of(out.lines.cbegin(), out.lines.cend(),
                                   [](const QString& l) { return l.trimmed().isEmpty(); });
    if (checked.state == CheckedBytes::State::Whole)
        out.state = out.marked ? RegisterState::Damaged : RegisterState::Whole;
    else if (checked.state == CheckedBytes::State::Broken || titled)
        out.state = RegisterState::Damaged;
    else
        out.state = blank ? RegisterState::Missing : RegisterState::WrittenBefore;
    return out;
}

// The numbers ("CV;58") the lines name as printed.
QSet<QString> numbersNamed(const QStringList& lines) {
    QSet<QString> named;
    for (const QString& line : lines)
        if (const std::optional<ParsedEntry> e = parseEntry(line))
            named.insert(entryKey(e->kind, e->number));
    return named;
}

// The register as the year's index says it must be, besides what its own
// file tells: the index's mark that the program wrote it with its check
// makes one without a check (cut at both ends) or gone (emptied, deleted)
// damaged, not an old register or none; and a damaged one stays so until
// the one put back in its place names every number it named.
void takeTheIndexsWord(const QString& path, RegisterRead& read) {
    const QString yearFolder = FolderOfPath(path);
    if (read.state == RegisterState::WrittenBefore || read.state == RegisterState::Missing) {
        if (!LedgerSaysCheckedRegisterWritten(yearFolder)) return;
        read.state = RegisterState::Damaged;
    }
    const std::optional<RegisterDamageRecord> record = LedgerRegisterDamage(yearFolder);
    if (read.state == RegisterState::Whole) {
        if (!record) return;
        const QSet<QString> named = numbersNamed(read.lines);
        if (std::all_of(record->named.cbegin(), record->named.cend(),
                        [&](const QString& n) { return named.contains(n); }))
            return; // put back
        read.state = RegisterState::Damaged;
    }
    if (read.state == RegisterState::Damaged && read.damagedSince.isEmpty())
        read.damagedSince = record && !record->since.isEmpty() ? record->since : nowText();
}

RegisterRead readRegisterAsTheYearSays(const QString& path) {
    RegisterRead read = readRegisterFile(path);
    if (!read.unreadable) takeTheIndexsWord(path, read);
    return read;
}

// A party as the register compares it: blanks around and letter case do
// not make another customer or supplier.
QString partyKey(const QString& party) {
    return party.simplified().toUpper();
}

QString oneLine(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Fields a correction of a sale changes; what numbering and printing write
// into a row (its position, its numbers, its marks) and what is worked out
// from other fields are left out.
bool fieldCounts(int field) {
    switch (field) {
    case DayField::RowNumber:
    case DayField::AccountNumber:
    case DayField::AccountDate:
    case DayField::AccountTransportRef:
    case DayField::ControlMark:
    case DayField::TransportDocNumber:
    case DayField::InvoiceNumber:
    case DayField::MergeCodes:
        return false;
    default:
        return true;
    }
}

QByteArray rowHash(const TextRow& row) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    // A credit note prints the invoice it refers to, which it keeps in the
    // field where a sale keeps the account's transport reference.
    const bool creditNote = IsCreditNoteRow(row);
    for (int f = 1; f <= row.size() && f <= DayField::Count; ++f) {
        if (!fieldCounts(f) && !(creditNote && f == DayField::AccountTransportRef)) continue;
        QString text = row.at(f - 1).trimmed();
        // The same number written with the other decimal character is the
        // same sale; a text (a lot "L1.2") stays as it is.
        static const QRegularExpression number(QStringLiteral("^[-+]?\\d*[.,]?\\d*$"));
        if (number.match(text).hasMatch()) text.replace(QLatin1Char('.'), QLatin1Char(','));
        h.addData(text.toUtf8());
        h.addData(QByteArrayView("\x1f", 1));
    }
    return h.result();
}

QString dayText(const QString& dayKey) {
    return IssuedDayText(dayKey);
}

// One line of the register's file: kind code, number, party, fingerprint
// (hex) and day, TAB apart.
// A sanitary document shares the transport documents' numbers, not their
// name: the window that printed it says which it is.
QString documentNoun(IssuedKind kind, const DocumentParts& parts) {
    return KindNoun(kind, kind == IssuedKind::TransportDoc && parts.window == QLatin1String("DSA"));
}

// Reads the register of the open day's year, once per file. False when the
// file exists and cannot be read: said, unless `quiet` (a caller that only
// adds to what it tells; the next use that is not quiet says it).
bool ensureLoaded(bool quiet = false) {
    Register& r = reg();
    const QString path = IssuedDocumentsFilePath();
    if (r.path == path && !r.unreadable) return true;
    r = Register{};
    r.path = path;
    r.elsewhereGeneration = newElsewhereGeneration();
    if (path.isEmpty()) return true;
    RegisterRead read = readRegisterAsTheYearSays(path);
    const QStringList& lines = read.lines;
    const QString error =
        read.error.isEmpty() ? QStringLiteral("lettura non riuscita") : read.error;
    r.state = read.state;
    r.damagedSince = read.damagedSince;
    if (!plat::FileExists(path) && !plat::FolderExists(path)) return true;
    if (read.unreadable || plat::FolderExists(path)) {
        r.unreadable = true;
        if (quiet) return false;
        plat::MsgBox(QStringLiteral("Il registro dei documenti emessi non si può leggere:") +
                         Vals().NewLine + path + Vals().NewLine + error + Vals().NewLine +
                         QStringLiteral("Nessun documento numerato è stato stampato."),
                     plat::vbExclamation);
        return false;
    }
    QStringList damaged;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (std::optional<ElsewhereDocument> d = parseElsewhere(line)) {
            r.elsewhere.push_back(std::move(*d));
            continue;
        }
        const std::optional<ParsedEntry> e = parseEntry(line);
        if (!e) {
            // Kept as found; what it named is not checked, and the agent
            // hears it.
            if (line.isEmpty()) continue; // a stale check line dropped, or nothing
            r.keptLines << line;
            if (!line.trimmed().isEmpty()) damaged << QString::number(i + read.firstLine);
            continue;
        }
        Entry entry = e->entry;
        entry.doubtful = r.state == RegisterState::Damaged;
        r.entries.insert(RegisterCodeOf(e->kind) + QLatin1Char(';') + QString::number(e->number),
                         entry);
    }
    r.onDisk = r.entries;
    if (!damaged.isEmpty())
        plat::MsgBox(QStringLiteral("Il registro dei documenti emessi") + Vals().NewLine + path +
                         Vals().NewLine + QStringLiteral("non si legge alla riga ") +
                         damaged.join(QStringLiteral(", ")) +
                         (damaged.size() == 1
                              ? QStringLiteral(": il numero di quella riga non è controllato. La "
                                               "riga resta com'è nel file.")
                              : QStringLiteral(": i numeri di quelle righe non sono controllati. "
                                               "Le righe restano come sono nel file.")),
                     plat::vbExclamation);
    return true;
}

} // namespace

QByteArray RowsFingerprint(const std::vector<const TextRow*>& rows) {
    std::vector<QByteArray> hashes;
    hashes.reserve(rows.size());
    for (const TextRow* row : rows)
        if (row) hashes.push_back(rowHash(*row));
    std::sort(hashes.begin(), hashes.end());
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QByteArray& one : hashes)
        h.addData(one);
    return h.result();
}

QByteArray RowsFingerprint(const TextTable& rows) {
    std::vector<const TextRow*> all;
    for (const TextRow& row : rows.rows())
        all.push_back(&row);
    return RowsFingerprint(all);
}

QByteArray DocumentFingerprint(const QStringList& heading, const QStringList& rows) {
    std::vector<QByteArray> rowHashes;
    rowHashes.reserve(size_t(rows.size()));
    for (const QString& row : rows)
        rowHashes.push_back(textHash(row));
    std::sort(rowHashes.begin(), rowHashes.end());
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& text : heading) {
        h.addData(textHash(text));
    }
    // Heading and rows apart: a text moved from one to the other is another
    // document.
    h.addData(QByteArrayView("\x1e", 1));
    for (const QByteArray& one : rowHashes)
        h.addData(one);
    return h.result();
}

void DocumentComposition::add(DocumentPart part, const QString& text) {
    heading_ << text;
    partTexts_[size_t(part)] << text;
}

void DocumentComposition::add(DocumentPart part, const QStringList& texts) {
    for (const QString& text : texts)
        add(part, text);
}

void DocumentComposition::addJoined(const QList<std::pair<DocumentPart, QString>>& pieces,
                                    QChar joint) {
    QStringList whole;
    for (const auto& [part, text] : pieces) {
        whole << text;
        partTexts_[size_t(part)] << text;
    }
    heading_ << whole.join(joint);
}

void DocumentComposition::addRow(const QString& row, const std::optional<QString>& extra,
                                 QChar joint) {
    rows_ << (extra ? row + joint + *extra : row);
    baseRows_ << row;
    if (extra) rowExtras_ << row + QChar(0x1F) + *extra;
}

void DocumentComposition::addRowWithPiece(const QString& row, DocumentPart part,
                                          const QString& piece) {
    rows_ << row;
    const qsizetype at = piece.isEmpty() ? -1 : row.lastIndexOf(piece);
    baseRows_ << (at < 0 ? row : row.left(at) + row.mid(at + piece.size()));
    baseRowsApart_ = baseRowsApart_ || at >= 0;
    if (at >= 0) partTexts_[size_t(part)] << piece;
}

namespace {

QList<QByteArray> sortedHashes(const QStringList& texts) {
    QList<QByteArray> hashes;
    hashes.reserve(texts.size());
    for (const QString& text : texts)
        hashes << textHash(text);
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

} // namespace

QByteArray DocumentComposition::fingerprint() const {
    return DocumentFingerprint(heading_, rows_);
}

DocumentParts DocumentComposition::parts() const {
    return partsWith(sortedHashes(baseRows_));
}

DocumentComposition::Prints DocumentComposition::prints() const {
    // DocumentFingerprint's hash, from the rows' hashes made here: without
    // a window's extras or pieces taken out of the rows (addRowWithPiece)
    // the rows are the base rows, whose hashes the parts take too.
    const QList<QByteArray> rowHashes = sortedHashes(rows_);
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& text : heading_)
        h.addData(textHash(text));
    h.addData(QByteArrayView("\x1e", 1));
    for (const QByteArray& one : rowHashes)
        h.addData(one);
    return {
        h.result(),
        partsWith(rowExtras_.isEmpty() && !baseRowsApart_ ? rowHashes : sortedHashes(baseRows_))};
}

DocumentParts DocumentComposition::partsWith(const QList<QByteArray>& baseRowHashes) const {
    DocumentParts parts{};
    parts.known = true;
    parts.window = window_;
    for (int i = 0; i < kDocumentPartCount; ++i) {
        QList<QByteArray> hashes;
        for (const QString& text : partTexts_[size_t(i)])
            hashes << textHash(text);
        // Rows as a set, as the fingerprint takes them; a window's additions
        // to rows with what they were added to.
        if (DocumentPart(i) == DocumentPart::Rows) hashes << baseRowHashes;
        if (DocumentPart(i) == DocumentPart::Extras) hashes << sortedHashes(rowExtras_);
        // The rows' pieces, as a set as the rows are.
        if (DocumentPart(i) == DocumentPart::SupplierAddress)
            std::sort(hashes.begin(), hashes.end());
        parts.prints[size_t(i)] = partPrint(hashes);
    }
    return parts;
}

QString DocumentPartName(DocumentPart part, IssuedKind kind) {
    switch (part) {
    case DocumentPart::Rows:
        return QStringLiteral("righe");
    case DocumentPart::Totals:
        return QStringLiteral("totali");
    case DocumentPart::Charges:
        return QStringLiteral("provvigione e spese");
    case DocumentPart::Party:
        return kind == IssuedKind::ConsignmentAccount ? QStringLiteral("dati del fornitore")
                                                      : QStringLiteral("dati del cliente");
    case DocumentPart::Date:
        return QStringLiteral("data e numero stampati");
    case DocumentPart::Place:
        return QStringLiteral("luogo");
    case DocumentPart::Notes:
        return QStringLiteral("note a piè di pagina");
    case DocumentPart::Destination:
        return QStringLiteral("destinazione");
    case DocumentPart::Carrier:
        return QStringLiteral("vettore");
    case DocumentPart::References:
        return kind == IssuedKind::CreditNote ? QStringLiteral("fattura di riferimento")
                                              : QStringLiteral("riferimenti ai documenti");
    case DocumentPart::Firm:
        return QStringLiteral("intestazione della ditta");
    case DocumentPart::Settings:
        return QStringLiteral("opzioni di stampa");
    case DocumentPart::Extras:
        return QStringLiteral("colli, trasporto e spese");
    case DocumentPart::PartyAddress:
        return kind == IssuedKind::ConsignmentAccount ? QStringLiteral("indirizzo del fornitore")
                                                      : QStringLiteral("indirizzo del cliente");
    case DocumentPart::PartyVat:
        return kind == IssuedKind::ConsignmentAccount ? QStringLiteral("partita IVA del fornitore")
                                                      : QStringLiteral("partita IVA del cliente");
    case DocumentPart::SupplierAddress:
        return QStringLiteral("indirizzo del fornitore");
    }
    return QString();
}

QString CompositionWindowName(const QString& window, IssuedKind kind) {
    // As each window's title reads while it shows the kind; both invoice
    // windows read alike, the one with the carrier told by the preference
    // that opens it.
    const QString title = kind == IssuedKind::CreditNote
                              ? QStringLiteral("\"Stampa Note di Accredito\"")
                              : QStringLiteral("\"Stampa Fatture\"");
    if (window == QLatin1String("FAT")) return title;
    if (window == QLatin1String("OPE")) return title + QStringLiteral(" (Fatture con Vettore)");
    return QString();
}

QString DescribeDocumentChange(const DocumentParts& before, const DocumentParts& now,
                               IssuedKind kind) {
    if (!before.known || !now.known) return QStringLiteral(" con un contenuto diverso");
    // Another window's paper adds its own values: those are said as the
    // window's, and the rest of the document compared apart.
    const bool otherWindow = before.window != now.window &&
                             !CompositionWindowName(before.window).isEmpty() &&
                             !CompositionWindowName(now.window).isEmpty();
    // The operator window's page prints no place, footer or letterhead of
    // the invoice window's: between the two, those differ by the layout,
    // not by anything the agent changed.
    const auto windowsOwn = [](DocumentPart part) {
        return part == DocumentPart::Extras || part == DocumentPart::Carrier ||
               part == DocumentPart::Place || part == DocumentPart::Notes ||
               part == DocumentPart::Firm;
    };
    QStringList changed;
    bool rows = false;
    for (int i = 0; i < kDocumentPartCount; ++i) {
        const DocumentPart part = DocumentPart(i);
        if (otherWindow && windowsOwn(part)) continue;
        // A record made before the registries' data had parts of their own
        // printed none of them: what changed there is in its party or rows.
        if ((part == DocumentPart::PartyAddress || part == DocumentPart::PartyVat ||
             part == DocumentPart::SupplierAddress) &&
            (before.print(part).isEmpty() || before.print(part) == emptyPartPrint()))
            continue;
        if (before.print(part) == now.print(part)) continue;
        if (part == DocumentPart::Rows)
            rows = true;
        else
            changed << DocumentPartName(part, kind);
    }
    QString text;
    if (otherWindow) {
        // The operator window's paper adds these to the standard one's.
        const QString extras = QStringLiteral("colli, trasporto, vettore e spese di trasporto");
        text = QStringLiteral(" dalla finestra ") + CompositionWindowName(before.window, kind) +
               QStringLiteral(", ora dalla finestra ") + CompositionWindowName(now.window, kind) +
               (now.window == QLatin1String("OPE") ? QStringLiteral(", che stampa anche ")
                                                   : QStringLiteral(", che non stampa ")) +
               extras;
        // Whatever else changed, the agent hears whether the amounts did.
        if (!rows && before.print(DocumentPart::Totals) == now.print(DocumentPart::Totals))
            text += QStringLiteral("; righe, prezzi e totali sono gli stessi");
    }
    if (rows) text += QStringLiteral(" con righe diverse");
    if (!changed.isEmpty())
        text += (rows || otherWindow ? QStringLiteral("; cambiano anche: ")
                                     : QStringLiteral("; cambiano: ")) +
                changed.join(QStringLiteral(", "));
    if (text.isEmpty()) text = QStringLiteral(" con un contenuto diverso");
    return text;
}

QString IssuedKindNoun(IssuedKind kind) {
    return KindNoun(kind);
}

QString IssuedDayText(const QString& dayKey) {
    if (dayKey.size() != 8) return dayKey;
    return dayKey.mid(6, 2) + QLatin1Char('/') + dayKey.mid(4, 2) + QLatin1Char('/') +
           dayKey.left(4);
}

std::optional<IssuedRecord> IssuedRecordOf(IssuedKind kind, qint32 number) {
    if (number <= 0 || !ensureLoaded()) return std::nullopt;
    const auto it = reg().entries.constFind(entryKey(kind, number));
    if (it == reg().entries.constEnd()) return std::nullopt;
    return IssuedRecord{it->party, it->dayKey, documentNoun(kind, it->parts), it->doubtful};
}

QString IssuedDocumentsFileIn(const QString& yearFolder) {
    return JoinPath(yearFolder, QStringLiteral("_Documenti_emessi.txt"));
}

QString IssuedDocumentsFilePath() {
    // Beside the day file: the year folder, whatever made the day's path.
    const QString folder = FolderOfPath(Day().DayFilePath);
    if (Day().DayFilePath.isEmpty() || folder.isEmpty()) return QString();
    return IssuedDocumentsFileIn(folder);
}

std::vector<std::pair<qint32, IssuedRecord>> IssuedRecordsOfFile(const QString& path,
                                                                 IssuedKind kind) {
    std::vector<std::pair<qint32, IssuedRecord>> out;
    if (path.isEmpty() || !plat::FileExists(path)) return out;
    const RegisterRead read = readRegisterAsTheYearSays(path);
    const bool doubtful = read.state == RegisterState::Damaged;
    for (const QString& line : read.lines)
        if (const std::optional<ParsedEntry> e = parseEntry(line); e && e->kind == kind)
            out.push_back({e->number, IssuedRecord{e->entry.party, e->entry.dayKey,
                                                   documentNoun(kind, e->entry.parts), doubtful}});
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

QString IssuedDocumentName(IssuedKind kind, qint32 number, const QString& party) {
    return KindNoun(kind) + QLatin1Char(' ') + NamedNumberText(kind, number) +
           QStringLiteral(" (") + party.trimmed() + QLatin1Char(')');
}

QString IssuedDocumentNoun(const IssuedDocument& d) {
    return documentNoun(d.kind, d.parts);
}

namespace {

// "stampato" as it agrees with the document's noun ("fattura ... stampata").
QString printedAgreed(IssuedKind kind) {
    return KindAgreed(kind, QStringLiteral("stampato"));
}

// A document as the register's question names it: a customer's by name
// first ("Ristorante Il Faro, DDT 113 (00102)"), an account by its supplier
// ("conto vendita 57 (Pesca Adriatica)").
QString shownDocument(const IssuedDocument& d) {
    const QString name = PartyNameOf(d.kind, d.party);
    QString document = IssuedDocumentName(d.kind, d.number, d.party);
    document.replace(0, KindNoun(d.kind).size(), IssuedDocumentNoun(d));
    return (name.isEmpty() ? QString() : name + QStringLiteral(", ")) + document;
}

// The documents whose number the register holds for another document, each
// named with what it holds; every document the register is to take (those
// and the ones new to it) goes to *changed, by position.
QStringList conflicts(const QList<IssuedDocument>& documents, QList<int>* changed) {
    QStringList named;
    const Register& r = reg();
    // The documents of this call already taken, by kind and number: two of
    // them under one number are two documents, as one against the register.
    QHash<QString, int> inCall;
    for (int i = 0; i < documents.size(); ++i) {
        const IssuedDocument& d = documents[i];
        if (d.number <= 0) continue;
        const QString key = entryKey(d.kind, d.number);
        if (const auto earlier = inCall.constFind(key); earlier != inCall.constEnd()) {
            const IssuedDocument& e = documents[*earlier];
            const bool sameParty = partyKey(e.party) == partyKey(d.party);
            if (sameParty && e.fingerprint == d.fingerprint) continue;
            changed->append(i);
            named << shownDocument(d) + (sameParty
                                             ? QStringLiteral(": ") + printedAgreed(d.kind) +
                                                   QStringLiteral(" due volte") +
                                                   DescribeDocumentChange(e.parts, d.parts, d.kind)
                                             : QStringLiteral(": stesso numero di ") +
                                                   PartyShownName(e.kind, e.party));
            continue;
        }
        inCall.insert(key, i);
        const auto it = r.entries.constFind(key);
        if (it == r.entries.constEnd()) {
            changed->append(i);
            continue;
        }
        const bool sameParty = partyKey(it->party) == partyKey(d.party);
        const bool sameDay = it->dayKey == Day().DayKey;
        if (sameParty && sameDay && it->fingerprint == d.fingerprint) continue;
        changed->append(i);
        QString why;
        if (!sameParty) {
            why = QStringLiteral(": il numero è stato stampato il ") + dayText(it->dayKey) +
                  QStringLiteral(" per ") + PartyShownName(d.kind, it->party);
        } else if (!sameDay) {
            why = QStringLiteral(": il numero è stato stampato il ") + dayText(it->dayKey);
            // The day printed differs by itself; what else changed is told
            // when the record says.
            DocumentParts before = it->parts;
            before.prints[size_t(DocumentPart::Date)] = d.parts.print(DocumentPart::Date);
            if (before.known && d.parts.known && it->fingerprint != d.fingerprint &&
                before.prints != d.parts.prints)
                why += DescribeDocumentChange(before, d.parts, d.kind);
        } else {
            why = QStringLiteral(": ") + printedAgreed(d.kind) + QStringLiteral(" il ") +
                  dayText(it->dayKey) + DescribeDocumentChange(it->parts, d.parts, d.kind);
        }
        named << shownDocument(d) + why;
    }
    return named;
}

} // namespace

bool DocumentsMatchRegister(const QList<IssuedDocument>& documents) {
    if (!ensureLoaded()) return false;
    QList<int> changed;
    return conflicts(documents, &changed).isEmpty();
}

bool ClearDocumentsForPaper(const QList<IssuedDocument>& documents, bool save) {
    if (std::none_of(documents.begin(), documents.end(),
                     [](const IssuedDocument& d) { return d.number > 0; }))
        return true;
    // A register that cannot be read is told once, and nothing is printed.
    if (!ensureLoaded()) return false;
    // A number on another party's document, in the day or on paper, is
    // refused whatever door the print came through: another customer's
    // transport document, invoice or credit note, another supplier's
    // consignment account (each account, automatic or manual, is one
    // supplier's).
    // Where the folder's stamps cannot be trusted, a day rewritten in place
    // since the last look at its content is read before it is judged.
    CheckYearContentBeforePaper(FolderOfPath(Day().DayFilePath));
    QList<NumberClaim> claims;
    for (const IssuedDocument& d : documents)
        claims.append({d.kind, d.number, d.party, {}});
    if (!RefuseNumbersOfOtherParties(claims, claims)) return false;
    QList<int> changed;
    const QStringList named = conflicts(documents, &changed);
    if (!ConfirmPrintedNumbersChange(
            named, QStringLiteral("OK per stamparli con il contenuto attuale"),
            QStringLiteral("Questi numeri sono già su documenti stampati con un contenuto "
                           "diverso:")))
        return false;
    if (changed.isEmpty()) return true;
    Register& r = reg();
    for (int i : std::as_const(changed)) {
        const IssuedDocument& d = documents[i];
        r.entries.insert(entryKey(d.kind, d.number),
                         {oneLine(d.party.trimmed()), d.fingerprint, Day().DayKey, d.parts});
    }
    r.pending = true;
    if (!save || SaveDayBook()) return true;
    ForgetUnsavedIssuedDocuments();
    return false;
}

void ForgetUnsavedIssuedDocuments() {
    Register& r = reg();
    r.entries = r.onDisk;
    r.pending = false;
}

QList<IssuedEntryBefore> IssuedEntriesNow(const QList<std::pair<IssuedKind, qint32>>& numbers) {
    QList<IssuedEntryBefore> out;
    if (!ensureLoaded(true)) return out;
    const Register& r = reg();
    for (const auto& [kind, number] : numbers) {
        IssuedEntryBefore e{kind, number, std::nullopt, {}};
        if (const auto it = r.entries.constFind(entryKey(kind, number)); it != r.entries.cend()) {
            e.document = IssuedDocument{kind, number, it->party, it->fingerprint, it->parts};
            e.dayKey = it->dayKey;
        }
        out.append(e);
    }
    return out;
}

bool PutBackIssuedEntries(const QList<IssuedEntryBefore>& entries) {
    if (entries.isEmpty() || !ensureLoaded(true)) return false;
    Register& r = reg();
    bool changed = false;
    for (const IssuedEntryBefore& e : entries) {
        const QString key = entryKey(e.kind, e.number);
        if (!e.document) {
            changed |= r.entries.remove(key) > 0;
            continue;
        }
        const Entry was{e.document->party, e.document->fingerprint, e.dayKey, e.document->parts};
        const auto it = r.entries.constFind(key);
        if (it != r.entries.cend() && it->party == was.party &&
            it->fingerprint == was.fingerprint && it->dayKey == was.dayKey)
            continue;
        r.entries.insert(key, was);
        changed = true;
    }
    if (changed) r.pending = true;
    return changed;
}

bool IssuedDocumentsToWrite() {
    const Register& r = reg();
    return r.pending && !r.path.isEmpty() && !r.unreadable && r.path == IssuedDocumentsFilePath();
}

std::optional<QStringList> IssuedDocumentsLinesToWrite() {
    if (!IssuedDocumentsToWrite()) return std::nullopt;
    const Register& r = reg();
    // Kind, then number: the file reads as a list of what was issued. Each
    // key is split once (a year's register holds tens of thousands).
    struct Line {
        QString kind;
        QString numberText;
        int number;
        const Entry* entry;
    };
    std::vector<Line> sorted;
    sorted.reserve(size_t(r.entries.size()));
    for (auto it = r.entries.cbegin(); it != r.entries.cend(); ++it) {
        const qsizetype cut = it.key().indexOf(QLatin1Char(';'));
        const QString numberText = cut < 0 ? QString() : it.key().mid(cut + 1);
        sorted.push_back(
            {cut < 0 ? it.key() : it.key().left(cut), numberText, numberText.toInt(), &it.value()});
    }
    std::sort(sorted.begin(), sorted.end(), [](const Line& a, const Line& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.number < b.number;
    });
    QStringList lines = r.keptLines;
    if (r.state == RegisterState::Damaged) lines.prepend(damageMarkLine(r.damagedSince));
    lines.reserve(lines.size() + qsizetype(sorted.size()));
    for (const Line& l : sorted) {
        const Entry& e = *l.entry;
        lines << l.kind + QLatin1Char('\t') + l.numberText + QLatin1Char('\t') + e.party +
                     QLatin1Char('\t') + QString::fromLatin1(e.fingerprint.toHex()) +
                     QLatin1Char('\t') + e.dayKey +
                     (e.parts.known ? QLatin1Char('\t') + partsField(e.parts) : QString());
    }
    for (const ElsewhereDocument& d : r.elsewhere)
        lines << elsewhereLine(d);
    return lines;
}

void MarkIssuedDocumentsWritten() {
    Register& r = reg();
    r.onDisk = r.entries;
    r.pending = false;
    // Written whole with its check: what the ledger was told of a register
    // without one changes. A damaged one stays so, its mark written with it,
    // and the ledger takes what it names now.
    if (r.state != RegisterState::Whole) {
        if (r.state != RegisterState::Damaged) r.state = RegisterState::Whole;
        r.elsewhereGeneration = newElsewhereGeneration();
    }
}

QByteArray RegisterFileBytes(const QString& yearFolder, const QStringList& lines) {
    QByteArray bytes = plat::AtomicBatch::LinesBytes(QStringList{kRegisterTitle} + lines);
    bytes += CheckLineOf(bytes, FileNameOfPath(yearFolder));
    return bytes;
}

void ForgetIssuedDocumentsRegister() {
    reg() = Register{};
}

void ReadIssuedDocumentsRegisterAfresh() {
    if (!IssuedDocumentsToWrite()) ForgetIssuedDocumentsRegister();
}

std::optional<qint32> IssuedNumberOfParty(IssuedKind kind, const QString& party,
                                          const QString& dayKey) {
    if (!ensureLoaded()) return std::nullopt;
    const QString prefix = RegisterCodeOf(kind) + QLatin1Char(';');
    const QString who = partyKey(party);
    std::optional<qint32> found;
    const Register& r = reg();
    for (auto it = r.entries.cbegin(); it != r.entries.cend(); ++it) {
        if (!it.key().startsWith(prefix) || it->dayKey != dayKey || partyKey(it->party) != who)
            continue;
        const qint32 n = it.key().mid(prefix.size()).toInt();
        if (!found || n > *found) found = n;
    }
    return found;
}

bool IsOwnIssuedNumber(IssuedKind kind, qint32 number, const QString& party,
                       const QString& dayKey) {
    if (number < 1 || !ensureLoaded()) return false;
    const auto it = reg().entries.constFind(entryKey(kind, number));
    return it != reg().entries.cend() && it->dayKey == dayKey &&
           partyKey(it->party) == partyKey(party);
}

namespace {

QList<IssuedDocument> documentsOfDay(const QString& dayKey, bool quiet) {
    QList<IssuedDocument> out;
    if (!ensureLoaded(quiet)) return out;
    const Register& r = reg();
    for (auto it = r.entries.cbegin(); it != r.entries.cend(); ++it) {
        if (it->dayKey != dayKey) continue;
        if (const std::optional<IssuedKind> kind =
                IssuedKindOfRegisterCode(it.key().section(QLatin1Char(';'), 0, 0)))
            out.append({*kind, it.key().section(QLatin1Char(';'), 1).toInt(), it->party,
                        it->fingerprint, it->parts});
    }
    return out;
}

} // namespace

QList<IssuedDocument> IssuedDocumentsOfDay(const QString& dayKey) {
    return documentsOfDay(dayKey, false);
}

QList<IssuedDocument> IssuedDocumentsOfDayQuietly(const QString& dayKey) {
    return documentsOfDay(dayKey, true);
}

QList<IssuedDocument> UnsavedIssuedDocuments() {
    QList<IssuedDocument> out;
    const Register& r = reg();
    if (!r.pending) return out;
    for (auto it = r.entries.cbegin(); it != r.entries.cend(); ++it) {
        const auto disk = r.onDisk.constFind(it.key());
        if (disk != r.onDisk.cend() && disk->fingerprint == it->fingerprint &&
            disk->party == it->party && disk->dayKey == it->dayKey)
            continue;
        if (const std::optional<IssuedKind> kind =
                IssuedKindOfRegisterCode(it.key().section(QLatin1Char(';'), 0, 0)))
            out.append({*kind, it.key().section(QLatin1Char(';'), 1).toInt(), it->party,
                        it->fingerprint, it->parts});
    }
    return out;
}

std::vector<std::pair<qint32, IssuedRecord>> IssuedRecordsIn(IssuedKind kind, qint32 first,
                                                             qint32 last) {
    std::vector<std::pair<qint32, IssuedRecord>> out;
    if (!ensureLoaded(true)) return out;
    const QString prefix = RegisterCodeOf(kind) + QLatin1Char(';');
    const Register& r = reg();
    for (auto it = r.entries.cbegin(); it != r.entries.cend(); ++it) {
        if (!it.key().startsWith(prefix)) continue;
        const qint32 n = it.key().mid(prefix.size()).toInt();
        if (n >= first && n <= last)
            out.push_back({n, IssuedRecord{it->party, it->dayKey, documentNoun(kind, it->parts),
                                           it->doubtful}});
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

qint32 HighestIssuedNumber(IssuedKind kind, const QStringList& partiesOfDay, const QString& dayKey,
                           bool sure) {
    if (!ensureLoaded(true)) return 0;
    const QString prefix = RegisterCodeOf(kind) + QLatin1Char(';');
    QSet<QString> leftOut;
    for (const QString& party : partiesOfDay)
        leftOut.insert(partyKey(party));
    qint32 highest = 0;
    const Register& r = reg();
    // A damaged register's own lines raise no stored counter: its numbers
    // may be what an edit made of them.
    for (auto it = r.entries.cbegin(); it != r.entries.cend(); ++it)
        if (it.key().startsWith(prefix) && !(sure && it->doubtful) &&
            !(it->dayKey == dayKey && leftOut.contains(partyKey(it->party))))
            highest = std::max(highest, QStringView(it.key()).mid(prefix.size()).toInt());
    return highest;
}

std::map<qint32, IssuedRecord> IssuedRecordsOfYear(const QString& yearFolder, IssuedKind kind) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    std::map<qint32, IssuedRecord> records;
    // The open day's register, with what it took since it was written.
    const QString open = IssuedDocumentsFilePath();
    if (!open.isEmpty() &&
        plat::ResolvePath(path).compare(plat::ResolvePath(open), Qt::CaseInsensitive) == 0) {
        for (auto& [number, record] : IssuedRecordsIn(kind, 1, std::numeric_limits<qint32>::max()))
            records.emplace(number, std::move(record));
        return records;
    }
    for (auto& [number, record] : IssuedRecordsOfFile(path, kind))
        records[number] = std::move(record);
    return records;
}

QString IssuedNumberText(IssuedKind kind, qint32 number) {
    return DayNumberText(kind, number);
}

namespace {

// What another year's register holds as numbered elsewhere, kept by its
// file's stamp.
struct ElsewhereFile {
    QString resolved; // the file's name as the disk spells it, when it is there
    std::optional<plat::FileStamp> stamp;
    RegisterState state = RegisterState::Missing;
    std::vector<ElsewhereDocument> documents;
    qint64 lookedAtMs = 0;
    std::optional<QString> unreadable;
    quint64 generation = 0;
};

QHash<QString, ElsewhereFile>& elsewhereFiles() {
    return ProgramState<QHash<QString, ElsewhereFile>>();
}

// Whether `path` is the register of the open day's year, held in memory.
bool isOpenRegister(const QString& path) {
    const QString open = IssuedDocumentsFilePath();
    return !open.isEmpty() &&
           plat::ResolvePath(path).compare(plat::ResolvePath(open), Qt::CaseInsensitive) == 0;
}

ElsewhereFile& elsewhereFileOf(const QString& path) {
    ElsewhereFile& f = elsewhereFiles()[path.toLower()];
    // The name as the disk spells it is looked for only when the file is
    // new to the program or changed (a missing file's name is looked for
    // through its whole folder).
    if (f.generation != 0 && !f.unreadable) {
        const std::optional<plat::FileStamp> stamp =
            plat::StampOfFile(f.resolved.isEmpty() ? path : f.resolved);
        if (stamp == f.stamp && (!stamp || plat::StampSettledAt(*stamp, f.lookedAtMs))) return f;
    }
    const QString resolved = plat::ResolvePath(path);
    const qint64 now = plat::StampClockNowMs();
    const std::optional<plat::FileStamp> stamp = plat::StampOfFile(resolved);
    f = ElsewhereFile{};
    f.resolved = stamp ? resolved : QString();
    f.stamp = stamp;
    f.lookedAtMs = now;
    f.generation = newElsewhereGeneration();
    if (!stamp) {
        f.state = readRegisterAsTheYearSays(path).state;
        return f;
    }
    const RegisterRead read = readRegisterAsTheYearSays(resolved);
    f.state = read.state;
    if (read.unreadable || stamp->folder) {
        f.unreadable = read.error.isEmpty() ? QStringLiteral("lettura non riuscita") : read.error;
        return f;
    }
    for (const QString& line : read.lines)
        if (std::optional<ElsewhereDocument> d = parseElsewhere(line))
            f.documents.push_back(std::move(*d));
    return f;
}

} // namespace

std::vector<ElsewhereDocument> NumberedElsewhereOfYear(const QString& yearFolder,
                                                       QString* unreadable) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    if (isOpenRegister(path)) {
        if (ensureLoaded(true)) return reg().elsewhere;
        if (unreadable) *unreadable = QStringLiteral("il file non si può leggere");
        return {};
    }
    const ElsewhereFile& f = elsewhereFileOf(path);
    if (f.unreadable && unreadable) *unreadable = *f.unreadable;
    return f.documents;
}

quint64 NumberedElsewhereGeneration(const QString& yearFolder, RegisterState* state) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    if (isOpenRegister(path)) {
        ensureLoaded(true);
        if (state) *state = reg().state;
        return reg().elsewhereGeneration;
    }
    const ElsewhereFile& f = elsewhereFileOf(path);
    if (state) *state = f.state;
    return f.generation;
}

std::optional<QStringList>
RegisterLinesWithDaysBroughtIn(const QString& yearFolder, const QStringList& dayKeys,
                               const std::vector<ElsewhereDocument>& documents, QString* error) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    RegisterRead read = readRegisterAsTheYearSays(path);
    if (read.unreadable) {
        if (error) *error = read.error;
        return std::nullopt;
    }
    QStringList lines = std::move(read.lines);
    // A damaged register stays damaged when the day's lines are added.
    if (read.state == RegisterState::Damaged) lines.prepend(damageMarkLine(read.damagedSince));
    lines.removeIf([&](const QString& line) {
        const std::optional<ElsewhereDocument> d = parseElsewhere(line);
        return d && dayKeys.contains(d->dayKey);
    });
    for (const ElsewhereDocument& d : documents)
        lines << elsewhereLine({d.kind, d.number, oneLine(d.party.trimmed()), d.dayKey});
    return lines;
}

std::optional<QStringList>
RegisterLinesWithDayBroughtIn(const QString& yearFolder, const QString& dayKey,
                              const std::vector<ElsewhereDocument>& documents, QString* error) {
    std::vector<ElsewhereDocument> ofDay = documents;
    for (ElsewhereDocument& d : ofDay)
        d.dayKey = dayKey;
    return RegisterLinesWithDaysBroughtIn(yearFolder, {dayKey}, ofDay, error);
}

void NoteDaysBroughtInRegistered(const QString& yearFolder, const QStringList& dayKeys,
                                 const std::vector<ElsewhereDocument>& documents) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    Register& r = reg();
    if (!r.path.isEmpty() && !r.unreadable && isOpenRegister(path) &&
        r.path == IssuedDocumentsFilePath()) {
        std::erase_if(r.elsewhere,
                      [&](const ElsewhereDocument& d) { return dayKeys.contains(d.dayKey); });
        for (const ElsewhereDocument& d : documents)
            r.elsewhere.push_back({d.kind, d.number, oneLine(d.party.trimmed()), d.dayKey});
        // Written with its check (a damaged one with its mark).
        if (r.state != RegisterState::Damaged) r.state = RegisterState::Whole;
        r.elsewhereGeneration = newElsewhereGeneration();
    }
    elsewhereFiles().remove(path.toLower());
}

void NoteDayBroughtInRegistered(const QString& yearFolder, const QString& dayKey,
                                const std::vector<ElsewhereDocument>& documents) {
    std::vector<ElsewhereDocument> ofDay = documents;
    for (ElsewhereDocument& d : ofDay)
        d.dayKey = dayKey;
    NoteDaysBroughtInRegistered(yearFolder, {dayKey}, ofDay);
}

QSet<QString> IssuedNumbersNamedIn(const QString& yearFolder) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    if (isOpenRegister(path) && ensureLoaded(true)) {
        const QList<QString> keys = reg().onDisk.keys();
        return QSet<QString>(keys.cbegin(), keys.cend());
    }
    return numbersNamed(readRegisterFile(path).lines);
}

QString RegisterDamagedSince(const QString& yearFolder) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    if (isOpenRegister(path) && ensureLoaded(true))
        return reg().state == RegisterState::Damaged ? reg().damagedSince : QString();
    const RegisterRead read = readRegisterAsTheYearSays(path);
    return read.state == RegisterState::Damaged ? read.damagedSince : QString();
}

std::optional<TakenRegister> RegisterTakenAsItIs(const QString& yearFolder, QString* error) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    // What the program still has to write is the register's too: it is
    // taken with the rest at the day's next save, never dropped here.
    if (isOpenRegister(path) && IssuedDocumentsToWrite()) {
        if (error) *error = QStringLiteral("il registro ha documenti non ancora salvati");
        return std::nullopt;
    }
    RegisterRead read = readRegisterFile(path);
    if (read.unreadable) {
        if (error) *error = read.error;
        return std::nullopt;
    }
    TakenRegister taken;
    for (const QString& line : std::as_const(read.lines)) {
        if (line.trimmed().isEmpty()) continue;
        if (parseElsewhere(line))
            ++taken.elsewhere;
        else if (parseEntry(line))
            ++taken.printed;
        taken.lines << line;
    }
    taken.bytes = RegisterFileBytes(yearFolder, taken.lines);
    return taken;
}

void NoteRegisterTakenAsItIs(const QString& yearFolder) {
    const QString path = IssuedDocumentsFileIn(yearFolder);
    if (isOpenRegister(path)) ForgetIssuedDocumentsRegister();
    elsewhereFiles().remove(path.toLower());
}
