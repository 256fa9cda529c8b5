#pragma once
// Paths, folders, files and outside programs.
//
// Paths use "/" inside the program; a "\" coming from a data file or typed by
// the user is a folder separator too (JoinPath, FileNameOfPath and
// FolderOfPath accept both).

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// folder + "/" + name; no second separator when the folder already ends with
// one ("/" or "\"). An empty folder gives "/name".
QString JoinPath(const QString& folder, const QString& name);

// Creates the folder chain of `path`. True when the folder exists afterwards.
// A failure shows the path ending with "/", CR LF, the error number and its
// description (stop icon) and gives false; folders made before the failure
// stay. (Whether a file or folder is there: plat::FileExists, FolderExists.)
bool EnsureFolder(const QString& path);

// Tells the user that a data file exists but cannot be read (permission,
// disk error): its path, the reason, and that the program will not write
// over it (the platform layer refuses every write to it until it reads).
void ReportUnreadableFile(const QString& path, const QString& error);

// The text after the last separator (the whole path when there is none) /
// the text before it (empty when there is none).
QString FileNameOfPath(const QString& path);
QString FolderOfPath(const QString& path);

// The names in one folder, listed once and compared without regard to case
// as the platform layer finds a file, for a run that looks for many files of
// that folder before it writes any: one listing instead of one a file. It
// holds the folder as it was listed; a folder missing then holds no name.
class FolderNames {
public:
    explicit FolderNames(const QString& folder);
    // Whether a file or folder named `name` is in the folder.
    bool Holds(const QString& name) const;
    // `paths` in their order without those of this folder it does not hold:
    // the ones that may exist (a path elsewhere is kept).
    QStringList MayExist(const QStringList& paths) const;

private:
    QString folderKey_;
    QSet<QString> names_;
};

// The invoice archive folder of the chosen day, AppFolder/<DayYear>_fat/
// <yyyymmdd>, created when missing. Empty (and nothing created) when the
// chosen day is not a four-digit year and a "dd/mm/yyyy" date of that year.
QString InvoiceArchiveFolder();

// Number of TAB characters in the file's first line; 0 for a missing or
// unreadable file.
qint16 CountFirstLineTabs(const QString& path);

// The description of a file-system error number (5, 57, 61, 64, 68, 70, 71,
// 74, 75).
QString FileErrorDescription(int errorNumber);

// Shows the one message of a disk error number (warning icon, OK).
void ShowDiskErrorMessage(int errorNumber);

// Shows one of the program's own text files (inside AppFolder) in the text
// editor "Scrivello.exe" of the program folder, started with the file as its
// one argument; without that program, in the program the system associates
// with the file. A missing file, or one outside the program folder, does
// nothing.
void OpenWithEditor(QWidget* window, const QString& path);

// Opens one of the program's own files (inside AppFolder) in the program the
// system associates with it. Returns a number above 32 when it was opened, 2
// when the file is missing or could not be opened, 5 when the file lies
// outside the program folder (the shell's codes). No message.
int ShellOpen(QWidget* window, const QString& path);

// True when the path names a place inside the program folder (links
// resolved).
bool IsInsideAppFolder(const QString& path);
