#pragma once
// The program's wiring across its parts: what a part that builds early (the
// data store, the start form, the day-book editor, the main window) reaches
// of the parts that build after it, installed once at start, after the start
// module's own windows (InstallProgramWindows).

// Fills the editor's table of windows (editor/EditorCommands.h), routes the
// data store's picker windows to the reference lists, gives the entry checks
// the excluded-customer list and the start form its loader, and makes the
// main window's exit discard the registry and reference-list windows.
void InstallProgramWiring();
