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
#include <QWidget>
#include <QWindow>

#include <deque>

namespace plat {

namespace {

struct ScriptState {
    bool active = false;
    std::deque<int> answers;
    std::deque<QString> inputs;
    std::deque<std::function<void(QWidget*)>> modals;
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

// The window a box or a modal window belongs to: the program's active window.
// Belonging to it (a transient window for the window manager), the new
// window stays above it, even above the editor that is kept above all
// others, and the window manager hands the focus back to it when the new
// window closes.
QWidget* ownerWindow(const QWidget* window) {
    QWidget* owner = QApplication::activeWindow();
    if (!owner || owner == window || !owner->isVisible()) return nullptr;
    return owner;
}

void belongTo(QWidget* window, QWidget* owner) {
    if (!owner || window->parentWidget()) return;
    window->winId();
    QWindow* own = window->windowHandle();
    QWindow* ownerHandle = owner->window()->windowHandle();
    if (own && ownerHandle && own != ownerHandle) own->setTransientParent(ownerHandle);
}

// A box as wide as its title, so a short message does not show its caption
// cut ("Velm...020"): the title in the bold face title bars commonly use,
// with room for the frame's icon and buttons.
int widthForTitle(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) * 6 / 5 + 160;
}

int realMsgBox(const QString& prompt, int style, const QString& title) {
    // Not a child of its owner: a box of a window kept disabled while a
    // command runs would be disabled with it.
    QMessageBox box;
    belongTo(&box, ownerWindow(&box));
    box.setWindowTitle(boxTitle(title));
    box.setText(prompt);
    // A message box sizes itself from its text; a spacer across its grid
    // is what widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(boxTitle(title)), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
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
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons)
        if (b.button == clicked) return b.code;
    return (style & 0x7) == vbOKOnly ? vbOK : vbCancel;
}

void reportUnscripted(const ShownBox& b) {
    if (script().unscripted) script().unscripted(b);
}

} // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    ScriptState& s = script();
    if (!s.active) return realMsgBox(prompt, buttons, title);
    ShownBox b{ShownBox::Message, prompt, title, buttons, {}};
    s.log.append(b);
    if (s.answers.empty()) {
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
    if (!s.active) {
        QInputDialog box(QApplication::activeWindow());
        box.setWindowTitle(boxTitle(title));
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        // The dialog sizes itself from its layout, anew as it is shown: its
        // text box is what widens it.
        if (auto* edit = box.findChild<QLineEdit*>()) {
            const QMargins m = box.layout() ? box.layout()->contentsMargins() : QMargins();
            edit->setFixedWidth(widthForTitle(boxTitle(title)) - m.left() - m.right());
        }
        return box.exec() == QDialog::Accepted ? box.textValue() : QString();
    }
    ShownBox b{ShownBox::Input, prompt, title, 0, defaultText};
    s.log.append(b);
    if (s.inputs.empty()) {
        reportUnscripted(b);
        return QString();
    }
    const QString a = s.inputs.front();
    s.inputs.pop_front();
    return a;
}

void ShowModal(QWidget* window) {
    if (!window) return;
    belongTo(window, ownerWindow(window));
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
    if (auto* dlg = qobject_cast<QDialog*>(window)) {
        dlg->exec();
        return;
    }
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
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec();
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
    return int(s.answers.size() + s.inputs.size() + s.modals.size());
}

void DialogScript::clear() {
    ScriptState& s = script();
    s.answers.clear();
    s.inputs.clear();
    s.modals.clear();
    s.log.clear();
}

void DialogScript::setUnscriptedHandler(std::function<void(const ShownBox&)> handler) {
    script().unscripted = std::move(handler);
}

} // namespace plat
