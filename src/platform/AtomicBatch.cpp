#include "platform/AtomicBatch.h"

#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/WriteSteps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plat {

namespace {

// The reason of the system call that just failed on `path`, in words.
QString systemError(const QString& path) {
    return FileErrorText(errno, path);
}

// The real place of a file, every link on its way resolved (a file still to
// be made: its folder's real place and its name); empty when its folder is
// missing.
QString realPath(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

// Whether a real path lies in a folder (given as a real path too).
bool liesIn(const QString& real, const QString& folder) {
    return real == folder || real.startsWith(folder + QLatin1Char('/'));
}

#ifdef Q_OS_UNIX
// How many temporaries a commit keeps open from their write to their sync,
// instead of opening each again by name to sync it: a part of the
// process's open-file limit, the rest left to everything else.
int keptOpenAtMost() {
    static const int most = [] {
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
        return int(std::min<rlim_t>(limit.rlim_cur / 4, 4096));
    }();
    return most;
}

// Runs `sync` (fsync or fdatasync) on a file opened again by name; false,
// with the system's reason, when it could not be opened or synced.
template <class SyncCall> bool syncByName(const QString& name, SyncCall sync, QString* why) {
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || sync(fd) != 0) {
        *why = systemError(name);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Runs `sync` on a temporary through the descriptor its write kept open
// (closed after, its close checked as well), or opened again by name.
template <class SyncCall>
bool syncTemporary(int& fd, const QString& name, SyncCall sync, QString* why) {
    if (fd < 0) return syncByName(name, sync, why);
    const bool synced = sync(fd) == 0;
    if (!synced) *why = systemError(name);
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (synced && !closed) *why = systemError(name);
    return synced && closed;
}
#endif

bool& linksRefused() {
    static bool refused = false;
    return refused;
}

// Syncs waited for at once, at the most: one on the calling thread and one
// on each helper.
constexpr qsizetype kSyncsAtOnce = 8;

// Runs syncs, sync(0) .. sync(count - 1), all at once: the calling thread
// makes sync(0) (a caller puts its largest file there), a background thread
// each of the others (past kSyncsAtOnce, the helpers take the rest in turn).
// Nothing orders one file's or folder's sync before another's. The disk takes
// syncs that arrive together in about the time of one: the file system
// commits their changes in one go and the disk empties its cache once for
// all, where syncs made one after another wait for a commit and an emptying
// each. The reason of each that failed, by index.
QHash<int, QString> syncInTurn(qsizetype count, const std::function<bool(int, QString*)>& sync) {
    std::vector<QString> why(static_cast<size_t>(count));
    std::vector<char> failed(static_cast<size_t>(count), 0);
    const auto one = [&](qsizetype i) { failed[size_t(i)] = !sync(int(i), &why[size_t(i)]); };
    const qsizetype helpers = std::min(count, kSyncsAtOnce) - 1;
    // Helper t (from 1) makes syncs t, t + helpers, ...
    RunTogether(int(helpers + 1), [&](int t) {
        if (t == 0) {
            one(0);
            return;
        }
        for (qsizetype i = t; i < count; i += helpers)
            one(i);
    });
    QHash<int, QString> out;
    for (qsizetype i = 0; i < count; ++i)
        if (failed[size_t(i)]) out.insert(int(i), why[size_t(i)]);
    return out;
}

// Syncs folders after renames, one after another on the calling thread:
// the first waits for the file system to commit the renames, which takes
// them all, and each further one finds that done and only has the disk
// empty its cache. A thread of its own for each would cost more on a busy
// machine, where a thread woken waits for a processor longer than that.
// The reason of each that failed, by folder.
QHash<QString, QString> syncFoldersTogether(const QStringList& folders) {
    QHash<QString, QString> out;
    for (const QString& folder : folders) {
        QString why;
        if (!writer::SyncFolder(folder, &why)) out.insert(folder, why);
    }
    return out;
}

// The folders files were renamed into (folder -> those files' targets) that
// a planned test fault of a target fails (with its reason, into `failed`);
// gives the others.
QStringList foldersNotFaulted(const QHash<QString, QStringList>& targetsIn,
                              QHash<QString, QString>& failed) {
    QStringList toSync;
    for (auto it = targetsIn.cbegin(); it != targetsIn.cend(); ++it) {
        QString why;
        if (std::any_of(it->cbegin(), it->cend(), [&why](const QString& target) {
                return writer::FaultAt(WriteStage::FolderSync, target, &why);
            }))
            failed.insert(it.key(), why);
        else
            toSync << it.key();
    }
    return toSync;
}

// Syncs the folders files were renamed into (folder -> those files' targets),
// each once; a planned test fault of a target fails its folder. The
// reason of each that failed, by folder.
QHash<QString, QString> syncFoldersOfTargets(const QHash<QString, QStringList>& targetsIn) {
    QHash<QString, QString> failed;
    const QStringList toSync = foldersNotFaulted(targetsIn, failed);
    failed.insert(syncFoldersTogether(toSync));
    return failed;
}

// How a list fingerprints its files' contents. Pieces: each piece of
// kHashPiece bytes gets its digest (quickDigest) and the fingerprint is the
// BLAKE2b digest of those digests in order, made from the bytes a commit
// writes (no read of what was written). The fingerprint only tells a file's
// new contents from its old ones after a crash, with nobody forging either,
// so a piece's digest is made for speed: a megabyte in a fraction of a
// millisecond, where a cryptographic one took most of a day save's
// processor time.
// BlakePieces: the same with BLAKE2b digests of the pieces, what the lists
// of the version before wrote ("VELMORINA GRUPPO 3"); Whole: SHA-256 of the
// whole contents, the version before that ("VELMORINA GRUPPO 2"). A start
// still finishes those the same way.
enum class FileHash { Pieces, BlakePieces, Whole };
constexpr qsizetype kHashPiece = qsizetype(1) << 20;
constexpr QLatin1StringView kBlakePiecesFirstLine{"VELMORINA GRUPPO 3"};
constexpr QLatin1StringView kWholeHashFirstLine{"VELMORINA GRUPPO 2"};

// A 256-bit digest of a piece: four lanes take the piece's 8-byte words in
// turn (little-endian, so every machine comes to the same digest). A step
// adds an odd multiple of the word, rotates and multiplies by an odd number:
// one to one in the word and in the lane, so two contents that differ in
// one word never meet in its lane. The end mixes the lanes with each other
// and with the length, so a tail of zero bytes counts too.
QByteArray quickDigest(QByteArrayView piece) {
    constexpr quint64 kWord = 0x9E3779B97F4A7C15ull, kLane = 0xC2B2AE3D27D4EB4Full,
                      kMix1 = 0xFF51AFD7ED558CCDull, kMix2 = 0xC4CEB9FE1A85EC53ull;
    quint64 lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                       0x082EFA98EC4E6C89ull};
    const auto step = [](quint64 acc, quint64 word) {
        return std::rotl(acc + word * kWord, 29) * kLane;
    };
    const char* at = piece.data();
    const qsizetype size = piece.size();
    const qsizetype stripes = size / 32;
    for (qsizetype s = 0; s < stripes; ++s, at += 32)
        for (int l = 0; l < 4; ++l)
            lane[l] = step(lane[l], qFromLittleEndian<quint64>(at + 8 * l));
    // The words of the last part stripe, then its bytes, zero-padded.
    const qsizetype rest = size - stripes * 32;
    int l = 0;
    for (qsizetype w = 0; w + 8 <= rest; w += 8, ++l, at += 8)
        lane[l] = step(lane[l], qFromLittleEndian<quint64>(at));
    if (const qsizetype bytes = rest % 8) {
        uchar last[8] = {};
        std::memcpy(last, at, size_t(bytes));
        lane[l] = step(lane[l], qFromLittleEndian<quint64>(last));
    }
    const auto avalanche = [](quint64 x) {
        x = (x ^ (x >> 33)) * kMix1;
        x = (x ^ (x >> 29)) * kMix2;
        return x ^ (x >> 32);
    };
    QByteArray out(32, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i) {
        const quint64 mixed = avalanche(lane[i] ^ std::rotl(lane[(i + 1) % 4], 17) ^
                                        (quint64(size) * kWord) ^ quint64(i));
        qToLittleEndian(mixed, out.data() + 8 * i);
    }
    return out;
}

QByteArray pieceDigest(QByteArrayView piece, FileHash how) {
    return how == FileHash::BlakePieces
               ? QCryptographicHash::hash(piece, QCryptographicHash::Blake2b_256)
               : quickDigest(piece);
}

// The fingerprint from the digests of the pieces, in order.
QByteArray fingerprintOfPieces(const QList<QByteArray>& digests) {
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    for (const QByteArray& d : digests)
        hash.addData(d);
    return hash.result().toHex();
}

} // namespace

AtomicBatch::AtomicBatch(Sync sync) : sync_(sync) {}

AtomicBatch::~AtomicBatch() {
    // A commit stopped half-way (a test's kill) leaves no descriptor open.
    for (File& f : files_)
        closeTemporary(f);
}

void AtomicBatch::closeTemporary(File& f) {
#ifdef Q_OS_UNIX
    if (f.fd >= 0) ::close(f.fd);
#endif
    f.fd = -1;
}

int AtomicBatch::newGroup() {
    return groups_++;
}

int AtomicBatch::add(const QString& path, const QByteArray& bytes, int group) {
    File f;
    f.path = path;
    f.bytes = bytes;
    f.group = group;
    files_.append(std::move(f));
    return int(files_.size()) - 1;
}

int AtomicBatch::addLines(const QString& path, const QStringList& lines, int group) {
    return add(path, LinesBytes(lines), group);
}

QByteArray AtomicBatch::LinesBytes(const QStringList& lines) {
    return writer::LinesBytes(lines);
}

QStringList AtomicBatch::errors() const {
    QStringList out;
    for (const File& f : files_)
        if (!f.ok) out << f.error;
    return out;
}

QList<AtomicBatch::File*> AtomicBatch::pending() {
    QList<File*> out;
    for (int i = committed_; i < files_.size(); ++i)
        out << &files_[i];
    committed_ = int(files_.size());
    return out;
}

bool AtomicBatch::commit() {
    const QList<File*> files = pending();
    letters_ = writer::RandomLetters();
    // A group a crash left half done in a folder written now is finished
    // first, so that its late renames cannot come after this commit's and
    // put older contents over newer ones.
    // Each folder is resolved once, however many files it takes.
    QSet<QString> given;
    for (const File* f : files)
        given.insert(
            QFileInfo(QString(f->path).replace(QLatin1Char('\\'), QLatin1Char('/'))).path());
    QSet<QString> folders;
    for (const QString& folder : given)
        folders.insert(ResolvePath(folder));
    for (const QString& folder : folders)
        FinishInterruptedGroups(folder, 0);
    // The temporaries, the kept old files of the groups of several files and
    // their list are all made first, then brought to the disk in one wait:
    // the list goes in place only once all of them are there.
    writeAndFingerprint(files);
    failBrokenGroups(files);
    ListDraft draft = draftRenameList(files);
    syncTemporaries(files, draft);
    failBrokenGroups(files);
    // The list removed by an earlier commit is on the disk before this one
    // changes anything there.
    WaitForFoldersSettled();
    const QString list = placeRenameList(draft);
    putInPlace(files, draft.listed, list);
    bool all = true;
    for (File* f : files) {
        if (f->supersededBy >= 0) {
            const File& later = files_[f->supersededBy];
            f->ok = later.ok;
            f->error = later.error;
            f->reason = later.reason;
            f->forGroup = later.forGroup;
            f->leftForStart = later.leftForStart;
        }
        f->bytes.clear();
        all = all && f->ok;
    }
    return all;
}

void AtomicBatch::failFile(File& f, const QString& why, bool forGroup) {
    closeTemporary(f);
    if (!f.temp.isEmpty()) QFile::remove(f.temp);
    f.temp.clear();
    f.ok = false;
    f.forGroup = forGroup;
    f.reason = why;
    f.error = (forGroup ? QStringLiteral("non scritto: ") : QString()) + why +
              QStringLiteral(": ") + f.path;
}

void AtomicBatch::failForGroup(File& f, const QString& cause) {
    failFile(f, cause, true);
}

QString AtomicBatch::causeOf(const QList<const File*>& failed) {
    QStringList named;
    for (const File* f : failed)
        named << f->path + QStringLiteral(" (") + f->reason + QLatin1Char(')');
    if (named.size() == 1)
        return QStringLiteral("il file ") + named.first() +
               QStringLiteral(" dello stesso gruppo non si è potuto scrivere");
    return QStringLiteral("i file ") + named.join(QStringLiteral(", ")) +
           QStringLiteral(" dello stesso gruppo non si sono potuti scrivere");
}

void AtomicBatch::writeTemporaries(const QList<File*>& files) {
    // Names are matched without regard to case against one listing of each
    // folder: resolving a new name on its own lists its folder, once per
    // file, which for a day's thousands of pages costs more than the writes.
    QHash<QString, QHash<QString, QString>> listings; // folder -> lower-case name -> name
    QHash<QString, QSet<QString>> present;            // folder -> lower-case name of anything there
    QHash<QString, QString> resolvedFolders;
    for (File* f : files) {
        const QFileInfo given(QString(f->path).replace(QLatin1Char('\\'), QLatin1Char('/')));
        const QString folder = given.path();
        auto dir = resolvedFolders.constFind(folder);
        if (dir == resolvedFolders.constEnd()) {
            dir = resolvedFolders.insert(folder, ResolvePath(folder));
            QHash<QString, QString>& names = listings[*dir];
            for (const QString& name : QDir(*dir).entryList(QDir::Files | QDir::Hidden |
                                                            QDir::System | QDir::NoDotAndDotDot))
                names.insert(name.toLower(), name);
            QSet<QString>& there = present[*dir];
            for (const QString& name : QDir(*dir).entryList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::System | QDir::NoDotAndDotDot))
                there.insert(name.toLower());
        }
        const QString existing = listings.value(*dir).value(given.fileName().toLower());
        f->listed = present.value(*dir).contains(given.fileName().toLower());
        // An existing file goes through the writer's own resolution (links).
        f->target = existing.isEmpty() ? *dir + QLatin1Char('/') + given.fileName()
                                       : writer::Target(*dir + QLatin1Char('/') + existing);
        QString why;
        if (!writer::Allowed(f->target, f->path, &why)) {
            f->ok = false;
            f->reason = why;
            f->error = why;
        }
    }
    // Nothing of a group that cannot be written whole is written.
    refuseGroupsLeavingTheFolder(files);
    failBrokenGroups(files);
    QHash<QString, File*> grouped; // target -> the file of a group that writes it
    const int mask = permissions_ == Permissions::Normal ? writer::CreationMask() : -1;
    [[maybe_unused]] int keptOpen = 0;
    for (File* f : files) {
        if (!f->ok) continue;
        QString why;
        // A group's temporaries are named with the commit's letters, so that
        // the start can tell them from the names alone. The same target
        // twice in one commit takes the later contents, as files written
        // one after the other would.
        QString name;
        if (f->group >= 0) {
            if (File* earlier = grouped.value(f->target)) {
                closeTemporary(*earlier);
                if (!earlier->temp.isEmpty()) QFile::remove(earlier->temp);
                earlier->temp.clear();
                earlier->supersededBy = int(f - files_.data());
            }
            grouped.insert(f->target, f);
            name = writer::TemporaryPath(f->target, letters_);
        }
        QFile tmp;
        int fd = -1;
        if (!writer::WriteTemporary(f->target, f->bytes, tmp, &why, permissions_, name, mask,
                                    &fd)) {
            failFile(*f, why);
            continue;
        }
#ifdef Q_OS_UNIX
        if (fd >= 0) {
            f->temp = name;
            startWriteBack(fd);
            // Kept open for its sync, while the commit keeps few enough.
            if (keptOpen < keptOpenAtMost()) {
                f->fd = fd;
                ++keptOpen;
                continue;
            }
            if (::close(fd) != 0) failFile(*f, FileErrorText(errno, f->temp));
            continue;
        }
#endif
        f->temp = tmp.fileName();
        startWriteBack(tmp.handle());
        // Written through Qt's file (permissions kept from the old file):
        // closed now and opened again to sync.
        tmp.close();
        if (tmp.error() != QFileDevice::NoError) failFile(*f, tmp.errorString());
    }
}

void AtomicBatch::startWriteBack(int written) const {
#ifdef Q_OS_LINUX
    // Files synced each on its own (a few of them): their way to the disk
    // starts as each is written, so the syncs after find every one on the
    // disk's way and the first sync's journal commit takes them all, where
    // each sync would otherwise start its own file and wait for a commit of
    // its own. A batch synced by file system has the sync do it.
    if (sync_ == Sync::EachFile && written >= 0)
        ::sync_file_range(written, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(written);
#endif
}

void AtomicBatch::writeAndFingerprint(const QList<File*>& files) {
    writeTemporaries(files);
    // Only a group of several files gets a list, and only its files need a
    // fingerprint: made from the bytes just written, still in memory, never
    // read back from the disk.
    QHash<int, int> counts;
    for (const File* f : files)
        if (f->group >= 0) ++counts[f->group];
    for (File* f : files) {
        if (f->group < 0 || counts.value(f->group) < 2) continue;
        QList<QByteArray> digests;
        const qsizetype size = f->bytes.size();
        for (qsizetype at = 0; at < size; at += kHashPiece)
            digests << pieceDigest(
                QByteArrayView(f->bytes.constData() + at, std::min(kHashPiece, size - at)),
                FileHash::Pieces);
        // Every listed file has its fingerprint, an empty one too (no pieces).
        f->fingerprint = fingerprintOfPieces(digests);
    }
}

void AtomicBatch::syncTemporaries(const QList<File*>& files, ListDraft& draft) {
    for (File* f : files) {
        QString why;
        if (f->ok && f->supersededBy < 0 && writer::FaultAt(WriteStage::Commit, f->target, &why))
            failFile(*f, why);
    }
    if (!draft.temp.isEmpty()) {
        QString why;
        if (writer::FaultAt(WriteStage::Commit, draft.path, &why)) dropDraftTemp(draft, why);
    }
    // The folders of the kept old files and marks (the list's temporary's
    // among them): their new names reach the disk in the same wait.
    const QStringList folders = draft.folders;
#ifdef Q_OS_UNIX
    Sync sync = sync_;
#ifndef Q_OS_LINUX
    sync = Sync::EachFile; // no syncfs elsewhere
#endif
    QList<File*> toSync;
    for (File* f : files)
        if (f->ok && !f->temp.isEmpty()) toSync << f;
    // The largest file first (syncInTurn), the order of the others kept.
    std::stable_sort(toSync.begin(), toSync.end(), [](const File* a, const File* b) {
        return a->bytes.size() > b->bytes.size();
    });
    // After the files: the list's temporary, then the folders.
    const qsizetype listAt = toSync.size();
    const qsizetype foldersAt = listAt + (draft.temp.isEmpty() ? 0 : 1);
    const auto syncOther = [&](qsizetype i, QString* why) {
        if (i < foldersAt) return syncByName(draft.temp, ::fsync, why);
        return writer::SyncFolder(folders[i - foldersAt], why);
    };
    QHash<int, QString> failed;
    if (sync == Sync::FileSystem) {
#ifdef Q_OS_LINUX
        // One sync per file system: the folders' devices tell them apart.
        QSet<QString> seen;
        QSet<dev_t> synced;
        QStringList written = folders;
        for (const File* f : toSync)
            written << QFileInfo(f->temp).absolutePath();
        for (const QString& folder : written) {
            if (seen.contains(folder)) continue;
            seen.insert(folder);
            const int fd =
                ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0) {
                if (fd >= 0) ::close(fd);
                continue; // each file's own sync below still reports it
            }
            if (!synced.contains(st.st_dev)) {
                synced.insert(st.st_dev);
                ::syncfs(fd); // its errors reach each file's fdatasync below
            }
            ::close(fd);
        }
#endif
        // The data is on the disk by now; fdatasync of each file costs little
        // and reports a write-back error of that very file.
        for (qsizetype i = 0; i < listAt; ++i) {
            QString why;
            if (!syncTemporary(toSync[i]->fd, toSync[i]->temp, ::fdatasync, &why))
                failed.insert(int(i), why);
        }
        for (qsizetype i = listAt; i < foldersAt + folders.size(); ++i) {
            QString why;
            if (!syncOther(i, &why)) failed.insert(int(i), why);
        }
    } else {
        failed = syncInTurn(foldersAt + folders.size(), [&](int i, QString* why) {
            return i < listAt ? syncTemporary(toSync[i]->fd, toSync[i]->temp, ::fsync, why)
                              : syncOther(i, why);
        });
    }
    for (auto it = failed.cbegin(); it != failed.cend(); ++it) {
        if (it.key() < listAt)
            failFile(*toSync[it.key()], it.value());
        else if (it.key() < foldersAt)
            dropDraftTemp(draft, it.value());
        else
            draft.unsynced.insert(folders[it.key() - foldersAt], it.value());
    }
#else
    Q_UNUSED(folders);
#endif
    // Every temporary is closed by now; one the syncs did not reach is
    // closed here.
    for (File* f : files)
        closeTemporary(*f);
}

void AtomicBatch::failBrokenGroups(const QList<File*>& files) {
    QMap<int, QList<const File*>> failed; // group -> its files that failed on their own
    for (const File* f : files)
        if (!f->ok && !f->forGroup && f->group >= 0 && f->supersededBy < 0) failed[f->group] << f;
    if (failed.isEmpty()) return;
    for (File* f : files)
        if (f->ok && f->supersededBy < 0 && failed.contains(f->group))
            failForGroup(*f, causeOf(failed.value(f->group)));
}

void AtomicBatch::refuseGroupsLeavingTheFolder(const QList<File*>& files) {
    // Only a group of several files gets a list, and the start obeys a list
    // only inside the program folder: a file of such a group that is, or is
    // a link to, a file elsewhere is refused before anything is written.
    QHash<int, QSet<QString>> targets;
    for (const File* f : files)
        if (f->ok && f->group >= 0) targets[f->group].insert(f->target);
    const QString app = realPath(AppFolder());
    if (app.isEmpty()) return;
    const QString appGiven = QDir::cleanPath(AppFolder());
    QHash<QString, QString> realFolders; // one look per folder: a day has thousands of pages
    for (File* f : files) {
        if (!f->ok || f->group < 0 || targets.value(f->group).size() < 2) continue;
        const QFileInfo info(f->target);
        QString real;
        // A file its folder's listing did not hold is no link.
        if (f->listed && info.isSymLink()) {
            real = realPath(f->target);
        } else {
            auto folder = realFolders.constFind(info.path());
            if (folder == realFolders.constEnd())
                folder = realFolders.insert(info.path(),
                                            QFileInfo(info.absolutePath()).canonicalFilePath());
            if (!folder->isEmpty()) real = *folder + QLatin1Char('/') + info.fileName();
        }
        if (real.isEmpty() || liesIn(real, app)) continue; // a missing folder fails by itself
        const QString given = QDir::cleanPath(QFileInfo(f->path).absoluteFilePath());
        failFile(*f, liesIn(given, appGiven)
                         ? QStringLiteral("collegamento a un file fuori dalla cartella del "
                                          "programma (") +
                               real + QLatin1Char(')')
                         : QStringLiteral("fuori dalla cartella del programma"));
    }
}

namespace {

std::function<void(const QString&)>& stepHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

void AtomicBatch::SetStepHook(std::function<void(const QString& step)> hook) {
    stepHook() = std::move(hook);
}

void AtomicBatch::Step(const QString& step) {
    if (stepHook() && !WritingBehind()) stepHook()(step);
}

void AtomicBatch::SetWriteHook(std::function<void(const QString& path)> hook) {
    writer::SetWriteHook(std::move(hook));
}

void AtomicBatch::SetLinksRefused(bool refused) {
    linksRefused() = refused;
}

namespace {

// The list of a commit's groups: a first line, one line per file (target
// relative to the list's folder, group, fingerprint of the new contents,
// "v" when the target existed and was kept under a second name, "r" when it
// existed and is kept by renaming it just before its new contents take its
// place, or "n" when it is new; TAB
// between, in UTF-8) and a last line with the fingerprint of every byte
// before it, so a list that is cut short or changed anywhere is known.
// The first line tells how the files' fingerprints are made (FileHash);
// the check line is always SHA-256.
constexpr QLatin1StringView kListMark{".~vmgruppo"};
constexpr QLatin1StringView kListFirstLine{"VELMORINA GRUPPO 4"};
constexpr QLatin1StringView kListCheck{"CONTROLLO "};
constexpr qsizetype kLetters = 6;

// A name ending with `mark` and the six letters or digits a unique name
// gets (a list of renames, a list already told).
bool endsWithMarkAndLetters(const QString& name, QLatin1StringView mark) {
    const qsizetype at = name.lastIndexOf(mark);
    if (at <= 0 || name.size() - at - mark.size() != kLetters) return false;
    for (const QChar c : QStringView(name).sliced(at + mark.size()))
        if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter()))) return false;
    return true;
}

QByteArray fingerprint(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The fingerprint of a file's contents; nothing when it is missing or
// cannot be read.
std::optional<QByteArray> fingerprintOfFile(const QString& path, FileHash how) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    if (how == FileHash::Whole) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!hash.addData(&f) || f.error() != QFileDevice::NoError) return std::nullopt;
        return hash.result().toHex();
    }
    QList<QByteArray> digests;
    QByteArray piece(kHashPiece, Qt::Uninitialized);
    for (;;) {
        // A piece is read whole, however the system hands out the bytes.
        qsizetype filled = 0;
        while (filled < kHashPiece) {
            const qint64 n = f.read(piece.data() + filled, kHashPiece - filled);
            if (n < 0) return std::nullopt;
            if (n == 0) break;
            filled += qsizetype(n);
        }
        if (filled == 0) break;
        digests << pieceDigest(QByteArrayView(piece.constData(), filled), how);
        if (filled < kHashPiece) break;
    }
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return fingerprintOfPieces(digests);
}

bool isThere(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool renameFile(const QString& from, const QString& to, QString* why) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *why = systemError(to);
    return false;
}

// How the old file of a target is kept while the list is on the disk.
enum class Kept {
    Linked,   // a second name of the same file, made now
    ByRename, // the file itself, renamed to the kept name just before its
              // new contents take its place (a file system without second
              // names, as FAT): nothing is copied
    Failed,
};

// Keeps the file at `target` also under `kept`, or says it is to be kept by
// renaming it.
Kept keepOldFile(const QString& target, const QString& kept, QString* why) {
#ifdef Q_OS_UNIX
    int error = EPERM;
    if (!linksRefused()) {
        if (::link(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) == 0)
            return Kept::Linked;
        error = errno;
    }
    if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EMLINK &&
        error != EXDEV) {
        *why = FileErrorText(error, kept);
        return Kept::Failed;
    }
    struct stat st {};
    if (::lstat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return Kept::ByRename;
    // Anything but a plain file (a folder in the file's place) is not kept:
    // the reason is the one reading it gives.
    QFile old(target);
    *why = old.open(QIODevice::ReadOnly) ? FileErrorText(error, kept) : old.errorString();
    return Kept::Failed;
#else
    Q_UNUSED(target);
    Q_UNUSED(kept);
    Q_UNUSED(why);
    return Kept::ByRename;
#endif
}

// The mark of a target the group makes new: only its name counts. A second
// name of the new file's temporary costs one call where a file of its own
// costs two; on a file system without second names it is an empty file.
bool makeMark(const QString& mark, const QString& temp, QString* why) {
#ifdef Q_OS_UNIX
    if (!linksRefused() &&
        ::link(QFile::encodeName(temp).constData(), QFile::encodeName(mark).constData()) == 0)
        return true;
#else
    Q_UNUSED(temp);
#endif
    QFile f(mark);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    *why = FileErrorText(errno, mark);
    return false;
}

// Removes one name of a file, without a look first.
void removeName(const QString& name) {
#ifdef Q_OS_UNIX
    ::unlink(QFile::encodeName(name).constData());
#else
    QFile::remove(name);
#endif
}

// Groups whose renames are all made and whose list waits, on a thread of
// its own, for those renames to reach the disk before it goes (the letters
// of each), and the lists of those whose folder sync failed: the disk may
// not keep their renames, so the list stays until a folder sync holds.
struct SettlingLists {
    std::mutex mutex;
    QSet<QString> letters;
    QStringList unsettled;
};

// Never destroyed: a settling thread may outlive the program's static objects.
SettlingLists& settlingLists() {
    static SettlingLists* lists = new SettlingLists;
    return *lists;
}

bool isSettling(const QString& letters) {
    SettlingLists& s = settlingLists();
    std::lock_guard lock(s.mutex);
    return s.letters.contains(letters);
}

// Finishes the groups whose renames a failed folder sync left unsure, as
// the start would (all their files are new by now): their folders are
// synced again and the list goes when that holds; otherwise it stays for
// the next start.
void finishUnsettledLists() {
    QStringList lists;
    {
        SettlingLists& s = settlingLists();
        std::lock_guard lock(s.mutex);
        lists.swap(s.unsettled);
    }
    for (const QString& list : std::as_const(lists))
        if (QFileInfo::exists(list))
            AtomicBatch::FinishInterruptedGroups(QFileInfo(list).absolutePath(), 0);
}

// One file of a group as its list (or, for a damaged list, the names of its
// files) gives it.
struct Member {
    QString target;
    QString temp;
    QString keep; // the kept old file ("v", "r") or the mark of a new one ("n")
    bool existed = false;
    bool keptByRename = false; // "r": the keep is the old file, moved late
    int group = 0;
    QByteArray fingerprint;           // of the new contents; empty when not known
    FileHash hash = FileHash::Pieces; // how its list fingerprints contents
};

Member memberOf(const QString& target, const QString& letters, bool existed) {
    Member m;
    m.target = target;
    m.temp = writer::TemporaryPath(target, letters);
    m.keep =
        existed ? writer::BackupPath(target, letters) : writer::AbsentMarkPath(target, letters);
    m.existed = existed;
    return m;
}

// Where a file of a list's group stands: its rename still to come (the
// temporary holds the new contents, the target is the one the group found),
// done (the target holds the new contents), the target old with no
// temporary left (a group put back), or none of these.
enum class State { Pending, Done, Old, Conflict };

State stateOf(const Member& m, QString* why) {
    if (isThere(m.temp)) {
        if (fingerprintOfFile(m.temp, m.hash) != m.fingerprint) {
            *why = QStringLiteral("il file temporaneo non è quello dell'elenco: ") + m.temp;
            return State::Conflict;
        }
        const bool targetThere = isThere(m.target);
        if (m.existed && !isThere(m.keep)) {
            // An old file kept by renaming it is moved only just before its
            // new contents take its place: it is still where it was.
            if (m.keptByRename && targetThere) return State::Pending;
            *why = QStringLiteral("manca la copia del file precedente: ") + m.keep;
            return State::Conflict;
        }
        // A target saved again after the list was written keeps that save.
        if (targetThere && (!m.existed || fingerprintOfFile(m.target, m.hash) !=
                                              fingerprintOfFile(m.keep, m.hash))) {
            *why =
                QStringLiteral("il file è stato salvato di nuovo dopo l'interruzione: ") + m.target;
            return State::Conflict;
        }
        return State::Pending;
    }
    return fingerprintOfFile(m.target, m.hash) == m.fingerprint ? State::Done : State::Old;
}

// Puts one file back as it was before its group: the new contents go back
// to the temporary's name (kept, not lost), the kept old file returns.
bool putBack(const Member& m, QString* why) {
    if (!isThere(m.keep)) {
        // An old file to be kept by renaming it that was not moved yet is
        // where it was, untouched: its new contents never took its place.
        if (m.keptByRename) return true;
        // Without the kept file (or the mark) nothing shows what the file
        // was: it is left as it is.
        *why = QStringLiteral("manca la copia del file precedente: ") + m.keep;
        return false;
    }
    if (isThere(m.target) && !isThere(m.temp) && !renameFile(m.target, m.temp, why)) return false;
    if (m.existed && !isThere(m.target)) {
        if (m.keptByRename) return renameFile(m.keep, m.target, why);
#ifdef Q_OS_UNIX
        if (::link(QFile::encodeName(m.keep).constData(),
                   QFile::encodeName(m.target).constData()) == 0)
            return true;
#endif
        QFile kept(m.keep);
        if (!kept.copy(m.target)) {
            *why = kept.errorString() + QStringLiteral(": ") + m.target;
            return false;
        }
    }
    return true;
}

// A list read whole and checked; *why says what is wrong with it otherwise,
// and *outside (when given) gets every file it names outside `root`, links
// resolved.
std::optional<QList<Member>> readList(const QString& listPath, const QString& root,
                                      const QString& letters, QString* why,
                                      QStringList* outside = nullptr) {
    QByteArray bytes;
    QString error;
    if (!ReadFileBytes(listPath, &bytes, &error)) {
        *why = QStringLiteral("elenco non leggibile (") + error + QLatin1Char(')');
        return std::nullopt;
    }
    const auto damaged = [why](const char* what) {
        *why = QStringLiteral("elenco danneggiato (") + QLatin1String(what) + QLatin1Char(')');
        return std::nullopt;
    };
    const qsizetype checkAt =
        bytes.lastIndexOf(QByteArrayView("\n" + QByteArray(kListCheck.data(), kListCheck.size())));
    if (!bytes.endsWith('\n') || checkAt < 0) return damaged("incompleto");
    const QByteArray body = bytes.left(checkAt + 1);
    const QByteArray check = bytes.mid(checkAt + 1 + kListCheck.size()).chopped(1);
    if (check != fingerprint(body)) return damaged("controllo non corrispondente");
    QList<QByteArray> lines = body.split('\n');
    lines.removeLast(); // after the last line end
    if (lines.isEmpty()) return damaged("intestazione");
    FileHash hash = FileHash::Pieces;
    if (lines.first() == QByteArrayView(kBlakePiecesFirstLine))
        hash = FileHash::BlakePieces;
    else if (lines.first() == QByteArrayView(kWholeHashFirstLine))
        hash = FileHash::Whole;
    else if (lines.first() != QByteArrayView(kListFirstLine))
        return damaged("intestazione");
    const QDir folder = QFileInfo(listPath).absoluteDir();
    const QString inside = QDir::cleanPath(root) + QLatin1Char('/');
    const QString realRoot = realPath(root);
    QList<Member> members;
    QSet<QString> targets;
    QStringList out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        bool groupOk = false;
        const int group = fields.size() == 4 ? fields[1].toInt(&groupOk) : 0;
        if (!groupOk || fields[2].size() != 64 ||
            (fields[3] != "v" && fields[3] != "r" && fields[3] != "n"))
            return damaged("riga non valida");
        const QString rel = QString::fromUtf8(fields[0]);
        const QString target = QDir::cleanPath(folder.absoluteFilePath(rel));
        // Through a link too: a rename over a name whose folder leads
        // elsewhere would write there.
        const QString real = realPath(target);
        if (rel.isEmpty() || QDir::isAbsolutePath(rel) || !target.startsWith(inside) ||
            (!real.isEmpty() && !realRoot.isEmpty() && !liesIn(real, realRoot))) {
            out << (real.isEmpty() || real == target ? target
                                                     : target + QStringLiteral(" -> ") + real);
            continue;
        }
        if (targets.contains(target)) return damaged("file ripetuto");
        targets.insert(target);
        Member m = memberOf(target, letters, fields[3] != "n");
        m.keptByRename = fields[3] == "r";
        m.group = group;
        m.fingerprint = fields[2];
        m.hash = hash;
        members << m;
    }
    if (!out.isEmpty()) {
        *why = QStringLiteral("nomina file fuori dalla cartella del programma (") +
               out.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (outside) *outside = out;
        return std::nullopt;
    }
    if (members.isEmpty()) return damaged("vuoto");
    return members;
}

// The files of a group found by the letters their names end with, under
// `root` down to `depth` levels: what is left to go on when its list
// cannot be read or trusted.
QList<Member> membersByName(const QString& root, int depth, const QString& letters) {
    QMap<QString, Member> found; // target -> member, in the order of the names
    const QLatin1StringView kinds[] = {QLatin1StringView(".~vmvecchio"),
                                       QLatin1StringView(".~vmnuovo"), QLatin1StringView(".~vm")};
    const std::function<void(const QString&, int)> walk = [&](const QString& dir, int left) {
        const QFileInfoList entries = QDir(dir).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& e : entries) {
            if (e.isDir() && !e.isSymLink()) {
                if (left > 0) walk(e.filePath(), left - 1);
                continue;
            }
            const QString name = e.fileName();
            if (!name.endsWith(letters)) continue;
            const QString head = name.chopped(kLetters);
            for (QLatin1StringView kind : kinds) {
                if (!head.endsWith(kind) || head.size() == kind.size()) continue;
                const QString target =
                    e.absolutePath() + QLatin1Char('/') + head.chopped(kind.size());
                if (kind == kinds[2]) {
                    if (!found.contains(target))
                        found.insert(target, memberOf(target, letters, false));
                } else {
                    found.insert(target, memberOf(target, letters, kind == kinds[0]));
                }
                break;
            }
        }
    };
    walk(root, depth);
    // An old file found under its kept name with its temporary beside it
    // and nothing in its place was kept by renaming it: it goes back the
    // same way.
    for (Member& m : found)
        m.keptByRename = m.existed && isThere(m.temp) && !isThere(m.target);
    return found.values();
}

QString targetNames(const QList<Member>& members) {
    QStringList names;
    for (const Member& m : members)
        names << m.target;
    return names.join(QStringLiteral(", "));
}

// Each file of a group with what it holds now, for the start's message.
QString filesNow(const QList<Member>& members) {
    QStringList out;
    for (const Member& m : members) {
        const std::optional<QByteArray> now = fingerprintOfFile(m.target, m.hash);
        QString state;
        if (!isThere(m.target))
            state = m.existed ? QStringLiteral("manca") : QStringLiteral("non c'è, come prima");
        else if (!m.fingerprint.isEmpty() && now == m.fingerprint)
            state = QStringLiteral("nuovo contenuto");
        else if ((m.existed && isThere(m.keep) && now == fingerprintOfFile(m.keep, m.hash)) ||
                 (m.keptByRename && !isThere(m.keep)))
            state = QStringLiteral("com'era prima");
        else if (!m.fingerprint.isEmpty())
            state = QStringLiteral("salvato di nuovo dopo l'interruzione");
        else
            state = QStringLiteral("diverso da prima");
        out << m.target + QStringLiteral(" (") + state + QLatin1Char(')');
    }
    return out.join(QStringLiteral(", "));
}

// The temporaries of a group still there: where its new contents are.
QStringList temporariesThere(const QList<Member>& members) {
    QStringList out;
    for (const Member& m : members)
        if (isThere(m.temp)) out << m.temp;
    return out;
}

// What the agent does with a group no start can finish, and that they are
// told once.
QString whatToDoWith(const QString& listPath, const QString& letters) {
    return QStringLiteral(" Ripetere il lavoro interrotto (la stampa o il salvataggio che era in "
                          "corso) e controllare questi file; poi cancellare a mano l'elenco ") +
           listPath + QStringLiteral(" e i file i cui nomi finiscono con ") + letters +
           QStringLiteral(". Questo avviso non sarà ripetuto.");
}

void removeKeptFiles(const QList<Member>& members) {
    QStringList gone;
    for (const Member& m : members)
        gone << m.keep;
    RemoveFiles(gone);
}

// Puts a group back as it was from its files' names alone (the list cannot
// be trusted): every target whose temporary is gone and that is not the kept
// old file holds the new contents, which go back to the temporary's name.
// Nothing is removed.
bool putBackByName(const QList<Member>& members, QString* why) {
    bool all = true;
    for (const Member& m : members) {
        // Not renamed (an old file moved to its kept name goes back), or
        // nothing to go on.
        if ((isThere(m.temp) && !m.keptByRename) || !isThere(m.keep)) continue;
        if (m.existed && fingerprintOfFile(m.target, m.hash) == fingerprintOfFile(m.keep, m.hash))
            continue;
        AtomicBatch::Step(QStringLiteral("avvio, ripristino ") + m.target);
        QString reason;
        if (!putBack(m, &reason)) {
            if (all) *why = reason;
            all = false;
        }
    }
    return all;
}

// An earlier version's list: "VELMORINA GRUPPO", lines of temporary,
// target (relative to the list's folder) and what the target was, "FINE".
constexpr QLatin1StringView kEarlierFirstLine{"VELMORINA GRUPPO"};

struct EarlierFile {
    QString target, temp;
    bool outside = false;
};

// The files an earlier version's list names; nothing when it is not one
// (that version wrote its lists whole: a first line, lines of a temporary
// beside its own target, a last line).
std::optional<QList<EarlierFile>> readEarlierList(const QString& listPath, const QString& root) {
    QByteArray bytes;
    if (!ReadFileBytes(listPath, &bytes)) return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() < 2 || lines.first() != QByteArrayView(kEarlierFirstLine) ||
        lines.last() != "FINE")
        return std::nullopt;
    const QDir folder = QFileInfo(listPath).absoluteDir();
    const QString realRoot = realPath(root);
    QList<EarlierFile> out;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 3) return std::nullopt;
        EarlierFile f;
        f.temp = QDir::cleanPath(folder.absoluteFilePath(QString::fromUtf8(fields[0])));
        f.target = QDir::cleanPath(folder.absoluteFilePath(QString::fromUtf8(fields[1])));
        const QFileInfo temp(f.temp), target(f.target);
        if (temp.path() != target.path() ||
            !writer::IsTemporaryName(temp.fileName(), target.fileName()))
            return std::nullopt;
        const QString real = realPath(f.target);
        f.outside = realRoot.isEmpty() || real.isEmpty() || !liesIn(real, realRoot);
        out << f;
    }
    return out;
}

// What one list left to do at the start.
struct ListOutcome {
    bool done = false;     // finished and removed
    QString problem;       // a paragraph of the start's message
    bool tellOnce = false; // no start can finish it: marked as told once read
    QStringList keptFiles; // files that stay besides those with its letters
};

// The message and the files of an earlier version's list: nothing is
// changed, every file it names is told and stays.
ListOutcome earlierList(const QString& listPath, const QList<EarlierFile>& files) {
    ListOutcome out;
    out.tellOnce = true;
    QStringList named;
    for (const EarlierFile& f : files) {
        if (f.outside) {
            named << f.target +
                         QStringLiteral(" (fuori dalla cartella del programma, non toccato)");
            continue;
        }
        if (isThere(f.temp)) {
            out.keptFiles << f.temp;
            named << f.target + QStringLiteral(" (il nuovo contenuto è in ") + f.temp +
                         QLatin1Char(')');
        } else {
            named << f.target;
        }
    }
    out.problem =
        QStringLiteral("Elenco di un salvataggio interrotto lasciato da una versione precedente "
                       "del programma: ") +
        listPath + QStringLiteral(". Nessun file è stato cambiato: ") +
        (named.isEmpty() ? QStringLiteral("l'elenco non nomina file") : named.join(", ")) +
        QStringLiteral(". Ripetere il lavoro interrotto (la stampa o il salvataggio che era in "
                       "corso) e controllare questi file; poi cancellare a mano l'elenco e i file "
                       "temporanei nominati. Questo avviso non sarà ripetuto.");
    return out;
}

// A list that cannot be read (`why`, files `outside` the program folder),
// at the start: an earlier version's list is told as it is; any other is
// put back from its files' names and told.
ListOutcome unreadableList(const QString& listPath, const QString& root, int depth,
                           const QString& letters, const QString& why, const QStringList& outside) {
    if (const std::optional<QList<EarlierFile>> earlier = readEarlierList(listPath, root))
        return earlierList(listPath, *earlier);
    ListOutcome out;
    // Not obeyed in any part: the group is put back from its files'
    // names, and everything stays for the agent.
    out.tellOnce = true;
    const QList<Member> members = membersByName(root, depth, letters);
    QString backWhy;
    const bool back = putBackByName(members, &backWhy);
    out.problem =
        QStringLiteral("Elenco di un salvataggio interrotto non seguito: ") + listPath +
        QStringLiteral(": ") + why + QStringLiteral(".") +
        (outside.isEmpty() ? QString()
                           : QStringLiteral(" I file fuori dalla cartella non sono stati "
                                            "toccati.")) +
        (members.isEmpty()
             ? QStringLiteral(" Nessun file del gruppo trovato nella cartella del programma.")
             : QStringLiteral(" Il programma ha rimesso com'erano prima i file del gruppo "
                              "trovati dai loro nomi: ") +
                   filesNow(members) +
                   (back ? QStringLiteral(".")
                         : QStringLiteral("; non tutti si sono potuti rimettere (") + backWhy +
                               QStringLiteral(").")) +
                   QStringLiteral(" I nuovi contenuti restano nei file temporanei.")) +
        whatToDoWith(listPath, letters);
    return out;
}

// What the groups of one list came to.
struct GroupsOutcome {
    QStringList problems;   // paragraphs of the start's message
    bool retry = false;     // a group a later start can still finish
    bool conflicts = false; // a group no start can finish
    QList<Member> finished; // of groups done with
    QSet<QString> folders;  // where files were renamed
};

// Every rename of a group still to come. What failed; empty when every
// rename was made.
QString renamePending(const QList<Member>& group, const QList<State>& states, bool atStart,
                      QSet<QString>& folders) {
    QString failure, why;
    // Every rename still to come is made, in the list's order.
    for (qsizetype i = 0; i < group.size() && failure.isEmpty(); ++i) {
        // Every folder of the group is synced, also one whose renames the
        // disk had made before: they may not be on it for good yet.
        folders.insert(QFileInfo(group[i].target).absolutePath());
        if (states[i] != State::Pending) continue;
        if (atStart) AtomicBatch::Step(QStringLiteral("avvio, rinomina ") + group[i].target);
        // An old file kept by renaming it goes to its kept name
        // first, unless the crash came after that.
        const Member& m = group[i];
        const bool moveOld = m.keptByRename && !isThere(m.keep);
        if ((moveOld && (writer::FaultAt(WriteStage::Rename, m.target, &why) ||
                         !renameFile(m.target, m.keep, &why))) ||
            writer::FaultAt(WriteStage::Rename, m.target, &why) ||
            !renameFile(m.temp, m.target, &why))
            failure = why + QStringLiteral(": ") + m.target;
    }
    return failure;
}

// The rest of a group the program put back while it ran goes back too.
// False when a file could not (*why says why).
bool putBackTheRest(const QList<Member>& group, const QList<State>& states, bool atStart,
                    QString* why) {
    // A group put back while the program ran (its temporaries gone)
    // is old in every file it got to: the rest goes back too.
    bool back = true;
    for (qsizetype i = 0; i < group.size(); ++i) {
        if (states[i] != State::Done) continue;
        if (atStart) AtomicBatch::Step(QStringLiteral("avvio, ripristino ") + group[i].target);
        if (!putBack(group[i], why)) back = false;
    }
    return back;
}

// A group not finished: every file goes back as it was. False when a file
// could not (*backWhy says why, for the first).
bool putBackGroup(const QList<Member>& group, bool atStart, QString* backWhy) {
    QString why;
    bool back = true;
    for (const Member& m : group) {
        // Done, or its old file moved to the kept name and nothing in
        // its place.
        if (stateOf(m, &why) != State::Done &&
            !(m.keptByRename && !isThere(m.target) && isThere(m.keep)))
            continue;
        if (atStart) AtomicBatch::Step(QStringLiteral("avvio, ripristino ") + m.target);
        if (!putBack(m, &why)) {
            if (back) *backWhy = why;
            back = false;
        }
    }
    return back;
}

// Finishes one group of a list, or puts it back: what stays to tell goes
// to `out`.
void finishGroup(const QList<Member>& group, const QString& listPath, bool atStart,
                 GroupsOutcome& out) {
    QString why;
    QList<State> states;
    QString conflict;
    bool anyOld = false;
    for (const Member& m : group) {
        states << stateOf(m, &why);
        if (states.last() == State::Conflict && conflict.isEmpty()) conflict = why;
        anyOld = anyOld || states.last() == State::Old;
    }
    QString failure;
    if (conflict.isEmpty() && !anyOld) {
        failure = renamePending(group, states, atStart, out.folders);
        if (failure.isEmpty()) {
            out.finished += group;
            return;
        }
    } else if (conflict.isEmpty()) {
        if (putBackTheRest(group, states, atStart, &failure)) {
            out.finished += group;
            for (const Member& m : group)
                RemoveFile(m.temp);
            return;
        }
    }
    // Not finished: every file goes back as it was.
    QString backWhy;
    const bool back = putBackGroup(group, atStart, &backWhy);
    if (!conflict.isEmpty()) {
        // Never finished by any start: its files are told once, with
        // where the new contents are.
        out.conflicts = true;
        const QStringList temps = temporariesThere(group);
        out.problems << QStringLiteral("Salvataggio interrotto che non si può completare (") +
                            conflict +
                            QStringLiteral("). Il programma ha rimesso i file "
                                           "com'erano prima dove ha potuto: ") +
                            filesNow(group) +
                            (back ? QString()
                                  : QStringLiteral(" (non tutti: ") + backWhy + QLatin1Char(')')) +
                            QStringLiteral(". I nuovi contenuti del salvataggio interrotto "
                                           "restano in ") +
                            (temps.isEmpty() ? QStringLiteral("nessun file")
                                             : temps.join(QStringLiteral(", "))) +
                            QStringLiteral(".");
        return;
    }
    out.retry = true;
    out.problems << QStringLiteral("Salvataggio interrotto non completato all'avvio (") + failure +
                        QStringLiteral("). ") +
                        (back ? QStringLiteral("Il programma ha rimesso i file com'erano prima: ")
                              : QStringLiteral("Il gruppo è rimasto a metà (") + backWhy +
                                    QStringLiteral("): ")) +
                        filesNow(group) +
                        QStringLiteral(". I nuovi contenuti restano nei file temporanei e "
                                       "l'elenco ") +
                        listPath +
                        QStringLiteral(" resta: il primo avvio che potrà scrivere in quelle "
                                       "cartelle completerà il salvataggio, se intanto questi file "
                                       "non sono salvati di nuovo. Chiudere il programma, rendere "
                                       "scrivibile la cartella e riavviarlo prima di lavorare su "
                                       "questi file.");
}

// The folders renamed into are synced: one that is not keeps the list for
// the next start.
void syncFolders(GroupsOutcome& done, const QString& listPath) {
    QString why;
    for (const QString& f : done.folders) {
        if (writer::FaultAt(WriteStage::FolderSync, f, &why) || !writer::SyncFolder(f, &why)) {
            done.retry = true;
            done.problems << QStringLiteral("Salvataggio interrotto completato all'avvio, ma la "
                                            "cartella ") +
                                 f + QStringLiteral(" non si è potuta sincronizzare (") + why +
                                 QStringLiteral("): l'elenco ") + listPath +
                                 QStringLiteral(" resta e il prossimo avvio riproverà.");
        }
    }
}

// Finishes or puts back the groups of one list. At the start (`atStart`),
// a list that cannot be obeyed is put back from its files' names and told;
// a later commit leaves it for the start.
ListOutcome finishRenameList(const QString& listPath, const QString& root, int depth,
                             bool atStart) {
    // Another list's removal reaches the disk before this one's renames.
    WaitForFoldersSettled();
    ListOutcome out;
    const QString letters = listPath.right(kLetters);
    QString why;
    QStringList outside;
    const std::optional<QList<Member>> listed = readList(listPath, root, letters, &why, &outside);
    if (!listed) {
        if (!atStart) return out;
        return unreadableList(listPath, root, depth, letters, why, outside);
    }
    QMap<int, QList<Member>> groups;
    for (const Member& m : *listed)
        groups[m.group] << m;
    GroupsOutcome done;
    for (const QList<Member>& group : groups)
        finishGroup(group, listPath, atStart, done);
    syncFolders(done, listPath);
    if (!done.problems.isEmpty()) {
        if (!atStart) return out;
        out.tellOnce = !done.retry;
        out.problem =
            done.problems.join(QLatin1Char(' ')) +
            (!done.retry      ? whatToDoWith(listPath, letters)
             : done.conflicts ? QStringLiteral(" Per i file del salvataggio che non si può "
                                               "completare: ripetere il lavoro interrotto e "
                                               "controllarli.")
                              : QString());
        return out;
    }
    if (!RemoveFile(listPath, &why)) {
        out.problem = QStringLiteral("Salvataggio interrotto completato all'avvio, ma l'elenco ") +
                      listPath + QStringLiteral(" non si è potuto cancellare (") + why +
                      QStringLiteral("): i file sono completi (") + targetNames(done.finished) +
                      QStringLiteral("). Il programma riproverà a ogni avvio; l'elenco si può "
                                     "anche cancellare a mano.");
        return out;
    }
    removeKeptFiles(done.finished);
    out.done = true;
    return out;
}

// A list told to the agent: the group no start can finish, kept with its
// files for the agent and never told again.
constexpr QLatin1StringView kToldMark{".~vmsegnalato"};

void finishIn(const QString& dir, int depth, const QString& root, int nameDepth, bool atStart,
              AtomicBatch::Finishing& out) {
    // The folder's file names listed once and told apart by their mark: a
    // folder of a day's pages is looked through before every commit into
    // it, and every folder of the program's at each start. (A name filter
    // of QDir would build a pattern for every folder and mark, and the
    // mark's own test below is the stricter one.)
    const QDir d(dir);
    const QStringList names = d.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!endsWithMarkAndLetters(name, kListMark)) continue;
        // This process's own group, its renames all made: its thread removes
        // the list once they are on the disk.
        if (isSettling(name.right(kLetters))) continue;
        const ListOutcome o = finishRenameList(d.filePath(name), root, nameDepth, atStart);
        if (o.done) {
            ++out.finished;
            continue;
        }
        out.keptLetters.insert(name.right(kLetters));
        for (const QString& f : o.keptFiles)
            out.keptFiles.insert(f);
        if (!o.problem.isEmpty()) out.problems << o.problem;
        if (o.tellOnce) out.toTell << d.filePath(name);
    }
    if (atStart) {
        // Lists told before keep their files, silently.
        // (Finishing a group above removes files but never marks one as
        // told: the names listed before still hold every told list.)
        for (const QString& name : names) {
            if (!endsWithMarkAndLetters(name, kToldMark)) continue;
            out.keptLetters.insert(name.right(kLetters));
            if (const auto earlier = readEarlierList(d.filePath(name), root))
                for (const EarlierFile& f : *earlier)
                    if (!f.outside) out.keptFiles.insert(f.temp);
        }
    }
    if (depth > 0)
        for (const QFileInfo& sub :
             d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!sub.isSymLink())
                finishIn(sub.filePath(), depth - 1, root, nameDepth, atStart, out);
}

} // namespace

AtomicBatch::Finishing AtomicBatch::FinishInterruptedGroups(const QString& folder, int depth,
                                                            const QString& root) {
    Finishing out;
    const QString dir = ResolvePath(folder);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return out;
    QString inside = QDir::cleanPath(root);
    const bool atStart = !root.isEmpty();
    // The start sees no group of this process still settling.
    if (atStart) WaitForFoldersSettled();
    if (!atStart) {
        const QString app = QDir::cleanPath(ResolvePath(AppFolder()));
        const QString clean = QDir::cleanPath(dir);
        inside = (!app.isEmpty() && (clean == app || clean.startsWith(app + QLatin1Char('/'))))
                     ? app
                     : clean;
    }
    finishIn(dir, depth, inside, depth, atStart, out);
    return out;
}

QStringList AtomicBatch::MarkTold(const QStringList& lists) {
    QStringList problems;
    for (const QString& list : lists) {
        const qsizetype at = list.lastIndexOf(kListMark);
        if (at <= 0) continue;
        const QString told = list.left(at) + kToldMark + list.right(kLetters);
        Step(QStringLiteral("segnalato ") + list);
        QString why;
        if (!renameFile(list, told, &why)) {
            problems << QStringLiteral("L'elenco ") + list +
                            QStringLiteral(" non si è potuto segnare come letto (") + why +
                            QStringLiteral("): l'avviso sarà ripetuto al prossimo avvio.");
            continue;
        }
        writer::SyncFolder(QFileInfo(told).absolutePath());
    }
    return problems;
}

void AtomicBatch::dropListed(ListDraft& draft, const QSet<int>& groups, const QString& cause) {
    QStringList made;
    for (File* f : draft.members) {
        if (!groups.contains(f->group)) continue;
        if (!f->keep.isEmpty()) made << f->keep;
        f->keep.clear();
        if (!cause.isEmpty() && f->ok) failForGroup(*f, cause);
    }
    if (cause.isEmpty()) failBrokenGroups(draft.members);
    RemoveFiles(made);
    draft.listed.subtract(groups);
    draft.members.removeIf([&](const File* f) { return groups.contains(f->group); });
}

void AtomicBatch::dropDraftTemp(ListDraft& draft, const QString& why) {
    QFile::remove(draft.temp);
    draft.temp.clear();
    draft.tempWhy = why;
}

QByteArray AtomicBatch::renameListBytes(const QList<File*>& members) {
    const QDir folder = QFileInfo(members.first()->target).absoluteDir();
    QByteArray bytes = QByteArray(kListFirstLine.data(), kListFirstLine.size()) + '\n';
    for (const File* f : members)
        bytes += folder.relativeFilePath(f->target).toUtf8() + '\t' + QByteArray::number(f->group) +
                 '\t' + f->fingerprint + '\t' +
                 (!f->existed       ? "n"
                  : f->keptByRename ? "r"
                                    : "v") +
                 '\n';
    bytes += QByteArray(kListCheck.data(), kListCheck.size()) + fingerprint(bytes) + '\n';
    return bytes;
}

AtomicBatch::ListDraft AtomicBatch::draftRenameList(const QList<File*>& files) {
    ListDraft draft;
    QHash<int, int> counts;
    for (const File* f : files)
        if (f->ok && f->supersededBy < 0 && f->group >= 0) ++counts[f->group];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 1) draft.listed.insert(it.key());
    if (draft.listed.isEmpty()) return draft;
    for (File* f : files)
        if (f->ok && f->supersededBy < 0 && draft.listed.contains(f->group)) draft.members << f;
    // The old files are kept and the new ones marked, and their names are
    // on the disk before the list is. A file that cannot be kept fails, and
    // its group with it; the other groups go on.
    QSet<int> broken;
    for (File* f : draft.members) {
        if (broken.contains(f->group)) continue;
        QString why;
        f->existed = f->listed && QFileInfo::exists(f->target);
        const QString keep = f->existed ? writer::BackupPath(f->target, letters_)
                                        : writer::AbsentMarkPath(f->target, letters_);
        Kept kept = Kept::Failed;
        if (f->existed)
            kept = keepOldFile(f->target, keep, &why);
        else if (makeMark(keep, f->temp, &why))
            kept = Kept::Linked;
        f->keptByRename = kept == Kept::ByRename;
        if (kept == Kept::Failed) {
            failFile(*f, QStringLiteral("copia del file precedente non fatta (") + why +
                             QLatin1Char(')'));
            broken.insert(f->group);
            continue;
        }
        f->keep = keep;
    }
    if (!broken.isEmpty()) dropListed(draft, broken, QString());
    if (draft.listed.isEmpty()) return draft;
    QSet<QString> folders;
    for (const File* f : draft.members)
        folders.insert(QFileInfo(f->target).absolutePath());
    draft.folders = QStringList(folders.cbegin(), folders.cend());
    draft.folders.sort();
    const QFileInfo first(draft.members.first()->target);
    draft.path = first.absoluteFilePath() + kListMark + letters_;
    // Its temporary, not yet on the disk: a list in place is obeyed, so it
    // takes its name only once every file it names is on the disk.
    QString why;
    QFile tmp;
    if (!writer::Allowed(draft.path, draft.path, &why) ||
        !writer::WriteTemporary(draft.path, renameListBytes(draft.members), tmp, &why)) {
        draft.tempWhy = why;
        return draft;
    }
    draft.temp = tmp.fileName();
    startWriteBack(tmp.handle());
    tmp.close();
    if (tmp.error() != QFileDevice::NoError) dropDraftTemp(draft, tmp.errorString());
    return draft;
}

QString AtomicBatch::placeRenameList(ListDraft& draft) {
    // A group a file of which failed its sync goes, and what was kept of it.
    QSet<int> broken;
    for (const File* f : draft.members)
        if (!f->ok) broken.insert(f->group);
    bool changed = !broken.isEmpty();
    if (changed) dropListed(draft, broken, QString());
    QMap<QString, QSet<int>> groupsIn; // folder -> the groups with a kept file in it
    for (const File* f : draft.members)
        groupsIn[QFileInfo(f->target).absolutePath()].insert(f->group);
    for (auto it = groupsIn.cbegin(); it != groupsIn.cend(); ++it) {
        if (!draft.unsynced.contains(it.key())) continue;
        changed = true;
        dropListed(draft, it.value(),
                   QStringLiteral("la cartella ") + it.key() +
                       QStringLiteral(" del gruppo non si è potuta sincronizzare (") +
                       draft.unsynced.value(it.key()) + QLatin1Char(')'));
    }
    if (draft.listed.isEmpty()) {
        if (!draft.temp.isEmpty()) QFile::remove(draft.temp);
        return QString();
    }
    const QString& path = draft.path;
    QString why;
    if (draft.temp.isEmpty()) {
        // The drafted list failed its write or its sync: what the disk holds
        // of it is not known, and a list written again now could not be
        // trusted more. Its groups are not saved, and are told so.
        why = draft.tempWhy;
    } else if (changed) {
        // The drafted list names groups that went: it is written anew and
        // waited for on its own.
        QFile::remove(draft.temp);
        const QByteArray bytes = renameListBytes(draft.members);
        Step(QStringLiteral("elenco ") + path);
        if (WriteBytes(path, bytes, &why)) return path;
        RemoveFile(path); // in place but perhaps not on the disk: not a list to go by
    } else {
        Step(QStringLiteral("elenco ") + path);
        if (writer::FaultAt(WriteStage::Rename, path, &why) ||
            std::rename(QFile::encodeName(draft.temp).constData(),
                        QFile::encodeName(path).constData()) != 0) {
            if (why.isEmpty()) why = systemError(path);
            QFile::remove(draft.temp);
            why += QStringLiteral(": ") + path;
        } else if (!writer::SyncFolderOf(path, &why)) {
            RemoveFile(path); // in place but perhaps not on the disk: not a list to go by
            why = QStringLiteral("cartella non sincronizzata, il file potrebbe non restare "
                                 "salvato (") +
                  why + QStringLiteral("): ") + path;
        } else {
            return path;
        }
    }
    dropListed(draft, QSet<int>(draft.listed),
               QStringLiteral("l'elenco del gruppo ") + path +
                   QStringLiteral(" non si è potuto scrivere (") + why + QLatin1Char(')'));
    return QString();
}

void AtomicBatch::settleLater(const QList<File*>& files,
                              const QHash<QString, QStringList>& renamedTargets,
                              const QString& list) {
    Step(QStringLiteral("fine elenco ") + list);
    // Planned test faults are looked up here, beside the test that plans them.
    QHash<QString, QString> failed;
    const QStringList toSync = foldersNotFaulted(renamedTargets, failed);
    const bool faulted = !failed.isEmpty();
    // A mark frees nothing (a second name of a file that stays, or an empty
    // file); a kept old file's freeing is left to the thread that closes
    // replaced files.
    QStringList kept, marks;
    for (const File* f : files) {
        if (f->keep.isEmpty()) continue;
        (f->existed ? kept : marks) << f->keep;
    }
    static std::once_flag hooked;
    std::call_once(hooked, [] { writer::SetAfterFoldersSettled(finishUnsettledLists); });
    {
        SettlingLists& s = settlingLists();
        std::lock_guard lock(s.mutex);
        s.letters.insert(letters_);
    }
    writer::RunBeforeNextChange([toSync, faulted, list, kept, marks, letters = letters_] {
        // Once the renames are on the disk the list goes; its removal's own
        // sync is made here too, before any later rename (a list a power cut
        // brings back after it names files that all hold what it says, and
        // the start only removes it). A list that cannot be removed stays for
        // the start, likewise.
        bool settled = syncFoldersTogether(toSync).isEmpty() && !faulted;
        bool removed = false;
        if (settled) {
#ifdef Q_OS_UNIX
            removed = ::unlink(QFile::encodeName(list).constData()) == 0 || errno == ENOENT;
#else
            removed = QFile::remove(list) || !QFileInfo::exists(list);
#endif
        }
        if (removed) {
            writer::SyncFolder(QFileInfo(list).absolutePath());
            for (const QString& mark : marks)
                removeName(mark);
            writer::RemoveKeptFiles(kept);
        }
        SettlingLists& s = settlingLists();
        std::lock_guard lock(s.mutex);
        s.letters.remove(letters);
        if (!settled) s.unsettled << list;
    });
}

bool AtomicBatch::putGroupBack(const QList<File*>& files, int group) {
    bool back = true;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        File* f = files[i];
        if (f->group != group || !(f->renamed || f->keepMoved)) continue;
        Member m = memberOf(f->target, letters_, f->existed);
        m.keptByRename = f->keptByRename;
        QString why;
        if (putBack(m, &why))
            f->renamed = f->keepMoved = false;
        else
            back = false;
    }
    if (!back) return false;
    // Every temporary is back; without them the list finds the group old.
    QStringList temps;
    for (const File* f : files)
        if (f->group == group && f->supersededBy < 0 && !f->temp.isEmpty()) temps << f->temp;
    RemoveFiles(temps);
    return true;
}

void AtomicBatch::putInPlace(const QList<File*>& files, const QSet<int>& listed,
                             const QString& list) {
    QHash<int, QString> stopped;           // listed groups that could not be put in place: why
    QMap<QString, QList<File*>> renamedIn; // folder -> files renamed into it
    for (File* f : files) {
        if (!f->ok || f->supersededBy >= 0) continue;
        const bool inList = listed.contains(f->group);
        if (inList && stopped.contains(f->group)) continue;
        Step(f->target);
        QString why;
        // An old file kept by renaming it goes to its kept name first.
        if (f->keptByRename && !writer::FaultAt(WriteStage::Rename, f->target, &why) &&
            renameFile(f->target, f->keep, &why)) {
            f->keepMoved = true;
            Step(QStringLiteral("conservato ") + f->target);
        }
        if (why.isEmpty() && !writer::FaultAt(WriteStage::Rename, f->target, &why) &&
            std::rename(QFile::encodeName(f->temp).constData(),
                        QFile::encodeName(f->target).constData()) != 0)
            why = systemError(f->target);
        if (!why.isEmpty()) {
            if (!inList) {
                failFile(*f, why);
                continue;
            }
            // Its temporary stays until the group is put back.
            f->ok = false;
            f->forGroup = false;
            f->reason = why;
            f->error = why + QStringLiteral(": ") + f->path;
            stopped.insert(f->group, causeOf({f}));
            continue;
        }
        f->renamed = true;
        renamedIn[QFileInfo(f->target).absolutePath()] << f;
    }
    QHash<QString, QStringList> renamedTargets;
    for (auto it = renamedIn.cbegin(); it != renamedIn.cend(); ++it)
        for (const File* f : it.value())
            renamedTargets[it.key()] << f->target;
    // Every file renamed belongs to a listed group and every group is in
    // place: the list on the disk already makes them all new after a power
    // cut (the start finishes what the disk did not keep of the renames), so
    // the save need not wait for their folders' sync.
    if (!list.isEmpty() && stopped.isEmpty() &&
        std::all_of(files.cbegin(), files.cend(),
                    [&](const File* f) { return !f->renamed || listed.contains(f->group); })) {
        settleLater(files, renamedTargets, list);
        return;
    }
    if (foldersLater_ && list.isEmpty()) {
        for (auto it = renamedIn.cbegin(); it != renamedIn.cend(); ++it)
            writer::SyncFolderLater(it.key());
        return;
    }
    // Each folder once; a rename the disk may not keep fails its file, and
    // its whole group.
    const QHash<QString, QString> unsynced = syncFoldersOfTargets(renamedTargets); // folder -> why
    for (auto it = renamedIn.cbegin(); it != renamedIn.cend(); ++it) {
        if (!unsynced.contains(it.key())) continue;
        const QString why = unsynced.value(it.key());
        const QString text = QStringLiteral("cartella non sincronizzata, il file potrebbe non "
                                            "restare salvato (") +
                             why + QLatin1Char(')');
        for (File* f : it.value()) {
            if (listed.contains(f->group) && !stopped.contains(f->group))
                stopped.insert(f->group, QStringLiteral("la cartella ") + it.key() +
                                             QStringLiteral(" dello stesso gruppo non si è "
                                                            "potuta sincronizzare (") +
                                             why + QLatin1Char(')'));
            if (f->ok) {
                f->ok = false;
                f->forGroup = false;
                f->reason = text;
                f->error = text + QStringLiteral(": ") + f->path;
            }
        }
    }
    if (list.isEmpty()) return;
    QSet<int> stuck;
    for (auto it = stopped.cbegin(); it != stopped.cend(); ++it)
        if (!putGroupBack(files, it.key())) stuck.insert(it.key());
    QHash<QString, QStringList> putBackIn; // folder -> the targets put back into it
    for (File* f : files) {
        if (f->supersededBy >= 0 || !stopped.contains(f->group)) continue;
        putBackIn[QFileInfo(f->target).absolutePath()] << f->target;
        if (f->ok) {
            // A group left half done keeps its temporaries for the start.
            if (stuck.contains(f->group)) f->temp.clear();
            failForGroup(*f, stopped.value(f->group));
        }
        if (stuck.contains(f->group)) {
            f->leftForStart = true;
            f->error.chop(f->path.size() + 2);
            f->error += QStringLiteral("; il gruppo non si è potuto rimettere com'era e il "
                                       "prossimo avvio proverà a completarlo: ") +
                        f->path;
        }
    }
    // A put-back the disk may not keep leaves the list and the kept old
    // files: from them the start finds each group whole, old or new.
    const bool putBackKept = syncFoldersOfTargets(putBackIn).isEmpty();
    Step(QStringLiteral("fine elenco ") + list);
    // Otherwise the list and the files it names stay for the start.
    if (!stuck.isEmpty() || !putBackKept) return;
    // Every group is whole and on the disk: the list goes, and the sync that
    // makes its removal hold is not waited for. A power cut before it is done
    // brings back a list whose renames are all made and whose files all hold
    // what it says, as long as none of them changed on the disk meanwhile,
    // which no later save lets happen before that sync (WaitForFoldersSettled):
    // the start finds every file new, changes nothing and removes the list.
    // A list that cannot be removed stays for the start, likewise.
    if (!writer::RemoveLeavingFolderSync(list)) return;
    // Without the list they are mere leftovers: no folder sync is waited for
    // (the start removes any a power cut brings back). A mark frees nothing
    // (a second name of a file that stays, or an empty file) and goes at
    // once; a kept old file's freeing is left to the thread that closes
    // replaced files.
    QStringList kept;
    for (const File* f : files) {
        if (f->keep.isEmpty()) continue;
        if (f->existed)
            kept << f->keep;
        else
            removeName(f->keep);
    }
    writer::RemoveKeptFiles(kept);
}

} // namespace plat
