#pragma once
// The species file "_2020_Descri32.txt" (Paths().SpeciesFilePath, table
// Data().Species) and the imported reference list "_2020_Descri32_Brusk.txt"
// (Paths().ImportedDescriptionsFilePath, table Data().ImportedDescriptions),
// 8 fields each, joined by TAB: 1 VAT rate (an empty one marks a row the next
// rewrite leaves out), 2 own description, 3 Latin name, 4 family, 5 old market
// code, 6 name on the invoice, 7 numeric code, 8 FAO three-letter code.
// Fields 1 to 7 are read without blanks at their ends, field 8 is the rest of
// the line; in the species file an empty field 8 reads as "-".
//
// The species list (Sinks().species) always holds one line per table row, in
// row order: list position k is table row k + 1.

#include <QString>
#include <QStringList>

// Fills ImportedDescriptions from the imported reference list (start-up).
void LoadImportedDescriptions();

// Fills Species and the species list. A missing species file is made from
// the imported list; with neither file, one temporary row in memory. Sets the
// caption "Lista Specie <n> voci".
void LoadSpecies();
// Reads the species file into the table and the list.
void ReadSpecies();

// Rewrites the species file from the table, leaving out rows with an empty
// VAT rate. Atomic: on failure the old file stays, a warning is shown and
// false comes back; the table is not changed either way.
bool SaveSpecies();

// For the species editor: appends a new species (8 fields, as typed) as one
// line. False (after a warning) on failure.
bool AppendSpecies(const QStringList& fields);

// The display line of a row: VAT rate, " - ", description, followed by
// " <--------definire" when the Latin name has fewer than 2 characters or the
// FAO code fewer than 3.
QString FormatSpeciesLine(int row);

// Reorders the table by one field (1 to 8), case ignored; equal texts keep
// their previous order. WorkTable is left as one empty row of 8 fields. With
// refresh, the list is refilled and the day list and editor windows are made
// visible.
void SortSpeciesTable(short column, bool refresh);
