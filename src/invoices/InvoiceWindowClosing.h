#pragma once

// What both invoice windows say when they close: a failed write of the
// window's own settings, named with the settings file, then the reminder that
// the invoice numbers last only once the day is saved.
void ShowInvoiceWindowClosingMessages(bool settingsWritten);
