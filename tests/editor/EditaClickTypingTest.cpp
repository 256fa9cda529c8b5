// The agent clicks one of the editor's buttons and types on at once: the
// keys typed while the button's command runs and while what it opens comes
// up go where they would have gone had the agent waited, in order: into the
// window it opens once that is on the screen, or back to the editor's box
// when the command ends; a message the command raises takes none of the
// keys typed before it was on the screen. Typed through the window system
// at 10 and 50 ms a key.

#include "EditorTestSupport.h"
#include "MessageBoxClicks.h"
#include "WindowSystemTypist.h"

#include "core/Form.h"
#include "core/Settings.h"
#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "store/RecordFields.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

using namespace box;

// A window of the program the editor opens (a list, the accounts, the
// documents): a box with the focus (a search, a number), Enter takes what
// it holds, Esc closes it. Keys that never arrive must not hold the test
// up: the window gives up after a while.
class WindowStandIn : public Form {
public:
    WindowStandIn() {
        box = new QLineEdit(this);
        box->setFocus();
        connect(box, &QLineEdit::returnPressed, this, &QDialog::accept);
        QTimer::singleShot(3000, this, [this] {
            gaveUp = true;
            close();
        });
    }
    // What the window took: its box's text, or how it closed without it.
    QString taken() const {
        if (result() == QDialog::Accepted) return box->text();
        return gaveUp ? QStringLiteral("<no key>") : QStringLiteral("<closed>");
    }
    QLineEdit* box = nullptr;
    bool gaveUp = false;
};

// The accounts as a window of the program: Enter first asks whether to
// record the account, and the agent types on meanwhile, as the window
// manager still sends the keys to the window until the question has the
// keyboard ("45"; the question is cancelled with a click once it is on
// the screen);
// "6" and Enter once it has gone take what the box holds.
class AskingWindowStandIn : public Form {
public:
    AskingWindowStandIn() {
        box = new QLineEdit(this);
        box->setFocus();
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (asked) {
                accept();
                return;
            }
            asked = true;
            QTimer::singleShot(0, this, [this] {
                QTest::keyClick(windowHandle(), '4');
                QTest::keyClick(windowHandle(), '5');
            });
            QTimer::singleShot(300, this, [] { ClickShownMessageBox(QMessageBox::Cancel); });
            answer = plat::MsgBox(QStringLiteral("Registrare il conto?"), plat::vbOKCancel);
            QTimer::singleShot(50, this, [this] {
                QTest::keyClick(windowHandle(), '6');
                QTest::keyClick(windowHandle(), Qt::Key_Return);
            });
        });
        QTimer::singleShot(3000, this, &QWidget::close);
    }
    QString taken() const {
        return result() == QDialog::Accepted ? box->text() : QStringLiteral("<no key>");
    }
    QLineEdit* box = nullptr;
    bool asked = false;
    int answer = 0;
};

// Lets the program's events in for `ms` milliseconds, as a window does while
// it reads its list before it shows.
void workFor(int ms) {
    if (ms <= 0) return;
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

class EditaClickTypingTest : public EditorTypingTest {
protected:
    // A window of the editor's table (`hook`) as the program's opens: it
    // reads its data for `prepareMs`, tells `notice` if there is one, and
    // then shows, unless `shown` is false; what it took is kept in `taken`.
    static void useWindow(Hook<void()> EditorCommands::*hook, int prepareMs, QString* taken,
                          const QString& notice = QString(), bool shown = true) {
        EditorCommands c;
        c.*hook = [prepareMs, taken, notice, shown] {
            workFor(prepareMs);
            if (!notice.isEmpty()) plat::MsgBox(notice, plat::vbExclamation);
            if (!shown) return;
            WindowStandIn window;
            plat::ShowModal(&window);
            *taken = window.taken();
        };
        SetEditorCommands(c);
    }
};

} // namespace

// A button clicked, then what its window wants typed at once, and Enter
// (or Esc): the window gets the keys, however soon they come after the
// click and whether it shows at once or after reading its data, as it gets
// them after the button's key; after the supplier's list the keys typed on
// go to the box the editor moves on to.
TEST_F(EditaClickTypingTest, KeysTypedAfterAClickReachTheWindowItOpens) {
    const struct {
        const char* name;
        QPushButton* Edita::*button; // clicked, or
        Qt::Key key;                 // typed when there is no button
        Hook<void()> EditorCommands::*window;
        int prepareMs;
        std::vector<TypedStep> keys;
        const char* taken; // by the window
        int nextBox;       // then with the focus and the keys typed on (-1: none)
        const char* next;
    } cases[] = {
        {"supplier's list, at once", &Edita::Command10, Qt::Key_unknown,
         &EditorCommands::showSupplierList, 0, Keys("Itt\rC0031"), "Itt", CustomerCode, "C0031"},
        {"supplier's list, after reading its data", &Edita::Command10, Qt::Key_unknown,
         &EditorCommands::showSupplierList, 150, Keys("Itt\rC0031"), "Itt", CustomerCode, "C0031"},
        {"accounts", &Edita::Command16, Qt::Key_unknown, &EditorCommands::showSaleAccounts, 150,
         Keys("57\r"), "57", -1, ""},
        {"accounts by F2", nullptr, Qt::Key_F2, &EditorCommands::showSaleAccounts, 150,
         Keys("57\r"), "57", -1, ""},
        {"transport documents", &Edita::Command12, Qt::Key_unknown,
         &EditorCommands::showTransportDocs, 150, Keys("12\r"), "12", -1, ""},
        {"invoices", &Edita::Command22, Qt::Key_unknown, &EditorCommands::showInvoices, 150,
         Keys("3\r"), "3", -1, ""},
        {"accounts closed by Esc", &Edita::Command16, Qt::Key_unknown,
         &EditorCommands::showSaleAccounts, 150, Key(Qt::Key_Escape), "<closed>", -1, ""},
        {"accounts by F2 closed by Esc", nullptr, Qt::Key_F2, &EditorCommands::showSaleAccounts,
         150, Key(Qt::Key_Escape), "<closed>", -1, ""},
        {"invoices closed by Esc", &Edita::Command22, Qt::Key_unknown,
         &EditorCommands::showInvoices, 0, Key(Qt::Key_Escape), "<closed>", -1, ""},
    };
    for (const auto& c : cases) {
        for (const int ms : {10, 50}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(ms) + " ms a key");
            Edita& e = openDayWithKeyboard(2);
            QString taken;
            useWindow(c.window, c.prepareMs, &taken);
            e.Text1[CustomerCode]->clear();
            focusBox(e, Supplier);
            const std::vector<TypedStep> start = c.button ? Click(e.*c.button) : Key(c.key);
            const Typing typed = TypeThroughWindowSystem(&e, start + c.keys, ms);
            EXPECT_TRUE(typed.finished);
            EXPECT_TRUE(typed.answered.isEmpty()) << typed.answered.join(" | ").toStdString();
            EXPECT_EQ(taken.toStdString(), c.taken);
            if (c.nextBox >= 0) {
                EXPECT_EQ(focusedBox(e), c.nextBox);
                EXPECT_EQ(e.Text1[size_t(c.nextBox)]->text().toStdString(), c.next);
            }
            EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
            UnloadForm<Edita>();
        }
    }
}

// ">>" of the supplier clicked and the agent types on while the list reads
// its data and tells something first: the notice waits for a key typed once
// it is on the screen (the agent's answer), and the keys typed before it go
// on once it is answered, in order: into the list when it then shows, or to
// the box the editor moves on to when it does not.
TEST_F(EditaClickTypingTest, KeysTypedAfterAClickNeverAnswerTheMessageItRaises) {
    const QString notice = QStringLiteral("Archivio fornitori letto con 2 righe scartate.");
    const struct {
        const char* name;
        bool listShown; // after the notice
        std::vector<TypedStep> keys;
        const char* taken; // by the list
    } cases[] = {
        {"notice, no list", false, Keys("C0031") + AnswerTheMessage(), ""},
        {"notice, then the list", true, Keys("Itt") + AnswerTheMessage() + Keys("\rC0031"), "Itt"},
    };
    for (const auto& c : cases) {
        for (const int ms : {10, 50}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(ms) + " ms a key");
            Edita& e = openDayWithKeyboard(2);
            QString taken;
            useWindow(&EditorCommands::showSupplierList, 600, &taken, notice, c.listShown);
            e.Text1[CustomerCode]->clear();
            focusBox(e, Supplier);
            const Typing typed = TypeThroughWindowSystem(&e, Click(e.Command10) + c.keys, ms);
            EXPECT_TRUE(typed.finished);
            EXPECT_EQ(typed.answered, QStringList{notice});
            EXPECT_EQ(taken.toStdString(), c.taken);
            EXPECT_EQ(focusedBox(e), CustomerCode);
            EXPECT_EQ(e.Text1[CustomerCode]->text(), QStringLiteral("C0031"));
            EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
            UnloadForm<Edita>();
        }
    }
}

// With the statistics set to save the day first, their button clicked and
// "5" and Enter typed on at once, which the window manager still sends to
// the editor while the save's question comes up: the question takes none of
// them (the agent answers it once it is on the screen), and the statistics
// get them once they show.
TEST_F(EditaClickTypingTest, KeysTypedAfterTheStatisticsButtonNeverAnswerTheSaveBeforeThem) {
    const short balanceBefore = Settings().BalanceFromTo;
    Settings().BalanceFromTo = kTrue;
    Edita& e = openDayWithKeyboard(2);
    QString taken;
    useWindow(&EditorCommands::showRangeStatistics, 0, &taken);
    focusBox(e, Supplier);
    QWindow* typedIn = e.windowHandle();
    QTimer::singleShot(0, [typedIn] {
        QTest::keyClick(typedIn, '5');
        QTest::keyClick(typedIn, Qt::Key_Return);
    });
    QString answered;
    QTimer::singleShot(300, [&answered] { answered = ClickShownMessageBox(QMessageBox::Ok); });
    QTest::mouseClick(typedIn, Qt::LeftButton, Qt::NoModifier,
                      e.Command19->mapTo(&e, e.Command19->rect().center()));
    for (int i = 0; i < 100 && (taken.isEmpty() || plat::KeysHeld::Waiting() > 0); ++i)
        workFor(10);
    EXPECT_TRUE(answered.startsWith(QStringLiteral("OK per salvare "))) << answered.toStdString();
    EXPECT_EQ(taken.toStdString(), "5");
    EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
    UnloadForm<Edita>();
    Settings().BalanceFromTo = balanceBefore;
}

// The accounts opened by a click or by F2 ask a question on their own
// Enter: the keys typed into them before the question is on the screen are
// no answer to it, and go back to their box once it is answered, before
// the keys typed after it.
TEST_F(EditaClickTypingTest, KeysTypedIntoTheWindowOpenedNeverAnswerItsQuestion) {
    const struct {
        const char* name;
        QPushButton* Edita::*button; // clicked, or
        Qt::Key key;                 // typed when there is no button
    } cases[] = {
        {"accounts", &Edita::Command16, Qt::Key_unknown},
        {"accounts by F2", nullptr, Qt::Key_F2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edita& e = openDayWithKeyboard(2);
        QString taken;
        int answer = 0;
        EditorCommands commands;
        commands.showSaleAccounts = [&taken, &answer] {
            AskingWindowStandIn window;
            plat::ShowModal(&window);
            taken = window.taken();
            answer = window.answer;
        };
        SetEditorCommands(commands);
        focusBox(e, Supplier);
        const QString supplier = e.Text1[Supplier]->text();
        const std::vector<TypedStep> start = c.button ? Click(e.*c.button) : Key(c.key);
        const Typing typed = TypeThroughWindowSystem(&e, start + Keys("57\r"), 10);
        EXPECT_TRUE(typed.finished);
        for (int i = 0; i < 100 && (taken.isEmpty() || plat::KeysHeld::Waiting() > 0); ++i)
            workFor(10);
        EXPECT_EQ(answer, plat::vbCancel);
        EXPECT_EQ(taken.toStdString(), "57456");
        EXPECT_EQ(e.Text1[Supplier]->text(), supplier);
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
        UnloadForm<Edita>();
    }
}
