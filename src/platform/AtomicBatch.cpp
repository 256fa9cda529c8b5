#include "platform/AtomicBatch.h"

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

#include <functional>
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
    letters_ = writer::RandomLetters();
    // A group a crash left half done in a folder written now is finished
    // first, so that its late renames cannot come after this commit's and
    // put older contents over newer ones.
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
        if (f->supersededBy >= 0) {
            f->ok = files_[f->supersededBy].ok;
            f->error = files_[f->supersededBy].error;
        }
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
    QHash<QString, File*> grouped; // target -> the file of a group that writes it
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
        // A group's temporaries are named with the commit's letters, so that
        // the start can tell them from the names alone. The same target
        // twice in one commit takes the later contents, as files written
        // one after the other would.
        QString name;
        if (f->group >= 0) {
            if (File* earlier = grouped.value(f->target)) {
                if (!earlier->temp.isEmpty()) QFile::remove(earlier->temp);
                earlier->temp.clear();
                earlier->supersededBy = int(f - files_.data());
            }
            grouped.insert(f->target, f);
            name = writer::TemporaryPath(f->target, letters_);
        }
        QFile tmp;
        if (!writer::WriteTemporary(f->target, f->bytes, tmp, &why, permissions_, name)) {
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
        if (f->ok && f->supersededBy < 0 && writer::FaultAt(WriteStage::Commit, f->target, &why))
            failFile(*f, why);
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
            if (!f->ok || f->temp.isEmpty()) continue;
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
            if (f->ok && !f->temp.isEmpty() && !syncByName(f->temp, ::fdatasync, &why))
                failFile(*f, why);
        }
        return;
    }
    for (File* f : files) {
        QString why;
        if (f->ok && !f->temp.isEmpty() && !syncByName(f->temp, ::fsync, &why)) failFile(*f, why);
    }
#endif
}

void AtomicBatch::dropBrokenGroups(const QList<File*>& files) {
    QSet<int> broken;
    for (const File* f : files)
        if (!f->ok && f->group >= 0 && f->supersededBy < 0) broken.insert(f->group);
    if (broken.isEmpty()) return;
    for (File* f : files)
        if (f->ok && f->supersededBy < 0 && broken.contains(f->group))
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

// The list of a commit's groups: a first line, one line per file (target
// relative to the list's folder, group, fingerprint of the new contents,
// "v" when the target existed and was kept or "n" when it is new; TAB
// between, in UTF-8) and a last line with the fingerprint of every byte
// before it, so a list that is cut short or changed anywhere is known.
constexpr QLatin1StringView kListMark{".~vmgruppo"};
constexpr QLatin1StringView kListFirstLine{"VELMORINA GRUPPO 2"};
constexpr QLatin1StringView kListCheck{"CONTROLLO "};
constexpr qsizetype kLetters = 6;

bool isRenameList(const QString& name) {
    const qsizetype at = name.lastIndexOf(kListMark);
    if (at <= 0 || name.size() - at - kListMark.size() != kLetters) return false;
    for (const QChar c : QStringView(name).sliced(at + kListMark.size()))
        if (!(c.isDigit() || (c.unicode() < 0x80 && c.isLetter()))) return false;
    return true;
}

QByteArray fingerprint(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The fingerprint of a file's contents; nothing when it is missing or
// cannot be read.
std::optional<QByteArray> fingerprintOfFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f) || f.error() != QFileDevice::NoError) return std::nullopt;
    return hash.result().toHex();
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

// Keeps the file at `target` also under `kept`: a second name of the same
// file, or a synced copy where the file system has no second names.
bool keepOldFile(const QString& target, const QString& kept, QString* why) {
#ifdef Q_OS_UNIX
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) == 0)
        return true;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK &&
        errno != EXDEV) {
        *why = systemError(kept);
        return false;
    }
#endif
    QFile old(target);
    if (!old.open(QIODevice::ReadOnly)) {
        *why = old.errorString();
        return false;
    }
    const QByteArray bytes = old.readAll();
    if (old.error() != QFileDevice::NoError) {
        *why = old.errorString();
        return false;
    }
    QFile copy;
    if (!writer::WriteTemporary(target, bytes, copy, why, Permissions::Kept, kept)) return false;
#ifdef Q_OS_UNIX
    if (::fsync(copy.handle()) != 0) {
        *why = systemError(kept);
        copy.close();
        copy.remove();
        return false;
    }
#endif
    copy.close();
    return true;
}

// The mark of a target the group makes new.
bool makeMark(const QString& mark, QString* why) {
    QFile f(mark);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    *why = FileErrorText(errno, mark);
    return false;
}

// One file of a group as its list (or, for a damaged list, the names of its
// files) gives it.
struct Member {
    QString target;
    QString temp;
    QString keep; // the kept old file ("v") or the mark of a new one ("n")
    bool existed = false;
    int group = 0;
    QByteArray fingerprint; // of the new contents; empty when not known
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
        if (fingerprintOfFile(m.temp) != m.fingerprint) {
            *why = QStringLiteral("il file temporaneo non è quello dell'elenco: ") + m.temp;
            return State::Conflict;
        }
        const bool targetThere = isThere(m.target);
        if (m.existed && !isThere(m.keep)) {
            *why = QStringLiteral("manca la copia del file precedente: ") + m.keep;
            return State::Conflict;
        }
        // A target saved again after the list was written keeps that save.
        if (targetThere &&
            (!m.existed || fingerprintOfFile(m.target) != fingerprintOfFile(m.keep))) {
            *why =
                QStringLiteral("il file è stato salvato di nuovo dopo l'interruzione: ") + m.target;
            return State::Conflict;
        }
        return State::Pending;
    }
    return fingerprintOfFile(m.target) == m.fingerprint ? State::Done : State::Old;
}

// Puts one file back as it was before its group: the new contents go back
// to the temporary's name (kept, not lost), the kept old file returns.
bool putBack(const Member& m, QString* why) {
    // Without the kept file (or the mark) nothing shows what the file was:
    // it is left as it is.
    if (!isThere(m.keep)) {
        *why = QStringLiteral("manca la copia del file precedente: ") + m.keep;
        return false;
    }
    if (isThere(m.target) && !isThere(m.temp) && !renameFile(m.target, m.temp, why)) return false;
    if (m.existed && !isThere(m.target)) {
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

// A list read whole and checked; *why says what is wrong with it otherwise.
std::optional<QList<Member>> readList(const QString& listPath, const QString& root,
                                      const QString& letters, QString* why) {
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
    if (lines.isEmpty() || lines.first() != QByteArrayView(kListFirstLine))
        return damaged("intestazione");
    const QDir folder = QFileInfo(listPath).absoluteDir();
    const QString inside = QDir::cleanPath(root) + QLatin1Char('/');
    QList<Member> members;
    QSet<QString> targets;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        bool groupOk = false;
        const int group = fields.size() == 4 ? fields[1].toInt(&groupOk) : 0;
        if (!groupOk || fields[2].size() != 64 || (fields[3] != "v" && fields[3] != "n"))
            return damaged("riga non valida");
        const QString rel = QString::fromUtf8(fields[0]);
        const QString target = QDir::cleanPath(folder.absoluteFilePath(rel));
        if (rel.isEmpty() || QDir::isAbsolutePath(rel) || !target.startsWith(inside)) {
            *why = QStringLiteral("elenco rifiutato: nomina un file fuori dalla cartella del "
                                  "programma (") +
                   rel + QLatin1Char(')');
            return std::nullopt;
        }
        if (targets.contains(target)) return damaged("file ripetuto");
        targets.insert(target);
        Member m = memberOf(target, letters, fields[3] == "v");
        m.group = group;
        m.fingerprint = fields[2];
        members << m;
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
    return found.values();
}

QString targetNames(const QList<Member>& members) {
    QStringList names;
    for (const Member& m : members)
        names << m.target;
    return names.join(QStringLiteral(", "));
}

void removeKeptFiles(const QList<Member>& members, bool temporariesToo) {
    QStringList gone;
    for (const Member& m : members) {
        gone << m.keep;
        if (temporariesToo) gone << m.temp;
    }
    RemoveFiles(gone);
}

// Puts a group back as it was from its files' names alone (the list cannot
// be trusted): every target whose temporary is gone and that is not the kept
// old file holds the new contents, which go back to the temporary's name.
// Nothing is removed.
bool putBackByName(const QList<Member>& members, QString* why) {
    bool all = true;
    for (const Member& m : members) {
        if (isThere(m.temp) || !isThere(m.keep)) continue; // not renamed, or nothing to go on
        if (m.existed && fingerprintOfFile(m.target) == fingerprintOfFile(m.keep)) continue;
        QString reason;
        if (!putBack(m, &reason)) {
            if (all) *why = reason;
            all = false;
        }
    }
    return all;
}

// Finishes or puts back the groups of one list. True when the list is done
// with (removed); otherwise *problem says which files and why.
bool finishRenameList(const QString& listPath, const QString& root, int depth, bool byName,
                      QString* problem) {
    const QString letters = listPath.right(kLetters);
    QString why;
    const std::optional<QList<Member>> listed = readList(listPath, root, letters, &why);
    if (!listed) {
        // Not obeyed in any part: the group is put back from its files'
        // names, and everything stays for a later look.
        if (!byName) return false;
        const QList<Member> members = membersByName(root, depth, letters);
        QString backWhy;
        const bool back = putBackByName(members, &backWhy);
        *problem = listPath + QStringLiteral(": ") + why +
                   (back ? QStringLiteral("; i file del gruppo sono com'erano prima del "
                                          "salvataggio interrotto")
                         : QStringLiteral("; i file del gruppo non si sono potuti rimettere "
                                          "com'erano (") +
                               backWhy + QLatin1Char(')')) +
                   QStringLiteral(" e i file temporanei sono conservati: ") +
                   (members.isEmpty() ? QStringLiteral("nessun file del gruppo trovato")
                                      : targetNames(members));
        return false;
    }
    QMap<int, QList<Member>> groups;
    for (const Member& m : *listed)
        groups[m.group] << m;
    QStringList problems;
    QList<Member> finished; // of groups done with
    QSet<QString> folders;
    for (const QList<Member>& group : groups) {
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
            // Every rename still to come is made, in the list's order.
            for (qsizetype i = 0; i < group.size() && failure.isEmpty(); ++i) {
                if (states[i] != State::Pending) continue;
                if (writer::FaultAt(WriteStage::Rename, group[i].target, &why) ||
                    !renameFile(group[i].temp, group[i].target, &why))
                    failure = why + QStringLiteral(": ") + group[i].target;
                folders.insert(QFileInfo(group[i].target).absolutePath());
            }
            if (failure.isEmpty()) {
                finished += group;
                continue;
            }
        } else if (conflict.isEmpty()) {
            // A group put back while the program ran (its temporaries gone)
            // is old in every file it got to: the rest goes back too.
            bool back = true;
            for (qsizetype i = 0; i < group.size(); ++i)
                if (states[i] == State::Done && !putBack(group[i], &why)) back = false;
            if (back) {
                finished += group;
                for (const Member& m : group)
                    RemoveFile(m.temp);
                continue;
            }
            failure = why;
        } else {
            failure = conflict;
        }
        // Not finished: every file goes back as it was and stays for a
        // later start.
        bool back = true;
        for (const Member& m : group) {
            if (stateOf(m, &why) != State::Done) continue;
            if (!putBack(m, &why)) back = false;
        }
        problems << targetNames(group) + QStringLiteral(": ") + failure +
                        (back ? QStringLiteral("; i file sono com'erano prima del salvataggio "
                                               "interrotto, i file temporanei sono conservati e il "
                                               "gruppo sarà completato a un prossimo avvio")
                              : QStringLiteral("; il gruppo è rimasto a metà, i file temporanei "
                                               "sono conservati"));
    }
    for (const QString& f : folders) {
        if (!writer::SyncFolder(f, &why))
            problems << f + QStringLiteral(": cartella non sincronizzata (") + why +
                            QLatin1Char(')');
    }
    if (!problems.isEmpty()) {
        *problem = listPath + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
        return false;
    }
    if (!RemoveFile(listPath, &why)) {
        *problem = QStringLiteral("elenco non rimosso (") + why +
                   QStringLiteral("); i file del gruppo sono completi: ") + targetNames(finished);
        return false;
    }
    removeKeptFiles(finished, false);
    return true;
}

void finishIn(const QString& dir, int depth, const QString& root, int nameDepth, bool byName,
              AtomicBatch::Finishing& out) {
    // Names filtered first: a folder of a day's pages is looked through
    // before every commit into it.
    const QDir d(dir);
    for (const QString& name : d.entryList({QLatin1Char('*') + kListMark + QLatin1Char('*')},
                                           QDir::Files | QDir::Hidden)) {
        if (!isRenameList(name)) continue;
        QString problem;
        if (finishRenameList(d.filePath(name), root, nameDepth, byName, &problem)) {
            ++out.finished;
            continue;
        }
        out.keptLetters.insert(name.right(kLetters));
        if (!problem.isEmpty()) out.problems << problem;
    }
    if (depth > 0)
        for (const QFileInfo& sub :
             d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!sub.isSymLink()) finishIn(sub.filePath(), depth - 1, root, nameDepth, byName, out);
}

} // namespace

AtomicBatch::Finishing AtomicBatch::FinishInterruptedGroups(const QString& folder, int depth,
                                                            const QString& root) {
    Finishing out;
    const QString dir = ResolvePath(folder);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return out;
    QString inside = QDir::cleanPath(root);
    const bool byName = !root.isEmpty();
    if (!byName) {
        const QString app = QDir::cleanPath(ResolvePath(AppFolder()));
        const QString clean = QDir::cleanPath(dir);
        inside = (!app.isEmpty() && (clean == app || clean.startsWith(app + QLatin1Char('/'))))
                     ? app
                     : clean;
    }
    finishIn(dir, depth, inside, depth, byName, out);
    return out;
}

QString AtomicBatch::writeRenameList(const QList<File*>& files, QSet<int>* listed) {
    QHash<int, int> counts;
    for (const File* f : files)
        if (f->ok && f->supersededBy < 0 && f->group >= 0) ++counts[f->group];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > 1) listed->insert(it.key());
    if (listed->isEmpty()) return QString();
    QList<File*> members;
    for (File* f : files)
        if (f->ok && f->supersededBy < 0 && listed->contains(f->group)) members << f;
    // Nothing of the listed groups is renamed when any of this fails.
    auto failAll = [&](const QString& why) {
        QStringList made;
        for (File* f : members) {
            if (!f->keep.isEmpty()) made << f->keep;
            failFile(*f, why);
        }
        RemoveFiles(made);
        listed->clear();
        return QString();
    };
    // The old files are kept and the new ones marked, and their names are
    // on the disk before the list is.
    QSet<QString> folders;
    for (File* f : members) {
        QString why;
        const QString keep = QFileInfo::exists(f->target)
                                 ? writer::BackupPath(f->target, letters_)
                                 : writer::AbsentMarkPath(f->target, letters_);
        f->existed = QFileInfo::exists(f->target);
        if (!(f->existed ? keepOldFile(f->target, keep, &why) : makeMark(keep, &why)))
            return failAll(QStringLiteral("copia del file precedente non fatta (") + why +
                           QLatin1Char(')'));
        f->keep = keep;
        folders.insert(QFileInfo(f->target).absolutePath());
    }
    for (const QString& folder : folders) {
        QString why;
        if (!writer::SyncFolder(folder, &why))
            return failAll(QStringLiteral("cartella non sincronizzata (") + why + QLatin1Char(')'));
    }
    const QFileInfo first(members.first()->target);
    const QDir folder = first.absoluteDir();
    const QString path = first.absoluteFilePath() + kListMark + letters_;
    QByteArray bytes = QByteArray(kListFirstLine.data(), kListFirstLine.size()) + '\n';
    for (const File* f : members)
        bytes += folder.relativeFilePath(f->target).toUtf8() + '\t' + QByteArray::number(f->group) +
                 '\t' + fingerprint(f->bytes) + '\t' + (f->existed ? "v" : "n") + '\n';
    bytes += QByteArray(kListCheck.data(), kListCheck.size()) + fingerprint(bytes) + '\n';
    Step(QStringLiteral("elenco ") + path);
    QString why;
    if (WriteBytes(path, bytes, &why)) return path;
    RemoveFile(path); // in place but perhaps not on the disk: not a list to go by
    return failAll(QStringLiteral("elenco del gruppo non scritto (") + why + QLatin1Char(')'));
}

bool AtomicBatch::putGroupBack(const QList<File*>& files, int group) {
    bool back = true;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        File* f = files[i];
        if (f->group != group || !f->renamed) continue;
        Member m = memberOf(f->target, letters_, f->existed);
        QString why;
        if (putBack(m, &why))
            f->renamed = false;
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

void AtomicBatch::putInPlace(const QList<File*>& files) {
    QSet<int> listed;
    const QString list = writeRenameList(files, &listed);
    QHash<int, QString> stopped;           // listed groups that could not be put in place: why
    QMap<QString, QList<File*>> renamedIn; // folder -> files renamed into it
    for (File* f : files) {
        if (!f->ok || f->supersededBy >= 0) continue;
        const bool inList = listed.contains(f->group);
        if (inList && stopped.contains(f->group)) continue;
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
            stopped.insert(f->group, why);
            f->ok = false;
            f->error = why + QStringLiteral(": ") + f->path;
            continue;
        }
        f->renamed = true;
        renamedIn[QFileInfo(f->target).absolutePath()] << f;
    }
    // Each folder once; a rename the disk may not keep fails its file, and
    // its whole group.
    for (auto it = renamedIn.cbegin(); it != renamedIn.cend(); ++it) {
        QString why;
        bool synced = true;
        for (const File* f : it.value())
            if (writer::FaultAt(WriteStage::FolderSync, f->target, &why)) {
                synced = false;
                break;
            }
        if (synced && !writer::SyncFolder(it.key(), &why)) synced = false;
        if (synced) continue;
        const QString text = QStringLiteral("cartella non sincronizzata, il file potrebbe non "
                                            "restare salvato (") +
                             why + QLatin1Char(')');
        for (File* f : it.value()) {
            if (listed.contains(f->group)) {
                if (!stopped.contains(f->group)) stopped.insert(f->group, text);
                if (f->ok) {
                    f->ok = false;
                    f->error = text + QStringLiteral(": ") + f->path;
                }
            } else {
                f->ok = false;
                f->error = text + QStringLiteral(": ") + f->path;
            }
        }
    }
    if (list.isEmpty()) return;
    QSet<int> stuck;
    for (auto it = stopped.cbegin(); it != stopped.cend(); ++it)
        if (!putGroupBack(files, it.key())) stuck.insert(it.key());
    QSet<QString> folders;
    for (File* f : files) {
        if (f->supersededBy >= 0 || !stopped.contains(f->group)) continue;
        folders.insert(QFileInfo(f->target).absolutePath());
        if (stuck.contains(f->group)) {
            f->ok = false;
            f->error = QStringLiteral("gruppo rimasto a metà, sarà sistemato al prossimo avvio (") +
                       stopped.value(f->group) + QStringLiteral("): ") + f->path;
        } else if (f->ok) {
            f->ok = false;
            f->error = QStringLiteral("non sostituito: un altro file dello stesso gruppo non è "
                                      "stato scritto: ") +
                       f->path;
        }
    }
    for (const QString& folder : folders)
        writer::SyncFolder(folder);
    Step(QStringLiteral("fine elenco ") + list);
    if (!stuck.isEmpty()) return;  // the list and the files it names stay for the start
    if (!RemoveFile(list)) return; // every group is whole; the start removes it
    // Without the list they are mere leftovers: no folder sync is waited for
    // (the start removes any a power cut brings back).
    for (const File* f : files)
        if (!f->keep.isEmpty()) QFile::remove(f->keep);
}

} // namespace plat
