/*
 * Puts up the closing notices of an invoice window, steered only by the caller's flag and changing
 * no data itself.
 */
#include "invoices/InvoiceWindowClosing.h"

#include "core/Globals.h"
#include "platform/Dialogs.h"

void ShowInvoiceWindowClosingMessages(bool settingsWritten) {
    if (!settingsWritten)
        plat::MsgBox(QStringLiteral("Le impostazioni della finestra non sono state salvate in ") +
                         Paths().SettingsFilePath,
                     plat::vbExclamation);
    // Outside the condition: it appears on every call, whether or not the settings were written.
    plat::MsgBox(QStringLiteral("Per salvare i numeri di fattura \r\n") +
                     QStringLiteral("salvare i dati prima di chiudere il programma."),
                 plat::vbInformation);
}
