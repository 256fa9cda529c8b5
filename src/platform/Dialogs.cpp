#include "platform/Dialogs.h"

#include "platform/LineKeysHeld.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

namespace {

struct ScriptState {
    bool active = false;
    std::deque<int> answers;
    std::deque<QString> inputs;
    std::deque<std::function<void(QWidget*)>> modals;
    std::deque<std::function<void(QWidget*)>> looks;
    QList<ShownBox> log;
    std::function<void(const ShownBox&)> unscripted;
    std::function<void(const ShownBox&)> shown;
};

ScriptState& script() {
    static ScriptState s;
    return s;
}

QString boxTitle(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// The window a box or a modal window belongs to: the window the user is
// working in when it asked. Belonging to it (a transient window for the
// window manager), the new window stays above it and the window manager
// hands the focus back to it when the new window closes. The active window
// comes first; with none (a window that has just closed took the focus
// with it, or the one asking is disabled while it works) the modal window
// open, else the window kept above all others, which is the one in front
// of the user.
QWidget* ownerWindow(const QWidget* window) {
    auto usable = [window](QWidget* w) -> QWidget* {
        if (!w) return nullptr;
        w = w->window();
        return w != window && w->isVisible() ? w : nullptr;
    };
    if (QWidget* w = usable(QApplication::activeWindow())) return w;
    if (QWidget* w = usable(QApplication::activeModalWidget())) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && usable(w)) return w;
    return nullptr;
}

// Whether a window is kept above all others, or belongs to one that is.
bool keptOnTop(const QWidget* window) {
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
    return false;
}

// Whether a window of the program other than `window` is shown kept above
// all others (the editor): a window opened by another one (the start form
// raising a warning as a day opens) would come up behind it.
bool anyKeptOnTopShown(const QWidget* window) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [window](const QWidget* w) {
        return w != window && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

// True when it made the window kept above all others.
bool belongTo(QWidget* window, QWidget* owner) {
    if (!owner || window->parentWidget()) return false;
    // A box of a window kept above all others is kept above too: a
    // transient window alone does not lift it over such a window under
    // every window manager.
    const bool lifted = (keptOnTop(owner) || anyKeptOnTopShown(window)) && !window->isVisible() &&
                        !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (lifted) window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->winId();
    QWindow* own = window->windowHandle();
    QWindow* ownerHandle = owner->window()->windowHandle();
    if (own && ownerHandle && own != ownerHandle) own->setTransientParent(ownerHandle);
    return lifted;
}

// Whether the program shows no window of its own but `box`: a message at
// start, before the main window, or the message of a second copy, which
// ends without showing any.
bool noWindowShownBut(const QWidget* box) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(),
                        [box](const QWidget* w) { return w != box && w->isVisible(); });
}

// A box with no window of its program to stand in front of is kept above
// the windows of every program, and takes the activation back whenever
// another window takes it while the box is open: the user sees it, and the
// next key answers it, also when another program's window (the first
// copy's, starting at the same moment) comes up after it.
class KeptInFront : public QObject {
public:
    explicit KeptInFront(QDialog* box) : QObject(box), box_(box) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == box_ && e->type() == QEvent::WindowDeactivate)
            QTimer::singleShot(0, box_, [box = box_] {
                if (!box->isVisible() || box->isActiveWindow()) return;
                box->raise();
                box->activateWindow();
            });
        return false;
    }

private:
    QDialog* box_;
};

// A box as wide as its title, so a short message does not show its caption
// cut ("Velm...020"): the title in the bold face title bars commonly use,
// with room for the frame's icon and buttons.
int widthForTitle(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) * 6 / 5 + 160;
}

// Once a box is shown: in front, active, and the focus on its default
// control, so that the next key the user types answers it. Then the test's
// look at it, if any; a box the look left open is answered with Cancel.
void bringToFront(QDialog* box, QWidget* focus, const std::function<void(QWidget*)>& look) {
    QTimer::singleShot(0, box, [box, focus, look] {
        box->raise();
        box->activateWindow();
        if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
        if (!look) return;
        // The activation comes back from the window system as an event: the
        // look sees the box as the user would, once it has arrived.
        for (int i = 0; i < 300 && QApplication::activeWindow() != box; ++i) {
            QEventLoop wait;
            QTimer::singleShot(10, &wait, &QEventLoop::quit);
            wait.exec();
        }
        look(box);
        if (box->isVisible()) box->done(0);
    });
}

// Shows a message or input box until it is answered; its result. With
// `typedOn`, a refusal: set when the agent typed on instead of answering.
int execBox(QDialog* box, bool* typedOn = nullptr);

// A message answered: the moment the keys typed after it start.
void noteAnswered(const QDialog* box);

// A box that, once answered, hands the keyboard back to the window it
// belongs to before it goes: the window manager gives it back only once the
// box has gone, and the keys typed in between would reach no window.
template <class Base> class HandsBack : public Base {
public:
    void done(int r) override {
        noteAnswered(this);
        WindowClosing closing(this);
        closing.handBack();
        Base::done(r);
    }
};

int realMsgBox(const QString& prompt, int style, const QString& title,
               const std::function<void(QWidget*)>& look = {}, bool* typedOn = nullptr) {
    // Not a child of its owner: a box of a window kept disabled while a
    // command runs would be disabled with it.
    HandsBack<QMessageBox> box;
    belongTo(&box, ownerWindow(&box));
    if (noWindowShownBut(&box)) new KeptInFront(&box);
    box.setWindowTitle(boxTitle(title));
    box.setText(prompt);
    switch (style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    struct B {
        QMessageBox::StandardButton button;
        int code;
    };
    QList<B> buttons;
    switch (style & 0x7) {
    case vbOKCancel:
        buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbAbortRetryIgnore:
        buttons = {{QMessageBox::Abort, vbAbort},
                   {QMessageBox::Retry, vbRetry},
                   {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        buttons = {
            {QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo:
        buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        break;
    case vbRetryCancel:
        buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        break;
    default:
        buttons = {{QMessageBox::Ok, vbOK}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    const int defIndex = (style >> 8) & 0x3;
    if (defIndex < buttons.size()) box.setDefaultButton(buttons[defIndex].button);
    // The close button of the frame answers Cancel where there is one.
    if ((style & 0x7) == vbOKOnly) box.setEscapeButton(QMessageBox::Ok);
    // A message box sizes itself from its text; a spacer across its grid
    // is what widens it. Setting the icon lays the grid out anew, so the
    // spacer goes in last.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(boxTitle(title)), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // A button of the message answers it before it closes (its done() is
    // not the box's own to override).
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&box] { noteAnswered(&box); });
    bringToFront(&box, box.defaultButton(), look);
    execBox(&box, typedOn);
    if (typedOn && *typedOn) return vbOK;
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons)
        if (b.button == clicked) return b.code;
    return (style & 0x7) == vbOKOnly ? vbOK : vbCancel;
}

QString realInputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     const std::function<void(QWidget*)>& look = {}) {
    HandsBack<QInputDialog> box;
    belongTo(&box, ownerWindow(&box));
    if (noWindowShownBut(&box)) new KeptInFront(&box);
    box.setWindowTitle(boxTitle(title));
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(defaultText);
    // The dialog sizes itself from its layout, anew as it is shown: its text
    // box is what widens it to show the title whole.
    if (auto* edit = box.findChild<QLineEdit*>()) {
        const QMargins m = box.layout() ? box.layout()->contentsMargins() : QMargins();
        edit->setFixedWidth(widthForTitle(boxTitle(title)) - m.left() - m.right());
    }
    bringToFront(&box, box.findChild<QLineEdit*>(), look);
    return execBox(&box) == QDialog::Accepted ? box.textValue() : QString();
}

void reportUnscripted(const ShownBox& b) {
    if (script().unscripted) script().unscripted(b);
}

// The test's look at the next box shown for real, if one is queued.
std::function<void(QWidget*)> nextLook() {
    ScriptState& s = script();
    if (s.looks.empty()) return {};
    auto look = std::move(s.looks.front());
    s.looks.pop_front();
    return look;
}

} // namespace

namespace {
MessagesAsNotices*& innermostNotices() {
    static MessagesAsNotices* innermost = nullptr;
    return innermost;
}
} // namespace

MessagesAsNotices::MessagesAsNotices() : outer_(innermostNotices()) {
    innermostNotices() = this;
}

MessagesAsNotices::~MessagesAsNotices() {
    innermostNotices() = outer_;
}

bool MessagesAsNotices::Keep(const QString& text) {
    MessagesAsNotices* notices = innermostNotices();
    if (!notices) return false;
    notices->texts_.append(text);
    return true;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    if ((buttons & 0x7) == vbOKOnly && MessagesAsNotices::Keep(prompt)) return vbOK;
    ScriptState& s = script();
    if (!s.active) return realMsgBox(prompt, buttons, title);
    ShownBox b{ShownBox::Message, prompt, title, buttons, {}};
    s.log.append(b);
    if (s.shown) s.shown(b);
    if (s.answers.empty()) {
        if (auto look = nextLook()) return realMsgBox(prompt, buttons, title, look);
        // A plain OK box needs no script: it has one answer.
        if ((buttons & 0x7) == vbOKOnly) return vbOK;
        reportUnscripted(b);
        return vbCancel;
    }
    const int a = s.answers.front();
    s.answers.pop_front();
    return a;
}

Refusal MsgBoxUnlessTypedOn(const QString& prompt, int buttons, const QString& title) {
    ScriptState& s = script();
    if (!s.active) {
        bool typedOn = false;
        realMsgBox(prompt, buttons, title, {}, &typedOn);
        return typedOn ? Refusal::TypedOn : Refusal::Seen;
    }
    ShownBox b{ShownBox::Message, prompt, title, buttons, {}};
    s.log.append(b);
    if (s.shown) s.shown(b);
    if (s.answers.empty()) {
        if (auto look = nextLook()) {
            bool typedOn = false;
            realMsgBox(prompt, buttons, title, look, &typedOn);
            return typedOn ? Refusal::TypedOn : Refusal::Seen;
        }
        return Refusal::Seen;
    }
    const int a = s.answers.front();
    s.answers.pop_front();
    return a == vbTypedOn ? Refusal::TypedOn : Refusal::Seen;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    ScriptState& s = script();
    if (!s.active) return realInputBox(prompt, title, defaultText);
    ShownBox b{ShownBox::Input, prompt, title, 0, defaultText};
    s.log.append(b);
    if (s.shown) s.shown(b);
    if (s.inputs.empty()) {
        if (auto look = nextLook()) return realInputBox(prompt, title, defaultText, look);
        reportUnscripted(b);
        return QString();
    }
    const QString a = s.inputs.front();
    s.inputs.pop_front();
    return a;
}

namespace {

// Runs `show` and then a local event loop until `window` is hidden, closed
// or gone.
void ShowUntilHidden(QWidget* window, const std::function<void()>& show) {
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    struct Watcher : QObject {
        QEventLoop* loop;
        explicit Watcher(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close) loop->quit();
            return false;
        }
    } watcher(&loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    if (guard && guard->isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watcher);
}

// The keys held while the program works on a key (KeysHeld), and the
// windows shown meanwhile that take keys of their own. Qt drops the keys of
// a window a modal window blocks, and the window manager goes on sending
// keys to the window typed in until it has handed the keyboard to the new
// one: while keys are held, a message or a window shown in front of the
// windows open is not modal for Qt; the windows behind it are kept from
// input here instead, and their keys kept.
class KeyHolder : public QObject {
public:
    // Made and put before the application's other event filters once: a
    // filter put in while an event goes through them would shift them, and
    // the one before it would see that event twice.
    static KeyHolder& get() {
        KeyHolder*& holder = made();
        if (!holder) {
            holder = new KeyHolder;
            qApp->installEventFilter(holder);
        }
        return *holder;
    }
    // The holder once made (null before).
    static KeyHolder*& made() {
        static KeyHolder* holder = nullptr;
        return holder;
    }

    bool holding() const { return !aheads_.empty(); }
    // Whether the keys typed ahead go to a message that opens now.
    bool typedAheadIntoWhatOpens() const {
        return holding() && aheads_.back() == TypedAhead::IntoWhatOpens;
    }
    // Whether they go to a window that opens now.
    bool typedAheadIntoAWindow() const {
        return holding() && aheads_.back() != TypedAhead::AfterWhatOpens;
    }

    // Whether `window` is shown in front here.
    bool inFront(const QWidget* window) const {
        return std::any_of(shown_.begin(), shown_.end(),
                           [window](const Shown& s) { return s.window == window; });
    }

    void holdOnClicks(QWidget* window) {
        clickWindows_.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
        if (!clickWindows_.contains(window)) clickWindows_.append(window);
    }

    void begin(TypedAhead ahead, QWidget* home = nullptr) {
        if (settling_) {
            // The keys waiting for the window to be active again wait for
            // this work too.
            settling_ = false;
            settle_.stop();
            if (home) home_ = home;
        } else if (aheads_.empty() && !draining_) {
            start(home);
        }
        aheads_.push_back(ahead);
    }

    // Key presses typed and waiting (a modifier alone is none: it comes
    // before the letter it changes).
    int pressesWaiting() const {
        return int(std::count_if(keys_.begin(), keys_.end(), [](const auto& k) {
            return k->type() == QEvent::KeyPress && !modifierOnly(*k);
        }));
    }

    // While a message is on the screen: whether the agent types on instead
    // of answering it, never having seen it. A key into it that is none of
    // its answers tells it of any message; a key typed behind it tells it of
    // a refusal of the line just ended too. A refusal then closes, and a
    // question that has a way out that does nothing (Cancel, or OK alone):
    // it is taken; the keys wait, the first one too, and go where they were
    // typed for. A question without one stays and keeps no key.
    class TypedOnWatch {
    public:
        TypedOnWatch(KeyHolder& holder, QDialog* box, bool refusal)
            : holder_(holder), box_(box), refusal_(refusal) {
            before_ = holder_.watch_;
            holder_.watch_ = this;
        }
        ~TypedOnWatch() { holder_.watch_ = before_; }
        TypedOnWatch(const TypedOnWatch&) = delete;
        TypedOnWatch& operator=(const TypedOnWatch&) = delete;
        bool typedOn() const { return typedOn_; }

    private:
        friend class KeyHolder;
        KeyHolder& holder_;
        QPointer<QDialog> box_;
        bool refusal_ = false;
        TypedOnWatch* before_ = nullptr;
        bool typedOn_ = false;
        // An answer key reached it: the agent has seen it (a key answers
        // a moment before the message closes).
        bool answered_ = false;
    };

    void markClosing(QWidget* window, bool on) {
        closing_.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
        if (on)
            closing_.append(window);
        else
            closing_.removeOne(window);
    }

    // The window `closing` has the keyboard and goes: the window it belongs
    // to is made the active one first, and the keys typed meanwhile wait
    // for it.
    void handBack(QWidget* closing) {
        if (!closing->isVisible() || !closing->isActiveWindow()) return;
        QWidget* owner = ownerOf(closing, true);
        // The window that gave its place to this one comes back before this
        // one goes: the keyboard goes straight back to it.
        if (owner && !owner->isVisible() && covered_.contains(owner)) {
            pendingHide_.removeAll(owner);
            owner->show();
        }
        if (!owner || !owner->isVisible()) return;
        begin(TypedAhead::AfterWhatOpens, owner);
        owner->raise();
        owner->activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!owner->isActiveWindow() && owner->isVisible() && waited.elapsed() < 400) {
            QEventLoop wait;
            QTimer::singleShot(5, &wait, &QEventLoop::quit);
            wait.exec();
        }
        end();
    }

    void end() {
        aheads_.pop_back();
        // A window in front that takes the keys typed ahead gets those the
        // key just worked on left.
        feedFront();
        if (aheads_.empty() && !draining_) settle();
    }

    // The keys typed before the last message answered since the work began
    // (all of them when none was) are dropped; those typed after the answer
    // stay. How many key presses were dropped.
    int drop() {
        int dropped = 0;
        for (auto it = keys_.begin(); it != keys_.end();) {
            if (answeredAt_ && !typedBefore(**it, *answeredAt_)) {
                ++it;
                continue;
            }
            if ((*it)->type() == QEvent::KeyPress && !modifierOnly(**it)) ++dropped;
            it = keys_.erase(it);
        }
        return dropped;
    }

    // A message is answered (not closed for an agent typing on): by the key
    // that answered it, else by the input seen last (a click).
    void answered(const QDialog* box) {
        if (watch_ && watch_->box_ == box && watch_->typedOn_) return;
        const QVariant key = box->property(kAnsweredAt);
        answeredAt_ = key.isValid() ? key.value<quint64>() : lastStamp_;
    }

    void hideOnceCovered(QWidget* window) {
        covered_.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
        if (!covered_.contains(window)) covered_.append(window);
        if (DialogScript::active() || !window->isVisible() || !window->isActiveWindow()) {
            window->hide();
            return;
        }
        if (!pendingHide_.contains(window)) pendingHide_.append(window);
    }

    void showUncovered(QWidget* window) {
        covered_.removeAll(window);
        pendingHide_.removeAll(window);
        if (!window->isVisible()) window->show();
    }

    int waiting() const { return int(keys_.size()); }

    // Whether a window or box shown now is shown as one that takes its own
    // keys only (the others' are held): while keys are held and no modal
    // window of Qt's is open.
    bool showsHeld(bool passedOn) const {
        return (holding() || passedOn) && !QApplication::activeModalWidget();
    }

    // Shows `window` in front until it is hidden or closed. It takes the keys
    // typed into it; the keys typed into the other windows wait, or go on to
    // its focus box (`intoIt`), the ones typed ahead of it first.
    void showAndWait(QWidget* window, bool intoIt) {
        const InFront inFront(*this, window, intoIt);
        window->setWindowModality(Qt::NonModal);
        ShowUntilHidden(window, [window] {
            window->show();
            window->raise();
            window->activateWindow();
        });
    }

    // A window shown modally by Qt (`show` returns once it is gone) while
    // keys are held: the keys typed ahead of it go to it when the innermost
    // hold says so (`intoIt`).
    void shownModally(QWidget* window, bool intoIt, const std::function<void()>& show) {
        const InFront inFront(*this, window, intoIt);
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::WindowDeactivate && !pendingHide_.isEmpty() &&
            watched->isWidgetType() && pendingHide_.contains(static_cast<QWidget*>(watched)))
            coveredNow(static_cast<QWidget*>(watched));
        noteInput(watched, e);
        if (typedBeforeTheKeyboard(watched, e)) return true;
        if (typedOnIntoMessage(watched, e)) return true;
        if (keptFromInput(watched, e)) return true;
        // (The press gives the button the focus before any filter sees it.)
        if (e->type() == QEvent::FocusIn && !qobject_cast<QPushButton*>(watched) &&
            watched->isWidgetType() &&
            clickWindows_.contains(static_cast<QWidget*>(watched)->window()))
            typingBeforePress_ = static_cast<QWidget*>(watched);
        // What of its text was selected goes with it (a box loses it with
        // the focus): the next key replaces it as it would have.
        if (e->type() == QEvent::FocusOut && watched == typingBeforePress_)
            if (const auto* edit = qobject_cast<QLineEdit*>(watched))
                typedSelection_ = {edit->selectionStart(), int(edit->selectedText().size()),
                                   edit->cursorPosition()};
        if (e->type() == QEvent::MouseButtonRelease && e->spontaneous())
            return holdWhileClicked(watched, static_cast<QMouseEvent*>(e));
        return false;
    }

private:
    // Whether `key` was typed before the moment `at` (the window system's
    // time of an input event). Without the window system's times (all 0) no
    // key is known to be typed after another: every one counts as before.
    static bool typedBefore(const QKeyEvent& key, quint64 at) {
        return at == 0 || key.timestamp() < at;
    }

    // Every key from the window system passes here: the time of the last
    // one, and the time each window got the keyboard (the time of the last
    // key seen before it became the active one). Keys only: they are all on
    // one clock, the window system's (clicks may be on another where a test
    // makes them).
    void noteInput(QObject* watched, QEvent* e) {
        if (!watched->isWidgetType()) return;
        if (!e->spontaneous() && e->type() != QEvent::WindowActivate) return;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* ke = static_cast<QKeyEvent*>(e);
            lastStamp_ = std::max(lastStamp_, ke->timestamp());
            // A dialog answered by a key answers it a moment later (its
            // default button's click shows itself pressed first): the time
            // of the key is the answer's.
            QWidget* top = static_cast<QWidget*>(watched)->window();
            if (e->type() == QEvent::KeyPress && answersMessage(*ke) && qobject_cast<QDialog*>(top))
                top->setProperty(kAnsweredAt, QVariant::fromValue(ke->timestamp()));
            break;
        }
        case QEvent::WindowActivate:
            if (auto* w = static_cast<QWidget*>(watched); w->isWindow())
                w->setProperty(kKeyboardSince, QVariant::fromValue(lastStamp_));
            break;
        default:
            break;
        }
    }
    static constexpr const char* kKeyboardSince = "keyboardSince";
    static constexpr const char* kAnsweredAt = "answeredAt";

    // The one rule of every message: it takes only keys typed after it had
    // the keyboard. A key typed before (while it was not yet the active
    // window, or stamped before it became it) that the window system hands
    // it waits with the keys held and goes where it was typed for.
    bool typedBeforeTheKeyboard(QObject* watched, QEvent* e) {
        if (!holding() || !e->spontaneous() || !watched->isWidgetType() || e == delivering_)
            return false;
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease &&
            e->type() != QEvent::ShortcutOverride)
            return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        if (!qobject_cast<QMessageBox*>(top)) return false;
        const QVariant since = top->property(kKeyboardSince);
        const auto* ke = static_cast<QKeyEvent*>(e);
        const bool before = !top->isActiveWindow() || !since.isValid() ||
                            (since.value<quint64>() != 0 && ke->timestamp() != 0 &&
                             ke->timestamp() < since.value<quint64>());
        if (!before) return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        keys_.emplace_back(ke->clone());
        if (e->type() == QEvent::KeyPress && !modifierOnly(*ke)) typedOnNow(true);
        return true;
    }

    static bool modifierOnly(const QKeyEvent& k) {
        switch (k.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
        }
    }
    // The keys that answer a message: the agent has seen it.
    static bool answersMessage(const QKeyEvent& k) {
        switch (k.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
            return true;
        default:
            return false;
        }
    }

    // The window a window belongs to (its transient parent's), if shown, or
    // also when hidden now (`hiddenToo`).
    static QWidget* ownerOf(const QWidget* window, bool hiddenToo = false) {
        const QWindow* handle = window->windowHandle();
        const QWindow* parent = handle ? handle->transientParent() : nullptr;
        if (!parent) return nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == parent && (hiddenToo || w->isVisible()) && w != window)
                return w;
        return nullptr;
    }

    // Whether a refusal is on the screen and not answered yet.
    bool watching() const {
        return watch_ && watch_->box_ && watch_->box_->isVisible() &&
               !closing_.contains(watch_->box_.data());
    }

    // Whether the message watched closes when typed on: a refusal, or a
    // message whose way out does nothing.
    bool closesTypedOn() const {
        if (watch_->refusal_) return true;
        const auto* box = qobject_cast<const QMessageBox*>(watch_->box_.data());
        return box && (box->button(QMessageBox::Cancel) || box->escapeButton());
    }

    // `behind`: the key was typed into another window than the message.
    void typedOnNow(bool behind = false) {
        if (!watching() || watch_->typedOn_ || watch_->answered_ || (behind && !watch_->refusal_))
            return;
        if (!closesTypedOn()) return;
        watch_->typedOn_ = true;
        if (QDialog* box = watch_->box_) QTimer::singleShot(0, box, [box] { box->done(0); });
    }

    // A key into a message on the screen that is none of its answers (an
    // input box takes every key as its own): the agent types on. The key
    // waits with those typed before it.
    bool typedOnIntoMessage(QObject* watched, QEvent* e) {
        if (!watch_ || !watch_->box_ || !e->spontaneous() || !watched->isWidgetType() ||
            e == delivering_)
            return false;
        // Answered, the refusal takes no key: typed on as it closes, the keys
        // wait as those of any window closing.
        if (!watch_->typedOn_ && !watching()) return false;
        if (static_cast<QWidget*>(watched)->window() != watch_->box_) return false;
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
        const auto* ke = static_cast<QKeyEvent*>(e);
        if (modifierOnly(*ke)) return false;
        // Answered, the message takes no more keys: those typed on while it
        // shows its button pressed are for the window behind.
        if (!watch_->answered_) {
            if (!watch_->typedOn_ && answersMessage(*ke)) {
                if (e->type() == QEvent::KeyPress) watch_->answered_ = true;
                return false;
            }
            if (!watch_->typedOn_ && !closesTypedOn()) return false;
        }
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        keys_.emplace_back(ke->clone());
        typedOnNow();
        return true;
    }

    // Whether an event is kept here while keys are held: the keys, and the
    // input of the windows behind a window in front.
    bool keptFromInput(QObject* watched, QEvent* e) {
        if (!holding() && !draining_ && !settling_) return false;
        if (settling_ && e->type() == QEvent::WindowActivate && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            // A window is active again: the keys go on once it has taken its
            // focus back.
            QTimer::singleShot(0, this, [this] {
                if (settling_) settle();
            });
            return false;
        }
        // What the window system brings: typed keys, clicks. The program's
        // own events (and the keys passed on here) go their way.
        if (!e->spontaneous() || !watched->isWidgetType() || e == delivering_) return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        const Qt::WindowType type = top->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip) return false;
        const Shown* front = frontShown();
        // The window in front takes its own input; a window of Qt's modal
        // loop (its own messages) too.
        if (front && top == front->window) return false;
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && top == modal->window() && !closing_.contains(top))
            return false;
        switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // A key passed on is a key, no shortcut of the window behind;
            // the one being passed on goes its way.
            const auto* ke = static_cast<QKeyEvent*>(e);
            if (delivering_ && ke->key() == delivering_->key() &&
                ke->modifiers() == delivering_->modifiers())
                return false;
            e->accept();
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            keys_.emplace_back(static_cast<QKeyEvent*>(e)->clone());
            if (e->type() == QEvent::KeyPress && !modifierOnly(*static_cast<QKeyEvent*>(e)))
                typedOnNow(true);
            feedFront();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            // Behind a window in front, as behind a modal window.
            return front != nullptr;
        case QEvent::Close:
            // The user's request to close a window behind; the program's own
            // closing goes on.
            if (!front || !e->spontaneous()) return false;
            e->ignore();
            return true;
        case QEvent::WindowActivate:
            // The window in front stays the one the keys go to, or a window
            // of its own in front of it (a message). Once per window, not per
            // child.
            if (!front || watched != top) return false;
            QTimer::singleShot(0, front->window.data(), [w = front->window] {
                if (!w || !w->isVisible()) return;
                QWidget* modal = QApplication::activeModalWidget();
                QWidget* f = modal && modal != w ? modal : w.data();
                if (f->isActiveWindow()) return;
                f->raise();
                f->activateWindow();
            });
            return false;
        default:
            return false;
        }
    }

    // A click on a push button of a window that holds the keys on clicks:
    // the button's command runs while the keys are held, as a key's does.
    // The click is passed on here, inside the hold, and taken: a filter
    // cannot wrap the rest of an event's way.
    bool holdWhileClicked(QObject* watched, QMouseEvent* e) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || e->button() != Qt::LeftButton || !button->isDown() || !button->isEnabled() ||
            !clickWindows_.contains(button->window()))
            return false;
        // The keys typed before the click and still waiting for the window
        // to be active again go on first. When they took the button away
        // (hid, disabled or removed it) the click clicks nothing.
        if (settling_) {
            const QPointer<QPushButton> pressed(button);
            drain();
            if (!pressed || !pressed->isVisible() || !pressed->isEnabled() || !pressed->isDown()) {
                if (pressed) pressed->setDown(false);
                e->accept();
                return true;
            }
        }
        const std::unique_ptr<QEvent> click(e->clone());
        const QPointer<QWidget> typing = typingBeforePress_;
        {
            const KeysHeld held(TypedAhead::IntoTheWindowThatOpens);
            QApplication::sendEvent(button, click.get());
            // The press gave the button the focus: the keys typed on are the
            // box's that had it, the line being typed, not the button's
            // (Enter would click it again).
            QWidget* window = button->window();
            if (typing && typing != button && typing->window() == window &&
                (window->focusWidget() == button || window->focusWidget() == typing) &&
                typing->isVisible() && typing->isEnabled()) {
                typing->setFocus(Qt::OtherFocusReason);
                auto* edit = qobject_cast<QLineEdit*>(typing.data());
                if (edit && typedSelection_.length > 0)
                    edit->setSelection(typedSelection_.start, typedSelection_.length);
                else if (edit)
                    edit->setCursorPosition(typedSelection_.cursor);
            }
        }
        // Passed on, the click has gone its whole way (to the parents too
        // when the button left it).
        e->accept();
        return true;
    }

    // Another window has the keyboard: the window waiting to give its place
    // goes (once the event that tells it is through).
    void coveredNow(QWidget* window) {
        pendingHide_.removeAll(window);
        QTimer::singleShot(0, window, [this, window] {
            if (covered_.contains(window) && !pendingHide_.contains(window) &&
                !window->isActiveWindow())
                window->hide();
        });
    }

    struct Shown {
        QPointer<QWidget> window;
        bool intoIt = false;
    };
    // A window in front while it is shown; the keys typed ahead of it go to
    // it once it is (`intoIt`).
    class InFront {
    public:
        InFront(KeyHolder& holder, QWidget* window, bool intoIt)
            : holder_(holder), window_(window) {
            holder_.shown_.push_back({window_, intoIt});
            if (intoIt) QTimer::singleShot(0, window, [h = &holder_] { h->feedFront(); });
        }
        ~InFront() {
            auto& shown = holder_.shown_;
            shown.erase(
                std::remove_if(shown.begin(), shown.end(),
                               [this](const Shown& s) { return s.window == window_ || !s.window; }),
                shown.end());
            // The keys typed into the window now in front while this one
            // was in front of it (a question it raised coming up) are its
            // own: they go to it before the keys typed next.
            holder_.feedFront();
        }
        InFront(const InFront&) = delete;
        InFront& operator=(const InFront&) = delete;

    private:
        KeyHolder& holder_;
        QPointer<QWidget> window_;
    };

    KeyHolder() : QObject(qApp) {
        settle_.setSingleShot(true);
        connect(&settle_, &QTimer::timeout, this, [this] {
            if (settling_) drain();
        });
    }

    // The work is done. The keys typed meanwhile go on once the window they
    // go to is the active one again (a message or a window closing hands it
    // the activation back through the window manager): a box taking the
    // focus in an inactive window is not told, and would not select its
    // text for the next key to replace. A window that stays inactive gets
    // them all the same, a moment later.
    //
    // With nowhere to go yet, or a window the work opened not yet given the
    // keyboard (one left open beside the program), they wait as well: for
    // that window to be the active one.
    void settle() {
        QWidget* to = target();
        QWidget* opening = openingWindow();
        if (keys_.empty() || (!opening && to && to->window()->isActiveWindow())) {
            drain();
            return;
        }
        // A moment from the end of the work: another window activated
        // meanwhile does not put it off.
        if (!settling_) settle_.start(500);
        settling_ = true;
        // As the window manager does when the window in front of it closes.
        if (!opening && to) to->window()->activateWindow();
    }

    // A window shown since the work began that the window manager has not
    // yet made the active one.
    QWidget* openingWindow() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = w->windowType();
            if ((type == Qt::Window || type == Qt::Dialog) && w->isVisible() && w->isEnabled() &&
                !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
                !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) &&
                !openBefore_.contains(w) && !w->isActiveWindow())
                return w;
        }
        return nullptr;
    }

    void start(QWidget* home = nullptr) {
        home_ = home ? home : QApplication::activeWindow();
        answeredAt_.reset();
        openBefore_.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) openBefore_.append(w);
        pressedIn_.clear();
    }

    const Shown* frontShown() const {
        for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
            if (it->window && it->window->isVisible() && !closing_.contains(it->window))
                return &*it;
        return nullptr;
    }

    // The keys waiting go to the window in front while it takes them and is
    // shown, one at a time: a key that closes it leaves the rest waiting.
    void feedFront() {
        while (!keys_.empty()) {
            const Shown* front = frontShown();
            if (!front || !front->intoIt) return;
            QWidget* w = front->window;
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w) return;
            // The first key typed ahead of a question is none of its answers:
            // the agent typed on, not for it.
            if (watch_ && watch_->box_ == w && watch_->typedOn_) return;
            if (const QKeyEvent& k = *keys_.front();
                watch_ && watch_->box_ == w && k.type() == QEvent::KeyPress && !modifierOnly(k) &&
                !answersMessage(k) && closesTypedOn()) {
                typedOnNow();
                return;
            }
            std::unique_ptr<QKeyEvent> key = std::move(keys_.front());
            keys_.pop_front();
            deliver(w->focusWidget() ? w->focusWidget() : w, std::move(key));
        }
    }

    // Where a key goes once nothing holds it: the window worked in, unless
    // the work opened another that now has the keyboard.
    QWidget* target() const {
        auto usable = [](const QWidget* w) { return w && w->isVisible() && w->isEnabled(); };
        QWidget* w = QApplication::activeWindow();
        const bool opened = usable(w) && !openBefore_.contains(w);
        if (!opened) w = usable(home_) ? home_.data() : (usable(w) ? w : nullptr);
        if (!w) return nullptr;
        return w->focusWidget() ? w->focusWidget() : w;
    }

    void drain() {
        settling_ = false;
        settle_.stop();
        draining_ = true;
        while (!keys_.empty()) {
            std::unique_ptr<QKeyEvent> key = std::move(keys_.front());
            keys_.pop_front();
            const bool press = key->type() == QEvent::KeyPress;
            if (QWidget* t = target()) deliver(t, std::move(key));
            // What a key leaves for later (posted events, timers due now)
            // runs before the next key, as between keys typed one by one.
            if (press && !keys_.empty())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        draining_ = false;
    }

    void deliver(QWidget* to, std::unique_ptr<QKeyEvent> key) {
        // A release goes where its press went; a press that went to a window
        // gone takes its release with it.
        if (key->type() == QEvent::KeyRelease) {
            const auto it = pressedIn_.find(key->key());
            if (it != pressedIn_.end()) {
                const QPointer<QWidget> pressed = it->second;
                pressedIn_.erase(it);
                if (!pressed || !pressed->isVisible()) return;
                to = pressed;
            }
        } else {
            pressedIn_[key->key()] = to;
        }
        const QKeyEvent* before = delivering_;
        delivering_ = key.get();
        QApplication::sendEvent(to, key.get());
        delivering_ = before;
    }

    std::vector<TypedAhead> aheads_;
    std::vector<Shown> shown_;
    QList<QPointer<QWidget>> closing_;
    TypedOnWatch* watch_ = nullptr;
    QList<QPointer<QWidget>> clickWindows_;
    // Windows giving their place to one they opened; those still shown
    // until another window has the keyboard.
    QList<QPointer<QWidget>> covered_;
    QList<QPointer<QWidget>> pendingHide_;
    std::deque<std::unique_ptr<QKeyEvent>> keys_;
    QPointer<QWidget> home_;
    QList<QPointer<QWidget>> openBefore_;
    std::map<int, QPointer<QWidget>> pressedIn_;
    const QKeyEvent* delivering_ = nullptr;
    bool draining_ = false;
    bool settling_ = false;
    QTimer settle_;
    quint64 lastStamp_ = 0;
    // The box that had the focus last in a window that holds the keys on
    // clicks, other than a button.
    QPointer<QWidget> typingBeforePress_;
    struct Selection {
        int start = -1;
        int length = 0;
        int cursor = 0;
    } typedSelection_;
    std::optional<quint64> answeredAt_;
};

int execBox(QDialog* box, bool* typedOn) {
    KeyHolder& keys = KeyHolder::get();
    // A refusal the agent has typed on past: the keys are the next line's.
    if (typedOn && keys.pressesWaiting() > 0) {
        *typedOn = true;
        return 0;
    }
    std::optional<KeyHolder::TypedOnWatch> watch;
    if (typedOn || qobject_cast<QMessageBox*>(box)) watch.emplace(keys, box, typedOn != nullptr);
    const bool intoIt = !typedOn && keys.typedAheadIntoWhatOpens();
    int result = 0;
    if (QApplication::activeModalWidget()) {
        keys.shownModally(box, intoIt, [box, &result] { result = box->exec(); });
    } else {
        // The keys typed behind the box wait for it to be answered, and go
        // then where the keyboard goes, instead of being dropped as a modal
        // box would have them.
        const KeysHeld held(TypedAhead::AfterWhatOpens);
        keys.showAndWait(box, intoIt);
        result = box->result();
    }
    if (typedOn) *typedOn = watch->typedOn();
    return result;
}

void noteAnswered(const QDialog* box) {
    KeyHolder::get().answered(box);
}

} // namespace

KeysHeld::KeysHeld(TypedAhead ahead) {
    KeyHolder::get().begin(ahead);
}

KeysHeld::~KeysHeld() {
    KeyHolder::get().end();
}

void KeysHeld::DropTypedAhead() {
    KeyHolder::get().drop();
}

int DropKeysTypedBeforeTheAnswer() {
    return KeyHolder::get().drop();
}

int KeysHeld::Waiting() {
    return KeyHolder::get().waiting();
}

void KeysHeld::SeeKeysFirst() {
    // Made earlier (for a message before the first window), the holder is
    // behind the filters put in since: it is put in again, in front of them.
    qApp->installEventFilter(&KeyHolder::get());
}

WindowClosing::WindowClosing(QWidget* window) : window_(window) {
    KeyHolder::get().markClosing(window_, true);
}

WindowClosing::~WindowClosing() {
    KeyHolder::get().markClosing(window_, false);
}

void WindowClosing::handBack() {
    if (!DialogScript::active()) KeyHolder::get().handBack(window_);
}

void HideOnceCovered(QWidget* window) {
    if (window) KeyHolder::get().hideOnceCovered(window);
}

void ShowUncovered(QWidget* window) {
    if (window) KeyHolder::get().showUncovered(window);
}

void KeysHeld::HoldOnClicks(QWidget* window) {
    if (window) KeyHolder::get().holdOnClicks(window);
}

bool ShownModally(const QWidget* window) {
    if (!window) return false;
    if (window->windowModality() != Qt::NonModal) return true;
    const KeyHolder* keys = KeyHolder::made();
    return keys && keys->inFront(window);
}

void ShowModal(QWidget* window, ModalInput input) {
    if (!window) return;
    QPointer<QWidget> guard(window);
    const bool lifted = belongTo(window, ownerWindow(window));
    // A window kept above its owner only while it is shown modally.
    struct Lowered {
        QPointer<QWidget>& window;
        bool lifted;
        ~Lowered() {
            if (lifted && window && !window->isVisible())
                window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        }
    } lowered{guard, lifted};
    ScriptState& s = script();
    if (s.active) {
        ShownBox b{ShownBox::Modal, window->objectName(), window->windowTitle(), 0, {}};
        s.log.append(b);
        if (s.modals.empty()) {
            reportUnscripted(b);
            return;
        }
        auto handler = std::move(s.modals.front());
        s.modals.pop_front();
        handler(window);
        return;
    }
    const bool passedOn = input == ModalInput::PassedOn;
    KeyHolder& keys = KeyHolder::get();
    if (keys.showsHeld(passedOn)) {
        // Shown with ModalInput::PassedOn the window takes the keys typed
        // ahead of it, whatever the work that opens it says.
        const bool intoIt = passedOn || keys.typedAheadIntoAWindow();
        std::optional<KeysHeld> held;
        if (passedOn) held.emplace(TypedAhead::IntoWhatOpens);
        keys.showAndWait(window, intoIt);
        if (guard) guard->setWindowModality(Qt::NonModal);
        return;
    }
    if (auto* dlg = qobject_cast<QDialog*>(window)) {
        bringToFront(dlg, nullptr, {});
        keys.shownModally(dlg, keys.typedAheadIntoAWindow(), [dlg] { dlg->exec(); });
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    keys.shownModally(window, keys.typedAheadIntoAWindow(), [window] {
        ShowUntilHidden(window, [window] {
            window->show();
            window->raise();
            window->activateWindow();
        });
    });
    if (guard) guard->setWindowModality(Qt::NonModal);
}

void DialogScript::setActive(bool on) {
    script().active = on;
}
bool DialogScript::active() {
    return script().active;
}
void DialogScript::answer(int code) {
    script().answers.push_back(code);
}
void DialogScript::input(const QString& text) {
    script().inputs.push_back(text);
}
void DialogScript::modal(std::function<void(QWidget*)> handler) {
    script().modals.push_back(std::move(handler));
}
void DialogScript::look(std::function<void(QWidget*)> handler) {
    script().looks.push_back(std::move(handler));
}
const QList<ShownBox>& DialogScript::log() {
    return script().log;
}

QStringList DialogScript::messages() {
    QStringList out;
    for (const ShownBox& b : script().log)
        if (b.kind == ShownBox::Message) out.append(b.text);
    return out;
}

int DialogScript::pending() {
    const ScriptState& s = script();
    return int(s.answers.size() + s.inputs.size() + s.modals.size() + s.looks.size());
}

void DialogScript::clear() {
    ScriptState& s = script();
    s.answers.clear();
    s.inputs.clear();
    s.modals.clear();
    s.looks.clear();
    s.log.clear();
}

void DialogScript::setUnscriptedHandler(std::function<void(const ShownBox&)> handler) {
    script().unscripted = std::move(handler);
}

void DialogScript::setShownHandler(std::function<void(const ShownBox&)> handler) {
    script().shown = std::move(handler);
}

} // namespace plat
