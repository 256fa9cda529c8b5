/*
 * Gives tests a private program folder and ways to drive printing, keys, dialogs and simulated
 * kills, reporting trouble through the running test. Several helpers work on state shared by the
 * whole process: an environment variable, the recording printer, the batch step hook and the
 * dialog script. They therefore clear or restore that state around their work, and calls must not
 * overlap.
 */
#include "TestSupport.h"

#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/PrinterRecording.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

TempAppFolder::TempAppFolder() {
    // The flag tells an unset variable from an empty one, since both read back as empty bytes and
    // the destructor must restore whichever it was.
    hadPrevious_ = qEnvironmentVariableIsSet("VELMORINA_DIR");
    previous_ = qgetenv("VELMORINA_DIR");
    qputenv("VELMORINA_DIR", dir_.path().toLocal8Bit());
}

TempAppFolder::~TempAppFolder() {
    if (hadPrevious_)
        qputenv("VELMORINA_DIR", previous_);
    else
        qunsetenv("VELMORINA_DIR");
}

void TempAppFolder::write(const QString& name, const QByteArray& bytes) const {
    const QString p = file(name);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
    f.write(bytes);
}

QByteArray TempAppFolder::read(const QString& name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TempAppFolder::exists(const QString& name) const {
    return QFileInfo::exists(file(name));
}

void CopyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The remainder keeps its leading slash, so `from` is given without a trailing one:
        // "/demo/2024/a.txt" under "/demo" becomes `to` plus "/2024/a.txt". QFile::copy does not
        // overwrite, so a target that already exists fails the test.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }
}

QByteArray Cp1252(const QString& text) {
    return plat::EncodeCp1252(text);
}

QString poppler(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // A tool that cannot start also ends the wait with false, so it lands here like one that runs
    // past 30 seconds.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed (poppler-utils missing?): "
                      << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

void ExpectEachPrintNamed(std::initializer_list<NamedPrint> prints) {
    plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
    for (const NamedPrint& p : prints) {
        rec.clear();
        p.print();
        ASSERT_EQ(rec.documents().size(), 1) << p.name.toStdString();
        EXPECT_EQ(rec.lastDocument().name, p.name);
    }
}

void TypeKeyToFocus(int key, const QString& text) {
    // The target is taken once, so the release goes to the same widget even if the press moves the
    // focus.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the focus";
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

bool KilledAtStep(int step, const std::function<void()>& run) {
    // A type local to this function lets the catch take only the hook's own throw, never an
    // exception from `run`.
    struct Killed {};
    int seen = 0;
    plat::AtomicBatch::SetStepHook([&](const QString&) {
        // With `step` 2, calls 0 and 1 pass and the third throws; a run with fewer steps finishes
        // and gives false.
        if (seen++ == step) throw Killed{};
    });
    bool killed = false;
    try {
        run();
    } catch (const Killed&) {
        killed = true;
    }
    plat::AtomicBatch::SetStepHook({});
    return killed;
}

QList<qint32> AtOrBelowQuestionsAsked() {
    static const QRegularExpression asked(
        QStringLiteral("non supera(?:no)? l'ultimo numero (?:emesso|dato) \\((\\d+)\\)"));
    QList<qint32> out;
    for (const QString& m : plat::DialogScript::messages())
        if (const QRegularExpressionMatch found = asked.match(m); found.hasMatch())
            out.append(found.captured(1).toInt());
    return out;
}

void ExpectOneQuestionCancelFirst(const std::function<bool()>& ask, const QStringList& shown,
                                  const QStringList& notShown,
                                  const std::function<void()>& afterEach) {
    // Cancel runs first, so the OK run also shows that a refused question can be asked again.
    // Clearing the script each time keeps the log count to one run.
    for (const int answer : {plat::vbCancel, plat::vbOK}) {
        SCOPED_TRACE(answer == plat::vbOK ? "answered OK" : "answered Cancel");
        plat::DialogScript::clear();
        plat::DialogScript::answer(answer);
        EXPECT_EQ(ask(), answer == plat::vbOK);
        ASSERT_EQ(plat::DialogScript::log().size(), 1);
        const QString text = plat::DialogScript::log()[0].text;
        // The mask keeps the default-button bits of a VB style value: OK/Cancel with the second
        // button as default is 257, which leaves 256.
        EXPECT_EQ(plat::DialogScript::log()[0].buttons & 0x300, plat::vbDefaultButton2);
        for (const QString& s : shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << " in " << text.toStdString();
        for (const QString& s : notShown)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << " in " << text.toStdString();
        if (afterEach) afterEach();
    }
}
