#pragma once
// The invoice windows show in their caption what a print is doing: which
// page of which customer's document is being made, and when the day's
// documents are being listed. The layouts and page writers do not know the
// window; the window that prints names itself here.

#include <QString>

class QWidget;

// The window whose caption shows the progress (none: nothing is shown). The
// window is forgotten when it is destroyed.
void SetProgressWindow(QWidget* window);

// "<code> Pagina p di n in corso...".
QString PageProgressCaption(const QString& code, int page, int pages);
// Shows that caption, or any other, in the progress window.
void ShowPageProgress(const QString& code, int page, int pages);
void ShowProgressCaption(const QString& caption);
