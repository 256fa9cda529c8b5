/*
 * Puts progress text in the title of one remembered window, kept in a static pointer that the free
 * functions and the guards share. With no window set, ShowProgressCaption does nothing. Each guard
 * copies the pointer when made, so naming another window later does not redirect its restore.
 */
#include "invoices/PageProgress.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& progressWindow() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void SetProgressWindow(QWidget* window) {
    progressWindow() = window;
}

QString PageProgressCaption(const QString& code, int page, int pages) {
    return code + QStringLiteral(" Pagina ") + QString::number(page) + QStringLiteral(" di ") +
           QString::number(pages) + QStringLiteral(" in corso...");
}

void ShowPageProgress(const QString& code, int page, int pages) {
    ShowProgressCaption(PageProgressCaption(code, page, pages));
}

void ShowProgressCaption(const QString& caption) {
    if (QWidget* w = progressWindow()) w->setWindowTitle(caption);
}

ScopedProgressCaption::ScopedProgressCaption(const QString& caption) : window_(progressWindow()) {
    if (!window_) return;
    before_ = window_->windowTitle();
    window_->setWindowTitle(caption);
}

ScopedProgressCaption::ScopedProgressCaption(QWidget* window)
    : window_(window ? window : progressWindow().data()) {
    if (window_) before_ = window_->windowTitle();
}

ScopedProgressCaption::~ScopedProgressCaption() {
    // Guards on one window must end in reverse order, or an outer guard's caption stays behind.
    if (window_) window_->setWindowTitle(before_);
}
