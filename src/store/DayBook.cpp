#include "store/DayBook.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/LastNumbers.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "core/ScopedFlag.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "store/Counters.h"
#include "store/DocumentKinds.h"
#include "store/IssuedDocuments.h"
#include "store/ListSink.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "store/TableHelpers.h"
#include "store/YearLedger.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct DayBookFileState {
    int rowCount = 0;
    bool saveInProgress = false;
    bool saveAskedDuringSave = false;
    bool numbersAskedDuringSave = false; // that asked save carries the counters
    // A day file that exists but could not be read: never written over
    // until a later load of it succeeds.
    QString unreadPath;
    std::function<void(bool)> afterWrite;
    // Files to go in place with the next save (AddToNextDaySave), with
    // their bytes.
    QList<std::pair<QString, QByteArray>> withNextSave;
    // The bytes of the day file the rows of the day book keep (with where
    // their fields end): the next day read goes into the same memory once
    // the rows of this one are gone.
    QByteArray bytes;
    // The day file as last written: its path, size and hash, and the
    // identities of the rows in it, line by line. A window that saves the
    // day and reads it again gets back the same rows, and a window that
    // remembers one of them (the editor's boxes) finds it again.
    struct Written {
        QString path;
        qsizetype size = -1;
        // The hash of each piece the save encoded side by side (DayFileBytes),
        // made by its own thread from the bytes it had just written, and where
        // each piece ends: a read of the file hashes the same pieces.
        std::vector<qsizetype> pieceEnds;
        std::vector<size_t> pieceHashes;
        std::vector<RowId> ids;
    } written;
};

DayBookFileState& state() {
    return ProgramState<DayBookFileState>();
}

bool samePath(const QString& a, const QString& b) {
    return !a.isEmpty() &&
           plat::ResolvePath(a).compare(plat::ResolvePath(b), Qt::CaseInsensitive) == 0;
}

size_t dayBytesHash(QByteArrayView bytes) {
    return qHash(bytes, 0x5eedu);
}

// Rows read from `fileBytes` of `path` take the identities of the rows last
// written there, when the file is byte for byte what was written.
void adoptWrittenRows(const QString& path, QByteArrayView fileBytes, TextTable& t) {
    const DayBookFileState::Written& w = state().written;
    if (w.size != fileBytes.size() || !samePath(w.path, path) ||
        w.ids.size() != size_t(t.rowCount()) || w.pieceEnds.empty() ||
        w.pieceEnds.back() != fileBytes.size())
        return;
    qsizetype from = 0;
    for (size_t k = 0; k < w.pieceEnds.size(); ++k) {
        if (dayBytesHash(fileBytes.sliced(from, w.pieceEnds[k] - from)) != w.pieceHashes[k]) return;
        from = w.pieceEnds[k];
    }
    for (size_t r = 0; r < w.ids.size(); ++r)
        t.rows()[r].adoptId(w.ids[r]);
}

// Rows a thread works on at the least: fewer are not worth a thread.
constexpr qsizetype kMinRowsPerPiece = 2048;

// A day's rows cut into pieces that run side by side: piece k holds rows
// [first(k), first(k + 1)) (from 0).
struct RowPieces {
    explicit RowPieces(qsizetype rows)
        : count(rows), pieces(plat::PieceCount(rows, kMinRowsPerPiece)) {}
    qsizetype first(int piece) const { return count * piece / pieces; }
    // Runs work(piece, first, end) for every piece.
    template <class Work> void run(Work&& work) const {
        plat::RunTasks(pieces, [&](int k) { work(k, first(k), first(k + 1)); });
    }
    qsizetype count;
    int pieces;
};

void loadPlaceholder() {
    TextTable& t = Data().DayBookTable;
    t.resize(kDayBookFieldCount, 0);
    t.appendRow(PlaceholderDayBookRow());
}

// VB-style error number of a failed save: 76 when the folder is missing,
// 75 (path/file access error) otherwise.

// A line of the day file: the row's fields joined by TABs, each in
// Windows-1252 with a TAB, CR or LF inside it written as a blank, then CR LF.
// The encoder gives one byte for every UTF-16 unit (a character outside the
// code page is a '?', a surrogate pair two), so the line's size is known
// from the fields' sizes before it is encoded.
qsizetype dayLineSize(const TextRow& row) {
    qsizetype size = row.size() == 0 ? 2 : row.size() + 1;
    for (int f = 0; f < row.size(); ++f)
        size += row.view(f).size();
    return size;
}

char* encodeDayLine(const TextRow& row, char* dst) {
    for (int f = 0; f < row.size(); ++f) {
        if (f) *dst++ = '\t';
        dst = row.view(f).encodeFieldTo(dst);
    }
    *dst++ = '\r';
    *dst++ = '\n';
    return dst;
}

// The day file as a save makes it, with what the save learns of the rows on
// the way.
struct DayFileBytes {
    QByteArray bytes;
    // The documents the rows carry (DocumentsOfRows), each once.
    QList<LedgerDocument> documents;
    // Where each piece encoded side by side ends, and the hash of its bytes.
    std::vector<qsizetype> pieceEnds;
    std::vector<size_t> pieceHashes;
};

// The bytes of the day file, encoded on several threads straight into the
// one buffer: the sizes of the pieces' lines, added up first, tell each
// piece where its lines go. A row read from the file and not changed since
// is its line copied whole (TextRow::lineAsJoined). While a piece's rows are
// at hand, the first pass finds the numbers they carry and the second hashes
// the bytes it has just written, so nothing goes over the rows or the bytes
// again.
DayFileBytes dayBookBytes(const TextTable& t) {
    const auto& rows = t.rows();
    const RowPieces pieces(qsizetype(rows.size()));
    const size_t count = size_t(pieces.pieces);
    DayFileBytes out;
    std::vector<qsizetype> offset(count + 1, 0);
    QList<QList<LedgerDocument>> documents(qsizetype(count), {});
    const QString dayKey = Day().DayKey;
    pieces.run([&](int piece, qsizetype first, qsizetype end) {
        qsizetype size = 0;
        for (qsizetype r = first; r < end; ++r) {
            const TextRow& row = rows[size_t(r)];
            const std::optional<QByteArrayView> line = row.lineAsJoined();
            size += line ? line->size() + 2 : dayLineSize(row);
        }
        offset[size_t(piece) + 1] = size;
        documents[piece] = DocumentsOfRows(rows, first, end, dayKey);
    });
    for (size_t piece = 0; piece < count; ++piece)
        offset[piece + 1] += offset[piece];
    out.documents = MergeDocuments(documents);
    out.bytes = QByteArray(offset.back(), Qt::Uninitialized);
    out.pieceHashes.resize(count);
    char* const base = out.bytes.data();
    pieces.run([&](int piece, qsizetype first, qsizetype end) {
        char* dst = base + offset[size_t(piece)];
        for (qsizetype r = first; r < end; ++r) {
            const TextRow& row = rows[size_t(r)];
            // A row read from the file and left as it was is its line again.
            if (const std::optional<QByteArrayView> line = row.lineAsJoined()) {
                std::memcpy(dst, line->data(), size_t(line->size()));
                dst += line->size();
                *dst++ = '\r';
                *dst++ = '\n';
            } else {
                dst = encodeDayLine(row, dst);
            }
        }
        Q_ASSERT(dst == base + offset[size_t(piece) + 1]);
        out.pieceHashes[size_t(piece)] =
            dayBytesHash(QByteArrayView(base + offset[size_t(piece)], dst));
    });
    out.pieceEnds.assign(offset.begin() + 1, offset.end());
    return out;
}

void rememberWrittenRows(const QString& path, DayFileBytes& day, const TextTable& t) {
    DayBookFileState::Written& w = state().written;
    w.path = path;
    w.size = day.bytes.size();
    w.pieceEnds = std::move(day.pieceEnds);
    w.pieceHashes = std::move(day.pieceHashes);
    w.ids.clear();
    w.ids.reserve(size_t(t.rowCount()));
    for (const TextRow& row : t.rows())
        w.ids.push_back(row.id());
}

// Writes the day file, alone or with the last-numbers file and the register
// of issued documents as one group (the counters first, see
// SaveDayBookWithLastNumbers). The counters go with every save once a
// number was given or typed since they were last written, whatever door
// asked for the save; a last-numbers file that cannot be read is never
// written over and never keeps the day's sales from the disk.
bool writeDayBookOnce(bool withLastNumbers) {
    const QString path = Day().DayFilePath;
    DayFileBytes day = dayBookBytes(Data().DayBookTable);
    const QByteArray& bytes = day.bytes;
    QString error;
    bool written = false;
    // The counters follow the documents (SettleCountersWith): whatever the
    // saved rows carry, given here or brought in with the day from another
    // machine, and the documents cleared for paper since the register was
    // written; a number typed and taken off again before this save is
    // carried by nothing and leaves no gap, and an account typed and never
    // printed moves nothing. A counter is never lowered here, and a day of
    // an earlier year moves none.
    CounterRaises carried;
    if (!Paths().LastNumbersFilePath.isEmpty()) {
        QList<LedgerDocument> documents = std::move(day.documents);
        for (const IssuedDocument& d : UnsavedIssuedDocuments())
            documents.append({d.kind, d.number, d.party, Day().DayKey});
        SettleCountersOfSave(Day().DayKey, documents, carried);
    }
    const bool counters = (withLastNumbers || LastNumbersPending()) && !LastNumbersFileUnreadable();
    const std::optional<QStringList> issued = IssuedDocumentsLinesToWrite();
    const QList<std::pair<QString, QByteArray>> companions = std::move(state().withNextSave);
    state().withNextSave.clear();
    if (path.isEmpty()) {
        error = QStringLiteral("nessun file del giorno");
    } else if (!counters && !issued && companions.isEmpty()) {
        written = plat::WriteBytes(path, bytes, &error);
    } else {
        plat::AtomicBatch batch(plat::AtomicBatch::Sync::EachFile);
        const int group = batch.newGroup();
        if (counters) batch.addLines(Paths().LastNumbersFilePath, LastNumbersLines(), group);
        if (issued)
            batch.add(IssuedDocumentsFilePath(),
                      RegisterFileBytes(FolderOfPath(IssuedDocumentsFilePath()), *issued), group);
        for (const auto& [companion, companionBytes] : companions)
            batch.add(companion, companionBytes, group);
        batch.add(path, bytes, group);
        written = batch.commit();
        if (!written) error = batch.errors().join(QStringLiteral("\r\n"));
        if (written && counters) MarkLastNumbersWritten();
        if (written && issued) MarkIssuedDocumentsWritten();
    }
    // Held only as far as the disk took it.
    if (!written || !counters) carried.Undo();
    if (written) {
        Data().DayBookChanged = false;
        rememberWrittenRows(path, day, Data().DayBookTable);
        NoteDaySaved(path);
    }
    if (state().afterWrite) state().afterWrite(written);
    if (!written)
        plat::MsgBox(QStringLiteral("Errore ") + QString::number(SaveErrorNumber(path)) +
                         QStringLiteral(" durante il salvataggio") + QStringLiteral("\r\n") + error,
                     plat::vbExclamation);
    return written;
}

} // namespace

int SaveErrorNumber(const QString& path) {
    const QString folder = QFileInfo(plat::ResolvePath(path)).path();
    if (path.isEmpty() || !plat::FolderExists(folder)) return 76;
    return 75;
}

void AddToNextDaySave(const QString& path, const QStringList& lines) {
    AddToNextDaySave(path, plat::AtomicBatch::LinesBytes(lines));
}

void AddToNextDaySave(const QString& path, const QByteArray& bytes) {
    state().withNextSave.append({path, bytes});
}

void SetSaveDayBookHook(std::function<void(bool)> hook) {
    state().afterWrite = std::move(hook);
}

int& DayBookRowCount() {
    return state().rowCount;
}

QStringList PlaceholderDayBookRow() {
    QStringList row;
    row.reserve(kDayBookFieldCount);
    row.append(QStringLiteral("0001"));
    row.append(Vals().PlaceholderRowText);
    while (row.size() < kDayBookFieldCount)
        row.append(QString());
    return row;
}

namespace {

// A row as read from a day file, made as the program keeps it: every field
// but the last trimmed, and weight, price and commission with the system's
// decimal character (`foreign` is the other one).
void settleDayBookRow(TextRow& row, const QString& foreign, const QString& decimal) {
    row.trimFields(kDayBookFieldCount - 1);
    for (int f : {DayField::Weight, DayField::Price, DayField::Commission})
        if (row.view(f - 1).contains(foreign))
            LoadedNumberToSystemDecimal(row[f - 1], foreign, decimal);
}

// A day file as read: its bytes (the rows keep their lines in them, with
// where their fields end), its rows settled as the program keeps them, and
// the highest number of each kind they carry.
struct DayFileRead {
    bool read = false;
    QString error;
    QByteArray bytes;
    qsizetype size = 0; // of the file, the first bytes of `bytes`
    std::vector<TextRow> rows;
};

// Reads the day file at `path` into the storage of `bytes` and `rows` when
// they have room for it. Each piece of the file settles its rows and finds
// the numbers they carry while they are at hand, on its own thread. Touches
// nothing of the program's state: it also runs beside the main thread.
DayFileRead readDayFile(const QString& path, QByteArray bytes, std::vector<TextRow> rows,
                        const QString& foreign, const QString& decimal) {
    DayFileRead r;
    r.bytes = std::move(bytes);
    r.rows = std::move(rows);
    r.rows.clear();
    r.read = plat::ReadFileBytes(path, &r.bytes, &r.error, nullptr,
                                 TextRow::RoomPerKilobyte(kDayBookFieldCount));
    r.size = r.bytes.size();
    if (!r.read) return r;
    TextRow::ReadLines(r.bytes, kDayBookFieldCount, r.rows, [&](qsizetype first, qsizetype end) {
        for (qsizetype row = first; row < end; ++row)
            settleDayBookRow(r.rows[size_t(row)], foreign, decimal);
    });
    return r;
}

// A day file read on other threads while the day's lists are made ready,
// with the stamp the file had before it was read. Whoever replaces it waits
// for its reading to end first.
struct DayReadAhead {
    QString path;
    std::optional<plat::FileStamp> stamp;
    std::future<DayFileRead> result;

    DayReadAhead() = default;
    DayReadAhead(const DayReadAhead&) = delete;
    DayReadAhead& operator=(DayReadAhead&& other) noexcept {
        finish();
        path = std::move(other.path);
        stamp = other.stamp;
        result = std::move(other.result);
        return *this;
    }
    ~DayReadAhead() { finish(); }
    void finish() {
        if (result.valid()) result.wait();
    }
};

DayReadAhead& readAhead() {
    return ProgramState<DayReadAhead>();
}

// The day file at `path` as read ahead, when it was and the file has not
// changed since; any other reading ahead is dropped.
std::optional<DayFileRead> takeReadAhead(const QString& path) {
    DayReadAhead ahead;
    ahead = std::move(readAhead());
    if (!ahead.result.valid() || ahead.path != path) return std::nullopt;
    DayFileRead r = ahead.result.get();
    if (!r.read || !ahead.stamp || plat::StampOfFile(plat::ResolvePath(path)) != ahead.stamp)
        return std::nullopt;
    return r;
}

} // namespace

void StartReadingDayFile(const QString& path) {
    // Already on its way: the load checks its stamp.
    if (readAhead().result.valid() && readAhead().path == path) return;
    const QString resolved = plat::ResolvePath(path);
    const std::optional<plat::FileStamp> stamp = plat::StampOfFile(resolved);
    // A day read in the memory of the day it replaces waits for that day to
    // be let go: only a file the memory held could not take is read ahead.
    if (!stamp || stamp->folder ||
        state().bytes.capacity() >=
            stamp->size + 1 +
                (stamp->size + 1023) / 1024 * TextRow::RoomPerKilobyte(kDayBookFieldCount))
        return;
    DayReadAhead ahead;
    ahead.path = path;
    ahead.stamp = stamp;
    auto read = std::make_shared<std::packaged_task<DayFileRead()>>(
        [path, foreign = ForeignChar(), decimal = DecimalChar()] {
            return readDayFile(path, QByteArray(), std::vector<TextRow>(), foreign, decimal);
        });
    ahead.result = read->get_future();
    plat::RunOnThread([read] { (*read)(); });
    readAhead() = std::move(ahead);
}

void ForgetDayReadAhead() {
    readAhead() = DayReadAhead();
}

QStringList ParseDayBookLine(const QString& line) {
    TextRow row = SplitRow(line, kDayBookFieldCount);
    settleDayBookRow(row, ForeignChar(), DecimalChar());
    return row.toList();
}

QString DayBookLine(const QStringList& row) {
    return JoinFields(row);
}

QString DayBookLine(const TextRow& row) {
    QString line;
    AppendJoinedFields(line, row);
    return line;
}

bool LoadDayBook() {
    ListSink* list = Sinks().dayList;
    list->setVisible(false);
    list->clear();
    ForgetIssuedDocumentsRegister();
    InstallNumberOwnerSource();
    InstallCounterSources();

    const QString path = Day().DayFilePath;
    TextTable& t = Data().DayBookTable;
    bool ok = true;
    std::optional<DayFileRead> ahead = takeReadAhead(path);
    // The day this one replaces gives back its rows first: its memory then
    // takes the new day (rows kept elsewhere keep theirs).
    t.resize(kDayBookFieldCount, 0);
    if (ahead || plat::FileExists(path)) {
        DayFileRead r = ahead ? std::move(*ahead)
                              : readDayFile(path, std::move(state().bytes), std::move(t.rows()),
                                            ForeignChar(), DecimalChar());
        t.rows() = std::move(r.rows);
        state().bytes = std::move(r.bytes);
        if (r.read) adoptWrittenRows(path, QByteArrayView(state().bytes.constData(), r.size), t);
        if (!r.read) {
            ok = false;
            state().unreadPath = path;
            loadPlaceholder();
            plat::MsgBox(QStringLiteral("Il file del giorno non si può leggere:") + Vals().NewLine +
                             path + Vals().NewLine + r.error + Vals().NewLine +
                             QStringLiteral("il giorno non viene aperto."),
                         plat::vbExclamation);
        } else if (t.isEmpty()) {
            loadPlaceholder();
        } else {
            const std::vector<TextRow>& rows = t.rows();
            if (rows.size() > size_t(kMaxTableRows))
                plat::MsgBox(QStringLiteral("Attenzione: il file del giorno ha ") +
                                 QString::number(rows.size()) +
                                 QStringLiteral(" righe, più delle 32767 previste.") +
                                 Vals().NewLine + path,
                             plat::vbExclamation);
        }
    } else {
        loadPlaceholder();
    }
    if (ok && samePath(state().unreadPath, path)) state().unreadPath.clear();

    // One line per row; the day-list model writes a line only when it is
    // shown.
    list->appendDayBookRows(t.rowCount());

    DayBookRowCount() = t.rowCount();
    Data().DayBookChanged = false;
    Modes().ListsReloaded = kTrue;
    list->setVisible(true);
    // The year's day files are looked at once the day is in memory: what
    // the look writes (the year's index) comes after the day is whole.
    RefreshYearLedger(FolderOfPath(path), Day().DayKey);
    return ok;
}

namespace {

bool saveDayBook(bool withLastNumbers) {
    DayBookFileState& s = state();
    if (s.saveInProgress) {
        s.saveAskedDuringSave = true;
        s.numbersAskedDuringSave = s.numbersAskedDuringSave || withLastNumbers;
        return true;
    }
    if (samePath(s.unreadPath, Day().DayFilePath)) {
        s.withNextSave.clear(); // not in place without their record
        plat::MsgBox(
            QStringLiteral("Il file del giorno non è stato letto e non viene sovrascritto:") +
                Vals().NewLine + Day().DayFilePath,
            plat::vbExclamation);
        return false;
    }
    const ScopedFlag inProgress(s.saveInProgress);
    bool ok = false;
    do {
        s.saveAskedDuringSave = false;
        ok = writeDayBookOnce(withLastNumbers);
        withLastNumbers = s.numbersAskedDuringSave;
        s.numbersAskedDuringSave = false;
    } while (s.saveAskedDuringSave);
    return ok;
}

} // namespace

bool SaveDayBook() {
    return saveDayBook(false);
}

bool SaveDayBookWithLastNumbers() {
    return saveDayBook(true);
}

namespace {

// A file shorter than this is compared on the calling thread alone.
constexpr qsizetype kMinBytesForTwoThreads = 1 << 20;

// The lines of a day file's bytes, each without its row number (the text
// before its first TAB, which a line of the day book always has). A line
// ends at CR LF; what follows the last one is a line too.
std::vector<std::string_view> linesWithoutRowNumbers(QByteArrayView bytes) {
    std::vector<std::string_view> lines;
    const std::string_view all(bytes.data(), size_t(bytes.size()));
    size_t from = 0;
    while (from < all.size()) {
        size_t end = all.find("\r\n", from);
        const size_t next = end == std::string_view::npos ? all.size() : end + 2;
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(from, end - from);
        const size_t tab = line.find('\t');
        lines.push_back(tab == std::string_view::npos ? std::string_view() : line.substr(tab));
        from = next;
    }
    return lines;
}

// Whether two day files hold the same rows, each with every field but its
// row number, as many times each, in whatever order. Rows in the same place
// in both are paired at once; only the others are sorted (by a hash of their
// bytes, then by the bytes) to be paired. The two files are cut into lines,
// and their rows left over sorted, side by side on a day long enough.
bool sameRowsInAnyOrder(QByteArrayView a, QByteArrayView b) {
    const auto bothFiles = [&](const std::function<void(int)>& work) {
        if (std::max(a.size(), b.size()) < kMinBytesForTwoThreads) {
            work(0);
            work(1);
        } else {
            plat::RunTogether(2, work);
        }
    };
    std::array<std::vector<std::string_view>, 2> lines;
    bothFiles([&](int k) { lines[size_t(k)] = linesWithoutRowNumbers(k == 0 ? a : b); });
    if (lines[0].size() != lines[1].size()) return false;
    using Keyed = std::pair<size_t, std::string_view>;
    std::array<std::vector<Keyed>, 2> rest;
    for (size_t i = 0; i < lines[0].size(); ++i) {
        if (lines[0][i] == lines[1][i]) continue;
        rest[0].emplace_back(0, lines[0][i]);
        rest[1].emplace_back(0, lines[1][i]);
    }
    bothFiles([&](int k) {
        std::vector<Keyed>& rows = rest[size_t(k)];
        const std::hash<std::string_view> hash;
        for (Keyed& row : rows)
            row.first = hash(row.second);
        std::sort(rows.begin(), rows.end());
    });
    return rest[0] == rest[1];
}

// The bytes a save would write of a day file as the program reads it: its
// rows settled as LoadDayBook settles them (blanks around a field dropped,
// the system's decimal character), so that what reading alone changes is
// no change of the day. `fileBytes` keeps the rows' lines.
QByteArray savedAsRead(QByteArray& fileBytes) {
    TextTable rows(kDayBookFieldCount, 0);
    const QString foreign = ForeignChar(), decimal = DecimalChar();
    TextRow::ReadLines(fileBytes, kDayBookFieldCount, rows.rows(),
                       [&](qsizetype first, qsizetype end) {
                           for (qsizetype r = first; r < end; ++r)
                               settleDayBookRow(rows.rows()[size_t(r)], foreign, decimal);
                       });
    return dayBookBytes(rows).bytes;
}

} // namespace

bool DayBookUnsaved() {
    const DayBookFileState& s = state();
    const QString path = Day().DayFilePath;
    // A save that is refused or cannot be judged is still offered.
    if (path.isEmpty() || samePath(s.unreadPath, path)) return true;
    if (!s.withNextSave.isEmpty() || IssuedDocumentsToWrite()) return true;
    const bool counters = !LastNumbersFileUnreadable() && !Paths().LastNumbersFilePath.isEmpty();
    if (counters && LastNumbersPending()) return true;
    const DayFileBytes day = dayBookBytes(Data().DayBookTable);
    // The counters the save would raise from what the rows carry. Another
    // day of the year that carries more (a file copied into the folder by
    // hand) is no change of this day's: the day's next save settles the
    // counters with it all the same.
    if (counters && WouldRaise(Day().DayKey, day.documents, RaiseCounts::DocumentsAlone).any())
        return true;
    QByteArray onDisk;
    if (!plat::FileExists(path) || !plat::ReadFileBytes(path, &onDisk)) return true;
    // What the file holds counts, not the order of its rows: a window that
    // sorted the day, saved it and put the rows back in their order (and
    // numbered them again) leaves nothing to save. Nor does a blank around a
    // field that the day's reading dropped (a file written elsewhere).
    if (onDisk == day.bytes || sameRowsInAnyOrder(onDisk, day.bytes)) return false;
    const QByteArray asRead = savedAsRead(onDisk);
    return asRead != day.bytes && !sameRowsInAnyOrder(asRead, day.bytes);
}

void CopyDayBookToWork(int fields, int rows) {
    const TextTable& src = Data().DayBookTable;
    TextTable& work = Data().WorkTable;
    work.resize(fields, rows);
    const int nr = std::min(rows, src.rowCount());
    const int nf = std::min(fields, src.fieldCount());
    for (int r = 1; r <= nr; ++r) {
        const TextRow& from = src.row(r);
        TextRow& to = work.row(r);
        if (from.size() == to.size()) {
            to = from;
            continue;
        }
        QStringList& cells = to.cells();
        for (int f = 0; f < nf; ++f)
            cells[f] = from.at(f);
    }
}
