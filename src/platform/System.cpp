#include "platform/System.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLockFile>
#include <QProcess>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cmath>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plat {

void DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void SetBusyPointer(bool busy) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (busy) {
        if (!QGuiApplication::overrideCursor())
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

bool BusyPointerShown() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::overrideCursor() != nullptr;
}

void WaitSeconds(double seconds) {
    if (!(seconds > 0)) {
        DoEvents();
        return;
    }
    const double ms = std::min(seconds * 1000.0, 24.0 * 3600.0 * 1000.0);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(std::ceil(ms)));
    loop.exec();
}

// ---- launching -------------------------------------------------------------

namespace {

bool defaultLaunch(const Launch& l) {
    switch (l.kind) {
    case Launch::Program:
        return QProcess::startDetached(l.target, l.args, AppFolder());
    case Launch::Folder:
    case Launch::Document:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(l.target));
    }
    return false;
}

Launcher& launcher() {
    static Launcher l;
    return l;
}

bool launch(const Launch& l) {
    return launcher() ? launcher()(l) : defaultLaunch(l);
}

} // namespace

void SetLauncher(Launcher l) {
    launcher() = std::move(l);
}

LaunchRecorder::LaunchRecorder(bool result) : result_(result) {
    SetLauncher([this](const Launch& l) {
        launches_.append(l);
        return result_;
    });
}

LaunchRecorder::~LaunchRecorder() {
    SetLauncher(nullptr);
}

QString FindProgram(const QString& name) {
    if (name.trimmed().isEmpty()) return QString();
    for (QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char('*'),
                    QLatin1Char('?')})
        if (name.contains(c)) return QString();
    if (name == QLatin1String(".") || name == QLatin1String("..")) return QString();

    const QString exe = QStringLiteral(".exe");
    QStringList candidates;
    if (name.endsWith(exe, Qt::CaseInsensitive))
        candidates << name << name.chopped(exe.size());
    else
        candidates << name + exe << name;
    const QString folder = AppFolder();
    for (const QString& c : candidates) {
        if (c.isEmpty()) continue;
        const QString path = ResolvePath(folder + QLatin1Char('/') + c);
        if (FileExists(path)) return path;
    }
    return QString();
}

bool StartProgram(const QString& name, const QStringList& args) {
    const QString program = FindProgram(name);
    if (program.isEmpty()) return false;
    return launch(Launch{Launch::Program, program, args});
}

bool OpenFolder(const QString& path) {
    const QString p = ResolvePath(path);
    if (!FolderExists(p)) return false;
    return launch(Launch{Launch::Folder, p, {}});
}

bool OpenDocument(const QString& path) {
    const QString p = ResolvePath(path);
    if (!FileExists(p)) return false;
    return launch(Launch{Launch::Document, p, {}});
}

// ---- Qt's own texts ----------------------------------------------------------

namespace {
std::unique_ptr<QTranslator>& qtTexts() {
    static std::unique_ptr<QTranslator> t;
    return t;
}
} // namespace

bool InstallItalianQtTexts() {
    if (qtTexts()) return true;
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(t.get())) return false;
    qtTexts() = std::move(t);
    return true;
}

void RemoveItalianQtTexts() {
    if (!qtTexts()) return;
    QCoreApplication::removeTranslator(qtTexts().get());
    qtTexts().reset();
}

// ---- one running copy ------------------------------------------------------

namespace {

// Removes a lock file that no running program holds, whatever it holds:
// empty (a copy killed as it made it), unreadable, another computer's, or
// naming a process that is gone. A running copy holds its lock file with the
// system's lock on it (Unix) or open without sharing its deletion (Windows)
// for as long as it runs, which is what tells it from a stale one. True when
// the file is gone (or was replaced meanwhile), so taking the lock is worth
// trying again.
bool removeLockNoOneHolds(QLockFile& lock, const QString& path) {
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app)) {
        // A copy starting this very moment has the file made but not yet
        // held nor written; it does both at once, so a short wait tells it
        // from one killed in between.
        QThread::msleep(200);
    }
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || ::unlink(name.constData()) == 0;
    bool gone = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Held by us now: no one else can take it away, so the name still
        // naming this very file means it is the stale one.
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            gone = ::unlink(name.constData()) == 0;
        else
            gone = true; // replaced meanwhile: the new one is tried as it is
    }
    ::close(fd);
    return gone;
#else
    return QFile::remove(path);
#endif
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, const QString& name) {
    const QString dir = folder.isEmpty() ? AppFolder() : ResolvePath(folder);
    path_ = dir + QLatin1Char('/') + name;
    lock_ = std::make_unique<QLockFile>(path_);
    // Held as long as the copy runs, however long: a lock is stale only when
    // the copy that took it is no longer running, never by its age.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (locked_) lock_->unlock();
}

bool SingleInstance::tryLock() {
    if (locked_) return true;
    folderError_.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        locked_ = lock_->tryLock(0);
        if (locked_) return true;
        switch (lock_->error()) {
        case QLockFile::LockFailedError:
            // Held by a running copy, or left by one that is gone.
            if (attempt == 0 && removeLockNoOneHolds(*lock_, path_)) continue;
            return false;
        case QLockFile::PermissionError:
            // Both a refused permission and a disk mounted read-only end here.
            folderError_ = FileErrorText(EACCES, path_);
            return false;
        default:
            // The lock file could not be written: a read-only or full disk.
            folderError_ = QStringLiteral("disco pieno o in sola lettura");
            return false;
        }
    }
    return false;
}

// ---- drives ----------------------------------------------------------------

namespace {

std::function<QList<Volume>()>& volumeSource() {
    static std::function<QList<Volume>()> s;
    return s;
}

bool removableRoot(const QString& root) {
    static const char* const kPlaces[] = {"/media/", "/run/media/", "/mnt/", "/Volumes/"};
    for (const char* p : kPlaces)
        if (root.startsWith(QLatin1String(p))) return true;
    return false;
}

QList<Volume> systemVolumes() {
    QList<Volume> out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady()) continue;
        if (!removableRoot(s.rootPath())) continue;
        out.append(Volume{s.name(), s.rootPath()});
    }
    std::sort(out.begin(), out.end(), [](const Volume& a, const Volume& b) {
        return a.rootPath.compare(b.rootPath, Qt::CaseInsensitive) < 0;
    });
    return out;
}

} // namespace

QList<Volume> RemovableVolumes() {
    return volumeSource() ? volumeSource()() : systemVolumes();
}

QString VolumeDisplayText(const Volume& v) {
    if (v.label.isEmpty()) return v.rootPath;
    return v.label + QStringLiteral(" (") + v.rootPath + QLatin1Char(')');
}

void SetVolumeSource(std::function<QList<Volume>()> source) {
    volumeSource() = std::move(source);
}

} // namespace plat
