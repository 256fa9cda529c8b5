#pragma once
// What start-up shares with every window: the values of the start form, the
// day list and the chosen day's folders, the system date, the copy of a file
// left by the previous program version, the single-copy lock and the end of
// the program. The start-up procedure itself (StartupInit) is in
// start/ProgramStart.h, as it loads registry files.

#include "core/Globals.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Program-wide values of the start form, the day list and the chosen day's
// folders. Put back by resetProgramState().
struct StartState {
    // The version caption the start form shows (set by the main window).
    QString VersionText;
    // The contact line the start form shows under the program description.
    QString ContactText;
    // Set when the start form loads, cleared only by "&Abbandona"; the day
    // list reads it.
    short StartFormOpen = kFalse;
    // Set while a statistics window opened without blocking is open; the day
    // list reads it.
    short StatisticsFormOpen = kFalse;
    // "Velmorina dd/mm/yyyy - firm (label  folder) ".
    QString StartFormCaption;

    // Folders and keys of the chosen day, set by the start form's opening.
    QString DayKeyDMY;          // day, month, year: "ddmmyyyy"
    QString InvoiceFolder;      // AppFolder/<year>_fat/<yyyymmdd>
    QString QuorReportFolder;   // AppFolder/_ReportQuor
    QString TransmissionFolder; // AppFolder/xBanca
};
StartState& StartVals();

// The version caption of this program.
QString ProgramVersionText();

// The system date. Tests set another one with SetSystemDate (an invalid date
// goes back to the clock); resetProgramState() goes back to the clock too.
QDate SystemDate();
void SetSystemDate(const QDate& date);

// The executable's file name without extension ("Velmor_2020").
QString ExecutableName();

// When the file at newPath is missing and the old one exists, copies the old
// file there. An old name that does not contain AppFolder (case ignored) is
// looked for in AppFolder. The old file is never changed. False when a copy
// was needed and failed.
bool MigrateDataFile(const QString& oldName, const QString& newPath);

// Copies a file (paths resolved without regard to case) to a path where no
// file is yet. False when it fails or the target exists.
bool CopyDataFile(const QString& from, const QString& to);

// True when the date, as the number "yyyymmdd", is at least 20221214: an
// earlier system date means the computer's clock is wrong.
bool ClockIsRight(const QDate& today);

// The 35 day-book field titles, position k holding the title of field k + 1.
QStringList DayBookFieldTitleList();

// Ends the program: no window's closing step runs, nothing is saved, the
// single-copy lock is given back. The writes a save left to threads of their
// own are waited for first (WaitForFoldersSettled). While message boxes are
// scripted (tests) it then only records the end: callers return right after
// it.
void EndProgram();
// True once EndProgram has been called (put back by resetProgramState()).
bool ProgramEnded();

// One running copy: takes the lock file in the program folder and keeps it
// until the program ends. False when another copy holds it, or when the
// folder cannot be written: then SingleCopyLockFolderError() says why
// (empty when another copy holds the lock).
bool TakeSingleCopyLock();
QString SingleCopyLockFolderError();
// Gives the lock back (EndProgram and resetProgramState() do it too).
void ReleaseSingleCopyLock();
