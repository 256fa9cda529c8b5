#pragma once
// The openers of the transport and sanitary document windows. The editor
// sets the mode variables first (Modes().SanitaryDocForCustomer,
// SanitaryDocForRow with SelectedRowData) and does its own hiding around
// them; each opener shows its window modally and discards it once closed.

// Zsani: the whole day, or the editor's current customer.
void ShowTransportDocs();
// Zsani1R: the row in Modes().SelectedRowData.
void ShowOneRowDoc();
