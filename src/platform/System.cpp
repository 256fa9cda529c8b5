#include "platform/System.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLockFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cmath>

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

SingleInstance::SingleInstance(const QString& folder, const QString& name) {
    const QString dir = folder.isEmpty() ? AppFolder() : ResolvePath(folder);
    path_ = dir + QLatin1Char('/') + name;
    lock_ = std::make_unique<QLockFile>(path_);
    // Held as long as the copy runs, however long: a lock is stale only when the
    // copy that took it is no longer running (QLockFile checks the process).
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (locked_) lock_->unlock();
}

bool SingleInstance::tryLock() {
    if (locked_) return true;
    folderError_.clear();
    locked_ = lock_->tryLock(0);
    if (locked_) return true;
    switch (lock_->error()) {
    case QLockFile::LockFailedError:
        break; // held by a running copy
    case QLockFile::PermissionError:
        // Both a refused permission and a disk mounted read-only end here.
        folderError_ = FileErrorText(EACCES, path_);
        break;
    default:
        // The lock file could not be written: a read-only or full disk.
        folderError_ = QStringLiteral("disco pieno o in sola lettura");
        break;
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
