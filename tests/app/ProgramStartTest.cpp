// The program's own executable started as the agent starts it, on a copy of
// the demo folder: the fonts and the print system's libraries are read on
// background threads meanwhile, and the timing switch of the start-up
// benchmark (VELMORINA_EXIT_WHEN_SHOWN) ends it once its first window is
// painted, or once the main window and the start form are shown.

#include "TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProgramStart, ReachesItsWindowsAndEndsOnTheTimingSwitch) {
    for (const char* until : {"main", "ready"}) {
        SCOPED_TRACE(until);
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        CopyFolder(QStringLiteral(VELMO_DEMO_DIR), data.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORINA_DIR"), data.path());
        env.insert(QStringLiteral("VELMORINA_EXIT_WHEN_SHOWN"), QString::fromLatin1(until));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VELMO_PROGRAM_PATH), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // A box waiting for an answer, a thread never joined or a switch
        // not seen leaves the program running.
        const bool ended = program.waitForFinished(60000);
        if (!ended) program.kill();
        ASSERT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        // Its single-copy lock is given back: the next start is not refused.
        EXPECT_FALSE(QFileInfo::exists(data.filePath(QStringLiteral("Velmor_2020.lock"))));
    }
}

} // namespace
