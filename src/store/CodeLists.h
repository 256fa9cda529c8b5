#pragma once
// The seven code lists of the traceability fields of a sale line, one text
// file each in the program folder, one item per line taken whole (no
// trimming): 1 fishing gear "_2020_MetodoPesca.txt", 2 size
// "_2020_Pezzatura.txt", 3 physical state "_2020_StatoFisico.txt",
// 4 processing "_2020_Lavorazione.txt", 5 presentation
// "_2020_Presentazione.txt", 6 boats "_2020_Barca.txt", 7 allergens
// "_2020_Allergeni.txt". The number is the picker's CodeListKind.
//
// A loader writes the list's built-in lines when its file is missing (never
// into an existing file, even an empty one), reads the file into the picker's
// list (Sinks().codeList) and copies the list into its array
// (Data().FishingGears, Sizes, PhysicalStates, Processings, Presentations,
// Boats, Allergens).

#include <QString>
#include <QStringList>

void LoadFishingGearList();
void LoadSizeList();
void LoadPhysicalStateList();
void LoadProcessingList();
void LoadPresentationList();
void LoadBoatList();
void LoadAllergenList();

// Writes the built-in lines of the seven code lists, of the origin list
// (Origins.h) and of the zone list (Zones.h) whose files are missing, all in
// one go on a thread of its own (WriteMissingFilesBehind, RegistryFiles.h),
// before their loaders run: each loader then takes those lines, as it would
// read them after writing its file, without waiting for the disk. Gives the
// paths of the files it writes.
QStringList WriteMissingBuiltInLists();

// The loader of a kind (1 to 7); other kinds do nothing.
void LoadCodeList(int kind);

// The built-in lines of a kind (1 to 7; empty for others).
QStringList DefaultCodeList(int kind);
// The file path (from Paths()) and the array of a kind (1 to 7).
QString CodeListFilePath(int kind);
QStringList& CodeListArray(int kind);

// For the code-list editor: rewrites the file of a kind with the items, one
// per line. Atomic; false after a warning when it cannot be written.
bool SaveCodeListFile(int kind, const QStringList& items);
