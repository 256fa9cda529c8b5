// The agent clicks one of the editor's buttons and types on at once: the
// keys typed while the button's command runs and while what it opens comes
// up go where they would have gone had the agent waited, in order: into the
// window it opens once that is on the screen, or back to the editor's box
// when the command ends; a message the command raises takes none of the
// keys typed before it was on the screen. Typed through the window system
// at 10 and 50 ms a key.

#include "EditorTestSupport.h"
#include "WindowSystemTypist.h"

#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "store/RecordFields.h"

#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace {

using namespace box;

// A list window as the supplier's ">>" opens it: a search box with the
// focus, Enter takes what it holds. Keys that never arrive must not hold
// the test up: the window gives up after a while.
class ListStandIn : public QDialog {
public:
    ListStandIn() {
        setObjectName(QStringLiteral("Fornitori"));
        search = new QLineEdit(this);
        search->setFocus();
        connect(search, &QLineEdit::returnPressed, this, &QDialog::accept);
        QTimer::singleShot(3000, this, &QDialog::reject);
    }
    QLineEdit* search = nullptr;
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
    // The supplier's list: it reads its data for `prepareMs`, tells
    // `notice` if there is one, and then shows, unless `shown` is false;
    // what its search box holds when Enter takes it is written into the
    // supplier box.
    static void useSupplierList(Edita& e, int prepareMs, const QString& notice = QString(),
                                bool shown = true) {
        EditorCommands c;
        c.showSupplierList = [&e, prepareMs, notice, shown] {
            workFor(prepareMs);
            if (!notice.isEmpty()) plat::MsgBox(notice, plat::vbExclamation);
            if (!shown) return;
            ListStandIn window;
            plat::ShowModal(&window);
            if (window.result() == QDialog::Accepted)
                e.Text1[Supplier]->setText(window.search->text());
        };
        SetEditorCommands(c);
    }
};

} // namespace

// ">>" of the supplier clicked, then the search typed at once, Enter, and
// the next box's text: the list's search gets its keys, however soon they
// come after the click and whether the list shows at once or after reading
// its data; the keys after its Enter go to the box the editor moves on to.
TEST_F(EditaClickTypingTest, KeysTypedAfterAClickReachTheWindowItOpens) {
    const struct {
        const char* name;
        int prepareMs;
    } cases[] = {
        {"list shown at once", 0},
        {"list shown after reading its data", 150},
    };
    for (const auto& c : cases) {
        for (const int ms : {10, 50}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(ms) + " ms a key");
            Edita& e = openDayWithKeyboard(2);
            useSupplierList(e, c.prepareMs);
            e.Text1[Supplier]->clear();
            e.Text1[CustomerCode]->clear();
            focusBox(e, Supplier);
            const Typing typed =
                TypeThroughWindowSystem(&e, Click(e.Command10) + Keys("Itt\r") + Keys("C0031"), ms);
            EXPECT_TRUE(typed.finished);
            EXPECT_TRUE(typed.answered.isEmpty()) << typed.answered.join(" | ").toStdString();
            EXPECT_EQ(e.Text1[Supplier]->text(), QStringLiteral("Itt"));
            EXPECT_EQ(focusedBox(e), CustomerCode);
            EXPECT_EQ(e.Text1[CustomerCode]->text(), QStringLiteral("C0031"));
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
        const char* supplier;
    } cases[] = {
        {"notice, no list", false, Keys("C0031") + AnswerTheMessage(), "Pescheria Rossi"},
        {"notice, then the list", true, Keys("Itt") + AnswerTheMessage() + Keys("\rC0031"), "Itt"},
    };
    for (const auto& c : cases) {
        for (const int ms : {10, 50}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(ms) + " ms a key");
            Edita& e = openDayWithKeyboard(2);
            useSupplierList(e, 600, notice, c.listShown);
            e.Text1[Supplier]->setText(QStringLiteral("Pescheria Rossi"));
            e.Text1[CustomerCode]->clear();
            focusBox(e, Supplier);
            const Typing typed = TypeThroughWindowSystem(&e, Click(e.Command10) + c.keys, ms);
            EXPECT_TRUE(typed.finished);
            EXPECT_EQ(typed.answered, QStringList{notice});
            EXPECT_EQ(e.Text1[Supplier]->text().toStdString(), c.supplier);
            EXPECT_EQ(focusedBox(e), CustomerCode);
            EXPECT_EQ(e.Text1[CustomerCode]->text(), QStringLiteral("C0031"));
            EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
            UnloadForm<Edita>();
        }
    }
}
