#pragma once
// The program's start: StartupInit, which prepares every program-wide value
// before the first window is shown, and the start form's showing, which the
// program's wiring gives the main window, the day list and the editor.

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

// The start form: created and loaded when there is none (a fresh instance),
// shown, repainted and given the focus.
void ShowStartForm();
// Brings the open start form above the day list and gives it the focus
// (nothing when there is none).
void FocusStartForm();
