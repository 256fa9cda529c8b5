// The main of every test executable: a QApplication on the offscreen
// platform, and around every test a reset program state, scripted message
// boxes and the Italian decimal character.

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class ProgramStateListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        resetProgramState();
        plat::DialogScript::clear();
        plat::DialogScript::setActive(true);
        plat::SetSystemDecimalChar(QLatin1Char(','));
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (plat::DialogScript::pending() != 0)
            ADD_FAILURE() << plat::DialogScript::pending() << " scripted answer(s) never used";
        plat::DialogScript::clear();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmor_2020"));
    ::testing::InitGoogleTest(&argc, argv);
    plat::DialogScript::setUnscriptedHandler([](const plat::ShownBox& b) {
        ADD_FAILURE() << "box shown with no scripted answer: \"" << b.text.toStdString() << "\" ("
                      << b.title.toStdString() << ")";
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateListener);
    return RUN_ALL_TESTS();
}
