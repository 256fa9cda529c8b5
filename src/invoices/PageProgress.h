#pragma once
// The invoice windows show in their caption what a print is doing: which
// page of which customer's document is being made, and when the day's
// documents are being listed. The layouts and page writers do not know the
// window; the window that prints names itself here.

#include <QPointer>
#include <QString>
#include <QWidget>

// The window whose caption shows the progress (none: nothing is shown). The
// window is forgotten when it is destroyed.
void SetProgressWindow(QWidget* window);

// "<code> Pagina p di n in corso...".
QString PageProgressCaption(const QString& code, int page, int pages);
// Shows that caption, or any other, in the progress window.
void ShowPageProgress(const QString& code, int page, int pages);
void ShowProgressCaption(const QString& caption);

// Shows `caption` in the progress window for as long as it lives, then puts
// back the caption the window had: a step that only reads (the listing of
// the day's documents) leaves the window named as before.
class ScopedProgressCaption {
public:
    explicit ScopedProgressCaption(const QString& caption);
    // Puts back, once it goes, the caption `window` has now (the progress
    // window when none is given): a print whose pages showed their progress
    // leaves the window named as before, not still "in corso".
    explicit ScopedProgressCaption(QWidget* window = nullptr);
    ~ScopedProgressCaption();
    ScopedProgressCaption(const ScopedProgressCaption&) = delete;
    ScopedProgressCaption& operator=(const ScopedProgressCaption&) = delete;

private:
    QPointer<QWidget> window_;
    QString before_;
};
