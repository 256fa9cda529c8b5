#pragma once
// The customer registry: the file "_2020_Client32.txt" (path in
// Paths().CustomersFilePath) and the table Data().Customers (12 fields).
//
// One customer per line, fields joined by TAB: 1 code (an empty code marks a
// row the next rewrite leaves out), 2 company name, 3 nickname, 4 street,
// 5 postcode and town, 6 VAT number (and "cf" fiscal code), 7 "ESCLUSO" or
// "-", 8 "RISTORANTE" or "-", 9 IBAN, 10 delivery street, 11 delivery
// postcode and town, 12 custom code. Fields 1 to 11 are read without blanks at
// their ends; field 12 is the rest of the line, unchanged.
//
// Older files read as fallbacks: "Clienti.txt" (OldestCustomersFilePath) and
// the bank export "_CLIENTI_Anag_banca.txt" (BankCustomersFilePath), which is
// converted once into the current customer file.
//
// The customer list (Sinks().customers) always holds one line per table row,
// in row order: list position k is table row k + 1.

#include <QString>
#include <QStringList>

// Fills Customers and the customer list from the first customer file found:
// the current file, the oldest file, or the bank file after converting it.
// With none of them, one placeholder row in memory and a warning.
void LoadCustomers();
// Reads the current customer file into the table and the list.
void ReadCustomers();
// Reads "Clienti.txt" into the table and the list (list emptied by the
// caller).
void ReadCustomersOld();
// Writes a new current customer file from the bank file (nine fields per
// line). False when the bank file is missing or has no title lines, or (after
// a warning) when the file cannot be written.
bool ConvertBankCustomerFile();

// Rewrites the customer file from the table, leaving out rows with an empty
// code. Atomic: on failure the old file stays, a warning is shown and false
// comes back; the table is not changed either way.
bool SaveCustomers();

// For the customer editor: appends a new customer (12 fields, as typed) as
// one line. False (after a warning) on failure.
bool AppendCustomer(const QStringList& fields);

// The display line of a row. Short form: " " code " - " custom code " - "
// name (25 characters) " - " nickname " - " excluded flag. Long form:
// " " nickname (10) " - " name (25) " - " code " - " excluded flag; in the
// long form an empty nickname is first set to "zz" in the table itself.
QString FormatCustomerLine(int row, bool longForm);

// Reorders the table by one field (1 to 12), case ignored; equal texts keep
// their previous order. WorkTable is left as one empty row of 12 fields. With
// refresh, the list is refilled (long form when sorting by nickname) and the
// day list and editor windows are made visible.
void SortCustomerTable(short column, bool refresh);

// The town and province table of the bank conversion: the suffix (" (VE)",
// or empty) of a town, compared whole without regard to case; the default
// suffix for a town not in the table.
QString TownProvinceSuffix(const QString& town);
