#pragma once
// The program-wide values and file paths set at start, before any data file
// is read.

// The fixed separators and texts, starting flags and counters, the program
// folder (Paths().AppFolder from plat::AppFolder), the reserved stall number
// "  ", the start values of the font sizes (8), the oval line width (1), the
// day-list view "NOTA", the excluded-codes list and today's date.
void SetProgramValues();

// Every data-file, folder and list-generator path: AppFolder joined with its
// file name. Paths().AppFolder must be set (SetProgramValues).
void SetFilePaths();

// Both of the above, in that order.
void InitProgramPaths();
