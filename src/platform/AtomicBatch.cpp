#include "platform/AtomicBatch.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/WriteSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plat {

namespace {

QString systemError() {
    return qt_error_string(errno);
}

#ifdef Q_OS_UNIX
// Runs `sync` (fsync or fdatasync) on a file opened again by name; false,
// with the system's reason, when it could not be opened or synced.
template <class SyncCall> bool syncByName(const QString& name, SyncCall sync, QString* why) {
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || sync(fd) != 0) {
        *why = systemError();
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
        if (!writer::WriteTemporary(f->target, f->bytes, tmp, &why)) {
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

void AtomicBatch::putInPlace(const QList<File*>& files) {
    QSet<QString> folders;
    for (File* f : files) {
        if (!f->ok) continue;
        Step(f->target);
        QString why;
        if (writer::FaultAt(WriteStage::Rename, f->target, &why)) {
            failFile(*f, why);
            continue;
        }
        if (std::rename(QFile::encodeName(f->temp).constData(),
                        QFile::encodeName(f->target).constData()) != 0) {
            failFile(*f, systemError());
            continue;
        }
        f->temp.clear();
        folders.insert(QFileInfo(f->target).absolutePath());
    }
    for (const QString& folder : folders)
        writer::SyncFolder(folder);
}

} // namespace plat
