// What the agent sees in the editor: the picture on the screen after a line
// is stored or refused (what the window last painted, compared with a fresh
// drawing of each box), where the focus goes after a refused line typed with
// Enter, and buttons that cover no box.

#include "EditorTestSupport.h"

#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace box;
using plat::DialogScript;

class EditaScreenTest : public EditorInputTest {
protected:
    // Types the line into the boxes and presses Enter in "N colli".
    static void enterLine(Edita& e, const EntryBoxes& b) {
        e.SetBoxes(b);
        e.Text1[Weight]->setText(b[Weight] + QStringLiteral(" "));
        e.Text1[Weight]->setText(b[Weight]);
        e.Text1[Packages]->setFocus(Qt::OtherFocusReason);
        PressKey(e.Text1[Packages], Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::processEvents();
    }

    // What the window last painted on the screen.
    static QImage onScreen(Edita& e) {
        // The window's pending paint is let through (it waits for a short
        // timer of the platform).
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 100)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return e.screen()
            ->grabWindow(e.windowHandle()->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The boxes whose picture on the screen differs from a fresh drawing of
    // the window as it is now (the focused box aside: its caret blinks).
    static QList<int> staleBoxes(Edita& e) {
        const QImage screen = onScreen(e);
        const QImage drawn = e.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QList<int> stale;
        for (int k = 0; k < box::Count; ++k) {
            QLineEdit* b = e.Text1[size_t(k)];
            if (!b->isVisible() || b->hasFocus()) continue;
            const QRect where(b->mapTo(&e, QPoint(0, 0)), b->size());
            if (screen.copy(where) != drawn.copy(where)) stale.append(k);
        }
        return stale;
    }
};

// After a stored line the boxes it emptied are drawn empty at once, and the
// box Enter was pressed in no longer shows a caret.
TEST_F(EditaScreenTest, AStoredLineIsOnTheScreenAtOnce) {
    writeDay(2);
    Edita& e = open();
    QApplication::processEvents();
    ASSERT_TRUE(staleBoxes(e).isEmpty());
    EntryBoxes sale = ValidSale();
    enterLine(e, sale);
    ASSERT_EQ(Data().DayBookTable.rowCount(), 3);
    for (int k : {Lot, FishingGear, Size, PhysicalState, Processing, Presentation, FirstLanding})
        EXPECT_TRUE(e.Text1[size_t(k)]->text().isEmpty()) << k;
    EXPECT_FALSE(e.Text1[Packages]->hasFocus());
    EXPECT_EQ(staleBoxes(e), QList<int>());

    // An emptied box on the screen looks like a box freshly drawn empty.
    QLineEdit* lot = e.Text1[Lot];
    const QImage screen = onScreen(e);
    const QRect where(lot->mapTo(&e, QPoint(0, 0)), lot->size());
    lot->setText(QStringLiteral("ROS240101"));
    const QImage filled = e.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(where);
    lot->clear();
    const QImage empty = e.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(where);
    EXPECT_NE(filled, empty);
    EXPECT_EQ(screen.copy(where), empty);
}

// A refused line typed with Enter: the focus is in the box the message
// names, with its text selected so that typing replaces it; the screen shows
// the boxes as they are.
TEST_F(EditaScreenTest, ARefusedLineLeavesTheFocusInTheBoxItNames) {
    struct Case {
        int box;
        QString text, caption;
        int messages; // boxes shown
    } cases[] = {
        {Weight, QStringLiteral("0"), QStringLiteral("Peso"), 1},
        {CustomerCode, QStringLiteral("C1"), QStringLiteral("Codice Cliente"), 1},
        {FirstLanding, QString(), QStringLiteral("1° Sbarco"), 1},
        {Zone, QStringLiteral("A02"), QStringLiteral("ZonaPesca"), 1},
        {Lot, QString(), QStringLiteral("Lotti"), 1},
        {Species, QStringLiteral("Or"), QStringLiteral("Specie"), 1},
        // The rule's own message is the one message, naming the box.
        {Price, QStringLiteral("0"), QStringLiteral("Prezzo"), 1},
    };
    writeDay(2);
    Edita& e = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        DialogScript::clear();
        for (int i = 0; i < c.messages; ++i)
            DialogScript::answer(plat::vbOK);
        EntryBoxes sale = ValidSale();
        sale[size_t(c.box)] = c.text;
        enterLine(e, sale);
        EXPECT_EQ(Data().DayBookTable.rowCount(), 2);
        ASSERT_EQ(DialogScript::messages().size(), c.messages);
        EXPECT_TRUE(DialogScript::messages().last().endsWith(QStringLiteral("Campo: ") + c.caption))
            << DialogScript::messages().last().toStdString();
        EXPECT_EQ(e.focusWidget(), e.Text1[size_t(c.box)]);
        EXPECT_EQ(e.Text1[size_t(c.box)]->selectedText(), e.Text1[size_t(c.box)]->text());
        EXPECT_EQ(staleBoxes(e), QList<int>());
    }
}

// No button covers the text of a box beside it, in either state of the
// "€" button that hides the ">>" pickers. A button inside a box's own
// margin (its ">>" or the lot's "+/-") leaves the text room alone.
TEST_F(EditaScreenTest, NoButtonCoversABox) {
    Settings().CustomerSanitaryDocButton = kTrue;
    Settings().RowSanitaryDocButton = kTrue;
    writeDay(1);
    Edita& e = open();
    ASSERT_TRUE(e.Command30->isVisible());
    ASSERT_TRUE(e.Command32->isVisible());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        for (QPushButton* button : e.findChildren<QPushButton*>()) {
            if (!button->isVisible()) continue;
            for (QLineEdit* b : e.findChildren<QLineEdit*>()) {
                if (!b->isVisible() || b->parentWidget() != button->parentWidget()) continue;
                const QMargins m = b->textMargins();
                const QRect text = b->geometry().marginsRemoved(m);
                EXPECT_FALSE(button->geometry().intersects(text))
                    << button->objectName().toStdString() << " over "
                    << b->objectName().toStdString();
            }
        }
        e.Command38->click();
    }
}

} // namespace
