/*
 * Checks the helpers that mark a window busy, test the printer's orientation and show debug
 * messages, using real Qt widgets, a recording printer and scripted dialogs. The flag given to
 * SetFormBusy is the enabled state: false starts the busy state and true ends it, so the tests
 * call it in that order. What the helpers do is read back from state shared by the whole process:
 * Qt's stack of override cursors, the current printer and the dialog log. Tests therefore clear
 * that state, or set it themselves, before relying on it.
 */
#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "store/FormBusy.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using plat::DialogScript;

namespace {
class FormBusy : public ::testing::Test {
protected:
    void SetUp() override { plat::ResetPrinters(); }
    // Each restoreOverrideCursor() takes one pointer off Qt's stack, hence the loop: a test
    // stopped by a failed ASSERT may leave several, which the next test would find.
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
    // ASSERT rather than EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // Another window sets a pointer of its own in between.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    // Two pointers are stacked here, the hourglass and the cross above it. Taking off just one
    // would leave the hourglass showing, so the null expected below means the whole stack was
    // emptied.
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
    // The rows follow one rule: the check passes when "orientation is 1" and "wanted is VERTICALE,
    // in any case" are both true or both false. Any other wanted text, even an empty one, counts
    // as landscape. An unavailable printer reads 0, which is not 1, so it passes for ORIZZONTALE
    // and fails for VERTICALE.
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
        // 1 is portrait, 2 landscape. The None cases are set to 1 as well, yet must read back 0 at
        // the end of the loop.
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
    // Both calls send the same text, so the single message expected below shows that the first was
    // dropped, not kept until the switch came on.
    Vals().DebugMessages = kTrue;
    DebugMsg(QStringLiteral("caricati 120 clienti"));
    EXPECT_EQ(DialogScript::messages(), QStringList{QStringLiteral("caricati 120 clienti")});
}

// A list hidden for a moment by a command leaves its room empty: the boxes
// around it stay where they are, in nested layouts too.
TEST_F(FormBusy, ControlsKeepTheirPlacesWhileACommandHidesOne) {
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* box = new QLineEdit(&window);
    auto* inner = new QVBoxLayout;
    auto* first = new QListWidget(&window);
    auto* second = new QListWidget(&window);
    outer->addWidget(box);
    inner->addWidget(first);
    inner->addWidget(second);
    outer->addLayout(inner);
    window.resize(300, 400);
    window.show();
    // The layout has to run once before the positions are recorded, or the later comparisons would
    // have no settled geometry to start from.
    QCoreApplication::processEvents();
    const QRect boxAt = box->geometry(), secondAt = second->geometry();

    SetFormBusy(&window, false);
    first->hide();
    // hide() only posts a request for a new layout. Without activate() the boxes would still be in
    // place simply because nothing had been laid out again, and the checks would prove nothing.
    window.layout()->activate();
    EXPECT_EQ(second->geometry(), secondAt);
    EXPECT_EQ(box->geometry(), boxAt);
    first->show();
    SetFormBusy(&window, true);
    window.layout()->activate();
    EXPECT_EQ(second->geometry(), secondAt);

    // Without the busy state a hidden control gives its room away, as
    // before.
    QWidget other;
    auto* column = new QVBoxLayout(&other);
    auto* a = new QListWidget(&other);
    auto* b = new QListWidget(&other);
    column->addWidget(a);
    column->addWidget(b);
    other.resize(300, 400);
    other.show();
    QCoreApplication::processEvents();
    const QRect bAt = b->geometry();
    // The counterpart of the case above: b must move here, which shows that this kind of layout
    // does close the gap when nothing holds it open.
    a->hide();
    other.layout()->activate();
    EXPECT_NE(b->geometry(), bAt);
}
