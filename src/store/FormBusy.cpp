/*
 * Holds a window in its busy state around a long command, and lets a print go ahead only when the
 * printer is turned as asked. The busy state is not counted: with nested calls, the first
 * SetFormBusy(window, true) already enables the window again.
 */
#include "store/FormBusy.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSizePolicy>
#include <QWidget>

void KeepPlacesWhenHidden(QWidget* window) {
    if (!window) return;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo also counts controls of a window not yet on screen; controls hidden on their
        // own get no reserved room.
        if (w->isWindow() || !w->isVisibleTo(window)) continue;
        QSizePolicy policy = w->sizePolicy();
        if (policy.retainSizeWhenHidden()) continue;
        // sizePolicy() gave a copy, so it must be set back; nothing here clears the flag
        // afterwards.
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
}

void SetFormBusy(QWidget* window, bool enabled) {
    if (window && !enabled) KeepPlacesWhenHidden(window);
    if (window) {
        window->setEnabled(enabled);
        window->setCursor(enabled ? Qt::ArrowCursor : Qt::WaitCursor);
    }
    // The screen's pointer: the hourglass over whatever was set, or the arrow
    // back (every pointer set in between is let go).
    if (!enabled && QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        plat::SetBusyPointer(!enabled);
    // Handlers may run in here, so state read before the call can have changed on return.
    plat::DoEvents();
    plat::DoEvents();
}

bool CheckPrinterOrientation(const QString& wanted) {
    const bool portraitWanted =
        wanted.compare(QStringLiteral("VERTICALE"), Qt::CaseInsensitive) == 0;
    // An orientation that cannot be read (no printer) counts as landscape.
    const bool portrait = plat::CurrentPrinter().Orientation() == plat::vbPRORPortrait;
    // With "Verticale" wanted and a landscape printer, this test fails and the next one warns.
    if (portrait && !portraitWanted) {
        plat::MsgBox(QStringLiteral("Orientare la stampante in ORIZZONTALE e ridare il comando"),
                     plat::vbExclamation);
        return false;
    }
    if (!portrait && portraitWanted) {
        plat::MsgBox(QStringLiteral("Orientare la stampante in VERTICALE e ridare il comando"),
                     plat::vbExclamation);
        return false;
    }
    return true;
}

void DebugMsg(const QString& text) {
    if (Vals().DebugMessages != 0) plat::MsgBox(text, plat::vbExclamation);
}
