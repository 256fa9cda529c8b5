#include "store/YearLedger.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Numbering.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "store/IssuedDocuments.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace {

const QString kIndexTitle = QStringLiteral("Numeri dei documenti di ogni giorno dell'anno (indice "
                                           "rifatto dal programma dai file dei giorni)");

QString partyKey(const QString& party) {
    return party.simplified().toUpper();
}

size_t kindIndex(IssuedKind kind) {
    return size_t(std::find(std::begin(kIssuedKinds), std::end(kIssuedKinds), kind) -
                  std::begin(kIssuedKinds));
}

// One day file as the index knows it.
struct DayIndex {
    std::optional<plat::FileStamp> stamp; // as last read or written by the program
    std::vector<LedgerEntry> docs;
    // The file was written by the program since its documents were read:
    // they are read from it the next time they are asked.
    bool readPending = false;
    std::array<qint32, 4> highest{}; // of the documents that count, by kind
};

struct YearIndex {
    bool loaded = false;    // the index file has been read (or found missing)
    bool refreshed = false; // the day files' stamps have been looked at this run
    bool dirty = false;     // the index file is behind what is held
    std::map<QString, DayIndex> days;
};

struct Ledgers {
    QHash<QString, YearIndex> years; // by year folder, as the disk names it, lower case
    QString countersYearFor;         // the program folder the counters' year was found for
    std::optional<plat::FileStamp> countersYearStamp;
    QString countersYear;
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

void computeHighest(DayIndex& day) {
    day.highest = {};
    for (const LedgerEntry& e : day.docs)
        if (e.counts)
            day.highest[kindIndex(e.kind)] = std::max(day.highest[kindIndex(e.kind)], e.number);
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

// The documents the day file carries; nothing when it cannot be read.
std::optional<std::vector<LedgerEntry>> readDayDocuments(const QString& path,
                                                         const QString& dayKey) {
    DocumentCollector docs(dayKey);
    const bool read = plat::ForEachLine(path, [&](QStringView line) {
        const QString supplier = fieldOf(line, DayField::Supplier).trimmed().toString();
        QString customer = fieldOf(line, DayField::CustomerCode).trimmed().toString();
        if (customer.isEmpty())
            customer = fieldOf(line, DayField::CustomerName).trimmed().toString();
        for (IssuedKind kind : kIssuedKinds) {
            const qint32 n = DayTextNumber(kind, fieldOf(line, DayFieldOf(kind)));
            docs.add(kind, n, kind == IssuedKind::ConsignmentAccount ? supplier : customer);
        }
    });
    if (!read) return std::nullopt;
    return docs.take();
}

// Whether the day's earlier documents counted the account (numbered
// elsewhere).
bool countedBefore(const std::vector<LedgerEntry>& before, const LedgerEntry& e) {
    return std::any_of(before.begin(), before.end(), [&](const LedgerEntry& b) {
        return b.kind == e.kind && b.number == e.number && b.counts &&
               partyKey(b.party) == partyKey(e.party);
    });
}

// Reads the day file into the index. `foreign`: numbered elsewhere, every
// account counts; otherwise an account counts as it did before.
void takeDay(std::optional<std::vector<LedgerEntry>> docs, DayIndex& day, bool foreign) {
    if (!docs) return; // unreadable: kept as it was, looked at again next time
    for (LedgerEntry& e : *docs)
        if (e.kind == IssuedKind::ConsignmentAccount)
            e.counts = foreign || countedBefore(day.docs, e);
    day.docs = std::move(*docs);
    day.readPending = false;
    computeHighest(day);
}

void readDay(const QString& path, const QString& dayKey, DayIndex& day, bool foreign) {
    takeDay(readDayDocuments(path, dayKey), day, foreign);
}

QString stampText(const plat::FileStamp& s) {
    return QString::number(s.device) + QLatin1Char('\t') + QString::number(s.inode) +
           QLatin1Char('\t') + QString::number(s.size) + QLatin1Char('\t') +
           QString::number(s.changedSeconds) + QLatin1Char('\t') +
           QString::number(s.changedNanoseconds);
}

void loadIndexFile(const QString& yearFolder, YearIndex& year) {
    year.loaded = true;
    QStringList lines;
    if (!plat::ReadLines(LedgerIndexFileIn(yearFolder), &lines)) return;
    DayIndex* day = nullptr;
    QString dayKey;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("G") && f.size() >= 7) {
            dayKey = f[1];
            if (!plat::IsPathPart(plat::PathPart::DayKey, dayKey)) {
                day = nullptr;
                continue;
            }
            plat::FileStamp s;
            s.device = f[2].toULongLong();
            s.inode = f[3].toULongLong();
            s.size = f[4].toLongLong();
            s.changedSeconds = f[5].toLongLong();
            s.changedNanoseconds = f[6].toLongLong();
            day = &year.days[dayKey];
            *day = DayIndex{};
            day->stamp = s;
            continue;
        }
        const std::optional<IssuedKind> kind = IssuedKindOfRegisterCode(f.value(0));
        bool ok = false;
        const qint32 number = f.value(1).toInt(&ok);
        if (!day || !kind || !ok || number <= 0 || f.size() < 4) continue;
        day->docs.push_back(
            {{*kind, number, f.mid(3).join(QLatin1Char(' ')), dayKey}, f[2] == QLatin1String("1")});
    }
    for (auto& [key, d] : year.days)
        computeHighest(d);
}

QStringList indexLines(const YearIndex& year) {
    QStringList lines{kIndexTitle};
    for (const auto& [key, day] : year.days) {
        if (!day.stamp || day.readPending) continue;
        lines << QStringLiteral("G\t") + key + QLatin1Char('\t') + stampText(*day.stamp);
        for (const LedgerEntry& e : day.docs)
            lines << RegisterCodeOf(e.kind) + QLatin1Char('\t') + QString::number(e.number) +
                         QLatin1Char('\t') + (e.counts ? QLatin1Char('1') : QLatin1Char('0')) +
                         QLatin1Char('\t') + e.party;
    }
    return lines;
}

void writeIndex(const QString& yearFolder, YearIndex& year) {
    if (!year.dirty) return;
    // The index is a cache of what the day files say: a write that fails
    // leaves the day files to be read again, and nothing is lost.
    if (plat::WriteLines(LedgerIndexFileIn(yearFolder), indexLines(year))) year.dirty = false;
}

// The year's index, read from its file the first time it is asked.
YearIndex& yearIndex(const QString& yearFolder) {
    YearIndex& year = ledgers().years[folderKey(yearFolder)];
    if (!year.loaded) loadIndexFile(yearFolder, year);
    return year;
}

// `write`: the index file is brought up to date too (a look at the folder
// asked for; a question on the way of a save or a print writes nothing).
void refresh(const QString& yearFolder, YearIndex& year, const QString& exceptDayKey = {},
             bool write = true) {
    year.refreshed = true;
    const QString yearText = yearOfFolder(yearFolder);
    QSet<QString> present;
    for (const QString& name : plat::ListFolder(yearFolder, QStringLiteral("*.txt"))) {
        if (!isDayFileName(name, yearText)) continue;
        const QString key = name.left(8);
        present.insert(key);
        const QString path = JoinPath(yearFolder, name);
        const std::optional<plat::FileStamp> stamp = plat::StampOfFile(plat::ResolvePath(path));
        if (!stamp) continue;
        const auto it = year.days.find(key);
        if (it != year.days.end() && it->second.stamp == stamp) continue;
        // A day file changed or found outside the program is read again;
        // its accounts count as they did (a day brought in is told apart
        // when it is brought in: a save cut short by a crash leaves a day
        // file the index has not seen either, with accounts only typed).
        DayIndex& day = year.days[key];
        day.stamp = stamp;
        year.dirty = true;
        // The open day is read when another day asks about it: its rows are
        // in memory, and it may be the largest file of the year.
        day.readPending = true;
    }
    for (auto it = year.days.begin(); it != year.days.end();) {
        if (present.contains(it->first)) {
            ++it;
        } else {
            it = year.days.erase(it);
            year.dirty = true;
        }
    }
    // The days changed since they were read (by the program: the day open
    // before this one; or outside it), read side by side, but the one being
    // opened.
    std::vector<std::pair<QString, DayIndex*>> toRead;
    for (auto& [key, day] : year.days)
        if (day.readPending && key != exceptDayKey) toRead.emplace_back(key, &day);
    std::vector<std::optional<std::vector<LedgerEntry>>> read(toRead.size());
    plat::RunTasks(int(toRead.size()), [&](int i) {
        const QString& key = toRead[size_t(i)].first;
        read[size_t(i)] = readDayDocuments(JoinPath(yearFolder, key + QStringLiteral(".txt")), key);
    });
    for (size_t i = 0; i < toRead.size(); ++i) {
        takeDay(std::move(read[i]), *toRead[i].second, false);
        year.dirty = true;
    }
    if (write) writeIndex(yearFolder, year);
}

// The year's index, looked at once this run (without writing it: a question
// on the way of a save or a print writes nothing but its own files).
YearIndex& readyIndex(const QString& yearFolder, const QString& exceptDayKey = {}) {
    YearIndex& year = yearIndex(yearFolder);
    if (!year.refreshed) refresh(yearFolder, year, exceptDayKey, false);
    return year;
}

// Whether the year's register holds the account as printed for its party.
bool registerHolds(const QString& yearFolder, const LedgerDocument& d,
                   std::optional<std::map<qint32, IssuedRecord>>& records) {
    const QString open = IssuedDocumentsFilePath();
    if (!open.isEmpty() && folderKey(FolderOfPath(open)) == folderKey(yearFolder)) {
        const std::optional<IssuedRecord> rec = IssuedRecordOf(d.kind, d.number);
        return rec && partyKey(rec->party) == partyKey(d.party);
    }
    if (!records) records = IssuedRecordsOfYear(yearFolder, d.kind);
    const auto it = records->find(d.number);
    return it != records->end() && partyKey(it->second.party) == partyKey(d.party);
}

qint32 registerHighest(const QString& yearFolder, IssuedKind kind) {
    const QString open = IssuedDocumentsFilePath();
    if (!open.isEmpty() && folderKey(FolderOfPath(open)) == folderKey(yearFolder))
        return HighestIssuedNumber(kind);
    const std::map<qint32, IssuedRecord> records = IssuedRecordsOfYear(yearFolder, kind);
    return records.empty() ? 0 : records.rbegin()->first;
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
        if (d.number <= 0 || YearOfDayKey(d.dayKey) != year) continue;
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

bool SettleCountersWith(const QString& dayKey, const QList<LedgerDocument>& documents,
                        CounterRaises& raises) {
    const CounterRaise raise = WouldRaise(dayKey, documents);
    bool rose = false;
    for (IssuedKind kind : kIssuedKinds)
        if (raise.of(kind) > 0)
            rose = SettleCounter(CounterOf(kind), raise.of(kind), raises) || rose;
    return rose;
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
    day.stamp = plat::StampOfFile(plat::ResolvePath(dayFilePath));
    // Read from the file when it is next asked, off the save's path; what
    // counted before keeps counting.
    day.readPending = true;
}

void NoteDayBroughtIn(const QString& dayFilePath) {
    const QString name = FileNameOfPath(dayFilePath);
    const QString yearFolder = FolderOfPath(dayFilePath);
    if (!isDayFileName(name, yearOfFolder(yearFolder))) return;
    YearIndex& year = yearIndex(yearFolder);
    DayIndex& day = year.days[name.left(8)];
    readDay(dayFilePath, name.left(8), day, true);
    day.stamp = plat::StampOfFile(plat::ResolvePath(dayFilePath));
    year.dirty = true;
    writeIndex(yearFolder, year);
}

qint32 LedgerHighest(const QString& yearFolder, IssuedKind kind, const QString& exceptDayKey) {
    if (yearFolder.isEmpty() || !plat::FolderExists(yearFolder)) return 0;
    qint32 highest = 0;
    for (const auto& [key, day] : readyIndex(yearFolder, exceptDayKey).days)
        if (key != exceptDayKey) highest = std::max(highest, day.highest[kindIndex(kind)]);
    return highest;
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
    // What counted is kept through the program's own saves: the day's
    // documents as last read say it, whether or not read since.
    const YearIndex& year = readyIndex(yearFolder, dayKey);
    const auto it = year.days.find(dayKey);
    return it == year.days.end() ? std::vector<LedgerEntry>() : it->second.docs;
}

qint32 YearLastNumber(const QString& yearFolder, IssuedKind kind, const QString& exceptDayKey) {
    return std::max(LedgerHighest(yearFolder, kind, exceptDayKey),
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
    ledgers() = Ledgers{};
}
