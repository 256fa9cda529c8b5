#pragma once
// Each year is its own ledger of numbered documents: every day file of the
// year, whichever machine numbered it, and the year's register of issued
// documents. The last number of a kind in a year is the highest number that
// year's documents carry; the last-numbers file is a cache of the latest
// year's, which only documents of that year move.
//
// Reading the year's 300 day files at every question would be far too slow,
// so the numbers each day file carries (kind, number, party) are kept in an
// index beside them ("<year>/_Numeri_dei_giorni.txt"). The index is a cache
// and nothing else: it holds only what the day files say, it ends with a
// check over its content and the year it belongs to (an index cut, edited,
// damaged or of another year is made again from the day files), and each
// day's part is believed only while the day file's stamp (with its inode's
// change time, which a copy cannot set back) is the one it was read with.
// Before a question is answered the year folder's own stamp is looked at: a
// day file added, removed or renamed makes the day files' stamps be looked
// at again. A day the program saved is read again for the index when
// another day is opened, off the save's path.
//
// Accounts are the one kind whose numbers on the rows may be typed and never
// printed: on this machine such a number claims its number for its supplier
// (no other supplier may take it) but moves no counter; an account counts
// once it is printed (the register) or when its day was numbered elsewhere
// and brought in ("Copia da..", BringInDay), which the register keeps
// (IssuedDocuments.h: documents numbered elsewhere), never the index. A day
// file found in the folder without being brought in (a save cut short by a
// crash leaves one) counts its other numbers, and its accounts only once
// printed.
//
// A day file that cannot be read, and a number past its kind's highest in a
// day file (which never raises a counter), are the ledger's problems
// (YearLedgerProblems): named at the start form and in the first numbering
// question after it, never passed over in silence.

#include "core/TextTable.h"
#include "store/DocumentKinds.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class CounterRaises;

// A document as the ledger counts it: what the windows hand the one entry
// point (SettleCountersWith), never a bare number.
struct LedgerDocument {
    IssuedKind kind = IssuedKind::Invoice;
    qint32 number = 0; // 0 or less: no number, nothing to count
    QString party;     // supplier for an account, customer code (else name)
    QString dayKey;    // "yyyymmdd": the year it belongs to
};

// The year of a day key ("2026" of "20261214"); empty for no key.
QString YearOfDayKey(const QString& dayKey);

// The year whose numbers the last-numbers file holds: the latest year folder
// of the program folder not after today's year (today's year when there is
// none).
QString CountersYear();
// Whether the documents of the day `dayKey` move the stored counters: the
// day is of that year, or of a later one whose folder is not made yet (a new
// year's first day). A day of an earlier year goes on from its own
// documents; no day key moves nothing.
bool DayOfCountersYear(const QString& dayKey);
// The same of the open day (true while no day is open).
bool OpenDayOfCountersYear();

// ---- the one entry point that moves the stored counters

// What settling a set of documents (SettleCountersWith) would do to the
// stored counters: by kind, the number its counter would rise to.
struct CounterRaise {
    std::array<qint32, 4> to{}; // kIssuedKinds' order; 0: the counter stays
    // The number the kind's counter would rise to; 0 when it stays.
    qint32 of(IssuedKind kind) const;
    bool any() const;
};

// What WouldRaise counts besides the documents handed in.
enum class RaiseCounts {
    // The year's other day files (the open day's file but when the
    // documents are its rows) and its register too: what a save settles.
    DocumentsAndYear,
    // The documents alone: whether they themselves move a counter (a
    // question asked of each document of a print, which must not read the
    // whole year's register each time).
    DocumentsAlone,
};

// What the documents of the day `dayKey` would raise, the year rule inside:
// the day's own year decides (whatever day is open, or none), and only a
// day of the latest year raises anything; an account counts once printed
// (the register holds it for its supplier) or when its day was numbered
// elsewhere. Each counter goes up to the year's last number as the
// documents leave it (`counts` says which documents). A counter whose line
// could not be read rises to nothing. Nothing is changed: the print flows
// ask it whether a record must be saved.
CounterRaise WouldRaise(const QString& dayKey, const QList<LedgerDocument>& documents,
                        RaiseCounts counts = RaiseCounts::DocumentsAndYear);

// Raises the stored counters as WouldRaise says the documents of the day
// `dayKey` leave them (a day of an earlier year changes nothing). The
// raises stay in memory, remembered in `raises`, for the caller to save
// with its records (or take back when that save fails). True when a
// counter rose.
bool SettleCountersWith(const QString& dayKey, const QList<LedgerDocument>& documents,
                        CounterRaises& raises);

// The same for a save of the day or a day brought in, which give no number
// themselves: the problems of the year are not named here (the start form
// and the question before the copy name them).
bool SettleCountersOfSave(const QString& dayKey, const QList<LedgerDocument>& documents,
                          CounterRaises& raises);

// The documents the rows of a day carry, one for each kind, number and party
// (a number carried for two parties gives two documents).
QList<LedgerDocument> DocumentsOfRows(const TextTable& rows, const QString& dayKey);
// The same of rows [first, end) (a piece of a day worked on side by side),
// and the documents of several lists, each once.
QList<LedgerDocument> DocumentsOfRows(const std::vector<TextRow>& rows, qsizetype first,
                                      qsizetype end, const QString& dayKey);
QList<LedgerDocument> MergeDocuments(const QList<QList<LedgerDocument>>& lists);

// ---- the index of the year's day files

// What one day file of the year carries: each document once, and whether it
// counts for the last number (accounts typed here and never printed do not).
struct LedgerEntry : LedgerDocument {
    bool counts = true;
    // An account that counts only because the register cannot say which
    // were printed (damaged): it keeps the next number above it, but no
    // stored counter is raised to it.
    bool fallback = false;
};

// Looks at the stamps of the year folder's day files, reading again those
// changed since the index saw them (and reading the index from its file the
// first time the year is asked). `yearFolder` is a year folder of the
// program folder; the day `exceptDayKey` (the day being opened, whose rows
// are read into memory) is read only when another day asks about it.
void RefreshYearLedger(const QString& yearFolder, const QString& exceptDayKey = {});

// The program has just written the day file `dayFilePath`: the index takes
// its new stamp, and its documents when another day is opened.
void NoteDaySaved(const QString& dayFilePath);

// A number read from a day file that its kind cannot carry, a day file
// that cannot be read, or a register that no longer says what was printed
// and brought in: damaged (cut, emptied, edited, another year's: its check
// does not hold), or missing where the year had one (its index says so).
// While the register is so, every account the day files carry counts.
struct LedgerProblem {
    enum class Kind { Unreadable, NumberOutOfRange, RegisterDamaged, RegisterMissing };
    Kind kind = Kind::Unreadable;
    QString file;   // the day file
    QString dayKey; // "yyyymmdd"
    QString cause;  // why it could not be read (Unreadable)
    // A number out of range: the row of the file (from 1), the customer or
    // supplier, the document's kind and the number as read.
    int row = 0;
    QString party;
    IssuedKind documentKind = IssuedKind::Invoice;
    qint64 number = 0;
};
// The year's problems as the folder stands now, by day.
std::vector<LedgerProblem> YearLedgerProblems(const QString& yearFolder);
// How a message names a problem: "13/12/2026 (<file>): il file non si può
// leggere (<cause>)", "15/12/2026 (<file>), riga 3, Rossi: fattura 123456
// oltre il massimo 99999".
QString LedgerProblemText(const LedgerProblem& problem);
// The start form's message when the year has problems (empty when none):
// one message naming them all, and what the agent is to do.
QString LedgerProblemsMessage(const std::vector<LedgerProblem>& problems);
// The problems of the open day's year not yet named in a numbering
// question since the day was opened (before any day is opened, of the
// counters' year, which the start form's questions are about), as a line
// for the question (empty when none); from now they count as named.
QString LedgerProblemsToNameOnce();
// The same shown in a message of its own, at a door that gives a number
// without asking anything (the editor's automatic DDT, a print that needed
// no question): nothing when every problem was named.
void NameLedgerProblemsOnce();

// A day file's bytes as the ledger reads them: its documents, and the
// numbers past their kind's highest (never documents).
struct DayDocuments {
    std::vector<LedgerEntry> documents;
    std::vector<LedgerProblem> outOfRange;
};
DayDocuments DocumentsOfDayBytes(const QByteArray& bytes, const QString& dayFilePath);

// What bringing in a day did: whether its group (the day file, the
// register's lines of its documents numbered elsewhere, the last-numbers
// file when a counter rose) reached the disk; when it did not, why, and
// whether the next start completes it (a group that could not be put back);
// and the counters before and after.
struct BroughtInDay {
    bool written = false;
    bool leftForTheStart = false;
    QStringList errors;
    std::array<qint32, 4> before{}; // by counter line
    std::array<qint32, 4> after{};
};
// Brings in `bytes` as the day file `dayFilePath` (numbered on another
// machine): every document it carries is the year's from now, its accounts
// too, and the latest year's counters go on above them. The day file, the
// register's record of what it carried and the counters raised are written
// in one group: all of it is on the disk, or none of it.
BroughtInDay BringInDay(const QString& dayFilePath, const QByteArray& bytes);

// The highest number of the kind that counts among the year's day files but
// `exceptDayKey` (the open day, whose rows are in memory), accounts counted
// only while the register is damaged too (the next number goes on above
// them); 0 when none.
qint32 LedgerHighest(const QString& yearFolder, IssuedKind kind, const QString& exceptDayKey = {});
// The same without the accounts counted only while the register is damaged.
qint32 LedgerSureHighest(const QString& yearFolder, IssuedKind kind,
                         const QString& exceptDayKey = {});

// The documents of the kind numbered first..last in the year's day files
// but `exceptDayKey`, in number order.
std::vector<LedgerEntry> LedgerEntriesIn(const QString& yearFolder, IssuedKind kind, qint32 first,
                                         qint32 last, const QString& exceptDayKey = {});

// The documents of one day file of the year as the index holds them.
std::vector<LedgerEntry> LedgerEntriesOfDay(const QString& yearFolder, const QString& dayKey);

// The last number of the kind in the year: the highest its documents carry
// (the register's printed numbers and what counts in its day files but
// `exceptDayKey`'s). While the register is damaged neither its own lines nor
// the accounts counted only for that count: this is what a stored counter
// may be raised to, and what the start form's boxes show.
qint32 YearLastNumber(const QString& yearFolder, IssuedKind kind, const QString& exceptDayKey = {});

// The document of the kind with the highest number that counts in the
// year's day files; nothing when none.
std::optional<LedgerEntry> LedgerTopDocument(const QString& yearFolder, IssuedKind kind);

// The index file of a year folder.
QString LedgerIndexFileIn(const QString& yearFolder);

// Forgets every year's index held in memory (tests: a folder made anew).
void ForgetYearLedgers();

// Where the year folder's stamps cannot be trusted (a mount in user space
// or over the network, FAT, exFAT, or a size seen changing under the same
// stamp), a question looks at each day file's stamp and first bytes, and
// the whole content of every day is looked at on a thread of its own (what
// the look finds is taken by the next question). Before documents go to
// paper the whole content is looked at once more (a look on its way is
// waited for and taken, then one is made now), and the days changed are
// read again: a day rewritten in place, keeping its size and every stamp,
// is seen before a number it carries is printed. Nothing is done where the
// stamps are trusted.
void CheckYearContentBeforePaper(const QString& yearFolder);
// Waits for the look at the year's content on its way, if any (tests and
// benchmarks: what the next question takes).
void WaitForYearContentLook(const QString& yearFolder);
// Test seam: called on the look's thread before each day file is looked at
// (a look that throws is a look that failed).
void SetContentLookHookForTests(std::function<void(const QString& path)> hook);

// ---- the register's damage, as the year's index keeps it

// Whether the year's index says the program wrote the year's register with
// its check: a register without one (cut at both ends) or gone (emptied,
// deleted) is then damaged, not an old register or none.
bool LedgerSaysCheckedRegisterWritten(const QString& yearFolder);

// The damage of the year's register the index keeps: since when, and the
// numbers ("CV;58") the damaged register named when it was first seen so;
// a register put back in its place must name them all to end the damage.
struct RegisterDamageRecord {
    QString since;
    QSet<QString> named;
};
std::optional<RegisterDamageRecord> LedgerRegisterDamage(const QString& yearFolder);

// The agent says the numbers were checked: the damaged register of the
// year is written whole as it reads now (the numbers it lost stay lost, the
// accounts of the day files count again only once printed or brought in),
// and its damage ends. False, with *error, when it could not be read or
// written (it stays damaged).
bool TakeRegisterAsItIs(const QString& yearFolder, QString* error = nullptr);
// The question that asks it, naming what taking the register as it is
// accepts (Cancel the default); empty when the year's register is not
// damaged.
QString TakeRegisterQuestion(const QString& yearFolder);
