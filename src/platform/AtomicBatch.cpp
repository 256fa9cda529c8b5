#include "platform/AtomicBatch.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/WriteSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plat {

namespace {

// The reason of the system call that just failed on `path`, in words.
QString systemError(const QString& path) {
    return FileErrorText(errno, path);
}

#ifdef Q_OS_UNIX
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
#endif

} // namespace

AtomicBatch::AtomicBatch(Sync sync) : sync_(sync) {}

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
    return add(path, writer::LinesBytes(lines), group);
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
    // A group a crash or a failed rename left half done in a folder written
    // now is finished first, so that its late renames cannot come after
    // this commit's and put older contents over newer ones.
    QSet<QString> folders;
    for (const File* f : files)
        folders.insert(ResolvePath(
            QFileInfo(QString(f->path).replace(QLatin1Char('\\'), QLatin1Char('/'))).path()));
    for (const QString& folder : folders)
        FinishInterruptedGroups(folder, 0);
    writeTemporaries(files);
    syncTemporaries(files);
    dropBrokenGroups(files);
    putInPlace(files);
    bool all = true;
    for (File* f : files) {
        f->bytes.clear();
        all = all && f->ok;
    }
    return all;
}

void AtomicBatch::failFile(File& f, const QString& why) {
    if (!f.temp.isEmpty()) QFile::remove(f.temp);
    f.temp.clear();
    f.ok = false;
    f.error = why + QStringLiteral(": ") + f.path;
}

void AtomicBatch::writeTemporaries(const QList<File*>& files) {
    // Names are matched without regard to case against one listing of each
    // folder: resolving a new name on its own lists its folder, once per
    // file, which for a day's thousands of pages costs more than the writes.
    QHash<QString, QHash<QString, QString>> listings; // folder -> lower-case name -> name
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
        }
        const QString existing = listings.value(*dir).value(given.fileName().toLower());
        // An existing file goes through the writer's own resolution (links).
        f->target = existing.isEmpty() ? *dir + QLatin1Char('/') + given.fileName()
                                       : writer::Target(*dir + QLatin1Char('/') + existing);
        QString why;
        if (!writer::Allowed(f->target, f->path, &why)) {
            f->ok = false;
            f->error = why;
            continue;
        }
        QFile tmp;
        if (!writer::WriteTemporary(f->target, f->bytes, tmp, &why, permissions_)) {
            failFile(*f, why);
            continue;
        }
        f->temp = tmp.fileName();
        // Closed now and opened again to sync: a day's files would exceed
        // the process's open-file limit if all were kept open.
        tmp.close();
        if (tmp.error() != QFileDevice::NoError) failFile(*f, tmp.errorString());
    }
}

void AtomicBatch::syncTemporaries(const QList<File*>& files) {
    for (File* f : files) {
        QString why;
        if (f->ok && writer::FaultAt(WriteStage::Commit, f->target, &why)) failFile(*f, why);
    }
#ifdef Q_OS_UNIX
    Sync sync = sync_;
#ifndef Q_OS_LINUX
    sync = Sync::EachFile; // no syncfs elsewhere
#endif
    if (sync == Sync::FileSystem) {
#ifdef Q_OS_LINUX
        // One sync per file system: the folders' devices tell them apart.
        QSet<QString> folders;
        QSet<dev_t> synced;
        for (File* f : files) {
            if (!f->ok) continue;
            const QString folder = QFileInfo(f->temp).absolutePath();
            if (folders.contains(folder)) continue;
            folders.insert(folder);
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
        for (File* f : files) {
            QString why;
            if (f->ok && !syncByName(f->temp, ::fdatasync, &why)) failFile(*f, why);
        }
        return;
    }
    for (File* f : files) {
        QString why;
        if (f->ok && !syncByName(f->temp, ::fsync, &why)) failFile(*f, why);
    }
#endif
}

void AtomicBatch::dropBrokenGroups(const QList<File*>& files) {
    QSet<int> broken;
    for (const File* f : files)
        if (!f->ok && f->group >= 0) broken.insert(f->group);
    if (broken.isEmpty()) return;
    for (File* f : files)
        if (f->ok && broken.contains(f->group))
            failFile(*f, QStringLiteral("non sostituito: un altro file dello stesso gruppo non è "
                                        "stato scritto"));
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
    if (stepHook()) stepHook()(step);
}

namespace {

// The list of a commit's group renames: a first line, one line per rename
// (temporary, target, relative to the list's folder, and what the target
// was, TAB between, in UTF-8) and a last line, so a list that does not read
// whole is known.
constexpr QLatin1StringView kListMark{".~vmgruppo"};
constexpr QLatin1StringView kListFirstLine{"VELMORINA GRUPPO"};
constexpr QLatin1StringView kListLastLine{"FINE"};

bool isRenameList(const QString& name) {
    const qsizetype at = name.lastIndexOf(kListMark);
    if (at <= 0 || name.size() - at - kListMark.size() != 6) return false;
    for (const QChar c : QStringView(name).sliced(at + kListMark.size()))
        if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter()))) return false;
    return true;
}

// What a target is when the list is written: its identity and time of last
// change, or "-" when it does not exist. A later save replaces the file by
// another, so a target that is no longer what the list found was saved again.
QByteArray stampText(const QString& path) {
    const std::optional<FileStamp> st = StampOfFile(path);
    if (!st) return "-";
    return QByteArray::number(st->device) + ':' + QByteArray::number(st->inode) + ':' +
           QByteArray::number(st->changedSeconds) + ':' +
           QByteArray::number(st->changedNanoseconds);
}

// Finishes the renames of one list; true when the list is done with (and
// removed).
bool finishRenameList(const QString& listPath) {
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    file.close();
    const QDir folder = QFileInfo(listPath).absoluteDir();
    bool done = true;
    QSet<QString> folders;
    // A list that does not read whole was never complete: nothing of it was
    // renamed, and its temporaries go as any leftover.
    if (lines.size() >= 2 && lines.first() == kListFirstLine && lines.last() == kListLastLine) {
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QStringList pair = lines[i].split(QLatin1Char('\t'));
            if (pair.size() != 3) continue;
            const QString temp = QDir::cleanPath(folder.absoluteFilePath(pair[0]));
            const QString target = QDir::cleanPath(folder.absoluteFilePath(pair[1]));
            const QFileInfo t(temp), g(target);
            // Only a temporary of its own target, beside it, is ever renamed.
            if (t.path() != g.path() || !writer::IsTemporaryName(t.fileName(), g.fileName()) ||
                !t.isFile())
                continue;
            if (stampText(target) != pair[2].toLatin1()) {
                QFile::remove(temp); // a later save put its own file there
            } else if (std::rename(QFile::encodeName(temp).constData(),
                                   QFile::encodeName(target).constData()) != 0) {
                done = false;
                continue;
            }
            folders.insert(g.path());
        }
    }
    for (const QString& f : folders)
        writer::SyncFolder(f);
    return done && RemoveFile(listPath);
}

} // namespace

int AtomicBatch::FinishInterruptedGroups(const QString& folder, int depth) {
    const QString dir = ResolvePath(folder);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return 0;
    int finished = 0;
    // Names filtered first: a folder of a day's pages is looked through
    // before every commit into it.
    const QDir d(dir);
    for (const QString& name :
         d.entryList({QLatin1Char('*') + kListMark + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        if (isRenameList(name) && finishRenameList(d.filePath(name))) ++finished;
    if (depth > 0)
        for (const QFileInfo& sub :
             d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!sub.isSymLink()) finished += FinishInterruptedGroups(sub.filePath(), depth - 1);
    return finished;
}

QString AtomicBatch::writeRenameList(const QList<File*>& files, QSet<int>* listed) {
    QHash<int, int> counts;
    for (const File* f : files)
        if (f->ok && f->group >= 0) ++counts[f->group];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 1) listed->insert(it.key());
    if (listed->isEmpty()) return QString();
    QString path;
    QDir folder;
    QByteArray bytes = QByteArray(kListFirstLine.data(), kListFirstLine.size()) + '\n';
    for (const File* f : files) {
        if (!f->ok || !listed->contains(f->group)) continue;
        if (path.isEmpty()) {
            const QFileInfo first(f->target);
            folder = first.absoluteDir();
            path = first.absoluteFilePath() + kListMark + writer::RandomLetters();
        }
        bytes += folder.relativeFilePath(QFileInfo(f->temp).absoluteFilePath()).toUtf8() + '\t' +
                 folder.relativeFilePath(QFileInfo(f->target).absoluteFilePath()).toUtf8() + '\t' +
                 stampText(f->target) + '\n';
    }
    bytes += QByteArray(kListLastLine.data(), kListLastLine.size()) + '\n';
    Step(QStringLiteral("elenco ") + path);
    QString why;
    if (WriteBytes(path, bytes, &why)) return path;
    for (File* f : files)
        if (f->ok && listed->contains(f->group))
            failFile(*f,
                     QStringLiteral("elenco del gruppo non scritto (") + why + QLatin1Char(')'));
    listed->clear();
    return QString();
}

void AtomicBatch::putInPlace(const QList<File*>& files) {
    QSet<int> listed;
    const QString list = writeRenameList(files, &listed);
    QSet<int> stopped; // listed groups whose renames stopped at a failure
    // A file of a stopped group: in place or not, its group is not whole yet.
    auto leftForTheList = [](File& f) {
        f.ok = false;
        f.error = QStringLiteral("non sostituito: il gruppo sarà completato al prossimo avvio: ") +
                  f.path;
    };
    QSet<QString> folders;
    for (File* f : files) {
        if (!f->ok) continue;
        const bool inList = listed.contains(f->group);
        if (inList && stopped.contains(f->group)) {
            leftForTheList(*f); // its temporary stays for the list's finishing
            continue;
        }
        Step(f->target);
        QString why;
        if (!writer::FaultAt(WriteStage::Rename, f->target, &why) &&
            std::rename(QFile::encodeName(f->temp).constData(),
                        QFile::encodeName(f->target).constData()) != 0)
            why = systemError(f->target);
        if (!why.isEmpty()) {
            if (!inList) {
                failFile(*f, why);
                continue;
            }
            stopped.insert(f->group);
            f->ok = false;
            f->error = why + QStringLiteral(": ") + f->path;
            continue;
        }
        f->temp.clear();
        folders.insert(QFileInfo(f->target).absolutePath());
    }
    for (const QString& folder : folders)
        writer::SyncFolder(folder);
    if (list.isEmpty()) return;
    // The files renamed before a stop are in place but their group is not.
    for (File* f : files)
        if (f->ok && stopped.contains(f->group)) leftForTheList(*f);
    Step(QStringLiteral("fine elenco ") + list);
    if (stopped.isEmpty()) RemoveFile(list); // otherwise it stays for the finishing
}

} // namespace plat
