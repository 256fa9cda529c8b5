// The program's modal windows belong to the window that was active when they
// opened, so that the window manager keeps them above it (the editor stays
// above every other window) and gives it the focus back when they close.

#include "MessageBoxClicks.h"
#include "TestSupport.h"

#include "platform/Dialogs.h"
#include "platform/LineKeysHeld.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

TEST(ShowModal, TheWindowBelongsToTheActiveWindow) {
    QDialog owner;
    owner.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    owner.show();
    QApplication::setActiveWindow(&owner);
    ASSERT_EQ(QApplication::activeWindow(), &owner);

    QDialog picker;
    const QWindow* parentSeen = nullptr;
    plat::DialogScript::modal([&](QWidget* w) {
        ASSERT_EQ(w, &picker);
        parentSeen = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    });
    plat::ShowModal(&picker);
    EXPECT_EQ(parentSeen, owner.windowHandle());
    // It stays a window of its own: not a child widget of the owner, so a
    // disabled owner does not disable it.
    EXPECT_EQ(picker.parentWidget(), nullptr);
    owner.setEnabled(false);
    EXPECT_TRUE(picker.isEnabled());

    // With no active window it belongs to none.
    owner.hide();
    QApplication::setActiveWindow(nullptr);
    QDialog other;
    plat::DialogScript::modal([&](QWidget* w) {
        parentSeen = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    });
    plat::ShowModal(&other);
    EXPECT_EQ(parentSeen, nullptr);
}

// Every message opens in front of the window that asked, active and with the
// focus on its default button: the next key answers the message and never
// reaches a box of the window behind it. The window that asked is the active
// one; with none active (a chooser that has just closed took the activation
// with it) it is the window kept above all others, even while it is
// disabled for the work it does, as the editor is.
TEST(MessageBoxes, OpenInFrontOfTheWindowThatAskedWithTheFocus) {
    struct Case {
        const char* name;
        bool onTop;    // the window is kept above all others, as the editor
        bool active;   // it is the active window when the box opens
        bool disabled; // it is disabled while its command runs
        int style;     // buttons and default
        int answer;    // what a Space gives
    };
    const Case cases[] = {
        {"activeWindow", false, true, false, plat::vbOKOnly, plat::vbOK},
        {"editorActive", true, true, false, plat::vbOKOnly | plat::vbExclamation, plat::vbOK},
        {"editorNotActive", true, false, false, plat::vbOKOnly | plat::vbExclamation, plat::vbOK},
        {"editorDisabled", true, false, true, plat::vbOKOnly, plat::vbOK},
        {"deleteQuestion", true, true, false, plat::vbOKCancel | plat::vbDefaultButton2,
         plat::vbCancel},
        {"yesNoDefaultNo", false, true, false, plat::vbYesNo | plat::vbDefaultButton2, plat::vbNo},
        {"okCancelDefaultOk", false, true, false, plat::vbOKCancel, plat::vbOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setWindowFlag(Qt::WindowStaysOnTopHint, c.onTop);
        auto* supplier = new QLineEdit(QStringLiteral("Fratelli Casadei Pesca"), &window);
        window.show();
        window.activateWindow();
        // The window has been in front a while, as a window the user works
        // in: a window manager activates it before the box opens.
        for (int i = 0; i < 100 && QApplication::activeWindow() != &window; ++i) {
            QEventLoop wait;
            QTimer::singleShot(20, &wait, &QEventLoop::quit);
            wait.exec();
        }
        QApplication::setActiveWindow(&window);
        supplier->setFocus();
        if (!c.active) QApplication::setActiveWindow(nullptr);
        window.setEnabled(!c.disabled);

        bool looked = false;
        plat::DialogScript::look([&](QWidget* box) {
            looked = true;
            ASSERT_NE(box->windowHandle(), nullptr);
            EXPECT_EQ(box->windowHandle()->transientParent(), window.windowHandle());
            EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
            EXPECT_TRUE(box->isVisible());
            EXPECT_TRUE(box->isEnabled());
            EXPECT_EQ(QApplication::activeWindow(), box);
            // In front of the other windows, which take no input of their
            // own while it is shown (kept by the program, not by Qt, so that
            // the keys typed into them meanwhile are kept, not dropped).
            EXPECT_TRUE(plat::ShownModally(box));
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->window(), box);
            TypeKeyToFocus(Qt::Key_Space, QStringLiteral(" "));
        });
        EXPECT_EQ(plat::MsgBox(QStringLiteral("Nessuna etichetta stampata"), c.style), c.answer);
        EXPECT_TRUE(looked);
        EXPECT_EQ(supplier->text(), QStringLiteral("Fratelli Casadei Pesca"));
        EXPECT_EQ(plat::DialogScript::pending(), 0);
        plat::DialogScript::clear();
    }
}

namespace {

// Lets the window system's events in for a while, or until `done`.
void waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 100 && !done(); ++i) {
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

} // namespace

// A message shown while the program has no window on the screen (the
// message of a second copy, which ends without showing any) is in front of
// every window, active, with the focus on its button; another window that
// comes up while it is open (the first copy's, started at the same moment)
// does not keep the activation: the next key answers the message, also
// when the message opens with Cancel as its default.
TEST(MessageBoxes, AMessageBeforeAnyWindowStaysInFrontWithTheFocus) {
    const struct {
        const char* name;
        int style;
        int answer; // what Enter gives
    } cases[] = {
        {"second copy", plat::vbOKOnly | plat::vbExclamation, plat::vbOK},
        {"question at start", plat::vbOKCancel | plat::vbDefaultButton2, plat::vbCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (QWidget* w : QApplication::topLevelWidgets())
            ASSERT_FALSE(w->isVisible()) << w->metaObject()->className();
        // The other program's window, with a box that must not get the key.
        QWidget other;
        auto* start = new QLineEdit(QStringLiteral("15/12/2026"), &other);
        bool looked = false;
        plat::DialogScript::look([&](QWidget* box) {
            looked = true;
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_EQ(QApplication::activeWindow(), box);
            other.show();
            other.raise();
            other.activateWindow();
            QApplication::setActiveWindow(&other);
            start->setFocus();
            waitFor([box] { return QApplication::activeWindow() == box; });
            EXPECT_EQ(QApplication::activeWindow(), box);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->window(), box);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(QApplication::focusWidget(), &enter);
        });
        EXPECT_EQ(plat::MsgBox(QStringLiteral("Velmor_2020.exe  gia' attivo...!"), c.style),
                  c.answer);
        EXPECT_TRUE(looked);
        EXPECT_EQ(start->text(), QStringLiteral("15/12/2026"));
        other.hide();
        plat::DialogScript::clear();
    }
}

// An input box opens in front of the window that asked the same way, with
// the focus in its text: what the user types goes into the box.
TEST(MessageBoxes, InputBoxOpensInFrontWithTheFocusInItsText) {
    QWidget editor;
    editor.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* supplier = new QLineEdit(QStringLiteral("Fratelli Casadei Pesca"), &editor);
    editor.show();
    QApplication::setActiveWindow(&editor);
    supplier->setFocus();
    QApplication::setActiveWindow(nullptr);

    plat::DialogScript::look([&](QWidget* box) {
        EXPECT_EQ(box->windowHandle()->transientParent(), editor.windowHandle());
        EXPECT_EQ(QApplication::activeWindow(), box);
        auto* text = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->window(), box);
        EXPECT_EQ(text->text(), QStringLiteral("019"));
        text->selectAll();
        TypeKeyToFocus(Qt::Key_Space, QStringLiteral(" "));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(text, &enter);
    });
    EXPECT_EQ(plat::InputBox(QStringLiteral("Numero"), QString(), QStringLiteral("019")),
              QStringLiteral(" "));
    EXPECT_EQ(supplier->text(), QStringLiteral("Fratelli Casadei Pesca"));
}

// A modal window of a window kept above all others is kept above it only
// while it is shown: the same window shown later on its own is not.
TEST(ShowModal, KeptAboveTheEditorOnlyWhileShown) {
    QWidget editor;
    editor.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    editor.show();
    QApplication::setActiveWindow(&editor);
    QDialog chooser;
    bool onTopWhileShown = false;
    plat::DialogScript::modal(
        [&](QWidget* w) { onTopWhileShown = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); });
    plat::ShowModal(&chooser);
    EXPECT_TRUE(onTopWhileShown);
    EXPECT_FALSE(chooser.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A window that opens on a key (the credit-note window on "-") gets the keys
// typed in the instant it opens: until the window manager hands it the
// keyboard they still go to the window typed in. With its input passed on,
// they reach its focus box in order, and the window behind takes no key and
// no click meanwhile; blocked, as other modal windows block the rest, the
// keys are dropped.
TEST(ShowModal, KeysTypedWhileAWindowOpensReachIt) {
    const struct {
        plat::ModalInput input;
        const char* name;
        const char* reached;
    } cases[] = {
        {plat::ModalInput::PassedOn, "passed on", "9,87"},
        {plat::ModalInput::Blocked, "blocked", ""},
    };
    const bool scripted = plat::DialogScript::active();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget editor;
        editor.resize(300, 120);
        auto* price = new QLineEdit(&editor);
        auto* behind = new QPushButton(QStringLiteral("F4"), &editor);
        behind->setGeometry(0, 60, 100, 40);
        int clicked = 0;
        QObject::connect(behind, &QPushButton::clicked, [&] { ++clicked; });
        editor.show();
        QApplication::setActiveWindow(&editor);
        price->setFocus();

        QWidget window;
        auto* amount = new QLineEdit(&window);
        amount->setFocus();
        QStringList seenBehind;
        // What the window manager still sends to the editor's window: the
        // keys of "9,87" and a click on its button, then the window closes.
        QTimer::singleShot(0, [&] {
            QWindow* typedIn = editor.windowHandle();
            for (const char ch : std::string("9,87"))
                QTest::keyClick(typedIn, ch);
            QTest::mouseClick(typedIn, Qt::LeftButton, Qt::NoModifier, behind->geometry().center());
            window.hide();
        });
        plat::DialogScript::setActive(false);
        plat::ShowModal(&window, c.input);
        plat::DialogScript::setActive(scripted);
        EXPECT_EQ(amount->text().toStdString(), c.reached);
        EXPECT_EQ(price->text(), QString()) << "no key reached the window behind";
        EXPECT_EQ(clicked, 0) << "no click reached the window behind";
        EXPECT_EQ(window.windowModality(), Qt::NonModal);
    }
}

namespace {

// The window typed in: its price box has the focus, and the window the
// keyboard.
struct TypedInWindow {
    QWidget window;
    QLineEdit* price = new QLineEdit(&window);
    TypedInWindow() { window.resize(300, 120); }
    void show() {
        window.show();
        QApplication::setActiveWindow(&window);
        price->setFocus();
        waitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); });
    }
    // "12" and Enter, as the window manager still sends them to the window
    // while the program works.
    void typeTwelveAndEnter() { type("12\r"); }
    // `keys` ("\r" is Enter), sent to the window.
    void type(const char* keys) {
        for (const char* c = keys; *c; ++c)
            if (*c == '\r')
                QTest::keyClick(window.windowHandle(), Qt::Key_Return);
            else
                QTest::keyClick(window.windowHandle(), *c);
    }
};

// The agent cancels the message once it is on the screen.
void cancelTheMessageOnceShown() {
    QTimer::singleShot(300, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("QMessageBox"))
                QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
    });
}

} // namespace

// Keys typed while the program works on a key are kept, not dropped: a
// message opened meanwhile takes them when they are the answer the agent
// asked for (IntoWhatOpens), or waits for a key typed into it and leaves
// them to the window typed in, in order, once the work is done
// (AfterWhatOpens). Typed ahead of a question the agent asked for, a key
// that is none of its answers is the agent typing on without having seen
// it: the question is cancelled, and every key goes to the window typed
// in. Typed through the window system into the window that has the
// keyboard, as the window manager sends keys before it hands it to the
// message.
TEST(KeysHeld, KeysTypedWhileAMessageOpensGoWhereTheAgentMeantThem) {
    const struct {
        plat::TypedAhead ahead;
        const char* name;
        const char* keys;
        int answer;         // the message's
        const char* behind; // then in the box of the window typed in
    } cases[] = {
        {plat::TypedAhead::AfterWhatOpens, "after what opens", "12\r", plat::vbCancel, "12"},
        {plat::TypedAhead::IntoWhatOpens, "into what opens", "\r", plat::vbOK, ""},
        {plat::TypedAhead::IntoWhatOpens, "into what opens, typed on", "12\r", plat::vbCancel,
         "12"},
    };
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypedInWindow editor;
        QLineEdit* price = editor.price;
        editor.show();
        int answer = 0;
        {
            const plat::KeysHeld held(c.ahead);
            // Typed while the work goes on, into the window typed in.
            editor.type(c.keys);
            EXPECT_EQ(price->text(), QString()) << "no key reaches the box while held";
            cancelTheMessageOnceShown();
            answer = plat::MsgBox(QStringLiteral("OK per salvare?"), plat::vbOKCancel);
            EXPECT_EQ(price->text(), QString());
        }
        // The window typed in is active again: the keys go on there.
        waitFor([] { return plat::KeysHeld::Waiting() == 0; });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(price->text().toStdString(), c.behind);
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
    }
    plat::DialogScript::setActive(scripted);
}

// A click on a push button of a window that holds the keys on clicks runs
// the button's command as a key's: the keys still sent to the window typed
// in while it runs wait, and reach the window the command opens, in order;
// a message the command raises takes none of them (the agent cancels it
// once it is on the screen, the Enter typed before it is no answer), and
// they go to the box typed in once the command ends. A window that does
// not hold them lets them into its box while the command runs.
TEST(KeysHeld, KeysTypedAfterAClickOnAButtonGoWhereTheAgentMeantThem) {
    const struct {
        const char* name;
        bool holds;        // the window holds the keys on clicks
        bool opensWindow;  // the command opens a window, else asks a question
        const char* price; // the box typed in, while the command runs and after
        const char* priceAfter;
        const char* amount; // the window's box
        int answer;         // the question's
    } cases[] = {
        {"window opened", true, true, "", "", "12", 0},
        {"question asked", true, false, "", "12", "", plat::vbCancel},
        {"not held", false, false, "12", "12", "", plat::vbCancel},
    };
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypedInWindow editor;
        QLineEdit* price = editor.price;
        auto* command = new QPushButton(QStringLiteral("Conti"), &editor.window);
        command->setGeometry(0, 60, 100, 40);
        command->setFocusPolicy(Qt::NoFocus);
        if (c.holds) plat::KeysHeld::HoldOnClicks(&editor.window);
        editor.show();

        QWidget window;
        auto* amount = new QLineEdit(&window);
        amount->setFocus();
        QString priceWhileRunning;
        int answer = 0;
        QObject::connect(command, &QPushButton::clicked, [&] {
            editor.typeTwelveAndEnter();
            priceWhileRunning = price->text();
            if (c.opensWindow) {
                QTimer::singleShot(300, &window, &QWidget::hide);
                plat::ShowModal(&window);
                return;
            }
            cancelTheMessageOnceShown();
            answer = plat::MsgBox(QStringLiteral("OK per continuare?"), plat::vbOKCancel);
        });
        QTest::mouseClick(editor.window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          command->geometry().center());
        waitFor([] { return plat::KeysHeld::Waiting() == 0; });
        EXPECT_EQ(priceWhileRunning.toStdString(), c.price);
        EXPECT_EQ(price->text().toStdString(), c.priceAfter);
        EXPECT_EQ(amount->text().toStdString(), c.amount);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
    }
    plat::DialogScript::setActive(scripted);
}

// The windows' key preview is an application filter put in once the first
// window is made, which may be after a message made the holder: the holder
// is put in front of it again, and the keys it holds never reach the
// preview while a command runs (a command key typed ahead would run at
// once, inside the command).
TEST(KeysHeld, HeldKeysNeverReachAFilterPutInAfterTheHolder) {
    // Sees the keys on their way to a box, as the windows' preview does.
    struct Preview : QObject {
        int keysSeen = 0;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && watched->isWidgetType()) ++keysSeen;
            return false;
        }
    };
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    plat::KeysHeld::Waiting(); // the holder is made first
    Preview preview;
    qApp->installEventFilter(&preview);
    plat::KeysHeld::SeeKeysFirst();
    TypedInWindow editor;
    editor.show();
    {
        const plat::KeysHeld held(plat::TypedAhead::AfterWhatOpens);
        editor.typeTwelveAndEnter();
        EXPECT_EQ(preview.keysSeen, 0) << "a held key reached the preview";
    }
    waitFor([] { return plat::KeysHeld::Waiting() == 0; });
    EXPECT_EQ(editor.price->text(), QStringLiteral("12"));
    // Passed on, they go through the preview as any key.
    EXPECT_GE(preview.keysSeen, 3);
    qApp->removeEventFilter(&preview);
    plat::DialogScript::setActive(scripted);
}

// The keys left when the work is done wait for the window they go to to be
// active again, a moment at most: other windows taking the activation
// meanwhile (two windows trading it) do not keep them waiting longer.
TEST(KeysHeld, KeysWaitingForTheirWindowWaitAMomentAtMost) {
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    TypedInWindow editor;
    editor.show();
    QWidget other;
    other.resize(200, 80);
    other.show();
    {
        const plat::KeysHeld held(plat::TypedAhead::AfterWhatOpens);
        editor.typeTwelveAndEnter();
        // The window typed in does not get the activation back.
        editor.window.windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
        QApplication::setActiveWindow(&other);
    }
    QTimer trade;
    bool otherActive = true;
    QObject::connect(&trade, &QTimer::timeout, [&] {
        otherActive = !otherActive;
        QApplication::setActiveWindow(otherActive ? &other : nullptr);
    });
    trade.start(100);
    QElapsedTimer waited;
    waited.start();
    while (plat::KeysHeld::Waiting() > 0 && waited.elapsed() < 2000) {
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        wait.exec();
    }
    trade.stop();
    EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
    EXPECT_EQ(editor.price->text(), QStringLiteral("12"));
    editor.window.windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    QApplication::setActiveWindow(nullptr);
    plat::DialogScript::setActive(scripted);
}

// A command that leaves its window for another one (the day statistics
// beside the program, the editor hidden): the keys typed meanwhile wait for
// the new window to have the keyboard and go to it, not nowhere.
TEST(KeysHeld, KeysTypedWhileTheWindowGivesWayGoToTheWindowShownInstead) {
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    TypedInWindow editor;
    editor.show();
    QWidget statistics;
    statistics.resize(200, 80);
    auto* day = new QLineEdit(&statistics);
    day->setFocus();
    {
        const plat::KeysHeld held(plat::TypedAhead::IntoTheWindowThatOpens);
        editor.typeTwelveAndEnter();
        editor.window.hide();
        // Not shown modally: the window manager activates it a moment later.
        statistics.show();
    }
    waitFor([] { return plat::KeysHeld::Waiting() == 0; });
    EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
    EXPECT_EQ(day->text(), QStringLiteral("12"));
    EXPECT_EQ(editor.price->text(), QString());
    statistics.hide();
    plat::DialogScript::setActive(scripted);
}

// The editor gives its place to the window it opens (the accounts): hidden
// at once it would leave the keyboard to no window for an instant, and the
// keys typed then would be lost. It stays until the window has the
// keyboard, and is back, with the keyboard, before that window goes. A
// window without the keyboard gives its place at once.
TEST(ShowModal, AWindowGivingItsPlaceKeepsTheKeyboardUntilTheOtherHasIt) {
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    TypedInWindow editor;
    editor.show();
    QWidget accounts;
    accounts.resize(200, 80);
    plat::HideOnceCovered(&editor.window);
    EXPECT_TRUE(editor.window.isVisible()) << "given way before the other window is there";
    bool goneOnceCovered = false;
    bool backBeforeTheOtherWent = false;
    bool backWithTheKeyboard = false;
    QTimer::singleShot(0, [&] {
        waitFor([&] { return !editor.window.isVisible(); });
        goneOnceCovered = !editor.window.isVisible() && accounts.isActiveWindow();
        {
            plat::WindowClosing closing(&accounts);
            closing.handBack();
            backBeforeTheOtherWent = editor.window.isVisible() && accounts.isVisible();
            backWithTheKeyboard = editor.window.isActiveWindow();
        }
        accounts.hide();
    });
    plat::ShowModal(&accounts);
    plat::ShowUncovered(&editor.window);
    EXPECT_TRUE(goneOnceCovered);
    EXPECT_TRUE(backBeforeTheOtherWent);
    EXPECT_TRUE(backWithTheKeyboard);
    EXPECT_TRUE(editor.window.isVisible());

    QWidget behind;
    behind.show();
    ASSERT_FALSE(behind.isActiveWindow());
    plat::HideOnceCovered(&behind);
    EXPECT_FALSE(behind.isVisible()) << "a window without the keyboard gives way at once";
    plat::ShowUncovered(&behind);
    EXPECT_TRUE(behind.isVisible());
    plat::DialogScript::setActive(scripted);
}

// A click on a button while the keys typed before it still wait for the
// window: they go on first, and when they hide or remove the button the
// click clicks nothing.
TEST(KeysHeld, AClickOnAButtonTheKeysBeforeItTookAwayClicksNothing) {
    const struct {
        const char* name;
        bool removed; // else hidden
    } cases[] = {{"hidden", false}, {"removed", true}};
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypedInWindow editor;
        QPointer<QPushButton> command = new QPushButton(QStringLiteral("Conti"), &editor.window);
        command->setGeometry(0, 60, 100, 40);
        command->setFocusPolicy(Qt::NoFocus);
        const QPoint at = command->geometry().center();
        int clicked = 0;
        QObject::connect(command, &QPushButton::clicked, [&] { ++clicked; });
        QObject::connect(editor.price, &QLineEdit::textChanged, [&] {
            if (!command) return;
            if (c.removed)
                delete command.data();
            else
                command->hide();
        });
        plat::KeysHeld::HoldOnClicks(&editor.window);
        editor.show();
        QWidget other;
        other.resize(200, 80);
        other.show();
        {
            const plat::KeysHeld held(plat::TypedAhead::AfterWhatOpens);
            editor.typeTwelveAndEnter();
            QApplication::setActiveWindow(&other);
        }
        // The keys wait for the window to be active again; the click comes
        // first.
        ASSERT_GT(plat::KeysHeld::Waiting(), 0);
        QTest::mouseClick(editor.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        waitFor([] { return plat::KeysHeld::Waiting() == 0; });
        EXPECT_EQ(editor.price->text(), QStringLiteral("12"));
        EXPECT_EQ(clicked, 0);
        EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
    }
    plat::DialogScript::setActive(scripted);
}

// A window a click opened (the accounts) is in front while the click's hold
// lasts. A question it raises on its own Enter takes none of the keys typed
// into the window before the question has the keyboard: they are the
// window's, and go back to its box when the question closes, before the
// keys typed after it.
TEST(KeysHeld, KeysTypedIntoAWindowInFrontWhileItsQuestionOpensStayItsOwn) {
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    TypedInWindow editor;
    auto* command = new QPushButton(QStringLiteral("Conti"), &editor.window);
    command->setGeometry(0, 60, 100, 40);
    command->setFocusPolicy(Qt::NoFocus);
    plat::KeysHeld::HoldOnClicks(&editor.window);
    editor.show();

    QWidget accounts;
    accounts.resize(200, 80);
    auto* amount = new QLineEdit(&accounts);
    amount->setFocus();
    int answer = 0;
    QObject::connect(amount, &QLineEdit::returnPressed, [&] {
        // Typed on as the question comes up: the window manager still
        // sends them to the window.
        QTimer typeOn;
        QObject::connect(&typeOn, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->inherits("QMessageBox")) {
                    typeOn.stop();
                    for (const char ch : std::string("45"))
                        QTest::keyClick(accounts.windowHandle(), ch);
                    return;
                }
        });
        typeOn.start(1);
        // The agent clicks Cancel once the question is on the screen.
        QTimer::singleShot(300, [] { ClickShownMessageBox(QMessageBox::Cancel); });
        answer = plat::MsgBox(QStringLiteral("Registrare il conto?"), plat::vbOKCancel);
        // Typed once the question has gone, then the window closes.
        QTimer::singleShot(100, &accounts, [&] {
            QTest::keyClick(accounts.windowHandle(), '6');
            QTimer::singleShot(100, &accounts, &QWidget::hide);
        });
    });
    QObject::connect(command, &QPushButton::clicked, [&] {
        for (const char ch : std::string("57"))
            QTest::keyClick(editor.window.windowHandle(), ch);
        // Enter once the window has the keyboard.
        QTimer::singleShot(100, &accounts,
                           [&] { QTest::keyClick(accounts.windowHandle(), Qt::Key_Return); });
        plat::ShowModal(&accounts);
    });
    QTest::mouseClick(editor.window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      command->geometry().center());
    waitFor([] { return plat::KeysHeld::Waiting() == 0; });
    EXPECT_EQ(answer, plat::vbCancel);
    EXPECT_EQ(amount->text(), QStringLiteral("57456"));
    EXPECT_EQ(editor.price->text(), QString());
    EXPECT_EQ(plat::KeysHeld::Waiting(), 0);
    plat::DialogScript::setActive(scripted);
}

// A refusal of the line just ended takes only an answer typed once it is on
// the screen. An agent who types on without looking, before it has the
// keyboard or into it, closes it: the keys are the next line's and go, in
// order, to the window typed in once the work is done; none is lost, and
// none answers the refusal.
TEST(KeysHeld, ARefusalTypedOnPastLeavesTheKeysToTheNextLine) {
    const struct {
        const char* name;
        const char* before;     // typed into the window while the refusal opens
        const char* into;       // typed into the refusal once it is on the screen
        plat::Refusal expected; // how the agent took it
        const char* reached;    // then in the box of the window typed in
    } cases[] = {
        {"typed on before it opened", "Mo", "", plat::Refusal::TypedOn, "Mo"},
        {"typed on into it", "", "Motop", plat::Refusal::TypedOn, "Motop"},
        {"answered", "", "\r", plat::Refusal::Seen, ""},
        {"answered, then typed", "", "\rMo", plat::Refusal::Seen, "Mo"},
    };
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypedInWindow editor;
        editor.show();
        plat::Refusal taken = plat::Refusal::Seen;
        {
            const plat::KeysHeld held(plat::TypedAhead::AfterWhatOpens);
            for (const char* ch = c.before; *ch; ++ch)
                QTest::keyClick(editor.window.windowHandle(), *ch);
            // The agent types once the refusal is on the screen (a timer of
            // this round only: no refusal opens when it was typed on past).
            QTimer typer;
            typer.setSingleShot(true);
            QObject::connect(&typer, &QTimer::timeout, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->inherits("QMessageBox")) {
                        for (const char* ch = c.into; *ch; ++ch) {
                            // The window that has the keyboard once a key
                            // closed the refusal.
                            QWindow* to =
                                w->isVisible() ? w->windowHandle() : editor.window.windowHandle();
                            if (*ch == '\r')
                                QTest::keyClick(to, Qt::Key_Return);
                            else
                                QTest::keyClick(to, *ch);
                        }
                        return;
                    }
            });
            typer.start(200);
            taken = plat::MsgBoxUnlessTypedOn(QStringLiteral("Dati errati o incompleti"),
                                              plat::vbExclamation);
            EXPECT_EQ(editor.price->text(), QString()) << "no key reached the box while held";
        }
        waitFor([] { return plat::KeysHeld::Waiting() == 0; });
        EXPECT_EQ(taken, c.expected);
        EXPECT_EQ(editor.price->text().toStdString(), c.reached);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->inherits("QMessageBox")) << "the refusal closed";
    }
    plat::DialogScript::setActive(scripted);
}

// A message takes only the keys typed after it had the keyboard: keys the
// window system hands it as it shows, before it is the active window (typed
// before it had the keyboard), never answer it nor reach it; they wait and
// go, in order, to the box they were typed for once the message is
// answered. The keys typed after the answer of a refused line's message are
// the correction's: dropping the keys typed ahead of the refusal drops only
// those typed before the answer, and says how many.
TEST(KeysHeld, AMessageTakesOnlyKeysTypedAfterItHadTheKeyboard) {
    const bool scripted = plat::DialogScript::active();
    plat::DialogScript::setActive(false);
    TypedInWindow editor;
    editor.show();
    struct TypedAsItShows : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show && o->inherits("QMessageBox") &&
                !static_cast<QWidget*>(o)->isActiveWindow()) {
                QWindow* box = static_cast<QWidget*>(o)->windowHandle();
                QTest::keyClick(box, '7');
                QTest::keyClick(box, Qt::Key_Return);
            }
            return false;
        }
    } typedAsItShows;
    int answer = 0;
    {
        const plat::KeysHeld held(plat::TypedAhead::AfterWhatOpens);
        qApp->installEventFilter(&typedAsItShows);
        cancelTheMessageOnceShown();
        answer =
            plat::MsgBox(QStringLiteral("OK per stampare tutte le etichette?"), plat::vbOKCancel);
        qApp->removeEventFilter(&typedAsItShows);
    }
    waitFor([] { return plat::KeysHeld::Waiting() == 0; });
    EXPECT_EQ(answer, plat::vbCancel);
    EXPECT_EQ(editor.price->text(), QStringLiteral("7"));

    // A refusal answered with Enter, the correction typed at once.
    editor.price->clear();
    int dropped = -1;
    {
        const plat::KeysHeld held(plat::TypedAhead::AfterWhatOpens);
        QTimer::singleShot(100, [&editor] {
            QWidget* box = QApplication::activeWindow();
            ASSERT_TRUE(box && box->inherits("QMessageBox"));
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            // Typed while the message shows its button pressed and hands
            // the keyboard back.
            editor.type("3,5");
        });
        plat::MsgBox(QStringLiteral("manca il prezzo"));
        dropped = plat::DropKeysTypedBeforeTheAnswer();
    }
    waitFor([] { return plat::KeysHeld::Waiting() == 0; });
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(editor.price->text(), QStringLiteral("3,5"));
    plat::DialogScript::setActive(scripted);
}
