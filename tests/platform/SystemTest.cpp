#include "TestSupport.h"

#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/WarmUp.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>

#include <chrono>
#include <future>
#include <string>

#include <gtest/gtest.h>

using namespace plat;

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
    TempAppFolder dir;
    auto first = std::make_unique<SingleInstance>();
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(first->path().startsWith(dir.path()));
    {
        SingleInstance second;
        EXPECT_FALSE(second.tryLock());
    }
    first.reset();
    SingleInstance third;
    EXPECT_TRUE(third.tryLock());
}

namespace {

// What a lock file may hold when the program finds it.
QByteArray lockContents(const std::string& kind) {
    const QByteArray app = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    if (kind == "empty") return {};
    if (kind == "unreadable") return QByteArray("\xff\xfe\x00\x01 non un lucchetto", 20);
    if (kind == "another computer's")
        return "4242\n" + app + "\naltro-computer\n0123456789abcdef0123456789abcdef\nx\n";
    if (kind == "a process that is gone") {
        QProcess gone;
        gone.start(QStringLiteral("true"));
        EXPECT_TRUE(gone.waitForFinished());
        return QByteArray::number(gone.processId()) + "\n" + app + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n" + QSysInfo::machineUniqueId() + "\n" +
               QSysInfo::bootUniqueId() + "\n";
    }
    // This very process: running, but not holding it.
    return QByteArray::number(QCoreApplication::applicationPid()) + "\n" + app + "\n" +
           QSysInfo::machineHostName().toUtf8() + "\n" + QSysInfo::machineUniqueId() + "\n" +
           QSysInfo::bootUniqueId() + "\n";
}

// Another program holding a file with the system's lock, as a running copy
// holds its lock file, until it is killed.
struct Holder {
    QProcess p;
    explicit Holder(const QString& path) {
        // Only flock itself holds the file (-o): the command under it, which
        // says the lock is taken and then waits for its input to end, does not.
        p.start(QStringLiteral("flock"),
                {QStringLiteral("-o"), path, QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("echo tenuto; exec cat")});
        EXPECT_TRUE(p.waitForReadyRead(10000)) << "flock (util-linux) missing?";
    }
    void kill() {
        p.kill();
        p.waitForFinished();
        p.closeWriteChannel();
    }
    ~Holder() { kill(); }
};

} // namespace

// A lock is stale when no running program holds it, whatever the file
// holds: a copy killed as it made its lock file (empty), one whose file is
// unreadable, another computer's, a process that is gone, one naming a
// running process that does not hold it. Held by a running program, any of
// them keeps the second copy out, and once that program is killed the next
// start takes it.
TEST(SingleInstance, ALockIsStaleExactlyWhenNoRunningProgramHoldsIt) {
    for (const std::string kind : {"empty", "unreadable", "another computer's",
                                   "a process that is gone", "a running process not holding it"}) {
        SCOPED_TRACE(kind);
        TempAppFolder dir;
        const QString path = dir.file("Velmor_2020.lock");
        const QByteArray contents = lockContents(kind);
        dir.write("Velmor_2020.lock", contents);
        {
            SingleInstance start(dir.path());
            EXPECT_TRUE(start.tryLock());
            EXPECT_TRUE(start.folderError().isEmpty());
            QLockFile reader(path);
            qint64 pid = 0;
            ASSERT_TRUE(reader.getLockInfo(&pid, nullptr, nullptr));
            EXPECT_EQ(pid, QCoreApplication::applicationPid());
            SingleInstance second(dir.path());
            EXPECT_FALSE(second.tryLock()); // and now it is a running copy's
        }
        EXPECT_FALSE(QFileInfo::exists(path));

        dir.write("Velmor_2020.lock", contents);
        Holder holder(path);
        SingleInstance whileHeld(dir.path());
        EXPECT_FALSE(whileHeld.tryLock());
        EXPECT_TRUE(whileHeld.folderError().isEmpty());
        EXPECT_EQ(dir.read("Velmor_2020.lock"), contents) << "a held lock file is left as it is";
        holder.kill(); // as kill -9 leaves it
        SingleInstance afterTheKill(dir.path());
        EXPECT_TRUE(afterTheKill.tryLock());
    }
}

// A running copy's own lock, held in this process by another holder, keeps
// the second out; the first's release lets the next in.
TEST(SingleInstance, ARunningCopysLockKeepsTheSecondOut) {
    TempAppFolder dir;
    QLockFile running(dir.file("Velmor_2020.lock"));
    ASSERT_TRUE(running.tryLock(0));
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(second.folderError().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.file("Velmor_2020.lock")));
    running.unlock();
    EXPECT_TRUE(second.tryLock());
}

// A lock that cannot be made says why the folder cannot be written; a lock
// held by a running copy does not.
TEST(SingleInstance, AFolderThatCannotBeWrittenIsToldFromARunningCopy) {
    TempAppFolder dir;
    SingleInstance held(dir.path());
    ASSERT_TRUE(held.tryLock());
    EXPECT_TRUE(held.folderError().isEmpty());
    SingleInstance second(dir.path());
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(second.folderError().isEmpty());
    for (const QString& folder : {dir.file("manca"), dir.file("file")}) {
        dir.write("file", "x");
        SingleInstance nowhere(folder);
        EXPECT_FALSE(nowhere.tryLock());
        EXPECT_FALSE(nowhere.folderError().isEmpty()) << folder.toStdString();
    }
}

// A program folder given relative is taken from the current folder and,
// once made absolute at the start, stays that folder when the current
// folder changes.
TEST(AppFolder, AFolderGivenRelativeIsMadeAbsoluteOnce) {
    TempAppFolder app;
    const QFileInfo folder(app.path());
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    for (const QString& given : {folder.fileName(), folder.fileName() + QStringLiteral("/"),
                                 QStringLiteral("./") + folder.fileName()}) {
        SCOPED_TRACE(given.toStdString());
        qputenv("VELMORINA_DIR", QFile::encodeName(given));
        EXPECT_EQ(plat::AppFolder(), folder.absoluteFilePath());
        plat::FixAppFolder();
        EXPECT_EQ(qEnvironmentVariable("VELMORINA_DIR"), folder.absoluteFilePath());
        ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
        EXPECT_EQ(plat::AppFolder(), folder.absoluteFilePath());
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    QDir::setCurrent(current);
    // An absolute folder is kept as given.
    qputenv("VELMORINA_DIR", QFile::encodeName(folder.absoluteFilePath()));
    plat::FixAppFolder();
    EXPECT_EQ(qEnvironmentVariable("VELMORINA_DIR"), folder.absoluteFilePath());
}

TEST(StartProgram, FindsTheCompanionWithoutRegardToCase) {
    TempAppFolder dir;
    dir.write("Scrivello.EXE", "x");
    dir.write("strumento", "x");
    LaunchRecorder rec;
    const QStringList args = {dir.file("a file; rm -rf x.txt"), QStringLiteral("0")};
    ASSERT_TRUE(StartProgram("scrivello", args));
    ASSERT_TRUE(StartProgram("SCRIVELLO.exe", {}));
    ASSERT_TRUE(StartProgram("Strumento", {}));
    ASSERT_EQ(rec.launches().size(), 3);
    EXPECT_EQ(rec.launches()[0].kind, Launch::Program);
    EXPECT_EQ(rec.launches()[0].target, dir.file("Scrivello.EXE"));
    EXPECT_EQ(rec.launches()[0].args, args); // arguments stay separate items
    EXPECT_EQ(rec.launches()[1].target, dir.file("Scrivello.EXE"));
    EXPECT_EQ(rec.launches()[2].target, dir.file("strumento"));
}

TEST(StartProgram, RefusesMissingProgramsAndPaths) {
    TempAppFolder dir;
    dir.write("sub/Tool.exe", "x");
    dir.write("Tool2.exe", "x");
    LaunchRecorder rec;
    for (const char* name : {"Manca", "sub/Tool", "sub\\Tool", "../Tool2", "", "Tool*", "C:Tool2"})
        EXPECT_FALSE(StartProgram(name, {})) << name;
    EXPECT_TRUE(rec.launches().isEmpty());
    EXPECT_EQ(FindProgram("tool2"), dir.file("Tool2.exe"));
}

TEST(StartProgram, ReportsAFailedStart) {
    TempAppFolder dir;
    dir.write("Tool.exe", "x");
    LaunchRecorder rec(false);
    EXPECT_FALSE(StartProgram("Tool", {}));
    EXPECT_EQ(rec.launches().size(), 1);
}

TEST(OpenFolderAndDocument, GoThroughTheLauncher) {
    TempAppFolder dir;
    dir.write("Doc.txt", "x");
    dir.write("Cartella/a.txt", "x");
    LaunchRecorder rec;
    EXPECT_TRUE(OpenDocument(dir.file("doc.TXT")));
    EXPECT_TRUE(OpenFolder(dir.file("cartella")));
    EXPECT_FALSE(OpenDocument(dir.file("manca.txt")));
    EXPECT_FALSE(OpenFolder(dir.file("Doc.txt")));
    ASSERT_EQ(rec.launches().size(), 2);
    EXPECT_EQ(rec.launches()[0].kind, Launch::Document);
    EXPECT_EQ(rec.launches()[0].target, dir.file("Doc.txt"));
    EXPECT_EQ(rec.launches()[1].kind, Launch::Folder);
    EXPECT_EQ(rec.launches()[1].target, dir.file("Cartella"));
}

// The standard buttons of the message boxes and Qt's printer dialogs read
// Italian once Qt's translations are installed.
TEST(QtTexts, StandardButtonsAndDialogsReadItalian) {
    auto cancelText = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
    };
    ASSERT_TRUE(plat::InstallItalianQtTexts());
    EXPECT_EQ(cancelText(), QStringLiteral("Annulla"));
    const struct {
        const char* context;
        const char* english;
    } texts[] = {{"QPlatformTheme", "Cancel"},
                 {"QPlatformTheme", "Close"},
                 {"QPageSetupWidget", "Portrait"},
                 {"QPageSetupWidget", "Landscape"},
                 {"QPrintDialog", "Print"}};
    for (const auto& t : texts) {
        const QString shown = QCoreApplication::translate(t.context, t.english);
        EXPECT_NE(shown, QString::fromLatin1(t.english)) << t.context << " " << t.english;
        EXPECT_FALSE(shown.isEmpty()) << t.english;
    }
    plat::RemoveItalianQtTexts();
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

TEST(WaitSeconds, RunsWindowEventsWhileWaiting) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    WaitSeconds(0.05);
    EXPECT_TRUE(fired);
}

TEST(BusyPointer, OneOffEndsAnyNumberOfOn) {
    SetBusyPointer(true);
    SetBusyPointer(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetBusyPointer(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Drives, InjectedVolumesAndTheirTexts) {
    SetVolumeSource([] {
        return QList<Volume>{{QStringLiteral("CHIAVETTA"), QStringLiteral("/media/u/CHIAVETTA")},
                             {QString(), QStringLiteral("/media/u/1234-ABCD")}};
    });
    const QList<Volume> v = RemovableVolumes();
    SetVolumeSource(nullptr);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(VolumeDisplayText(v[0]), "CHIAVETTA (/media/u/CHIAVETTA)");
    EXPECT_EQ(VolumeDisplayText(v[1]), "/media/u/1234-ABCD");
}

// The font thread, once the configuration is read, waits to be told whether
// the application's font database may be filled; a program that never tells
// it (ended before its main window, or a test) must still find the wait
// returning instead of hanging on the thread.
TEST(StartupWarmUp, TheFontThreadEndsWhenNothingLetsItFillTheDatabase) {
    StartReadingFontConfiguration();
    auto waited = std::async(std::launch::async, [] { WaitForFontConfiguration(); });
    ASSERT_EQ(waited.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}
