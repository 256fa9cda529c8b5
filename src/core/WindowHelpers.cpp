#include "core/WindowHelpers.h"

#include "core/EditorLink.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/System.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

namespace {

QRect screenRect(QWidget* window) {
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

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
    const int left = (screen.x() + screen.width() < needed)
                         ? screen.x() + screen.width() - size.width()
                         : editorRight;
    window->move(left, screen.y() + (screen.height() - size.height()) / 2);
}

void KeepOnTop(QWidget* window, const QString& mode) {
    if (!window) return;
    const bool top = mode == QLatin1String("TOP");
    const QRect geometry = window->geometry();
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, top);
    window->setGeometry(geometry);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void SelectAllText(QLineEdit* box) {
    if (!box) return;
    box->setSelection(0, box->text().size());
}

short DeleteSelectedListItem(QListWidget* list, QScrollBar* scrollBar) {
    if (!list || !scrollBar) return -1;
    const int index = list->currentRow();
    if (index < 0) return -1;
    const int answer = plat::MsgBox(QStringLiteral("OK pr cancellare:") + Vals().NewLine +
                                        list->item(index)->text(),
                                    plat::vbOKCancel | plat::vbInformation);
    Vals().MsgAnswer = static_cast<short>(answer);
    if (answer == plat::vbCancel) return -1;

    delete list->takeItem(index);
    scrollBar->setMaximum(scrollBar->maximum() - 1);
    const int count = list->count();
    if (index < count - 1) {
        list->setCurrentRow(index);
        scrollBar->setValue(index + 1);
    } else {
        list->setCurrentRow(count - 1);
        scrollBar->setValue(scrollBar->maximum());
    }
    return static_cast<short>(scrollBar->value());
}

void WaitSeconds(double seconds) {
    plat::WaitSeconds(seconds);
}
