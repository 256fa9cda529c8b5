#pragma once
// The register of issued documents: the one place that keeps "a number on
// paper names one document".
//
// The day file says which rows carry which number, but not what a document
// looked like when it went to paper: a row corrected after the print, a
// renumbering, a document of one row printed under the number of a whole
// day's document, a graphic print that leaves no page file, all look alike
// there. So every numbered document (consignment account, transport or
// sanitary document, invoice, credit note) is checked here before its paper
// or its pages are made, and its kind, year, number, party and a
// fingerprint of its rows are kept in "<year>/_Documenti_emessi.txt".
//
// - A number not yet in the register is taken for the document.
// - The same document again (same party, same rows, printed for the same
//   day) prints as it is.
// - Anything else under an issued number (other rows: a corrected price, a
//   line added or removed; another party) asks first, naming the documents
//   and when they were printed; OK takes the new contents for the number,
//   Cancel prints nothing and changes nothing.
// The register is written in one group with the day file (and the
// last-numbers file when numbers were given), before the paper: every day
// save carries it while it has changes (SaveDayBook).

#include "core/TextTable.h"
#include "store/DocumentKinds.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The parts of a composed document, as the agent names them when one
// changes under a number already on paper.
enum class DocumentPart {
    Rows,        // the goods lines
    Totals,      // totals, VAT, the total weight printed
    Charges,     // an account's commission and expenses
    Party,       // the customer or supplier and their address
    Date,        // the document's date and number as printed
    Place,       // the place printed beside the date
    Notes,       // footers, legal and sanitary notes
    Destination, // the goods' destination
    Carrier,     // the carrier
    References,  // transport documents and the invoice a note refers to
    Firm,        // the firm's letterhead, marks and bank
    Settings,    // what the print options change (prices shown, VAT classes...)
    Extras,      // what only some windows add (packages, transport data, costs)
    // What the registries give the party beside its name and code: its
    // address, its VAT number (a registry changed between two prints).
    PartyAddress,
    PartyVat,
    // The suppliers' addresses a transport document prints on its lines.
    SupplierAddress,
};
inline constexpr int kDocumentPartCount = int(DocumentPart::SupplierAddress) + 1;

// A short print of each part of a document and the window that composed
// it, so the register's question can say what changed. Unknown for
// documents registered before the register kept them.
struct DocumentParts {
    bool known = false;
    std::array<QByteArray, kDocumentPartCount> prints;
    QString window; // "FAT", "OPE"...: the windows whose papers differ in extras
    QByteArray print(DocumentPart part) const { return prints[size_t(part)]; }
};

// A document as a window composes it for paper: its heading texts in their
// order, each belonging to one part (a text made of pieces of several
// parts, joined, stays one heading text), and its rows, each with the texts
// only this window adds to it. The register's fingerprint is
// DocumentFingerprint of the whole; the parts only explain a change.
class DocumentComposition {
public:
    explicit DocumentComposition(QString window = QString()) : window_(std::move(window)) {}
    void add(DocumentPart part, const QString& text);
    void add(DocumentPart part, const QStringList& texts);
    // One heading text made of pieces of several parts, joined by `joint`.
    void addJoined(const QList<std::pair<DocumentPart, QString>>& pieces, QChar joint);
    // A row; `extra`, when given, is what this window adds to it (joined to
    // the row by `joint` in the fingerprint).
    void addRow(const QString& row, const std::optional<QString>& extra = std::nullopt,
                QChar joint = QLatin1Char('\t'));
    // A row whose `piece` (a text inside it) is `part`'s, as a registry gives
    // it (a supplier's address on a goods line): the fingerprint takes the
    // row whole, the rows' print takes it without the piece, so that a
    // registry changed between two prints is said as such, not as rows.
    void addRowWithPiece(const QString& row, DocumentPart part, const QString& piece);
    QStringList heading() const { return heading_; }
    QStringList rows() const { return rows_; }
    QByteArray fingerprint() const;
    DocumentParts parts() const;
    // Both at once, each row's text hashed once for the two (what
    // fingerprint() and parts() give apart).
    struct Prints {
        QByteArray fingerprint;
        DocumentParts parts;
    };
    Prints prints() const;

private:
    // The parts, given the sorted hashes of the base rows.
    DocumentParts partsWith(const QList<QByteArray>& baseRowHashes) const;

    QString window_;
    QStringList heading_;
    QStringList rows_;
    std::array<QStringList, kDocumentPartCount> partTexts_;
    QStringList baseRows_;
    QStringList rowExtras_;      // each base row with its extra, for the extras' print
    bool baseRowsApart_ = false; // a base row is not its row (a piece taken out)
};

// How a part is named in the register's question ("righe", "luogo"...).
QString DocumentPartName(DocumentPart part, IssuedKind kind);
// What the window of a composition is called, as its title reads while it
// shows documents of the kind ("Stampa Fatture"); empty for a window whose
// paper adds nothing of its own.
QString CompositionWindowName(const QString& window, IssuedKind kind = IssuedKind::Invoice);

// What a document is, for the register.
struct IssuedDocument {
    IssuedKind kind = IssuedKind::Invoice;
    qint32 number = 0;
    QString party;          // customer code or supplier, as printed
    QByteArray fingerprint; // DocumentFingerprint of its composition
    DocumentParts parts{};  // what each part printed (unknown: none said)
};

// What the register's question says changed between the document on
// record (`before`) and the one now: " con righe diverse" when only rows
// changed, "; cambiano: luogo, destinazione" for other parts ("indirizzo
// del fornitore" when only a registry changed), the window that adds extras
// when another window printed it (then only what the agent changed is
// named, not what the two windows' pages print differently, and "righe,
// prezzi e totali sono gli stessi" when they are), " con un contenuto
// diverso" when the record does not say its parts.
QString DescribeDocumentChange(const DocumentParts& before, const DocumentParts& now,
                               IssuedKind kind);

// A fingerprint of day-book rows that stays the same for the same set of
// sales, whatever their order and whatever numbers and print marks the rows
// carry (row numbers, account, transport and invoice numbers and marks are
// left out); any other change of a row (weight, price, species, lot,
// customer...) changes it.
QByteArray RowsFingerprint(const std::vector<const TextRow*>& rows);
QByteArray RowsFingerprint(const TextTable& rows);

// A fingerprint of a document as it is composed for paper: its heading
// texts in their order (party, date, references, the values typed for this
// print such as commission, expenses, transport costs, the options that
// change what is printed, the totals) and its printed rows in any order
// (each row one text with every amount it prints). Texts count as they are
// printed: "L1.2" and "L1,2" are two lots. Every numbered document is
// fingerprinted from the same composition its paper, pages and summary are
// made from.
QByteArray DocumentFingerprint(const QStringList& heading, const QStringList& rows);

// The register's file for the open day's year (beside the day file); empty
// while no day file is named, when nothing is registered.
QString IssuedDocumentsFilePath();

// The check before documents go to paper or to their pages. True when
// every document may be printed under its number (nothing asked, or the
// user chose OK to the one question naming the changed ones); false when
// the user chose Cancel, the register could not be read (said, naming the
// file) or its save failed (said): then nothing is printed. A number of
// another party (another customer's document, another supplier's account),
// in the open day or on paper, is refused before any question, naming both
// (RefuseNumbersOfOtherParties). A changed register is recorded with the
// day file and the counter before returning. Documents without a number
// (0 or less) pass unchecked. Documents of one call are checked against
// each other too: two of them under one kind and number with other
// contents are named in the question. Without
// `save` the
// caller records the day (SaveDayBook or SaveDayBookWithLastNumbers carry the
// register), and calls ForgetUnsavedIssuedDocuments when that fails.
bool ClearDocumentsForPaper(const QList<IssuedDocument>& documents, bool save = true);
// Drops what the register took since it was last on the disk.
void ForgetUnsavedIssuedDocuments();

// A register entry as it stood before documents were cleared for paper:
// the document it held under the kind and number (none: the number was
// free) and the day it was printed.
struct IssuedEntryBefore {
    IssuedKind kind = IssuedKind::Invoice;
    qint32 number = 0;
    std::optional<IssuedDocument> document;
    QString dayKey;
};
// The entries under the kinds and numbers given, as they stand now.
QList<IssuedEntryBefore> IssuedEntriesNow(const QList<std::pair<IssuedKind, qint32>>& numbers);
// Puts those entries back as they were, for documents cleared for paper
// that did not reach it: what was printed before stays, a number that was
// free is free again. The day's next save writes the register; false when
// nothing changed.
bool PutBackIssuedEntries(const QList<IssuedEntryBefore>& entries);

// The same, without the question: true when every document is new to the
// register or the same as registered.
bool DocumentsMatchRegister(const QList<IssuedDocument>& documents);

// The register's lines as they are to be written, while it has changes not
// yet on the disk (for the day save's group); nothing otherwise. The save
// calls MarkIssuedDocumentsWritten once they are on the disk.
std::optional<QStringList> IssuedDocumentsLinesToWrite();
// Whether the next day save writes the register (without making its lines).
bool IssuedDocumentsToWrite();
void MarkIssuedDocumentsWritten();

// What one document of the kind is called in messages ("fattura", "DDT"...).
QString IssuedKindNoun(IssuedKind kind);
// A day key ("20261212") as messages show it ("12/12/2026").
QString IssuedDayText(const QString& dayKey);

// What the register holds under a kind and number: the party it was printed
// for and the day. Nothing when the number is not in the register (or the
// register cannot be read, said).
struct IssuedRecord {
    QString party;
    QString dayKey;
    QString noun; // what the document is called (IssuedDocumentNoun)
    // Read from a register that no longer says what was printed (damaged):
    // named, but raising no counter.
    bool doubtful = false;
};
std::optional<IssuedRecord> IssuedRecordOf(IssuedKind kind, qint32 number);

// The register's file in a year folder.
QString IssuedDocumentsFileIn(const QString& yearFolder);

// What the register file `path` (of any year, read from the disk as it
// stands) holds of the kind: number, party and day of each, in number
// order. Nothing when it is missing or cannot be read; a line that is no
// entry is passed over.
std::vector<std::pair<qint32, IssuedRecord>> IssuedRecordsOfFile(const QString& path,
                                                                 IssuedKind kind);

// What a document the register holds is called in messages: its kind's
// noun, "documento sanitario" for a sanitary document (printed under a
// transport document's number).
QString IssuedDocumentNoun(const IssuedDocument& d);

// How a document is named in messages: "DDT 020 (ROSSI)".
QString IssuedDocumentName(IssuedKind kind, qint32 number, const QString& party);

// The register is read again at its next use (a day opened anew: what is on
// the disk is what was issued).
void ForgetIssuedDocumentsRegister();
// The same, unless it holds what is not written yet: the start form's doors
// (a day opened, "Copia da..") rest on the file as it stands then, which
// the agent may have put back from a copy since the last day was closed.
void ReadIssuedDocumentsRegisterAfresh();

// The number the register holds for the party's document of the kind
// printed on the day (`dayKey`); the highest when the register holds more
// than one. Nothing when none was printed (or the register cannot be read).
std::optional<qint32> IssuedNumberOfParty(IssuedKind kind, const QString& party,
                                          const QString& dayKey);
// True when the register holds `number` of the kind as printed for `party`
// on the day (`dayKey`): the document's own number on paper, which a
// correction may give back to it without being asked about as a number
// already given.
bool IsOwnIssuedNumber(IssuedKind kind, qint32 number, const QString& party, const QString& dayKey);

// Every document the register holds as printed on the day (`dayKey`), in no
// particular order; nothing when the register cannot be read.
QList<IssuedDocument> IssuedDocumentsOfDay(const QString& dayKey);
// The same, saying nothing when the register cannot be read (for a save or
// a question that only adds what the register knows).
QList<IssuedDocument> IssuedDocumentsOfDayQuietly(const QString& dayKey);

// What the register took since it was last on the disk (documents cleared
// for paper whose save is still to come), in no particular order; nothing
// when the register has not been read.
QList<IssuedDocument> UnsavedIssuedDocuments();

// What the register holds under numbers first..last of the kind, whatever
// the day, in number order; nothing (and nothing said) when it cannot be
// read.
std::vector<std::pair<qint32, IssuedRecord>> IssuedRecordsIn(IssuedKind kind, qint32 first,
                                                             qint32 last);

// The highest number of the kind the register holds, whatever the day (the
// register is the open day's year), but the documents of `partiesOfDay`
// printed on `dayKey`; 0 when none or when it cannot be read. `sure`:
// without the lines of a damaged register (which keep the next number above
// them, but raise no stored counter).
qint32 HighestIssuedNumber(IssuedKind kind, const QStringList& partiesOfDay = {},
                           const QString& dayKey = {}, bool sure = false);

// What the register of the year folder `yearFolder` holds under the
// numbers of the kind, by number; nothing when it holds none or cannot be
// read. The open day's register answers with what it took since it was
// written.
std::map<qint32, IssuedRecord> IssuedRecordsOfYear(const QString& yearFolder, IssuedKind kind);

// ---- documents numbered elsewhere
//
// A day numbered on another machine and brought in ("Copia da..") counts
// as the year's: its accounts too, which on this machine count only once
// printed. That a day was brought in is kept here, never only in the year's
// index (a cache): one line for each document the day carried when it came
// ("ALTROVE", kind code, number, party, day, TAB apart), written in one
// group with the copied day file. A register without such lines (written
// before they were kept) reads as before; the lines are passed over by
// every reader of printed documents.
struct ElsewhereDocument {
    IssuedKind kind = IssuedKind::Invoice;
    qint32 number = 0;
    QString party;
    QString dayKey;
};

// How a register file reads, as its first and last lines tell: the
// program writes a title first and a check of the year and of every byte
// last (store/CheckLine.h).
enum class RegisterState {
    Whole,         // the check holds
    WrittenBefore, // no title, no check: written before the check was kept
    // Its title without a check that holds: cut (its lines of days brought
    // in, written last, are the first to go), edited by hand, another
    // year's; or a file that cannot be read. Also a register that carries
    // the damage mark (written by the program while it was damaged), one
    // without a check or gone where the year's index says the program wrote
    // it with its check, and one put back that does not name every number
    // the damaged one named (store/YearLedger.h: RegisterDamageRecord).
    Damaged,
    Missing, // no file, or nothing in it
};

// The bytes of the register file of the year folder holding `lines`: its
// title, the lines and its check.
QByteArray RegisterFileBytes(const QString& yearFolder, const QStringList& lines);

// What the register of the year folder holds as numbered elsewhere. The
// open day's register answers from memory; another year's is read from its
// file when it changed. Nothing, and *unreadable set (when given), when
// the register exists and cannot be read.
std::vector<ElsewhereDocument> NumberedElsewhereOfYear(const QString& yearFolder,
                                                       QString* unreadable = nullptr);
// A number that changes whenever what NumberedElsewhereOfYear gives for the
// year folder may have changed (a reader that keeps what it gave compares
// it).
// `state`, when given, says how the register reads as of that generation.
quint64 NumberedElsewhereGeneration(const QString& yearFolder, RegisterState* state = nullptr);

// The register file of the year folder as it is to be written when the day
// `dayKey` is brought in carrying `documents`: its lines as the disk holds
// them, the day's earlier lines of documents numbered elsewhere replaced.
// Nothing when the register exists and cannot be read (*error says why):
// the day is then not brought in.
std::optional<QStringList>
RegisterLinesWithDayBroughtIn(const QString& yearFolder, const QString& dayKey,
                              const std::vector<ElsewhereDocument>& documents,
                              QString* error = nullptr);
// Those lines are on the disk: the register held in memory takes them too.
void NoteDayBroughtInRegistered(const QString& yearFolder, const QString& dayKey,
                                const std::vector<ElsewhereDocument>& documents);
// The same for several days at once (`documents` each of its own day).
std::optional<QStringList>
RegisterLinesWithDaysBroughtIn(const QString& yearFolder, const QStringList& dayKeys,
                               const std::vector<ElsewhereDocument>& documents,
                               QString* error = nullptr);
void NoteDaysBroughtInRegistered(const QString& yearFolder, const QStringList& dayKeys,
                                 const std::vector<ElsewhereDocument>& documents);

// How a day-book row holds the number of an invoice ("00041", five digits)
// or a credit note ("NA007"); other kinds as the plain number.
QString IssuedNumberText(IssuedKind kind, qint32 number);

// ---- a damaged register
//
// A register that no longer says what was printed (RegisterState::Damaged)
// stays damaged until the agent acts: written by the program meanwhile, it
// carries a mark saying so and since when; put back from a copy that names
// at least the numbers the damaged one named, or taken as it is once the
// agent says the numbers were checked (TakeRegisterAsItIs, store/YearLedger.h),
// it is whole again.

// The numbers ("CV;58", kind code and number) the year folder's register
// names as printed, as it stands (the open day's with what it took since it
// was written).
QSet<QString> IssuedNumbersNamedIn(const QString& yearFolder);
// Since when the year folder's register is damaged ("17/12/2026 10:42");
// empty when it is not.
QString RegisterDamagedSince(const QString& yearFolder);

// The register of the year folder as it reads now, as a whole register
// (title, the lines that read, check) without its damage mark: what taking
// it as it is writes. Nothing (*error says why) when it cannot be read or
// holds documents not yet written.
struct TakenRegister {
    QByteArray bytes;
    QStringList lines;
    int printed = 0;   // documents printed here it names
    int elsewhere = 0; // documents of days brought in it names
};
std::optional<TakenRegister> RegisterTakenAsItIs(const QString& yearFolder,
                                                 QString* error = nullptr);
// That register is on the disk: it is read again at its next use.
void NoteRegisterTakenAsItIs(const QString& yearFolder);
