#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "store/FormBusy.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {
class FormBusy : public ::testing::Test {
protected:
    void SetUp() override { plat::ResetPrinters(); }
    void TearDown() override {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        plat::ResetPrinters();
    }
};
} // namespace

TEST_F(FormBusy, BusyAndReadyAgain) {
    QWidget window;
    SetFormBusy(&window, false);
    EXPECT_FALSE(window.isEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Another window sets a pointer of its own in between.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    SetFormBusy(&window, true);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the arrow everywhere

    // Busy over a pointer another window had set: the hourglass shows.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    SetFormBusy(&window, false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetFormBusy(&window, true);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormBusy, PrinterOrientationCheck) {
    enum Printer { Portrait, Landscape, None };
    const QString turnLandscape =
        QStringLiteral("Orientare la stampante in ORIZZONTALE e ridare il comando");
    const QString turnPortrait =
        QStringLiteral("Orientare la stampante in VERTICALE e ridare il comando");
    struct Case {
        Printer printer;
        const char* wanted;
        bool result;
        QString message;
    } cases[] = {
        {Portrait, "VERTICALE", true, {}},
        {Portrait, "verticale", true, {}},
        {Portrait, "ORIZZONTALE", false, turnLandscape},
        {Portrait, "", false, turnLandscape},
        {Landscape, "VERTICALE", false, turnPortrait},
        {Landscape, "Verticale", false, turnPortrait},
        {Landscape, "ORIZZONTALE", true, {}},
        {Landscape, "qualsiasi", true, {}},
        {None, "VERTICALE", false, turnPortrait},
        {None, "ORIZZONTALE", true, {}},
    };
    for (const Case& c : cases) {
        DialogScript::clear();
        plat::RecordingPrinterDevice& rec = plat::UseRecordingPrinter();
        if (c.printer == None) rec.setAvailable(false);
        plat::CurrentPrinter().setOrientation(c.printer == Landscape ? 2 : 1);
        EXPECT_EQ(CheckPrinterOrientation(QString::fromUtf8(c.wanted)), c.result)
            << c.printer << " " << c.wanted;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(DialogScript::log().isEmpty()) << c.printer << " " << c.wanted;
        } else {
            ASSERT_EQ(DialogScript::log().size(), 1) << c.printer << " " << c.wanted;
            EXPECT_EQ(DialogScript::log()[0].text, c.message);
            EXPECT_EQ(DialogScript::log()[0].buttons, plat::vbExclamation);
        }
        // The check changes nothing on the printer.
        EXPECT_EQ(plat::CurrentPrinter().Orientation(), c.printer == None        ? 0
                                                        : c.printer == Landscape ? 2
                                                                                 : 1);
    }
}

TEST_F(FormBusy, DebugMessagesShowOnlyWhenSwitchedOn) {
    DebugMsg(QStringLiteral("caricati 120 clienti"));
    EXPECT_TRUE(DialogScript::log().isEmpty());
    Vals().DebugMessages = kTrue;
    DebugMsg(QStringLiteral("caricati 120 clienti"));
    EXPECT_EQ(DialogScript::messages(), QStringList{QStringLiteral("caricati 120 clienti")});
}
