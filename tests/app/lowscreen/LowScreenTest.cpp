// On a screen lower than 500 pixels the transport-document windows open at
// its top, so that their buttons at the bottom stay within reach; on a
// taller screen they leave the placement to the window manager.
//
// This executable runs on an offscreen screen of 800 x 480 (the
// configuration file beside this test, passed through QT_QPA_PLATFORM by
// tests/CMakeLists.txt).

#include "core/Form.h"
#include "core/Globals.h"
#include "TestSupport.h"
#include "transport/Zsani.h"
#include "transport/Zsani1R.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>

#include <gtest/gtest.h>

namespace {

TEST(LowScreen, TransportDocumentWindowsOpenAtTheTop) {
    ASSERT_LT(QGuiApplication::primaryScreen()->geometry().height(), 500)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=<this folder>/800x480.json";
    TempAppFolder app;
    Paths().AppFolder = app.path();
    Paths().SettingsFilePath = app.file(QStringLiteral("Velmor_2020.ini"));

    const struct {
        const char* window;
        std::function<QWidget&()> open;
        std::function<void()> close;
    } windows[] = {
        {"Zsani", []() -> QWidget& { return TheForm<Zsani>(); }, [] { UnloadForm<Zsani>(); }},
        {"Zsani1R", []() -> QWidget& { return TheForm<Zsani1R>(); }, [] { UnloadForm<Zsani1R>(); }},
    };
    for (const auto& w : windows) {
        QWidget& form = w.open();
        // Placed by the window itself, not left to the window manager.
        EXPECT_TRUE(form.testAttribute(Qt::WA_Moved)) << w.window;
        EXPECT_EQ(form.pos().y(), 0) << w.window;
        w.close();
    }
}

} // namespace
