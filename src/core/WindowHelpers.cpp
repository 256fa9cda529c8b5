/*
 * Computes where windows go on the screen, and changes a window's stacking, an entry box's
 * selection or a list's contents on request. Centring and placing beside the editor measure
 * against the full screen, whereas KeepInsideScreen uses only the area free of panels and combines
 * the frame estimate with PositionInside. Null windows or widgets make the functions return
 * without effect.
 */
#include "core/WindowHelpers.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/System.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

namespace {

// The fixed 1024 by 768 rectangle keeps the centring arithmetic usable when there is no screen at
// all.
QRect screenRect(QWidget* window) {
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The frame around a window's inside: its own once the window manager has
// framed it, else that of another framed window of the program (a window
// about to be shown has none yet); none without a window manager.
QMargins frameMargins(const QWidget* window) {
    // QRect's right() and bottom() lie one pixel inside the true edge, but both rectangles share
    // that offset, so the differences are exact frame widths.
    auto marginsOf = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    const QMargins own = marginsOf(window);
    // A frameless window really has zero margins, so it must not borrow those of another window.
    if (!own.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint)) return own;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible()) continue;
        const QMargins m = marginsOf(w);
        if (!m.isNull()) return m;
    }
    return own;
}

} // namespace

// The right and bottom limits are applied first so that the left and top ones win. In an area from
// 0 to 1000, a frame 300 wide at 900 moves to 700; one 1200 wide goes to -200 and then back to 0.
QPoint PositionInside(const QRect& frame, const QRect& area) {
    int x = frame.x(), y = frame.y();
    if (x + frame.width() > area.x() + area.width()) x = area.x() + area.width() - frame.width();
    if (y + frame.height() > area.y() + area.height())
        y = area.y() + area.height() - frame.height();
    if (x < area.x()) x = area.x();
    if (y < area.y()) y = area.y();
    return QPoint(x, y);
}

void KeepInsideScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins m = frameMargins(window);
    const QRect inside = window->geometry();
    const QRect frame = inside.marginsAdded(m);
    const QPoint wanted = PositionInside(frame, screen->availableGeometry());
    if (wanted != frame.topLeft()) window->move(wanted);
}

void CenterForm(QWidget* window) {
    if (!window) return;
    const QRect screen = screenRect(window);
    const QSize size = window->frameGeometry().size();
    window->move(screen.x() + (screen.width() - size.width()) / 2,
                 screen.y() + (screen.height() - size.height()) / 2);
}

void PlaceBesideEditor(QWidget* window) {
    if (!window) return;
    QWidget* editor = EditorWindow();
    if (Vals().EditorOpen == kFalse || !editor) {
        CenterForm(window);
        return;
    }
    const QRect screen = screenRect(window);
    const QRect ed = editor->frameGeometry();
    const QSize size = window->frameGeometry().size();
    const int editorRight = ed.x() + ed.width();
    const int needed = editorRight + size.width();
    // On a screen from 0 to 1920, with the editor ending at 1500, a window 500 wide would need
    // 2000, so it goes to 1420 and overlaps the editor.
    const int left = (screen.x() + screen.width() < needed)
                         ? screen.x() + screen.width() - size.width()
                         : editorRight;
    window->move(left, screen.y() + (screen.height() - size.height()) / 2);
}

void KeepOnTop(QWidget* window, const QString& mode) {
    if (!window) return;
    const bool top = mode == QLatin1String("TOP");
    // Changing a window flag makes Qt hide the window, so the geometry is saved first, then
    // restored, and the window is shown again.
    const QRect geometry = window->geometry();
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, top);
    window->setGeometry(geometry);
    window->show();
    // Cleared again so that later shows may activate the window as usual.
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void SelectAllText(QLineEdit* box) {
    if (!box) return;
    // Selected from its end back to its start, so the cursor stands at the
    // start: a text longer than the box shows its beginning, also once the
    // focus has gone on.
    const int n = int(box->text().size());
    box->setSelection(n, -n);
}

std::optional<int> DeleteSelectedListItem(QListWidget* list, QScrollBar* scrollBar) {
    if (!list || !scrollBar) return std::nullopt;
    const int index = list->currentRow();
    if (index < 0) return std::nullopt;
    const int answer = plat::MsgBox(
        QStringLiteral("OK pr cancellare:") + Vals().NewLine + list->item(index)->text(),
        plat::vbOKCancel | plat::vbInformation | plat::vbDefaultButton2);
    // Stored before the test, so a Cancel is recorded too.
    Vals().MsgAnswer = static_cast<short>(answer);
    if (answer == plat::vbCancel) return std::nullopt;

    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list->takeItem(index);
    scrollBar->setMaximum(scrollBar->maximum() - 1);
    const int count = list->count();
    // The count is taken after the removal, while scroll bar values run one above the row.
    // Deleting row 1 of 5 leaves 4, selects row 1 and sets the bar to 2; deleting row 3 selects
    // the new last row and uses the maximum. An emptied list gets row -1, no selection.
    if (index < count - 1) {
        list->setCurrentRow(index);
        scrollBar->setValue(index + 1);
    } else {
        list->setCurrentRow(count - 1);
        scrollBar->setValue(scrollBar->maximum());
    }
    return scrollBar->value();
}
