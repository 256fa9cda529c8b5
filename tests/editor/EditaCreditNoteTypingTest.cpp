// Keys typed in the price box while the credit-note window opens: a fast
// typist's keys reach the window (or, once it has closed, the box the focus
// is in) in the order typed, as a slow typist's do, and the row stores what
// the box shows.

#include "EditorTestSupport.h"
#include "WindowSystemTypist.h"

#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "store/RecordFields.h"

#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <vector>

namespace {

using namespace box;

// The credit-note window as the editor meets it: a window of its own, shown
// modally, whose amount box starts from the price without sign and is
// selected whole, as a dialog's focus box is when it shows. Enter confirms
// it, Esc cancels it.
class CreditNoteStandIn : public QDialog {
public:
    explicit CreditNoteStandIn(const QString& price) {
        setObjectName(QStringLiteral("NotaAcc"));
        amount = new QLineEdit(price.startsWith(QLatin1Char('-')) ? price.mid(1) : price, this);
        amount->setFocus();
        connect(amount, &QLineEdit::returnPressed, this, &QDialog::accept);
        // Keys that never arrive must not hold the test up: the window gives up.
        QTimer::singleShot(3000, this, &QDialog::reject);
    }
    QLineEdit* amount = nullptr;
};

class EditaCreditNoteTypingTest : public EditorInputTest {
protected:
    // The editor opens the stand-in as it opens the credit-note window; on
    // Enter the amount is written into the price box without sign.
    void useCreditNoteStandIn(Edita& e) {
        EditorCommands c;
        c.showCreditNote = [&e](CreditNoteLine) {
            CreditNoteStandIn window(e.Text1[Price]->text());
            // Shown as the program shows the credit-note window.
            const bool scripted = plat::DialogScript::active();
            plat::DialogScript::setActive(false);
            plat::ShowModal(&window, plat::ModalInput::PassedOn);
            plat::DialogScript::setActive(scripted);
            if (window.result() != QDialog::Accepted) return false;
            e.Text1[Price]->setText(window.amount->text());
            e.Text1[InvoiceNumber]->setText(QStringLiteral("NA"));
            return true;
        };
        SetEditorCommands(c);
    }
};

} // namespace

// Typed through the window system at 1, 10 and 50 ms a key: the keys reach
// the window while it opens, and those typed once it has gone go where the
// focus then is, one after the other (an Enter in the price box moves on
// to the packages box, and the next key lands there).
TEST_F(EditaCreditNoteTypingTest, KeysTypedWhileTheWindowOpensAreNotLost) {
    const struct {
        const char* name;
        const char* before; // the price box when "-" is typed
        std::vector<TypedStep> keys;
        int focus;            // the box with the focus after the keys
        const char* typed;    // then shown in the price box
        const char* packages; // then shown in the packages box
        const char* stored;   // in the row after F4, and shown in the box
    } cases[] = {
        // The amount replaces the one the window starts from; Enter confirms.
        {"credit note of 9,87", "11,00", Keys("-9,87\r"), Price, "-9,87", "4", "-9,87"},
        // The window cancelled: the key after it goes to the price box.
        {"credit note cancelled, then 5", "", Keys("-") + Key(Qt::Key_Escape) + Keys("5"), Price,
         "5", "4", "5,00"},
        // Enter in the price box moves on; the packages follow there.
        {"credit note of 12,35, then 1 package", "11,00", Keys("-12,35\r\r1"), Packages, "-12,35",
         "1", "-12,35"},
    };
    writeDay(1);
    Edita& e = open();
    useCreditNoteStandIn(e);
    // No lot to type: Enter in the price box goes to the packages.
    e.Check4->setChecked(true);
    for (const auto& c : cases) {
        for (const int ms : {1, 10, 50}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(ms) + " ms a key");
            e.Text1[Price]->setText(QString::fromLatin1(c.before));
            e.Text1[Packages]->setText(QStringLiteral("4"));
            e.Text1[InvoiceNumber]->clear();
            Data().DayBookTable.set(DayField::Price, 1, QStringLiteral("1,00"));
            focusBox(e, Price);
            TypeThroughWindowSystem(&e, c.keys, ms);
            EXPECT_TRUE(e.isEnabled());
            EXPECT_EQ(focusedBox(e), c.focus);
            EXPECT_EQ(e.Text1[Price]->text().toStdString(), c.typed);
            EXPECT_EQ(e.Text1[Packages]->text().toStdString(), c.packages);
            PressKey(e.Text1[Price], Qt::Key_F4);
            EXPECT_EQ(Data().DayBookTable(DayField::Price, 1).toStdString(), c.stored);
            EXPECT_EQ(e.Text1[Price]->text().toStdString(), c.stored);
        }
    }
}

// A window shown in front of the editor while a command keeps it busy (its
// picture held, its boxes disabled): the editor draws itself again behind
// it instead of leaving its place black, and stays disabled until the
// command ends.
TEST_F(EditaCreditNoteTypingTest, ABusyEditorStillDrawsBehindAWindowInFront) {
    Edita& e = open();
    // Busy as a command makes it: the picture held, the boxes disabled.
    e.setUpdatesEnabled(false);
    e.setEnabled(false);
    QDialog front;
    front.setWindowModality(Qt::ApplicationModal);
    front.show();
    QApplication::processEvents();
    EXPECT_TRUE(e.updatesEnabled());
    EXPECT_FALSE(e.isEnabled());
}
