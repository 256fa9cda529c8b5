#pragma once
// What the program asks of the system besides files and boxes: letting
// window events run, the busy pointer, waiting, starting companion programs,
// opening folders and documents, one running copy, removable drives.
//
// Starting programs and opening folders or documents goes through one
// launcher that tests replace (LaunchRecorder), so no test really starts or
// opens anything.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

namespace plat {

// Lets pending window events run once.
void DoEvents();

// The hourglass pointer over the whole program (on) or the normal one (off).
// Calls do not nest: one "off" ends any number of "on".
void SetBusyPointer(bool busy);
// Whether the hourglass pointer is on.
bool BusyPointerShown();
// The hourglass pointer while the object lives, for a wait inside a command
// that may have put it on itself: off again at the end only when it was
// off at the start, so the command's own pointer stays.
class BusyPointerWhile {
public:
    BusyPointerWhile() : turnedOn_(!BusyPointerShown()) {
        if (turnedOn_) SetBusyPointer(true);
    }
    ~BusyPointerWhile() {
        if (turnedOn_) SetBusyPointer(false);
    }
    BusyPointerWhile(const BusyPointerWhile&) = delete;
    BusyPointerWhile& operator=(const BusyPointerWhile&) = delete;

private:
    bool turnedOn_;
};

// Waits the given seconds while window events go on running (a timer and a
// local event loop, no busy loop). Not above 0 lets events run once.
void WaitSeconds(double seconds);

// ---- starting programs, opening folders and documents --------------------

struct Launch {
    enum Kind { Program, Folder, Document } kind = Program;
    QString target;   // program path, folder path or document path
    QStringList args; // program arguments
};

// The launcher; the default one starts programs with
// QProcess::startDetached(program, args) and opens folders and documents
// with QDesktopServices::openUrl(QUrl::fromLocalFile(...)). An empty function
// puts the default one back.
using Launcher = std::function<bool(const Launch&)>;
void SetLauncher(Launcher launcher);

// Test seam: while it lives, launches are recorded (and answered with
// `result`) instead of being carried out.
class LaunchRecorder {
public:
    explicit LaunchRecorder(bool result = true);
    ~LaunchRecorder();
    LaunchRecorder(const LaunchRecorder&) = delete;
    LaunchRecorder& operator=(const LaunchRecorder&) = delete;
    const QList<Launch>& launches() const { return launches_; }
    void setResult(bool result) { result_ = result; }

private:
    QList<Launch> launches_;
    bool result_;
};

// The path of the companion program `name` in AppFolder: "name.exe" or
// "name" (found without regard to case; a name that already ends with ".exe"
// is looked for as it is and without the extension). Empty when missing, and
// for a name that is empty or holds a path separator.
QString FindProgram(const QString& name);

// Starts the companion program `name` (as FindProgram finds it) with the
// arguments as separate items, never through a shell. False when the program
// is missing or cannot be started; the caller reports it with the path.
bool StartProgram(const QString& name, const QStringList& args = {});

// Shows a folder in the system's file manager / opens a document in the
// program the system associates with it. False on failure.
bool OpenFolder(const QString& path);
bool OpenDocument(const QString& path);

// ---- Qt's own texts ----------------------------------------------------------

// Qt's own texts (the standard buttons of message boxes, the printer and
// page dialogs) in Italian, as every other text of the program: installs
// Qt's Italian translations from Qt's translations folder. False when they
// are not installed there (Qt's English texts stay).
bool InstallItalianQtTexts();
// Takes them away again (tests).
void RemoveItalianQtTexts();

// ---- one running copy ----------------------------------------------------

// A lock file in a folder (AppFolder by default) held while the object
// lives; a second holder, in this process or another, is refused. A lock
// file no running program holds is stale whatever it holds (empty, as a copy
// killed while making it leaves it; unreadable; another computer's; a
// process that is gone) and is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& folder = QString(),
                            const QString& name = QStringLiteral("Velmor_2020.lock"));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object now holds the lock. False when another copy
    // holds it, or when the lock file cannot be made: then folderError() says
    // why the folder cannot be written (read-only, full, no permission).
    bool tryLock();
    bool locked() const { return locked_; }
    QString path() const { return path_; }
    QString folderError() const { return folderError_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool locked_ = false;
    QString folderError_;
};

// ---- drives ----------------------------------------------------------------

struct Volume {
    QString label;    // the volume's name ("" when it has none)
    QString rootPath; // where it is mounted ("/media/user/USB")
};

// Removable volumes mounted now (from QStorageInfo::mountedVolumes(): the
// ones mounted under the system's places for removable media), by root path.
QList<Volume> RemovableVolumes();
// The text a drive chooser shows for a volume: "LABEL (root)" or the root.
QString VolumeDisplayText(const Volume& v);

// Test seam: replaces the volumes RemovableVolumes returns; an empty function
// goes back to the system's.
void SetVolumeSource(std::function<QList<Volume>()> source);

} // namespace plat
