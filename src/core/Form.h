#pragma once
// The base of every window of the program. It gives the VB window events the
// program's windows are written with:
// - Form_KeyDown / Form_KeyPress with KeyPreview: window-level keys seen
//   before the focused control (one application event filter serves all);
// - Form_QueryUnload: the closing step, which may cancel the close;
// - Escape closes a window shown modally (a dialog), through the closing
//   step, unless the window uses the key itself; a window shown without
//   blocking is not closed by it;
// - a window never opens partly off the screen.
// Each window kind has one instance, created on first use through
// TheForm<T>() and discarded by UnloadForm<T>().

#include <QDialog>
#include <QPointer>
#include <QSize>

#include <optional>
#include <utility>

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // When true, Form_KeyDown/Form_KeyPress see keys before the controls.
    bool KeyPreview = false;

    // Once shown, the window keeps the size it opened with until it is
    // hidden: a window of fixed size gets no resize handle from the window
    // manager, which along the bottom edge reads as a scroll bar cut off
    // there. Its own limits come back when it is hidden, for its next
    // opening.
    bool FixedSizeWhileShown = false;

    // Sends a key to the window's preview handlers, as a key press would;
    // true when the window consumed it (VB: KeyCode set to 0). Tests use it.
    bool previewKeyDown(int vbKeyCode, int shift);

protected:
    // VB key code (plat::VbKey) and shift bits (plat::VbShift); return true
    // to consume the key.
    virtual bool Form_KeyDown(int /*keyCode*/, int /*shift*/) { return false; }
    // The typed character; may be changed; return true to drop it.
    virtual bool Form_KeyPress(QChar& /*ch*/) { return false; }
    // The closing step; set cancel to keep the window open.
    virtual void Form_QueryUnload(bool& /*cancel*/) {}

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // A window is kept inside the screen's available area wherever it is
    // placed (KeepInsideScreen); the window manager's own moves and the
    // user's are left alone.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // Places and sizes the window, its fixed size too while it is shown
    // (FixedSizeWhileShown).
    void setGeometryWhileShown(const QRect& geometry);
    void moveEvent(QMoveEvent* e) override;
    void reject() override; // Escape and the frame's close run through closeEvent

    friend class FormKeyPreviewFilter;

private:
    // The size limits the window had before it was shown with its size
    // fixed.
    std::optional<std::pair<QSize, QSize>> limitsBeforeShown_;
};

template <class T> struct FormSlot {
    static inline QPointer<T> instance;
    // Made ahead (MakeFormAhead), not yet anyone's.
    static inline QPointer<T> ahead;
};

// The one instance of a window kind, created (not shown) on first use.
template <class T> T& TheForm() {
    if (!FormSlot<T>::instance) {
        FormSlot<T>::instance = FormSlot<T>::ahead ? FormSlot<T>::ahead.data() : new T();
        FormSlot<T>::ahead.clear();
    }
    return *FormSlot<T>::instance;
}

// Makes the window of a kind that has none, while the program waits for
// something else, without loading it: nothing sees it (FormLoaded stays
// false) until the first TheForm<T>() takes it as the instance.
template <class T> void MakeFormAhead() {
    if (!FormSlot<T>::instance && !FormSlot<T>::ahead) FormSlot<T>::ahead = new T();
}

template <class T> bool FormLoaded() {
    return !FormSlot<T>::instance.isNull();
}

// Discards the instance and one made ahead (no closing step runs).
template <class T> void UnloadForm() {
    if (FormSlot<T>::ahead) delete FormSlot<T>::ahead.data();
    if (FormSlot<T>::instance) delete FormSlot<T>::instance.data();
}
