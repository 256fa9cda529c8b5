#pragma once
// Start-up work that does not depend on the program's files, done on
// background threads: the system's font configuration, which every window
// with text needs before its first layout, read while the program reads its
// files; the print system's libraries (PreloadPrintSystem, Printers.h),
// which the start form's caption needs, mapped while the start form is made.

namespace plat {

// Reads the system's font configuration (fontconfig) on a background thread.
// Meant as the first step of main.
void StartReadingFontConfiguration();
// Waits until the reading started above has ended (at once when none was
// started). Called before the main window is laid out: Qt then finds the
// configuration read instead of reading it a second time (a message box
// shown earlier reads it itself, which fontconfig allows).
void WaitForFontConfiguration();

} // namespace plat
