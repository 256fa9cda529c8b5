#include "core/Form.h"

#include "core/WindowHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Surface.h"
#include "platform/Vb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPointer>

#include <optional>

class FormKeyPreviewFilter : public QObject {
public:
    // The key event last previewed and the control it was sent to. A key the
    // control does not use travels up to its parents (the window included),
    // and the window must see it only once.
    static inline const QEvent* previewed = nullptr;
    static inline quint64 previewedTime = 0;
    static inline QPointer<QWidget> previewedReceiver;

    static bool alreadyPreviewed(const QKeyEvent* event, const QWidget* receiver) {
        return event == previewed && event->timestamp() == previewedTime && previewedReceiver &&
               receiver && receiver != previewedReceiver &&
               receiver->isAncestorOf(previewedReceiver);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) previewed = nullptr;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        // The nearest window of the program around the control: a window
        // shown inside the main window is not a top-level window.
        Form* form = nullptr;
        for (QWidget* p = w; p; p = p->parentWidget()) {
            if ((form = qobject_cast<Form*>(p))) break;
            if (p->isWindow()) break;
        }
        if (!form || !form->KeyPreview || w == form) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) return false;
        if (alreadyPreviewed(ke, w)) return false;
        remember(ke, w);
        const bool used = handle(form, ke);
        // A command run by the key may let events run (a busy window, a
        // message box): the key's own release, or another key, then passes
        // here and would make the rest of this key's way up to the window
        // look like a new key, and the command would run a second time.
        remember(ke, w);
        return used;
    }

    static void remember(const QKeyEvent* ke, QWidget* receiver) {
        previewed = ke;
        previewedTime = ke->timestamp();
        previewedReceiver = receiver;
    }

    static bool handle(Form* form, QKeyEvent* ke) {
        const int code = plat::VbKeyCode(ke->key(), ke->modifiers() & Qt::KeypadModifier);
        int shift = 0;
        if (ke->modifiers() & Qt::ShiftModifier) shift |= plat::vbShiftMask;
        if (ke->modifiers() & Qt::ControlModifier) shift |= plat::vbCtrlMask;
        if (ke->modifiers() & Qt::AltModifier) shift |= plat::vbAltMask;
        if (code != 0 && form->Form_KeyDown(code, shift)) return true;
        const QString text = ke->text();
        if (text.size() == 1 && text[0].isPrint()) {
            QChar ch = text[0];
            if (form->Form_KeyPress(ch)) return true;
        }
        return false;
    }
};

namespace {
void installPreviewFilter() {
    static FormKeyPreviewFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new FormKeyPreviewFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
        // Keys held while a command runs never reach the windows' preview.
        plat::KeysHeld::SeeKeysFirst();
    }
}
} // namespace

Form::Form(QWidget* parent) : QDialog(parent) {
    installPreviewFilter();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

bool Form::previewKeyDown(int vbKeyCode, int shift) {
    return Form_KeyDown(vbKeyCode, shift);
}

void Form::closeEvent(QCloseEvent* e) {
    // A window shown in front of the one worked in takes no key typed once
    // it is closing, and gives the keyboard back to that window before it
    // goes.
    std::optional<plat::WindowClosing> closing;
    if (plat::ShownModally(this)) closing.emplace(this);
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        e->ignore();
        return;
    }
    if (closing) closing->handBack();
    e->accept();
}

void Form::keyPressEvent(QKeyEvent* e) {
    // The window itself has the focus (no control): preview handlers still see it.
    if (KeyPreview && !FormKeyPreviewFilter::alreadyPreviewed(e, this) &&
        FormKeyPreviewFilter::handle(this, e))
        return;
    if (e->key() == Qt::Key_Escape) {
        // A window shown modally is a dialog: Escape closes it, through its
        // closing step. The windows the program works in, shown without
        // blocking, leave Escape to their controls.
        if (plat::ShownModally(this))
            close();
        else
            e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Form::reject() {
    close();
}

void Form::showEvent(QShowEvent* e) {
    // Before the window is mapped, so that the window manager frames it
    // without a resize handle from the start.
    if (FixedSizeWhileShown && !limitsBeforeShown_) {
        limitsBeforeShown_ = std::pair{minimumSize(), maximumSize()};
        setFixedSize(size().expandedTo(minimumSizeHint()));
    }
    QDialog::showEvent(e);
    KeepInsideScreen(this);
    plat::PrepareWindowSurface(this);
}

void Form::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (limitsBeforeShown_ && !e->spontaneous()) {
        setMinimumSize(limitsBeforeShown_->first);
        setMaximumSize(limitsBeforeShown_->second);
        limitsBeforeShown_.reset();
    }
}

void Form::setGeometryWhileShown(const QRect& geometry) {
    if (limitsBeforeShown_) setFixedSize(geometry.size());
    setGeometry(geometry);
}

void Form::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    if (!e->spontaneous() && isVisible()) KeepInsideScreen(this);
}
