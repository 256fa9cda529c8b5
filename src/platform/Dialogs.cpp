#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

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

// True when it made the window kept above all others.
bool belongTo(QWidget* window, QWidget* owner) {
    if (!owner || window->parentWidget()) return false;
    // A box of a window kept above all others is kept above too: a
    // transient window alone does not lift it over such a window under
    // every window manager.
    const bool lifted = keptOnTop(owner) && !window->isVisible() &&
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

int realMsgBox(const QString& prompt, int style, const QString& title,
               const std::function<void(QWidget*)>& look = {}) {
    // Not a child of its owner: a box of a window kept disabled while a
    // command runs would be disabled with it.
    QMessageBox box;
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
    bringToFront(&box, box.defaultButton(), look);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons)
        if (b.button == clicked) return b.code;
    return (style & 0x7) == vbOKOnly ? vbOK : vbCancel;
}

QString realInputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     const std::function<void(QWidget*)>& look = {}) {
    QInputDialog box;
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
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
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

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    ScriptState& s = script();
    if (!s.active) return realMsgBox(prompt, buttons, title);
    ShownBox b{ShownBox::Message, prompt, title, buttons, {}};
    s.log.append(b);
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

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    ScriptState& s = script();
    if (!s.active) return realInputBox(prompt, title, defaultText);
    ShownBox b{ShownBox::Input, prompt, title, 0, defaultText};
    s.log.append(b);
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

// While a window is shown with ModalInput::PassedOn: the program's windows
// that were open when it showed take no input of their own, as windows a
// modal window blocks take none, but the keys they receive go on to the
// window's focus box in the order typed. (Qt drops the keys of a blocked
// window, and the window manager keeps sending keys to the window typed in
// until it has handed the keyboard to the new one.) Windows opened later,
// such as a message of the window's own, are left alone.
class InputPassedOn : public QObject {
public:
    explicit InputPassedOn(QWidget* window) : window_(window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible()) others_.append(w);
        qApp->installEventFilter(this);
    }
    ~InputPassedOn() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!watched->isWidgetType() || !window_ || !window_->isVisible()) return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        if (!others_.contains(top)) return false;
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // No shortcut of the other window: the key comes as a key.
            e->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // While a window of its own (a message) is in front of it, the
            // window takes no keys either.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_)
                return true;
            QWidget* target = window_->focusWidget() ? window_->focusWidget() : window_.data();
            std::unique_ptr<QEvent> copy(e->clone());
            QApplication::sendEvent(target, copy.get());
            return true;
        }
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
            return true;
        case QEvent::Close:
            // The user's request to close a window behind; the program's own
            // closing goes on.
            if (!e->spontaneous()) return false;
            e->ignore();
            return true;
        case QEvent::WindowActivate:
            // The window stays the one the keys go to, or a window of its own
            // in front of it (a message). Once per window, not per child.
            if (watched != top) return false;
            QTimer::singleShot(0, window_.data(), [w = window_] {
                if (!w || !w->isVisible()) return;
                QWidget* modal = QApplication::activeModalWidget();
                QWidget* front = modal && modal != w ? modal : w.data();
                if (front->isActiveWindow()) return;
                front->raise();
                front->activateWindow();
            });
            return false;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> window_;
    QList<QPointer<QWidget>> others_;
};

} // namespace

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
    if (auto* dlg = qobject_cast<QDialog*>(window); dlg && !passedOn) {
        bringToFront(dlg, nullptr, {});
        dlg->exec();
        return;
    }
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
    std::optional<InputPassedOn> others;
    if (passedOn)
        others.emplace(window);
    else
        window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec();
    others.reset();
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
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

} // namespace plat
