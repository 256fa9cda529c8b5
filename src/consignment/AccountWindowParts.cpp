/*
 * Sets up and drives the controls of an account window purely through the pointers and callbacks
 * in an AccountWindowParts, so nothing here depends on the window's class. The menu and the wiring
 * are set up once. The wiring copies the callbacks it needs into its connections, so the struct
 * passed in need not outlive the call. Key presses and box events come in later with the struct
 * passed again, and the return value tells the window what was handled. The watch that reports a
 * hidden preview must be taken off before the window's members are destroyed.
 */
#include "consignment/AccountWindowParts.h"

#include "consignment/AccountListKeys.h"
#include "core/frmStampaRARA.h"
#include "platform/Vb.h"
#include "settings/SettingsWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

#include <iterator>
#include <utility>

// The bar is only made a child of the window; placing it in the layout is left to the caller. The
// menu owns both actions, which are handed back through the reference parameters.
QMenuBar* AddAccountWindowMenu(QWidget* window, QAction*& preferences, QAction*& printer) {
    auto* bar = new QMenuBar(window);
    QMenu* menu = bar->addMenu(QStringLiteral("&Menu"));
    preferences = menu->addAction(QStringLiteral("Preferenze"));
    preferences->setObjectName(QStringLiteral("MenuPreferenza"));
    preferences->setShortcut(QKeySequence(Qt::Key_F1));
    printer = menu->addAction(QStringLiteral("Stampante"));
    printer->setObjectName(QStringLiteral("MenuStampante"));
    printer->setShortcut(QKeySequence(Qt::Key_F5));
    QObject::connect(preferences, &QAction::triggered, window, [] { ShowPreferences(); });
    QObject::connect(printer, &QAction::triggered, window,
                     [] { ChoosePrinter(QStringLiteral("stampante")); });
    return bar;
}

namespace {

// Tells the window when its preview is hidden, by a key, a click or the code.
class PreviewWatch : public QObject {
public:
    PreviewWatch(QObject* parent, std::function<void()> gone)
        : QObject(parent), gone_(std::move(gone)) {
        setObjectName(QStringLiteral("PreviewWatch"));
    }
    // Hide also arrives when a parent is hidden, not just the preview itself. Returning false lets
    // the preview still handle the event, and an empty callback is skipped because calling it
    // would throw.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && gone_) gone_();
        return false;
    }

private:
    std::function<void()> gone_;
};

} // namespace

void WireAccountWindow(const AccountWindowParts& p) {
    // value() gives a null pointer for a missing box, where indexing would run past the end.
    QWidget* chain[] = {p.list,           p.boxes.value(0), p.boxes.value(1), p.boxes.value(2),
                        p.boxes.value(3), p.boxes.value(4), p.boxes.value(5), p.printAll,
                        p.previewButton,  p.printButton,    p.closeButton};
    // Each call places the second widget after the first, so the pairs must run from the start of
    // the chain: 11 entries make 10 calls.
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);

    QWidget* w = p.window;
    // The signal comes on any change of row, by key, click or code, not only on a click.
    QObject::connect(p.list, &QListWidget::currentRowChanged, w, [f = p.listClick] { f(); });
    // Nothing is reported here: hiding raises the Hide event, and the watch installed below calls
    // previewGone.
    QObject::connect(p.preview, &QListWidget::itemClicked, w,
                     [preview = p.preview] { preview->hide(); });
    QObject::connect(p.printButton, &QPushButton::clicked, w, [f = p.printAccount] { f(); });
    QObject::connect(p.closeButton, &QPushButton::clicked, w, [f = p.close] { f(); });
    QObject::connect(p.previewButton, &QPushButton::clicked, w, [f = p.previewAccount] { f(); });
    p.preview->installEventFilter(new PreviewWatch(w, p.previewGone));
    if (p.header) {
        p.header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        p.header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(p.list->horizontalScrollBar(), &QScrollBar::valueChanged, w,
                         [header = p.header](int x) {
                             // setValue stops at the maximum, so the range is widened first: with
                             // a title maximum of 40 and the list scrolled to 60, the range
                             // becomes 0 to 60 and the title follows.
                             header->horizontalScrollBar()->setRange(
                                 0, std::max(header->horizontalScrollBar()->maximum(), x));
                             header->horizontalScrollBar()->setValue(x);
                         });
    }
}

// The watches are found by object name among the window's direct children, which is why they get
// that name and that parent. Deleting one also removes it as an event filter; a second call finds
// none.
void UnwatchAccountPreview(QWidget* window) {
    // Deleted now, not later: a window being destroyed hides its preview
    // after its own members are gone.
    const QList<QObject*> watches =
        window->findChildren<QObject*>(QStringLiteral("PreviewWatch"), Qt::FindDirectChildrenOnly);
    qDeleteAll(watches);
}

bool AccountWindowKeyDown(const AccountWindowParts& p, int keyCode) {
    switch (keyCode) {
    case plat::vbKeyF2:
        p.printAccount();
        return true;
    case plat::vbKeyF6:
        p.previewAccount();
        return true;
    case plat::vbKeyF4:
        p.printAll->setChecked(!p.printAll->isChecked());
        return true;
    default:
        return AccountListKeyDown(p.window, p.list, p.preview, p.select, keyCode);
    }
}

int AccountBoxEvent(const AccountWindowParts& p, QObject* watched, QEvent* event, bool* consumed) {
    *consumed = false;
    int i = int(p.boxes.size()) - 1;
    // The bound is tested before the index, so with no match, or no boxes, i ends at -1 and
    // nothing is read there.
    while (i >= 0 && p.boxes[i] != watched)
        --i;
    if (i < 0) return -1;
    if (event->type() == QEvent::MouseButtonDblClick) {
        p.boxDblClick(i);
        *consumed = true;
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt gives the same key() for a digit on the keypad and in the top row; only the modifier
        // tells them apart.
        p.boxKeyDown(i, plat::VbKeyCode(key->key(), key->modifiers() & Qt::KeypadModifier));
    }
    return i;
}
