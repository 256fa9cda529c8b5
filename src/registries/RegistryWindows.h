#pragma once
// What the other windows use of the registry windows: the openers they call,
// the program-wide values they set first, and the hooks through which a
// chosen carrier reaches a document window.
//
// Every opener shows its window modally and returns when it has hidden or
// closed, except ShowExcludedCustomers, which does not block.

#include <QString>
#include <QStringList>

#include <functional>

// The program-wide values the openers set first live in Modes()
// (core/Globals.h): CarrierPickForSanitaryDoc, CustomerPickForNote,
// SelectedCustomerIndex; and Vals().SupplierPickForConsignment.

// ---- openers ---------------------------------------------------------------------

// The supplier list "Fornitori" (day-book editor ">>" Command10; the
// consignment-account window's ">>" Command11 with
// Vals().SupplierPickForConsignment set, which makes the copy write nothing).
// A copy writes the day-book editor's boxes itself (EditorBox, core/EditorLink.h).
void ShowSupplierList();

// The customer list "Clienti" (the editor's customer buttons Command11 and
// Command23, placed beside the editor first; the note window shows it where it
// was, with Modes().CustomerPickForNote set).
void ShowCustomerList(bool besideEditor = true);

// The carrier list "AnagraficaVettori". The opener sets
// Modes().CarrierPickForSanitaryDoc first (kTrue for the transport and
// sanitary document window Zsani, kFalse for the operator invoice window
// ZFattureQUBEX); the copy delivers the carrier to that window's receiver.
void ShowCarrierList();

// The customer editor "ModCLI" on the customer at list position `index`
// (from 0; -1 for none): Modes().SelectedCustomerIndex := index first.
// The transport and sanitary document windows' customer-edit buttons call it.
void ShowCustomerEditor(int index);

// The excluded-customers window "Esclusi", shown without blocking beside the
// editor; the editor's "-" button (Command47) is shown while it is open.
void ShowExcludedCustomers();
// The editor's "-" button: the code as typed becomes a new line of the
// window's list while the window is visible (the list is stored with "Salva").
void AddExcludedCodeFromEditor(const QString& code);

// ---- the carrier's receivers -----------------------------------------------------

enum class CarrierPickTarget {
    SanitaryDoc,     // Zsani.Text7(0..2)
    OperatorInvoice, // ZFattureQUBEX.Text7(0..2)
};
// The document window registers, when it is created, a function that writes
// the three carrier lines (company name, street and number, postcode and
// town) into its boxes Text7(0) to Text7(2); an empty function removes it.
using CarrierReceiver = std::function<void(const QStringList& carrier)>;
void SetCarrierReceiver(CarrierPickTarget target, CarrierReceiver receiver);

// The window a copied carrier goes to: the transport and sanitary document
// window when Modes().CarrierPickForSanitaryDoc is kTrue, the operator invoice
// window otherwise (also before either has set the flag).
CarrierPickTarget CarrierTargetNow();
// Hands the carrier to the receiver of CarrierTargetNow(); false (nothing
// written anywhere) when that window has registered none.
bool DeliverCarrier(const QStringList& carrier);
