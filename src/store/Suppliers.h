#pragma once
// The supplier file "_2020_Fornitori.txt" and the carrier file
// "_2020_Vettori.txt" (paths in Paths().SuppliersFilePath and
// Paths().CarriersFilePath): one record per line, fields joined by TAB.
//
// Supplier record (table Data().Suppliers, 9 fields): 1 code ("0001"),
// 2 and 3 name lines, 4 street and number, 5 postcode and town, 6 VAT number,
// 7 commission percentage (read with the system's decimal character),
// 8 lot code, 9 IBAN (the whole rest of the line, untrimmed).
// Carrier record (table Data().Carriers, 3 fields): 1 company name, 2 street
// and number, 3 postcode and town; further fields are ignored.
//
// The loaders fill the list of the supplier and carrier windows with one line
// per table row, in row order (list position k is table row k + 1): a line
// too short to be a record is skipped and leaves no row behind.

#include <QList>
#include <QStringList>

// Fills Suppliers and the supplier list (Sinks().suppliers) from the supplier
// file, or from two sample rows when the file is missing, and sets the
// caption "Lista Fornitori <n> voci".
void LoadSuppliers();

// Fills Carriers and the carrier list (Sinks().carriers) from the carrier
// file, or from one sample row when the file is missing, and sets the caption
// "Lista Vettori <n> voci".
void LoadCarriers();

// Start-up, when the supplier file is missing: an information box, then the
// file written with one default supplier. False (after a warning) when the
// file cannot be written.
bool WriteDefaultSuppliers();
// Start-up, when the carrier file is missing: the file written with one
// default carrier, no message. False (after a warning) when it cannot be
// written.
bool WriteDefaultCarriers();

// The supplier list line of a row: code, " - ", first name line.
QString FormatSupplierLine(int row);
// The carrier list line of a row: name, " - ", street, " - ", town.
QString FormatCarrierLine(int row);

// For the supplier editor: rewrites the supplier file from Suppliers,
// leaving out every row whose code is empty (their row numbers go to
// *leftOut, for the editor to announce). The rewrite is atomic: on failure
// the old file stays, a warning is shown and false comes back.
bool SaveSuppliers(QList<int>* leftOut = nullptr);
// For the carrier editor: rewrites the carrier file from Carriers (rows whose
// fields are all empty are left out). Atomic, as above.
bool SaveCarriers();

// For the editors: appends a new supplier (9 fields) or carrier (3 fields),
// every field trimmed, as one line. False (after a warning) on failure.
bool AppendSupplier(const QStringList& fields);
bool AppendCarrier(const QStringList& fields);
