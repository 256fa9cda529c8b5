#pragma once
// The program-wide values of the day-book notes and the market export, put
// back by resetProgramState().

#include "core/Globals.h"

#include <QString>

struct NoteValues {
    // The notes list a supplier's rows by species (field 5) instead of their
    // row numbers (settings key FlagOrdina1).
    short NoteSortBySpecies = kFalse;
    // The export cuts catch-zone codes beginning "A" to five characters
    // ("A0837...": six) (settings key FlagZ5).
    short TrimZoneCodes = kFalse;
    // The supplier of the note printed last (emptied when the note window
    // opens).
    QString NoteSupplierCode;
    // The full path of the market statistics file, set by the export before
    // it writes; other windows read it to find the day's export.
    QString MarketExportFilePath;
};

NoteValues& NoteVals();
