/*
 * Shows the warning for an unfilled hook, dropping "&" from its caption.
 */
#include "core/Hooks.h"

#include "platform/Dialogs.h"

void ReportMissingHook(const QString& caption) {
    QString name = caption;
    name.remove(QLatin1Char('&'));
    plat::MsgBox(QStringLiteral("Finestra non disponibile: ") + name, plat::vbExclamation);
}
