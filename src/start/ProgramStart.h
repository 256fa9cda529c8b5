#pragma once
// The program's start: StartupInit, which prepares every program-wide value
// before the first window is shown, and the wiring of the windows the main
// window holds (the start form, the day list) and of the editor's closing.

// Prepares every program-wide value, in this order: one running copy only,
// the fixed values, the settings file (copied once from "Velmor_32.ini"),
// the settings, the imported reference list, the paths, the files of the
// previous version copied once under their current names, the species file
// (from the previous version's or from the reference list, with a message),
// default supplier and carrier files, the folders "XBanca", "PREDEF" and
// "PREDEF_FOR", the last numbers, the lot date (only with a correct clock),
// the decimal character, the field titles and the firm header.
// Ends the program (EndProgram) when another copy is running, and when the
// imported reference list is missing (after starting the list generator, or
// saying that it cannot be found); the caller checks ProgramEnded().
void StartupInit();

// Installs the hooks through which the main window runs start-up, creates
// the day list and shows the start form, through which the editor's closing
// brings the start form back, and through which the data store shows and
// hides the day list and the editor. Called once by main() (and by tests).
void InstallProgramWindows();

// The start form: created and loaded when there is none (a fresh instance),
// shown, repainted and given the focus.
void ShowStartForm();
