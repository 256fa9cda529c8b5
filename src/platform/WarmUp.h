#pragma once
// Start-up work that does not depend on the program's files, done on
// background threads: the system's font configuration and Qt's font
// database made from it, which every window with text needs before its
// first layout, read while the program reads its files; the print system's
// libraries (PreloadPrintSystem, Printers.h), which the start form's caption
// needs, mapped while the start form is made.

namespace plat {

// Reads the system's font configuration (fontconfig) on a background thread.
// Meant as the first step of main.
void StartReadingFontConfiguration();
// Lets the thread started above go on, once the configuration is read, to
// fill Qt's font database from it. Called once the application object
// exists (the database belongs to it), and waited for, below, before it
// ends; without it, the thread ends with the configuration read.
void StartFillingFontDatabase();
// Waits until the work started above has ended (at once when none was
// started). Called before the main window is laid out: Qt then finds the
// configuration read and its database filled instead of doing it itself
// (a message box shown earlier does it itself: both fontconfig and Qt's
// font database allow it).
void WaitForFontConfiguration();

} // namespace plat
