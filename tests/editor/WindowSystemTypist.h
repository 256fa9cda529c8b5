#pragma once
// An agent typing through the window system: each key goes, at its time,
// to the window that has the keyboard then (as the window manager sends it),
// whatever the program is doing. The next key is due while the work of a key
// (or of a click on a button) goes on, as a typist does not wait for the
// program; only the messages the
// agent is written to answer are waited for, and answered with Enter once
// they are on the screen and have the keyboard.

#include "EditorTestSupport.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

// A key typed, the answer to a message (Enter once it shows), or a click
// on a button.
struct TypedStep {
    enum Kind { Key, Answer, Click } kind = Key;
    Qt::Key key = Qt::Key_unknown; // a key without a character (F5, Enter)
    char ch = 0;                   // a character key
    QPointer<QWidget> button;      // the button clicked
};

inline TypedStep Step(TypedStep::Kind kind, Qt::Key key = Qt::Key_unknown, char ch = 0,
                      QWidget* button = nullptr) {
    TypedStep step;
    step.kind = kind;
    step.key = key;
    step.ch = ch;
    step.button = button;
    return step;
}

// The keys of a text; "\r" is Enter.
inline std::vector<TypedStep> Keys(const char* text) {
    std::vector<TypedStep> out;
    for (const char* c = text; *c; ++c)
        out.push_back(*c == '\r' ? Step(TypedStep::Key, Qt::Key_Return)
                                 : Step(TypedStep::Key, Qt::Key_unknown, *c));
    return out;
}
inline std::vector<TypedStep> Key(Qt::Key key) {
    return {Step(TypedStep::Key, key)};
}
inline std::vector<TypedStep> AnswerTheMessage() {
    return {Step(TypedStep::Answer)};
}
// A left click in the middle of `button`, sent to its window.
inline std::vector<TypedStep> Click(QWidget* button) {
    return {Step(TypedStep::Click, Qt::Key_unknown, 0, button)};
}
inline std::vector<TypedStep> operator+(std::vector<TypedStep> a, const std::vector<TypedStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the typing left: the texts of the messages the agent answered, and
// whether every key was typed in time.
struct Typing {
    QStringList answered;
    bool finished = false;
};

// Types `steps`, one every `ms` milliseconds, each into the window that has
// the keyboard then (`home` while none has it). A message left open at the
// end is answered Cancel, so that no test waits on it.
inline Typing TypeThroughWindowSystem(QWidget* home, const std::vector<TypedStep>& steps, int ms) {
    struct State {
        std::vector<TypedStep> steps;
        size_t next = 0;
        int ms = 0;
        int waited = 0;
        bool done = false;
        QPointer<QWidget> home;
        Typing result;
        std::function<void()> tick;
    };
    auto state = std::make_shared<State>();
    state->steps = steps;
    state->ms = ms;
    state->home = home;
    std::weak_ptr<State> weak = state;
    state->tick = [weak] {
        const std::shared_ptr<State> s = weak.lock();
        if (!s || s->done) return;
        if (s->next >= s->steps.size()) {
            s->done = s->result.finished = true;
            return;
        }
        const TypedStep step = s->steps[s->next];
        if (step.kind == TypedStep::Answer) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
            if (!box || !box->isVisible()) {
                // Not on the screen yet: the agent looks again (and gives up
                // after a few seconds, the message never shown).
                if (++s->waited * std::max(1, s->ms) > 4000) {
                    s->waited = 0;
                    ++s->next;
                }
                QTimer::singleShot(std::max(1, s->ms), s->tick);
                return;
            }
            s->waited = 0;
            ++s->next;
            s->result.answered.append(box->text());
            QTimer::singleShot(s->ms, s->tick);
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            return;
        }
        ++s->next;
        // The next key is due while this one's work goes on.
        QTimer::singleShot(s->ms, s->tick);
        if (step.kind == TypedStep::Click) {
            if (!step.button) return;
            QWidget* window = step.button->window();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              step.button->mapTo(window, step.button->rect().center()));
            return;
        }
        QWindow* to = QGuiApplication::focusWindow();
        if (!to && s->home) to = s->home->windowHandle();
        if (!to) return;
        if (step.ch)
            QTest::keyClick(to, step.ch);
        else
            QTest::keyClick(to, step.key);
    };
    QTimer::singleShot(ms, state->tick);
    QEventLoop wait;
    QTimer poll;
    poll.setInterval(5);
    int polls = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (state->done || ++polls > 6000) wait.quit();
    });
    poll.start();
    wait.exec();
    state->done = true;
    // What is still on its way arrives.
    for (int i = 0; i < 20; ++i) {
        QEventLoop settle;
        QTimer::singleShot(5, &settle, &QEventLoop::quit);
        settle.exec();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->done(0);
    QApplication::processEvents();
    return state->result;
}

// The editor typed into through the window system: the windows and messages
// it opens are shown as the program shows them, and answered by the typist.
class EditorTypingTest : public EditorInputTest {
protected:
    void SetUp() override {
        EditorInputTest::SetUp();
        scripted_ = plat::DialogScript::active();
        plat::DialogScript::setActive(false);
    }
    void TearDown() override {
        plat::DialogScript::setActive(scripted_);
        EditorInputTest::TearDown();
    }

    // The window system hands the editor the keyboard.
    static void waitForKeyboard(Edita& e) {
        for (int i = 0; i < 100 && QGuiApplication::focusWindow() != e.windowHandle(); ++i) {
            QEventLoop wait;
            QTimer::singleShot(5, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }

    // A line typed box after box: supplier, customer, species, weight, price
    // and packages; the other boxes keep their values (their skip ticks).
    static void skipAllButTheLineBoxes(Edita& e) {
        for (QCheckBox* c : {e.Check2, e.Check3, e.Check4, e.Check10, e.Check11, e.Check13,
                             e.Check14, e.Check15, e.Check16})
            c->setChecked(true);
    }

    // The day of `rows` sales; the editor opened on it, its last row shown,
    // with the keyboard.
    Edita& openDayWithKeyboard(int rows) {
        writeDay(rows);
        Edita& e = open();
        waitForKeyboard(e);
        return e;
    }

private:
    bool scripted_ = false;
};
