// Keys typed in the price box while the credit-note window opens: a fast
// typist's keys reach the window (or, once it has closed, the price box) in
// the order typed, as a slow typist's do, and the row stores what the box
// shows.

#include "EditorTestSupport.h"

#include "editor/EditorCommands.h"
#include "platform/Dialogs.h"
#include "store/RecordFields.h"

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

struct TypedKey {
    Qt::Key key;
    const char* text;
};

void postKey(QWidget* target, const TypedKey& k) {
    const QString text = QString::fromLatin1(k.text);
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.key, Qt::NoModifier, text));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.key, Qt::NoModifier, text));
}

class EditaCreditNoteTypingTest : public EditorInputTest {
protected:
    // The editor opens the stand-in as it opens the credit-note window; on
    // Enter the amount is written into the price box without sign.
    void useCreditNoteStandIn(Edita& e) {
        EditorCommands c;
        c.showCreditNote = [&e] {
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

    // Where a key typed now goes: the focus box of the window in front of
    // the editor, otherwise the editor's focus box.
    static QWidget* keyboardTarget(Edita& e) {
        QWidget* w = QApplication::activeWindow();
        if (!w || w == &e) w = &e;
        return w->focusWidget() ? w->focusWidget() : w;
    }

    // One key at a time, each sent where the keyboard then goes, with the
    // events of the one before processed in between.
    void typeSlowly(Edita& e, const std::vector<TypedKey>& keys) {
        QEventLoop done;
        size_t next = 0;
        QTimer typist;
        typist.setInterval(20);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            if (next == keys.size()) {
                typist.stop();
                done.quit();
                return;
            }
            postKey(keyboardTarget(e), keys[next++]);
        });
        QTimer::singleShot(10000, &done, &QEventLoop::quit);
        typist.start();
        done.exec();
        QApplication::processEvents();
    }

    // Every key queued in the price box before any of them is processed, as
    // when they are typed faster than the window opens.
    static void typeAtOnce(Edita& e, const std::vector<TypedKey>& keys) {
        for (const TypedKey& k : keys)
            postKey(e.Text1[Price], k);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(EditaCreditNoteTypingTest, KeysTypedWhileTheWindowOpensAreNotLost) {
    const TypedKey minus{Qt::Key_Minus, "-"}, nine{Qt::Key_9, "9"}, comma{Qt::Key_Comma, ","},
        eight{Qt::Key_8, "8"}, seven{Qt::Key_7, "7"}, enter{Qt::Key_Return, "\r"},
        esc{Qt::Key_Escape, "\x1b"}, five{Qt::Key_5, "5"};
    const struct {
        const char* name;
        const char* before; // the price box when "-" is typed
        std::vector<TypedKey> keys;
        const char* typed;  // then shown in the price box
        const char* stored; // in the row after F4, and shown in the box
    } cases[] = {
        // The amount replaces the one the window starts from; Enter confirms.
        {"credit note of 9,87",
         "11,00",
         {minus, nine, comma, eight, seven, enter},
         "-9,87",
         "-9,87"},
        // The window cancelled: the key after it goes to the price box.
        {"credit note cancelled, then 5", "", {minus, esc, five}, "5", "5,00"},
    };
    writeDay(1);
    Edita& e = open();
    useCreditNoteStandIn(e);
    for (const auto& c : cases) {
        for (const bool slowly : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (slowly ? ", typed slowly" : ", typed at once"));
            e.Text1[Price]->setText(QString::fromLatin1(c.before));
            e.Text1[InvoiceNumber]->clear();
            Data().DayBookTable.set(DayField::Price, 1, QStringLiteral("1,00"));
            focusBox(e, Price);
            if (slowly)
                typeSlowly(e, c.keys);
            else
                typeAtOnce(e, c.keys);
            EXPECT_TRUE(e.isEnabled());
            EXPECT_EQ(focusedBox(e), Price);
            EXPECT_EQ(e.Text1[Price]->text().toStdString(), c.typed);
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
