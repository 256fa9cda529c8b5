#include "store/YearLedger.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "store/CheckLine.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

const QString kIndexTitle = QStringLiteral("Numeri dei documenti di ogni giorno dell'anno (indice "
                                           "rifatto dal programma dai file dei giorni)");
// The index's one line that no day file gives: the year's register was
// there. Nothing is counted from it; a register missing later is named
// (with the index gone too, a register deleted cannot be told from a year
// that never had one).
const QString kRegisterSeenLine = QStringLiteral("R\tregistro presente");
// The program wrote the year's register with its check: one without a check
// or gone is damaged, not an old one or none. (The line above, written by
// earlier builds for any register present, an old one too, says less.)
const QString kRegisterCheckedLine = QStringLiteral("R\tregistro scritto con il controllo");
// The register's damage while it lasts: since when ("D"), and each number
// the damaged register named when first seen so ("DN", "CV;58").
const QString kDamageCode = QStringLiteral("D");
const QString kDamageNamedCode = QStringLiteral("DN");

QString partyKey(const QString& party) {
    return party.simplified().toUpper();
}

size_t kindIndex(IssuedKind kind) {
    return size_t(std::find(std::begin(kIssuedKinds), std::end(kIssuedKinds), kind) -
                  std::begin(kIssuedKinds));
}

// A document as a set of the year's documents numbered elsewhere keys it.
QString elsewhereKey(const QString& dayKey, IssuedKind kind, qint32 number, const QString& party) {
    return dayKey + QLatin1Char(';') + QString::number(int(kind)) + QLatin1Char(';') +
           QString::number(number) + QLatin1Char(';') + partyKey(party);
}

// One day file as the index knows it.
struct DayIndex {
    // The stamp of the file the documents were read from (or written by
    // the program), and when it was taken.
    std::optional<plat::FileStamp> stamp;
    qint64 lookedAtMs = 0;
    std::vector<LedgerEntry> docs;
    std::vector<LedgerProblem> outOfRange;
    // The file changed since its documents were read (the stamp it has
    // now): they are read from it the next time they are asked.
    bool readPending = false;
    std::optional<plat::FileStamp> seen;
    qint64 seenAtMs = 0;
    // Where the file system's stamps cannot be trusted: the content the
    // documents were read from.
    std::optional<plat::ContentPrint> content;
    // The look at its content off the questions' path failed (why): the
    // next question looks at the whole content itself.
    std::optional<QString> lookFailed;
    // Why the file could not be read at the last try (its documents are
    // those last read, if any).
    std::optional<QString> unreadable;
    std::array<qint32, 4> highest{}; // of the documents that count, by kind
    // The same without the accounts that count only while the register is
    // damaged: what a stored counter may be raised to.
    std::array<qint32, 4> sureHighest{};
};

// A day being brought in: its documents stand in the index, numbered
// elsewhere, while its group is written.
struct Staged {
    QString dayKey;
    std::optional<DayIndex> before;
    QSet<QString> elsewhere;
};

// A look at every day file's stamp and content (size and hash), made on a
// thread of its own while the agent works: where the stamps cannot be
// trusted, a question reads no day file it has no reason to, and takes what
// the last such look found. The look owns everything it touches (its own
// copy of the folder's path, this state shared with the index), so a
// question that returns, or an index forgotten, leaves it nothing to reach.
struct ContentLook {
    struct Seen {
        QString dayKey;
        std::optional<plat::FileStamp> stamp;
        std::optional<plat::ContentPrint> print; // nothing: the file cannot be read
        QString failure; // what the look at this file threw: it looked at nothing
    };
    qint64 startedMs = 0;
    qint64 finishedMs = 0; // under mutex
    std::mutex mutex;
    std::condition_variable finished, wake;
    bool hurry = false;     // under mutex: begin without waiting
    bool abandoned = false; // under mutex: its index is forgotten, stop
    bool done = false;      // under mutex
    std::vector<Seen> seen; // under mutex, whole once done
    QString failure;        // under mutex: the look as a whole threw
};

// Called before each file is looked at off the questions' path (tests: a
// look that throws).
std::function<void(const QString& path)>& contentLookHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}
std::mutex& contentLookHookMutex() {
    static std::mutex m;
    return m;
}

struct YearIndex {
    bool loaded = false;    // the index file has been read (or found missing)
    bool refreshed = false; // the day files' stamps have been looked at this run
    bool dirty = false;     // the index file is behind what is held
    // The folder's stamp when its day files were last looked at, and
    // whether some stamp then was too fresh to be trusted.
    std::optional<plat::FileStamp> folderStamp;
    bool unsettled = false;
    // A day file's size changed under the same times: this folder's stamps
    // are not to be trusted, whatever its file system says of itself.
    bool stampsSeenUntrue = false;
    qint64 daysLookedAtMs = 0; // StampClockNowMs of that look
    std::map<QString, DayIndex> days;
    // What the register says was numbered elsewhere, as of its generation.
    QSet<QString> elsewhere;
    quint64 elsewhereGeneration = 0;
    std::optional<QString> registerUnreadable;
    RegisterState registerState = RegisterState::Missing;
    // The index on the disk says the year had a register.
    bool registerSeen = false;
    // It says the program wrote it with its check.
    bool registerChecked = false;
    // The register's damage, while it lasts (RegisterDamageRecord).
    std::optional<QString> damageSince;
    QSet<QString> damageNamed;
    // The register cannot say which accounts were printed or brought in
    // (damaged or unreadable, as its own file tells): every account the day
    // files carry counts, so that none it no longer holds is given again.
    // A register missing where the index says the year had one is named,
    // and counts for nothing: the index is a cache, and no answer rests on
    // it.
    bool registerDoubtful = false;
    std::optional<Staged> staged;
    // The look at the day files' content running or done, not yet taken.
    std::shared_ptr<ContentLook> look;
    qint64 lastLookStartedMs = 0, lastLookMs = 0; // of the last look taken
    // The day files were listed since the content decides (a question
    // lists them again only when the folder's stamp moves).
    bool listed = false;
    // Accounts an index written before the register kept days brought in
    // counted as numbered elsewhere (their day files unchanged since): they
    // count, and go to the register before the index is written anew.
    QSet<QString> carried;
    std::vector<ElsewhereDocument> carriedDocs;
    QStringList carriedDays;
    // What stands in the folder under a day file's name and is no file (a
    // folder, a link to nothing, a pipe...), by day key with the cause, as
    // of the look at the day files of that time and folder stamp.
    std::map<QString, QString> notFiles;
    qint64 notFilesLookedAtMs = -1;
    std::optional<plat::FileStamp> notFilesFolderStamp;
};

struct Ledgers {
    QHash<QString, YearIndex> years; // by year folder, as the disk names it, lower case
    QString countersYearFor;         // the program folder the counters' year was found for
    std::optional<plat::FileStamp> countersYearStamp;
    QString countersYear;
    // The problems named in a numbering question since the day was opened.
    QString namedForDay;
    QSet<QString> named;
};

Ledgers& ledgers() {
    return ProgramState<Ledgers>();
}

QString folderKey(const QString& yearFolder) {
    return plat::ResolvePath(yearFolder).toLower();
}

bool isDayFileName(const QString& name, const QString& year) {
    if (name.size() != 12 || !name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return false;
    const QString key = name.left(8);
    return key.startsWith(year) && plat::IsPathPart(plat::PathPart::DayKey, key);
}

QString yearOfFolder(const QString& yearFolder) {
    return FileNameOfPath(plat::ResolvePath(yearFolder));
}

bool heldElsewhere(const YearIndex& year, const QString& key) {
    return year.elsewhere.contains(key) || year.carried.contains(key) ||
           (year.staged && year.staged->elsewhere.contains(key));
}

// Whether the document counts, and whether only because the register is
// damaged (an account neither printed nor brought in, as far as the
// register can tell).
void countOf(const YearIndex& year, const QString& dayKey, LedgerEntry& e) {
    const bool held = e.kind != IssuedKind::ConsignmentAccount ||
                      heldElsewhere(year, elsewhereKey(dayKey, e.kind, e.number, e.party));
    e.counts = held || year.registerDoubtful;
    e.fallback = !held && year.registerDoubtful;
}

void computeHighest(const YearIndex& year, const QString& dayKey, DayIndex& day) {
    day.highest = {};
    day.sureHighest = {};
    for (LedgerEntry& e : day.docs) {
        countOf(year, dayKey, e);
        qint32& highest = day.highest[kindIndex(e.kind)];
        if (e.counts) highest = std::max(highest, e.number);
        qint32& sure = day.sureHighest[kindIndex(e.kind)];
        if (e.counts && !e.fallback) sure = std::max(sure, e.number);
    }
}

bool registerDoubtful(const YearIndex& year) {
    return year.registerUnreadable || year.registerState == RegisterState::Damaged;
}

void computeAllHighest(YearIndex& year) {
    year.registerDoubtful = registerDoubtful(year);
    for (auto& [key, day] : year.days)
        computeHighest(year, key, day);
}

// Whether the day's documents as the index holds them count the account
// (the register says it was numbered elsewhere).
bool countedBefore(const std::vector<LedgerEntry>& before, const LedgerEntry& e) {
    return std::any_of(before.begin(), before.end(), [&](const LedgerEntry& b) {
        return b.kind == e.kind && b.number == e.number && b.counts && !b.fallback &&
               partyKey(b.party) == partyKey(e.party);
    });
}

// The documents a set of rows carries, each (kind, number, party) once.
class DocumentCollector {
public:
    explicit DocumentCollector(QString dayKey) : dayKey_(std::move(dayKey)) {}
    // False when the document is no number or already collected.
    bool add(IssuedKind kind, qint32 number, const QString& party) {
        if (number <= 0) return false;
        const QString key = QString::number(int(kind)) + QLatin1Char(';') +
                            QString::number(number) + QLatin1Char(';') + partyKey(party);
        if (seen_.contains(key)) return false;
        seen_.insert(key);
        docs_.push_back({{kind, number, party.trimmed(), dayKey_}, true});
        return true;
    }
    std::vector<LedgerEntry> take() { return std::move(docs_); }

private:
    QString dayKey_;
    QSet<QString> seen_;
    std::vector<LedgerEntry> docs_;
};

// The field `n` (from 1) of a day-file line; empty past its end.
QStringView fieldOf(QStringView line, int n) {
    qsizetype from = 0;
    for (int f = 1; f < n; ++f) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), from);
        if (tab < 0) return {};
        from = tab + 1;
    }
    const qsizetype end = line.indexOf(QLatin1Char('\t'), from);
    return line.mid(from, end < 0 ? -1 : end - from);
}

// Reads the lines of a day file into its documents, and names the numbers
// that their kind cannot carry (which are no documents).
class DayReader {
public:
    DayReader(QString path, QString dayKey)
        : path_(std::move(path)), docs_(dayKey), dayKey_(dayKey) {}
    void line(QStringView line) {
        ++row_;
        const QString supplier = fieldOf(line, DayField::Supplier).trimmed().toString();
        QString customer = fieldOf(line, DayField::CustomerCode).trimmed().toString();
        if (customer.isEmpty())
            customer = fieldOf(line, DayField::CustomerName).trimmed().toString();
        for (IssuedKind kind : kIssuedKinds) {
            const QStringView field = fieldOf(line, DayFieldOf(kind));
            const QString& party = kind == IssuedKind::ConsignmentAccount ? supplier : customer;
            const qint32 highest = HighestNumberOf(CounterOf(kind));
            qint64 n = DayTextNumber(kind, field);
            // An account's field holds the mark of one not numbered yet
            // (9999) just above the highest: only a number past the mark
            // is out of range there.
            if (kind == IssuedKind::ConsignmentAccount && n == 0 && !IsUnnumbered(field.trimmed()))
                n = AccountNumberValue(field.trimmed());
            // Digits too many for any number are out of range too.
            if (n == 0)
                if (const std::optional<qint64> digits = DayTextDigits(kind, field);
                    digits && *digits > highest && *digits != NotNumberedMarkOf(kind))
                    n = *digits;
            if (n > highest) {
                problems_.push_back({LedgerProblem::Kind::NumberOutOfRange,
                                     path_,
                                     dayKey_,
                                     {},
                                     row_,
                                     party,
                                     kind,
                                     n});
                continue;
            }
            docs_.add(kind, qint32(n), party);
        }
    }
    DayDocuments take() { return {docs_.take(), std::move(problems_)}; }

private:
    QString path_;
    DocumentCollector docs_;
    QString dayKey_;
    int row_ = 0;
    std::vector<LedgerProblem> problems_;
};

QString dayKeyOfPath(const QString& dayFilePath) {
    return FileNameOfPath(dayFilePath).left(8);
}

// The documents the day file carries; nothing when it cannot be read
// (*error says why).
std::optional<DayDocuments> readDayDocuments(const QString& path, QString* error) {
    DayReader reader(path, dayKeyOfPath(path));
    if (!plat::ForEachLine(
            path, [&](QStringView line) { reader.line(line); }, error))
        return std::nullopt;
    return reader.take();
}

struct DayRead {
    std::optional<DayDocuments> docs;
    QString error;
    // Where stamps are not trusted: the content it was read from (taken
    // before the documents, so a change between the two is seen again).
    std::optional<plat::ContentPrint> print;
};

void takeDay(const YearIndex& year, const QString& dayKey, DayRead read, DayIndex& day) {
    if (!read.docs) {
        // Kept as it was, looked at again next time, and named.
        day.unreadable = read.error.isEmpty() ? QStringLiteral("lettura non riuscita") : read.error;
        if (day.lookFailed) *day.unreadable += QStringLiteral("; ") + *day.lookFailed;
        day.readPending = false;
        return;
    }
    day.docs = std::move(read.docs->documents);
    day.outOfRange = std::move(read.docs->outOfRange);
    day.unreadable.reset();
    day.readPending = false;
    day.stamp = day.seen;
    day.lookedAtMs = day.seenAtMs;
    day.content = read.print;
    day.lookFailed.reset();
    computeHighest(year, dayKey, day);
}

QString stampText(const plat::FileStamp& s) {
    return QString::number(s.device) + QLatin1Char('\t') + QString::number(s.inode) +
           QLatin1Char('\t') + QString::number(s.size) + QLatin1Char('\t') +
           QString::number(s.changedSeconds) + QLatin1Char('\t') +
           QString::number(s.changedNanoseconds) + QLatin1Char('\t') +
           QString::number(s.statusSeconds) + QLatin1Char('\t') +
           QString::number(s.statusNanoseconds) + QLatin1Char('\t') +
           (s.coarse ? QLatin1Char('1') : QLatin1Char('0'));
}

// An index written before the register kept the days brought in: the
// accounts it counted as numbered elsewhere, of the day files still in the
// folder, are taken as the register's. That index was not written again
// when such a day was saved: a day changed since keeps them as it did then,
// an account it still carries (the same number for the same supplier)
// counting, one it no longer carries counting for nothing.
void takeEarlierIndexFacts(const QString& yearFolder, const QByteArray& bytes, YearIndex& year) {
    const QStringList lines = plat::DecodeLines(bytes);
    if (lines.value(0) != kIndexTitle) return;
    QString dayKey;
    bool present = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("G") && f.size() == 7) {
            dayKey = f[1];
            present = plat::IsPathPart(plat::PathPart::DayKey, dayKey) &&
                      plat::FileExists(JoinPath(yearFolder, dayKey + QStringLiteral(".txt")));
            continue;
        }
        bool ok = false;
        const qint32 number = f.value(1).toInt(&ok);
        if (!present || f.size() < 4 || f[0] != RegisterCodeOf(IssuedKind::ConsignmentAccount) ||
            !ok || number <= 0 || f[2] != QLatin1String("1"))
            continue;
        const QString party = f.mid(3).join(QLatin1Char(' '));
        year.carried.insert(elsewhereKey(dayKey, IssuedKind::ConsignmentAccount, number, party));
        year.carriedDocs.push_back({IssuedKind::ConsignmentAccount, number, party, dayKey});
        if (!year.carriedDays.contains(dayKey)) year.carriedDays << dayKey;
    }
}

// Reads the index file; an index whose check does not hold (cut, edited,
// damaged, or another year's) is not believed in any part: the day files
// are read again.
void loadIndexFile(const QString& yearFolder, YearIndex& year) {
    year.loaded = true;
    QByteArray bytes;
    if (!plat::ReadFileBytes(LedgerIndexFileIn(yearFolder), &bytes)) return;
    const QString yearText = yearOfFolder(yearFolder);
    const CheckedBytes checked = CheckBytes(bytes, yearText);
    if (checked.state != CheckedBytes::State::Whole) {
        year.dirty = true;
        takeEarlierIndexFacts(yearFolder, bytes, year);
        return;
    }
    const QStringList lines = plat::DecodeLines(checked.body);
    if (lines.value(0) != kIndexTitle) {
        year.dirty = true;
        return;
    }
    DayIndex* day = nullptr;
    QString dayKey;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        if (lines[i] == kRegisterSeenLine) {
            year.registerSeen = true;
            continue;
        }
        if (lines[i] == kRegisterCheckedLine) {
            year.registerSeen = year.registerChecked = true;
            continue;
        }
        if (f.value(0) == kDamageCode && f.size() == 2) {
            year.damageSince = f[1];
            continue;
        }
        if (f.value(0) == kDamageNamedCode && f.size() == 2) {
            year.damageNamed.insert(f[1]);
            continue;
        }
        if (f.value(0) == QLatin1String("G") && (f.size() == 11 || f.size() == 13)) {
            dayKey = f[1];
            if (!plat::IsPathPart(plat::PathPart::DayKey, dayKey) || !dayKey.startsWith(yearText)) {
                day = nullptr;
                continue;
            }
            plat::FileStamp s;
            s.device = f[2].toULongLong();
            s.inode = f[3].toULongLong();
            s.size = f[4].toLongLong();
            s.changedSeconds = f[5].toLongLong();
            s.changedNanoseconds = f[6].toLongLong();
            s.statusSeconds = f[7].toLongLong();
            s.statusNanoseconds = f[8].toLongLong();
            s.coarse = f[9] == QLatin1String("1");
            day = &year.days[dayKey];
            *day = DayIndex{};
            day->stamp = s;
            day->lookedAtMs = f[10].toLongLong();
            // The content the documents were read from, where the stamps
            // were not trusted then.
            if (f.size() == 13)
                day->content = plat::ContentPrint{f[11].toLongLong(), f[12].toULongLong()};
            continue;
        }
        if (!day) continue;
        if (f.value(0) == QLatin1String("X") && f.size() >= 5) {
            const std::optional<IssuedKind> kind = IssuedKindOfRegisterCode(f[1]);
            if (!kind) continue;
            day->outOfRange.push_back({LedgerProblem::Kind::NumberOutOfRange,
                                       JoinPath(yearFolder, dayKey + QStringLiteral(".txt")),
                                       dayKey,
                                       {},
                                       f[3].toInt(),
                                       f.mid(4).join(QLatin1Char(' ')),
                                       *kind,
                                       f[2].toLongLong()});
            continue;
        }
        const std::optional<IssuedKind> kind = IssuedKindOfRegisterCode(f.value(0));
        bool ok = false;
        const qint32 number = f.value(1).toInt(&ok);
        if (!kind || !ok || number <= 0 || f.size() < 3) continue;
        day->docs.push_back({{*kind, number, f.mid(2).join(QLatin1Char(' ')), dayKey}, true});
    }
    computeAllHighest(year);
}

QStringList indexLines(const YearIndex& year) {
    QStringList lines{kIndexTitle};
    // The next write of the index keeps that the year has a register: the
    // program that reads it from there names a register gone.
    if (year.registerChecked)
        lines << kRegisterCheckedLine;
    else if (year.registerSeen || year.registerState != RegisterState::Missing)
        lines << kRegisterSeenLine;
    if (year.damageSince) {
        lines << kDamageCode + QLatin1Char('\t') + *year.damageSince;
        QStringList named(year.damageNamed.cbegin(), year.damageNamed.cend());
        named.sort();
        for (const QString& n : std::as_const(named))
            lines << kDamageNamedCode + QLatin1Char('\t') + n;
    }
    for (const auto& [key, day] : year.days) {
        if (!day.stamp || (year.staged && year.staged->dayKey == key)) continue;
        QString content;
        if (day.content)
            content = QLatin1Char('\t') + QString::number(day.content->size) + QLatin1Char('\t') +
                      QString::number(day.content->hash);
        lines << QStringLiteral("G\t") + key + QLatin1Char('\t') + stampText(*day.stamp) +
                     QLatin1Char('\t') + QString::number(day.lookedAtMs) + content;
        for (const LedgerEntry& e : day.docs)
            lines << RegisterCodeOf(e.kind) + QLatin1Char('\t') + QString::number(e.number) +
                         QLatin1Char('\t') + e.party;
        for (const LedgerProblem& p : day.outOfRange)
            lines << QStringLiteral("X\t") + RegisterCodeOf(p.documentKind) + QLatin1Char('\t') +
                         QString::number(p.number) + QLatin1Char('\t') + QString::number(p.row) +
                         QLatin1Char('\t') + p.party;
    }
    return lines;
}

void writeIndex(const QString& yearFolder, YearIndex& year) {
    if (!year.dirty) return;
    // The earlier index is the one place of the days it counted as brought
    // in: it stays until the register keeps them.
    if (!year.carriedDays.isEmpty()) {
        const std::optional<QStringList> lines =
            RegisterLinesWithDaysBroughtIn(yearFolder, year.carriedDays, year.carriedDocs);
        if (!lines || !plat::WriteBytes(IssuedDocumentsFileIn(yearFolder),
                                        RegisterFileBytes(yearFolder, *lines)))
            return;
        NoteDaysBroughtInRegistered(yearFolder, year.carriedDays, year.carriedDocs);
        year.carriedDays.clear();
        year.carriedDocs.clear();
    }
    QByteArray bytes = plat::AtomicBatch::LinesBytes(indexLines(year));
    bytes += CheckLineOf(bytes, yearOfFolder(yearFolder));
    // What the index holds of the day files is a cache: a write that fails
    // leaves them to be read again. The register's damage record is not:
    // it stays in memory, marked to be written, and goes with the next
    // write (the register's own mark keeps the damage meanwhile).
    if (!plat::WriteBytes(LedgerIndexFileIn(yearFolder), bytes)) return;
    year.dirty = false;
    // From now the index says the year has a register, as after a start.
    year.registerSeen = year.registerSeen || year.registerState != RegisterState::Missing;
}

// What the index keeps of the register: that the program wrote it with its
// check, and its damage from when it is first seen until the register reads
// whole again (put back, or taken as it is).
void noteRegisterDamage(const QString& yearFolder, YearIndex& year) {
    if (year.registerUnreadable) return;
    const RegisterState state = year.registerState;
    if ((state == RegisterState::Whole || state == RegisterState::Damaged) &&
        !year.registerChecked) {
        year.registerChecked = true;
        year.dirty = true;
    }
    if (state == RegisterState::Damaged) {
        if (!year.damageSince) {
            year.damageSince = RegisterDamagedSince(yearFolder);
            year.dirty = true;
        }
        // What the program wrote in it meanwhile is named too: a copy put
        // back without it would lose those prints.
        const qsizetype before = year.damageNamed.size();
        year.damageNamed.unite(IssuedNumbersNamedIn(yearFolder));
        year.dirty = year.dirty || year.damageNamed.size() != before;
    } else if (state == RegisterState::Whole && year.damageSince) {
        year.damageSince.reset();
        year.damageNamed.clear();
        year.dirty = true;
    }
}

// What the register says was numbered elsewhere, taken again when it
// changed; every day's documents then count again.
void syncElsewhere(const QString& yearFolder, YearIndex& year) {
    RegisterState state = RegisterState::Missing;
    const quint64 generation = NumberedElsewhereGeneration(yearFolder, &state);
    if (generation == year.elsewhereGeneration) return;
    QString unreadable;
    year.elsewhere.clear();
    for (const ElsewhereDocument& d : NumberedElsewhereOfYear(yearFolder, &unreadable))
        year.elsewhere.insert(elsewhereKey(d.dayKey, d.kind, d.number, d.party));
    year.registerUnreadable =
        unreadable.isEmpty() ? std::nullopt : std::optional<QString>(unreadable);
    year.registerState = state;
    year.elsewhereGeneration = generation;
    noteRegisterDamage(yearFolder, year);
    computeAllHighest(year);
}

// The year's index, read from its file the first time it is asked.
YearIndex& yearIndex(const QString& yearFolder) {
    YearIndex& year = ledgers().years[folderKey(yearFolder)];
    if (!year.loaded) loadIndexFile(yearFolder, year);
    return year;
}

// Whether two stamps of one file could be of one content: a size that
// changed under the same times says the file system keeps its times through
// a rewrite.
bool timesFollowSize(const plat::FileStamp& before, const plat::FileStamp& now) {
    return before.size == now.size || before.changedSeconds != now.changedSeconds ||
           before.changedNanoseconds != now.changedNanoseconds ||
           before.statusSeconds != now.statusSeconds ||
           before.statusNanoseconds != now.statusNanoseconds || before.inode != now.inode;
}

// How long the day files' stamps are taken as looked at: a file rewritten
// in place (a copy over a day) leaves the folder's stamp as it was, and is
// seen by the first question after this. The questions of one command come
// within it, and look at the folder's stamp alone.
constexpr qint64 kDayStampsLookAgainMs = 1000;

bool contentDecides(const YearIndex& year) {
    return (year.folderStamp && year.folderStamp->untrusted) || year.stampsSeenUntrue;
}

std::vector<QString> dayFileNames(const QString& yearFolder) {
    const QString yearText = yearOfFolder(yearFolder);
    std::vector<QString> names;
    for (const QString& name : plat::ListFolder(yearFolder, QStringLiteral("*.txt")))
        if (isDayFileName(name, yearText)) names.push_back(name);
    return names;
}

// How long a look waits before it reads anything: the day being opened, or
// the command that began it, reads its own files first (a stick mounted in
// user space answers one request at a time).
constexpr int kLookWaitsMs = 1000;

// Starts a look at the stamps and content of the year's day files on a
// thread of its own, after kLookWaitsMs unless `now`. Whatever it meets (a
// file it cannot read, a look that throws) is in what it hands back: it is
// done in any case.
void startContentLook(const QString& yearFolder, YearIndex& year, bool now = false) {
    auto look = std::make_shared<ContentLook>();
    look->hurry = now;
    look->startedMs = plat::StampClockNowMs();
    std::function<void(const QString&)> hook;
    {
        std::lock_guard lock(contentLookHookMutex());
        hook = contentLookHook();
    }
    year.look = look;
    plat::RunOnThread([look, yearFolder, hook = std::move(hook)] {
        std::vector<ContentLook::Seen> seen;
        QString failure;
        auto abandoned = [&look] {
            std::lock_guard lock(look->mutex);
            return look->abandoned;
        };
        {
            std::unique_lock lock(look->mutex);
            look->wake.wait_for(lock, std::chrono::milliseconds(kLookWaitsMs),
                                [&look] { return look->hurry; });
        }
        try {
            for (const QString& name : dayFileNames(yearFolder)) {
                if (abandoned()) break;
                const QString path = JoinPath(yearFolder, name);
                ContentLook::Seen one;
                one.dayKey = name.left(8);
                try {
                    if (hook) hook(path);
                    // The stamp before the content: a write between the two
                    // leaves a content the next look sees changed.
                    one.stamp = plat::StampOfFile(path);
                    one.print = plat::ContentPrintOfFile(path);
                } catch (const std::exception& e) {
                    one.failure = QString::fromLocal8Bit(e.what());
                } catch (...) {
                    one.failure = QStringLiteral("errore sconosciuto");
                }
                seen.push_back(std::move(one));
            }
        } catch (const std::exception& e) {
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = QStringLiteral("errore sconosciuto");
        }
        std::lock_guard lock(look->mutex);
        look->seen = std::move(seen);
        look->failure = failure;
        look->finishedMs = plat::StampClockNowMs();
        look->done = true;
        look->finished.notify_all();
    });
}

// A look at the days' content has ended, its findings not taken yet.
bool lookDone(const YearIndex& year) {
    if (!year.look) return false;
    std::lock_guard lock(year.look->mutex);
    return year.look->done;
}

// Waits for the look to end, telling it to begin at once (and, when its
// index is forgotten, to stop).
void waitForLook(ContentLook& look, bool abandon = false) {
    std::unique_lock lock(look.mutex);
    look.hurry = true;
    look.abandoned = look.abandoned || abandon;
    look.wake.notify_all();
    look.finished.wait(lock, [&look] { return look.done; });
}

// Takes what a finished look at the day files found: a day whose content is
// no longer the one its documents were read from, or that the look could
// not read, is read again (and named if it cannot be); a day the look
// failed at (it threw) is looked at whole by the next question itself, as
// is every day when the look as a whole failed.
void takeContentLook(YearIndex& year, qint64 now) {
    if (!year.look) return;
    std::vector<ContentLook::Seen> seen;
    QString failure;
    {
        std::lock_guard lock(year.look->mutex);
        if (!year.look->done) return;
        seen = std::move(year.look->seen);
        failure = year.look->failure;
        year.lastLookStartedMs = year.look->startedMs;
        year.lastLookMs = year.look->finishedMs - year.look->startedMs;
    }
    year.look.reset();
    if (!failure.isEmpty()) {
        qWarning("The look at the day files' content failed: %s", qUtf8Printable(failure));
        for (auto& [key, day] : year.days)
            day.lookFailed = failure;
        return;
    }
    for (ContentLook::Seen& one : seen) {
        const auto it = year.days.find(one.dayKey);
        if (it == year.days.end() || it->second.readPending ||
            (year.staged && year.staged->dayKey == one.dayKey))
            continue;
        DayIndex& day = it->second;
        if (!one.failure.isEmpty()) {
            qWarning("The look at the content of the day %s failed: %s", qUtf8Printable(one.dayKey),
                     qUtf8Printable(one.failure));
            day.lookFailed = one.failure;
            continue;
        }
        if (one.print && day.content == one.print) {
            day.stamp = one.stamp;
            continue;
        }
        day.seen = one.stamp;
        day.seenAtMs = now;
        day.readPending = true;
    }
}

// The days whose files are gone from the folder are no longer the year's
// (a day being brought in stays).
void dropDaysGone(YearIndex& year, const QSet<QString>& present) {
    const QString staged = year.staged ? year.staged->dayKey : QString();
    for (auto it = year.days.begin(); it != year.days.end();) {
        if (present.contains(it->first) || it->first == staged) {
            ++it;
        } else {
            it = year.days.erase(it);
            year.dirty = true;
        }
    }
}

// Where the stamps cannot be trusted, a question touches no day file: it
// takes what the last look at their content found, lists the folder when
// its own stamp moved (a day added, removed or renamed), looks itself at
// the whole content of a day whose look failed, and reads the days found
// changed. Every day's content is looked at again on a thread of its own,
// at most half the time (a look waits as long as the last one took).
void refreshByContent(const QString& yearFolder, YearIndex& year, const QString& exceptDayKey,
                      bool folderMoved, qint64 now) {
    takeContentLook(year, now);
    const QString staged = year.staged ? year.staged->dayKey : QString();
    auto pending = [&](const QString& key, DayIndex& day) {
        day.seen = plat::StampOfFile(JoinPath(yearFolder, key + QStringLiteral(".txt")));
        day.seenAtMs = now;
        day.readPending = true;
    };
    if (folderMoved || !year.listed) {
        year.listed = true;
        QSet<QString> present;
        for (const QString& name : dayFileNames(yearFolder)) {
            const QString key = name.left(8);
            present.insert(key);
            if (key == staged) continue;
            const auto it = year.days.find(key);
            // A day the index holds no content of was read where its
            // stamps were trusted: it is read again once.
            if (it == year.days.end() || !it->second.content) pending(key, year.days[key]);
        }
        dropDaysGone(year, present);
    }
    std::vector<std::pair<QString, DayIndex*>> failed;
    for (auto& [key, day] : year.days)
        if (key != staged && key != exceptDayKey && !day.readPending &&
            (day.unreadable || day.lookFailed))
            failed.emplace_back(key, &day);
    std::vector<std::optional<plat::ContentPrint>> prints(failed.size());
    plat::RunTasks(int(failed.size()), [&](int i) {
        prints[size_t(i)] = plat::ContentPrintOfFile(
            JoinPath(yearFolder, failed[size_t(i)].first + QStringLiteral(".txt")));
    });
    for (size_t i = 0; i < failed.size(); ++i) {
        DayIndex& day = *failed[i].second;
        if (!day.unreadable && prints[i] && day.content == prints[i])
            day.lookFailed.reset();
        else
            pending(failed[i].first, day);
    }
}

// The days changed since they were read (by the program: the day open
// before this one; or outside it), read side by side, but the one being
// opened; where the content decides, with the content they were read from.
void readPendingDays(const QString& yearFolder, YearIndex& year, const QString& exceptDayKey,
                     bool byContent) {
    const QString staged = year.staged ? year.staged->dayKey : QString();
    std::vector<std::pair<QString, DayIndex*>> toRead;
    for (auto& [key, day] : year.days)
        if (day.readPending && key != exceptDayKey && key != staged) toRead.emplace_back(key, &day);
    std::vector<DayRead> read(toRead.size());
    plat::RunTasks(int(toRead.size()), [&](int i) {
        const QString& key = toRead[size_t(i)].first;
        DayRead& r = read[size_t(i)];
        const QString path = JoinPath(yearFolder, key + QStringLiteral(".txt"));
        // The content before the documents: a change between the two is
        // seen by the next look.
        if (byContent) r.print = plat::ContentPrintOfFile(path);
        r.docs = readDayDocuments(path, &r.error);
    });
    for (size_t i = 0; i < toRead.size(); ++i) {
        takeDay(year, toRead[i].first, std::move(read[i]), *toRead[i].second);
        year.dirty = true;
    }
}

// `write`: the index file is brought up to date too (a look at the folder
// asked for; a question on the way of a save or a print writes nothing).
void refresh(const QString& yearFolder, YearIndex& year, const QString& exceptDayKey = {},
             bool write = true) {
    year.refreshed = true;
    syncElsewhere(yearFolder, year);
    const qint64 now = plat::StampClockNowMs();
    // The folder's stamp before its listing: a file added after it moves
    // the stamp again.
    const std::optional<plat::FileStamp> folderStamp =
        plat::StampOfFile(plat::ResolvePath(yearFolder));
    const bool folderMoved = folderStamp != year.folderStamp;
    year.folderStamp = folderStamp;
    year.unsettled = year.folderStamp && !plat::StampSettledAt(*year.folderStamp, now);
    year.daysLookedAtMs = now;
    const bool byContent = contentDecides(year);
    if (byContent) {
        refreshByContent(yearFolder, year, exceptDayKey, folderMoved, now);
        readPendingDays(yearFolder, year, exceptDayKey, true);
        const bool rested = now - year.lastLookStartedMs >= 2 * year.lastLookMs;
        if (!year.look && rested) startContentLook(yearFolder, year);
        if (write) writeIndex(yearFolder, year);
        return;
    }
    // A look made while the content decided says nothing now.
    if (lookDone(year)) year.look.reset();
    year.listed = false;
    const QString staged = year.staged ? year.staged->dayKey : QString();
    QSet<QString> present;
    for (const QString& name : dayFileNames(yearFolder)) {
        const QString key = name.left(8);
        present.insert(key);
        if (key == staged) continue;
        const QString path = JoinPath(yearFolder, name);
        const std::optional<plat::FileStamp> stamp = plat::StampOfFile(plat::ResolvePath(path));
        if (!stamp) continue;
        if (!plat::StampSettledAt(*stamp, now)) year.unsettled = true;
        const auto it = year.days.find(key);
        if (it != year.days.end() && it->second.stamp &&
            !timesFollowSize(*it->second.stamp, *stamp))
            year.stampsSeenUntrue = true;
        // A stamp taken within the file system's resolution of a change
        // may not tell a later change: such a day is read again.
        const bool known =
            it != year.days.end() && !it->second.unreadable && !it->second.readPending;
        if (known && it->second.stamp == stamp &&
            plat::StampSettledAt(*stamp, it->second.lookedAtMs))
            continue;
        // A day file changed or found outside the program is read again;
        // its accounts count as the register says (a day brought in is kept
        // there when it is brought in).
        // The index file changes only once the day is read: until then its
        // part, with the stamp it was read with, is read again anyway.
        DayIndex& day = year.days[key];
        day.seen = stamp;
        day.seenAtMs = now;
        // The open day is read when another day asks about it: its rows are
        // in memory, and it may be the largest file of the year.
        day.readPending = true;
    }
    dropDaysGone(year, present);
    // A size seen changing under the same stamp: from now the content
    // decides, and what the stamps said is looked at by content.
    readPendingDays(yearFolder, year, exceptDayKey, contentDecides(year));
    if (write) writeIndex(yearFolder, year);
}

// The year's index as the folder stands now, without writing it (a question
// on the way of a save or a print writes nothing but its own files): its
// day files' stamps are looked at the first time, and again whenever the
// folder's own stamp moved (a day file added, removed or renamed), a stamp
// was too fresh to be trusted or the last look is older than
// kDayStampsLookAgainMs; and where the content decides, as soon as a look at
// the days' content has ended (what it found is taken).
YearIndex& readyIndex(const QString& yearFolder, const QString& exceptDayKey = {}) {
    YearIndex& year = yearIndex(yearFolder);
    if (!year.refreshed || year.unsettled || lookDone(year) ||
        plat::StampClockNowMs() - year.daysLookedAtMs >= kDayStampsLookAgainMs ||
        plat::StampOfFile(plat::ResolvePath(yearFolder)) != year.folderStamp)
        refresh(yearFolder, year, exceptDayKey, false);
    else
        syncElsewhere(yearFolder, year);
    return year;
}

// Whether the year's register holds the account as printed for its party,
// or as numbered elsewhere on its day (a day being brought in too).
bool registerHolds(const QString& yearFolder, const LedgerDocument& d,
                   std::optional<std::map<qint32, IssuedRecord>>& records) {
    if (plat::FolderExists(yearFolder)) {
        YearIndex& year = yearIndex(yearFolder);
        syncElsewhere(yearFolder, year);
        // While the register is damaged an account counts for the next
        // number (LedgerHighest) but raises no stored counter: only what the
        // register took since, or a day brought in, does.
        if (heldElsewhere(year, elsewhereKey(d.dayKey, d.kind, d.number, d.party))) return true;
    }
    const QString open = IssuedDocumentsFilePath();
    if (!open.isEmpty() && folderKey(FolderOfPath(open)) == folderKey(yearFolder)) {
        const std::optional<IssuedRecord> rec = IssuedRecordOf(d.kind, d.number);
        return rec && !rec->doubtful && partyKey(rec->party) == partyKey(d.party);
    }
    if (!records) records = IssuedRecordsOfYear(yearFolder, d.kind);
    const auto it = records->find(d.number);
    return it != records->end() && !it->second.doubtful &&
           partyKey(it->second.party) == partyKey(d.party);
}

// The highest number the register holds of the kind, but the lines of a
// damaged register (what an edit made of them).
qint32 registerHighest(const QString& yearFolder, IssuedKind kind) {
    const QString open = IssuedDocumentsFilePath();
    if (!open.isEmpty() && folderKey(FolderOfPath(open)) == folderKey(yearFolder))
        return HighestIssuedNumber(kind, {}, {}, true);
    const std::map<qint32, IssuedRecord> records = IssuedRecordsOfYear(yearFolder, kind);
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (!it->second.doubtful) return it->first;
    return 0;
}

// The folder of the year folders: the open day's year folder's, else the
// program folder.
QString programFolder() {
    const QString dayFile = Day().DayFilePath;
    return dayFile.isEmpty() ? Paths().AppFolder : FolderOfPath(FolderOfPath(dayFile));
}

QString yearFolderOf(const QString& year) {
    if (YearOfDayKey(Day().DayKey) == year && !Day().DayFilePath.isEmpty())
        return FolderOfPath(Day().DayFilePath);
    return JoinPath(programFolder(), year);
}

} // namespace

QString YearOfDayKey(const QString& dayKey) {
    return dayKey.size() >= 4 ? dayKey.left(4) : QString();
}

QString CountersYear() {
    Ledgers& l = ledgers();
    const QString app = programFolder();
    // Without a date of today (a test's state), every year folder counts.
    const QString todayYear =
        Vals().Today.isValid() ? QString::number(Vals().Today.year()) : QStringLiteral("9999");
    const std::optional<plat::FileStamp> stamp = plat::StampOfFile(plat::ResolvePath(app));
    if (l.countersYearFor == app + todayYear && stamp && l.countersYearStamp == stamp)
        return l.countersYear;
    QString latest;
    for (const QString& name :
         plat::ListFolder(app, QStringLiteral("????"), plat::ListKind::Folders))
        if (plat::IsPathPart(plat::PathPart::Year, name) && name <= todayYear && name > latest)
            latest = name;
    l.countersYearFor = app + todayYear;
    l.countersYearStamp = stamp;
    l.countersYear = latest.isEmpty() && Vals().Today.isValid() ? todayYear : latest;
    return l.countersYear;
}

bool DayOfCountersYear(const QString& dayKey) {
    const QString year = YearOfDayKey(dayKey);
    // A day of a later year than the latest folder (its folder not made
    // yet) is the year the counters go on in.
    return !year.isEmpty() && year >= CountersYear();
}

bool OpenDayOfCountersYear() {
    if (YearOfDayKey(Day().DayKey).isEmpty() || Day().DayFilePath.isEmpty()) return true;
    return DayOfCountersYear(Day().DayKey);
}

qint32 CounterRaise::of(IssuedKind kind) const {
    return to[kindIndex(kind)];
}

bool CounterRaise::any() const {
    return std::any_of(to.begin(), to.end(), [](qint32 n) { return n > 0; });
}

CounterRaise WouldRaise(const QString& dayKey, const QList<LedgerDocument>& documents,
                        RaiseCounts counts) {
    CounterRaise raise;
    if (!DayOfCountersYear(dayKey)) return raise;
    const QString year = YearOfDayKey(dayKey);
    const QString folder = yearFolderOf(year);
    std::array<qint32, 4> highest{};
    std::array<std::optional<std::map<qint32, IssuedRecord>>, 4> records;
    // The open day's rows, handed in, stand for its file: a number taken
    // off them since it was saved counts no more. Any other day's file
    // counts as the index holds it.
    const QString inHand = dayKey == Day().DayKey ? dayKey : QString();
    std::vector<LedgerEntry> dayBefore;
    QString dayBeforeKey;
    for (const LedgerDocument& d : documents) {
        // A number its kind cannot carry is no document (a damaged day).
        if (d.number <= 0 || d.number > HighestNumberOf(CounterOf(d.kind)) ||
            YearOfDayKey(d.dayKey) != year)
            continue;
        if (d.kind == IssuedKind::ConsignmentAccount) {
            // An account counts once printed, or when numbered elsewhere.
            if (dayBeforeKey != d.dayKey) {
                dayBefore = LedgerEntriesOfDay(folder, d.dayKey);
                dayBeforeKey = d.dayKey;
            }
            const LedgerEntry e{d, true};
            if (!countedBefore(dayBefore, e) &&
                !registerHolds(folder, d, records[kindIndex(d.kind)]))
                continue;
        }
        highest[kindIndex(d.kind)] = std::max(highest[kindIndex(d.kind)], d.number);
    }
    const bool withYear = counts == RaiseCounts::DocumentsAndYear && plat::FolderExists(folder);
    for (IssuedKind kind : kIssuedKinds) {
        const NumberCounter counter = CounterOf(kind);
        qint32 last = highest[kindIndex(kind)];
        if (withYear) last = std::max(last, YearLastNumber(folder, kind, inHand));
        if (!CounterUnreadable(counter) && last > LastNumberOf(counter))
            raise.to[kindIndex(kind)] = last;
    }
    return raise;
}

namespace {

bool settleCounters(const QString& dayKey, const QList<LedgerDocument>& documents,
                    CounterRaises& raises) {
    const CounterRaise raise = WouldRaise(dayKey, documents);
    bool rose = false;
    for (IssuedKind kind : kIssuedKinds)
        if (raise.of(kind) > 0)
            rose = SettleCounter(CounterOf(kind), raise.of(kind), raises) || rose;
    return rose;
}

} // namespace

bool SettleCountersWith(const QString& dayKey, const QList<LedgerDocument>& documents,
                        CounterRaises& raises) {
    // Every door that gives a number settles here, also one that asked
    // nothing: what the year cannot vouch for is heard before the number.
    NameLedgerProblemsOnce();
    return settleCounters(dayKey, documents, raises);
}

bool SettleCountersOfSave(const QString& dayKey, const QList<LedgerDocument>& documents,
                          CounterRaises& raises) {
    return settleCounters(dayKey, documents, raises);
}

QList<LedgerDocument> DocumentsOfRows(const std::vector<TextRow>& rows, qsizetype first,
                                      qsizetype end, const QString& dayKey) {
    // A day's rows carry few documents, each on many rows: the rows are
    // told apart by their fields as they stand, without making texts of
    // them, and only each document's first row is made into one.
    struct Key {
        int kind;
        qint32 number;
        FieldView party;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept {
            return qHash(k.party, size_t(k.number) * 31u + size_t(k.kind));
        }
    };
    std::unordered_map<Key, const TextRow*, KeyHash> firstRow;
    for (qsizetype r = first; r < end; ++r) {
        const TextRow& row = rows[size_t(r)];
        for (IssuedKind kind : kIssuedKinds) {
            const qint32 n = RowNumberOf(kind, row);
            if (n <= 0) continue;
            int field = DayField::Supplier;
            if (kind != IssuedKind::ConsignmentAccount)
                field = row.view(DayField::CustomerCode - 1).isEmpty() ? DayField::CustomerName
                                                                       : DayField::CustomerCode;
            firstRow.try_emplace(Key{int(kind), n, row.view(field - 1)}, &row);
        }
    }
    QList<LedgerDocument> out;
    out.reserve(qsizetype(firstRow.size()));
    for (const auto& [key, row] : firstRow)
        out.append(
            {IssuedKind(key.kind), key.number, RowPartyOf(IssuedKind(key.kind), *row), dayKey});
    return out;
}

QList<LedgerDocument> DocumentsOfRows(const TextTable& rows, const QString& dayKey) {
    return MergeDocuments({DocumentsOfRows(rows.rows(), 0, rows.rowCount(), dayKey)});
}

QList<LedgerDocument> MergeDocuments(const QList<QList<LedgerDocument>>& lists) {
    QList<LedgerDocument> out;
    DocumentCollector docs(QString{});
    for (const QList<LedgerDocument>& list : lists)
        for (const LedgerDocument& d : list)
            if (docs.add(d.kind, d.number, d.party)) out.append(d);
    return out;
}

void RefreshYearLedger(const QString& yearFolder, const QString& exceptDayKey) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return;
    refresh(yearFolder, yearIndex(yearFolder), exceptDayKey);
}

void NoteDaySaved(const QString& dayFilePath) {
    const QString name = FileNameOfPath(dayFilePath);
    const QString yearFolder = FolderOfPath(dayFilePath);
    if (!isDayFileName(name, yearOfFolder(yearFolder))) return; // a working copy is no document
    YearIndex& year = yearIndex(yearFolder);
    DayIndex& day = year.days[name.left(8)];
    // Read from the file when it is next asked, off the save's path.
    day.seen = plat::StampOfFile(plat::ResolvePath(dayFilePath));
    day.seenAtMs = plat::StampClockNowMs();
    day.readPending = true;
}

namespace {

QString dayTextOf(const QString& dayKey) {
    return IssuedDayText(dayKey);
}

LedgerProblem unreadableProblem(const QString& file, const QString& dayKey, const QString& cause) {
    LedgerProblem p;
    p.file = file;
    p.dayKey = dayKey;
    p.cause = cause;
    return p;
}

QString problemKey(const LedgerProblem& p) {
    return p.file + QLatin1Char(';') + QString::number(int(p.kind)) + QLatin1Char(';') + p.cause +
           QLatin1Char(';') + QString::number(p.row) + QLatin1Char(';') +
           QString::number(int(p.documentKind)) + QLatin1Char(';') + QString::number(p.number);
}

// The day files' look lists the files alone; what else stands under a day
// file's name (a folder) or cannot be looked at (a link to nothing) is
// looked for once after each look. A name the index holds as a day is a
// file (a pipe among them is named by its reading): only the others are
// looked at one by one, so that a folder where stamps cost (a stick) pays
// one listing.
void lookForNotFiles(const QString& yearFolder, YearIndex& year) {
    if (year.notFilesLookedAtMs == year.daysLookedAtMs &&
        year.notFilesFolderStamp == year.folderStamp)
        return;
    year.notFilesLookedAtMs = year.daysLookedAtMs;
    year.notFilesFolderStamp = year.folderStamp;
    year.notFiles.clear();
    const QString yearText = yearOfFolder(yearFolder);
    for (const QString& name :
         plat::ListFolder(yearFolder, QStringLiteral("*.txt"), plat::ListKind::Both))
        if (isDayFileName(name, yearText) && !year.days.count(name.left(8)))
            if (const std::optional<QString> cause =
                    plat::NotAFileCause(plat::ResolvePath(JoinPath(yearFolder, name))))
                year.notFiles.emplace(name.left(8), *cause);
}

} // namespace

namespace {

// The numbers the damaged register named that the register no longer
// names (a copy put back without them, or lines lost since), the first 10.
QStringList lackingNumbers(const QString& yearFolder, const YearIndex& year) {
    constexpr qsizetype kNamed = 10;
    const QSet<QString> now = IssuedNumbersNamedIn(yearFolder);
    QStringList lacking;
    for (const QString& n : year.damageNamed)
        if (!now.contains(n)) lacking << n;
    std::sort(lacking.begin(), lacking.end());
    QStringList out;
    for (const QString& n : std::as_const(lacking)) {
        if (out.size() == kNamed) {
            out << QStringLiteral("e altri ") + QString::number(lacking.size() - kNamed);
            break;
        }
        const std::optional<IssuedKind> kind = IssuedKindOfRegisterCode(n.section(';', 0, 0));
        out << (kind ? KindNoun(*kind) : n.section(';', 0, 0)) + QLatin1Char(' ') +
                   n.section(';', 1);
    }
    return out;
}

// "; non porta più numeri che portava: CV 58, ..." for a damaged register
// that lost numbers it named (a copy put back without them); nothing else.
QString lackingText(const QString& yearFolder) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return QString();
    const QStringList lacking = lackingNumbers(yearFolder, yearIndex(yearFolder));
    if (lacking.isEmpty()) return QString();
    return QStringLiteral("; non porta più numeri che portava: ") +
           lacking.join(QStringLiteral(", "));
}

} // namespace

std::vector<LedgerProblem> YearLedgerProblems(const QString& yearFolder) {
    std::vector<LedgerProblem> problems;
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return problems;
    // The open day's rows are in memory: its file is read when another day
    // is opened.
    const bool open = !Day().DayFilePath.isEmpty() &&
                      folderKey(FolderOfPath(Day().DayFilePath)) == folderKey(yearFolder);
    YearIndex& year = readyIndex(yearFolder, open ? Day().DayKey : QString());
    lookForNotFiles(yearFolder, year);
    // Without the register, which days were numbered elsewhere is not
    // known: their accounts count for nothing.
    if (year.registerUnreadable) {
        problems.push_back(
            unreadableProblem(IssuedDocumentsFileIn(yearFolder), {}, *year.registerUnreadable));
    } else if (year.registerDoubtful ||
               (year.registerState == RegisterState::Missing && year.registerSeen)) {
        LedgerProblem p;
        p.kind = year.registerState == RegisterState::Damaged
                     ? LedgerProblem::Kind::RegisterDamaged
                     : LedgerProblem::Kind::RegisterMissing;
        p.file = IssuedDocumentsFileIn(yearFolder);
        if (p.kind == LedgerProblem::Kind::RegisterDamaged)
            p.cause = year.damageSince.value_or(RegisterDamagedSince(yearFolder));
        problems.push_back(std::move(p));
    }
    for (const auto& [key, day] : year.days) {
        const QString file = JoinPath(yearFolder, key + QStringLiteral(".txt"));
        if (day.unreadable) problems.push_back(unreadableProblem(file, key, *day.unreadable));
        for (LedgerProblem p : day.outOfRange) {
            p.file = file;
            problems.push_back(std::move(p));
        }
    }
    // Named as a day that cannot be read: what it stands for is not known.
    for (const auto& [key, cause] : year.notFiles)
        problems.push_back(
            unreadableProblem(JoinPath(yearFolder, key + QStringLiteral(".txt")), key, cause));
    std::stable_sort(
        problems.begin(), problems.end(),
        [](const LedgerProblem& a, const LedgerProblem& b) { return a.dayKey < b.dayKey; });
    return problems;
}

QString LedgerProblemText(const LedgerProblem& p) {
    const QString where =
        p.dayKey.isEmpty() ? p.file
                           : dayTextOf(p.dayKey) + QStringLiteral(" (") + p.file + QLatin1Char(')');
    if (p.kind == LedgerProblem::Kind::Unreadable)
        return where + QStringLiteral(": il file non si può leggere (") + p.cause +
               QStringLiteral("): i suoi numeri non sono contati");
    // What the register no longer holds is lost to the numbering: the agent
    // hears what it means and what to do.
    const QString registerLost =
        QStringLiteral(": i numeri stampati e i giorni copiati da un altro computer che non porta "
                       "più non sono contati; finché non è rimesso a posto, contano tutti i conti "
                       "vendita scritti nei giorni dell'anno, stampati o no, per il numero "
                       "proposto (gli ultimi numeri salvati non salgono per essi). Rimettere il "
                       "registro da una copia di sicurezza e controllare i numeri prima di "
                       "numerare");
    if (p.kind == LedgerProblem::Kind::RegisterDamaged)
        return where +
               QStringLiteral(": il registro dei documenti emessi non è più come il "
                              "programma l'ha scritto (tagliato, svuotato, cancellato o cambiato "
                              "fuori dal programma)") +
               (p.cause.isEmpty() ? QString() : QStringLiteral(" dal ") + p.cause) +
               lackingText(FolderOfPath(p.file)) + registerLost +
               QStringLiteral("; resta segnato come danneggiato finché non è rimesso da una "
                              "copia che porti almeno i numeri che porta ora o, senza copia, "
                              "finché all'avvio del programma non si dice che i numeri sono "
                              "stati controllati");
    if (p.kind == LedgerProblem::Kind::RegisterMissing)
        return where +
               QStringLiteral(": il registro dei documenti emessi manca o è vuoto, ma "
                              "l'anno ne aveva uno: i numeri stampati che i giorni non portano "
                              "più, i conti vendita stampati e quelli dei giorni copiati da un "
                              "altro computer non sono contati, e i numeri proposti possono "
                              "essere già stati dati. Rimettere il registro da una copia di "
                              "sicurezza e controllare i numeri prima di numerare");
    return where + QStringLiteral(", riga ") + QString::number(p.row) + QStringLiteral(", ") +
           p.party + QStringLiteral(": ") + KindNoun(p.documentKind) + QLatin1Char(' ') +
           QString::number(p.number) + QStringLiteral(" oltre il massimo ") +
           QString::number(HighestNumberOf(CounterOf(p.documentKind))) +
           QStringLiteral(": il numero non è contato");
}

QString LedgerProblemsMessage(const std::vector<LedgerProblem>& problems) {
    if (problems.empty()) return QString();
    const QString nl = Vals().NewLine;
    QString text = QStringLiteral("Attenzione: alcuni giorni dell'anno non si leggono come "
                                  "dovrebbero:");
    for (const LedgerProblem& p : problems)
        text += nl + LedgerProblemText(p);
    text += nl + QStringLiteral("I numeri che quei giorni portano possono essere proposti di "
                                "nuovo: controllare i file prima di numerare.");
    return text;
}

QString LedgerProblemsToNameOnce() {
    // Before a day is opened the questions are the start form's, about the
    // stored counters: the days they rest on are the counters' year's.
    const QString yearFolder = Day().DayFilePath.isEmpty() ? yearFolderOf(CountersYear())
                                                           : FolderOfPath(Day().DayFilePath);
    Ledgers& l = ledgers();
    if (l.namedForDay != Day().DayFilePath) {
        l.namedForDay = Day().DayFilePath;
        l.named.clear();
    }
    QStringList texts;
    for (const LedgerProblem& p : YearLedgerProblems(yearFolder)) {
        const QString key = problemKey(p);
        if (l.named.contains(key)) continue;
        l.named.insert(key);
        texts << LedgerProblemText(p);
    }
    if (texts.isEmpty()) return QString();
    return QStringLiteral("Attenzione: ") + texts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

void NameLedgerProblemsOnce() {
    const QString note = LedgerProblemsToNameOnce();
    if (!note.isEmpty()) plat::MsgBox(note, plat::vbOKOnly | plat::vbExclamation);
}

DayDocuments DocumentsOfDayBytes(const QByteArray& bytes, const QString& dayFilePath) {
    DayReader reader(dayFilePath, dayKeyOfPath(dayFilePath));
    for (const QString& line : plat::DecodeLines(bytes))
        reader.line(line);
    return reader.take();
}

namespace {

// Stands the day's documents in the index as numbered elsewhere while its
// group is written.
void stageDayBroughtIn(const QString& yearFolder, const QString& dayKey, const DayDocuments& read) {
    const std::vector<LedgerEntry>& documents = read.documents;
    YearIndex& year = readyIndex(yearFolder, dayKey);
    Staged staged;
    staged.dayKey = dayKey;
    if (const auto it = year.days.find(dayKey); it != year.days.end()) staged.before = it->second;
    for (const LedgerEntry& e : documents)
        staged.elsewhere.insert(elsewhereKey(dayKey, e.kind, e.number, e.party));
    year.staged = std::move(staged);
    DayIndex& day = year.days[dayKey];
    day = DayIndex{};
    day.docs = documents;
    day.outOfRange = read.outOfRange;
    computeHighest(year, dayKey, day);
}

// The group reached the disk (`written`) and the day is the year's, or it
// did not and the index is as it was.
void endDayBroughtIn(const QString& yearFolder, const QString& dayFilePath, bool written) {
    YearIndex& year = yearIndex(yearFolder);
    if (!year.staged) return;
    Staged staged = std::move(*year.staged);
    year.staged.reset();
    if (written) {
        DayIndex& day = year.days[staged.dayKey];
        day.stamp = plat::StampOfFile(plat::ResolvePath(dayFilePath));
        day.lookedAtMs = plat::StampClockNowMs();
        year.dirty = true;
    } else if (staged.before) {
        year.days[staged.dayKey] = std::move(*staged.before);
    } else {
        year.days.erase(staged.dayKey);
    }
    syncElsewhere(yearFolder, year);
    computeAllHighest(year);
    if (written) writeIndex(yearFolder, year);
}

} // namespace

BroughtInDay BringInDay(const QString& dayFilePath, const QByteArray& bytes) {
    BroughtInDay out;
    for (const DocumentKindFacts& f : DocumentKindTable())
        out.before[size_t(f.counterLine)] = LastNumberOf(f.counter);
    out.after = out.before;
    const QString yearFolder = FolderOfPath(dayFilePath);
    const QString dayKey = dayKeyOfPath(dayFilePath);
    const DayDocuments read = DocumentsOfDayBytes(bytes, dayFilePath);
    std::vector<ElsewhereDocument> elsewhere;
    for (const LedgerEntry& e : read.documents)
        elsewhere.push_back({e.kind, e.number, e.party, dayKey});
    QString error;
    const std::optional<QStringList> registerLines =
        RegisterLinesWithDayBroughtIn(yearFolder, dayKey, elsewhere, &error);
    if (!registerLines) {
        out.errors << QStringLiteral("Il registro dei documenti emessi non si può leggere: ") +
                          IssuedDocumentsFileIn(yearFolder) + QStringLiteral(" (") + error +
                          QLatin1Char(')');
        return out;
    }
    // The day's documents count from now, numbered elsewhere, while the
    // counters are worked out; taken back if the group does not reach the
    // disk.
    const bool folderThere = plat::FolderExists(yearFolder);
    if (folderThere) stageDayBroughtIn(yearFolder, dayKey, read);
    QList<LedgerDocument> documents;
    for (const LedgerEntry& e : read.documents)
        documents.append(e);
    CounterRaises raises;
    const bool rose = SettleCountersOfSave(dayKey, documents, raises);
    const bool counters = rose && !LastNumbersFileUnreadable();
    plat::AtomicBatch batch(plat::AtomicBatch::Sync::EachFile);
    const int group = batch.newGroup();
    const int day = batch.add(dayFilePath, bytes, group);
    batch.add(IssuedDocumentsFileIn(yearFolder), RegisterFileBytes(yearFolder, *registerLines),
              group);
    if (counters) batch.addLines(Paths().LastNumbersFilePath, LastNumbersLines(), group);
    out.written = batch.commit();
    if (out.written) {
        if (counters) MarkLastNumbersWritten();
        NoteDayBroughtInRegistered(yearFolder, dayKey, elsewhere);
    } else {
        raises.Undo();
        out.errors = batch.errors();
        out.leftForTheStart = batch.leftForTheStart(day);
    }
    if (folderThere) endDayBroughtIn(yearFolder, dayFilePath, out.written);
    for (const DocumentKindFacts& f : DocumentKindTable())
        out.after[size_t(f.counterLine)] = LastNumberOf(f.counter);
    return out;
}

namespace {

// `sure`: without the accounts that count only while the register is
// damaged.
qint32 ledgerHighest(const QString& yearFolder, IssuedKind kind, const QString& exceptDayKey,
                     bool sure) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return 0;
    qint32 highest = 0;
    for (const auto& [key, day] : readyIndex(yearFolder, exceptDayKey).days)
        if (key != exceptDayKey)
            highest = std::max(highest, (sure ? day.sureHighest : day.highest)[kindIndex(kind)]);
    return highest;
}

} // namespace

qint32 LedgerHighest(const QString& yearFolder, IssuedKind kind, const QString& exceptDayKey) {
    return ledgerHighest(yearFolder, kind, exceptDayKey, false);
}

qint32 LedgerSureHighest(const QString& yearFolder, IssuedKind kind, const QString& exceptDayKey) {
    return ledgerHighest(yearFolder, kind, exceptDayKey, true);
}

std::vector<LedgerEntry> LedgerEntriesIn(const QString& yearFolder, IssuedKind kind, qint32 first,
                                         qint32 last, const QString& exceptDayKey) {
    std::vector<LedgerEntry> found;
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return found;
    for (const auto& [key, day] : readyIndex(yearFolder, exceptDayKey).days) {
        if (key == exceptDayKey) continue;
        for (const LedgerEntry& e : day.docs)
            if (e.kind == kind && e.number >= first && e.number <= last) found.push_back(e);
    }
    std::stable_sort(found.begin(), found.end(), [](const LedgerEntry& a, const LedgerEntry& b) {
        return a.number < b.number;
    });
    return found;
}

std::vector<LedgerEntry> LedgerEntriesOfDay(const QString& yearFolder, const QString& dayKey) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return {};
    // The day's documents as last read, whether or not read since (its
    // accounts count as the register says).
    const YearIndex& year = readyIndex(yearFolder, dayKey);
    const auto it = year.days.find(dayKey);
    return it == year.days.end() ? std::vector<LedgerEntry>() : it->second.docs;
}

qint32 YearLastNumber(const QString& yearFolder, IssuedKind kind, const QString& exceptDayKey) {
    return std::max(ledgerHighest(yearFolder, kind, exceptDayKey, true),
                    registerHighest(yearFolder, kind));
}

std::optional<LedgerEntry> LedgerTopDocument(const QString& yearFolder, IssuedKind kind) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return std::nullopt;
    std::optional<LedgerEntry> top;
    for (const auto& [key, day] : readyIndex(yearFolder).days)
        for (const LedgerEntry& e : day.docs)
            if (e.kind == kind && e.counts && (!top || e.number > top->number)) top = e;
    return top;
}

QString LedgerIndexFileIn(const QString& yearFolder) {
    return JoinPath(yearFolder, QStringLiteral("_Numeri_dei_giorni.txt"));
}

void ForgetYearLedgers() {
    // A look at a year's content still running ends first: nothing of a
    // folder made anew is looked at with the old one's index.
    for (YearIndex& year : ledgers().years)
        if (year.look) waitForLook(*year.look, true);
    ledgers() = Ledgers{};
}

void CheckYearContentBeforePaper(const QString& yearFolder) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return;
    YearIndex& year = yearIndex(yearFolder);
    const bool open = !Day().DayFilePath.isEmpty() &&
                      folderKey(FolderOfPath(Day().DayFilePath)) == folderKey(yearFolder);
    const QString except = open ? Day().DayKey : QString();
    if (!year.refreshed) refresh(yearFolder, year, except, false);
    if (!contentDecides(year)) return;
    // Seconds on a big year over a slow mount: the agent sees the program
    // at work, not a window that stopped.
    const plat::BusyPointerWhile busy;
    // A look on its way may have read a day before it was rewritten: what
    // it found is taken, and a look made now decides.
    if (year.look) {
        waitForLook(*year.look);
        takeContentLook(year, plat::StampClockNowMs());
    }
    startContentLook(yearFolder, year, true);
    waitForLook(*year.look);
    refresh(yearFolder, year, except, false);
}

void WaitForYearContentLook(const QString& yearFolder) {
    const auto it = ledgers().years.find(folderKey(yearFolder));
    if (it != ledgers().years.end() && it->look) waitForLook(*it->look);
}

void SetContentLookHookForTests(std::function<void(const QString& path)> hook) {
    std::lock_guard lock(contentLookHookMutex());
    contentLookHook() = std::move(hook);
}

bool LedgerSaysCheckedRegisterWritten(const QString& yearFolder) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return false;
    return yearIndex(yearFolder).registerChecked;
}

std::optional<RegisterDamageRecord> LedgerRegisterDamage(const QString& yearFolder) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return std::nullopt;
    const YearIndex& year = yearIndex(yearFolder);
    if (!year.damageSince) return std::nullopt;
    return RegisterDamageRecord{*year.damageSince, year.damageNamed};
}

bool TakeRegisterAsItIs(const QString& yearFolder, QString* error) {
    const std::optional<TakenRegister> taken = RegisterTakenAsItIs(yearFolder, error);
    if (!taken) return false;
    // The index first: a register whose write fails keeps its mark (or its
    // lack of a check), and reads damaged again with a damage noted anew.
    YearIndex& year = yearIndex(yearFolder);
    year.damageSince.reset();
    year.damageNamed.clear();
    year.registerChecked = true;
    year.dirty = true;
    writeIndex(yearFolder, year);
    if (!plat::WriteBytes(IssuedDocumentsFileIn(yearFolder), taken->bytes, error)) return false;
    NoteRegisterTakenAsItIs(yearFolder);
    year.elsewhereGeneration = 0;
    syncElsewhere(yearFolder, year);
    writeIndex(yearFolder, year);
    return true;
}

QString TakeRegisterQuestion(const QString& yearFolder) {
    const QString since = RegisterDamagedSince(yearFolder);
    if (since.isEmpty()) return QString();
    const std::optional<TakenRegister> taken = RegisterTakenAsItIs(yearFolder);
    if (!taken) return QString();
    const QString nl = Vals().NewLine;
    return QStringLiteral("Il registro dei documenti emessi") + nl +
           IssuedDocumentsFileIn(yearFolder) + nl +
           QStringLiteral("è segnato come danneggiato dal ") + since +
           QStringLiteral(": contano tutti i conti vendita dei giorni dell'anno.") + nl +
           QStringLiteral("Con una copia di sicurezza: Annulla, rimettere il registro dalla copia "
                          "e riavviare il programma.") +
           nl +
           QStringLiteral("Senza copia, solo se i numeri sono stati controllati sui documenti "
                          "stampati: OK prende il registro com'è ora (") +
           QString::number(taken->printed) + QStringLiteral(" documenti stampati e ") +
           QString::number(taken->elsewhere) +
           QStringLiteral(" di giorni copiati da un altro computer) e non lo segna più come "
                          "danneggiato; i numeri che ha perso non sono più contati e possono "
                          "essere proposti di nuovo, e i conti vendita dei giorni contano di "
                          "nuovo solo se stampati o copiati.") +
           nl + QStringLiteral("Annulla lo lascia segnato come danneggiato.");
}
