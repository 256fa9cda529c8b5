#pragma once
// The requests and answers of the two small choosers other windows open
// modally: the drive chooser xdisk (copying a day to and from a removable
// drive, the market export) and the file chooser SceltaFile (the result files
// of the statistics).
//
// Besides these, the chooser requests and answers kept in Modes()
// (core/Globals.h): TransferMode and TransferDrive of the drive chooser,
// ResultFileName and ResultFilePath of the file chooser.

#include "core/Globals.h"

#include <QString>

struct ChooserState {
    // The drive chooser's check box "Mostra la lista salvata" at OK (the
    // market export reads it); kept by "&Annulla".
    short ShowExportInEditor = kFalse;
    // The folder of the entry chosen in the drive chooser: the root of the
    // removable drive, or the transmission folder in mode "NOTA". Set with
    // TransferDrive (the entry's text); empty when the chooser was
    // cancelled. Requesters copy to and from this folder.
    QString TransferFolder;

    // The folder the file chooser starts in ("" is the program folder) and
    // its caption.
    QString FileChooserFolder;
    QString FileChooserCaption;
};
ChooserState& Choosers();
