#pragma once
// File-system names as the program sees them. Windows names are
// case-insensitive: "XBanca" and "xBanca" are one folder, "*.dat" matches
// "A.DAT". Paths use "/" inside the program; a "\" coming from data is
// turned into "/" before use.

#include <QString>
#include <QStringList>

namespace plat {

// The program folder: the folder of the executable, unless the environment
// variable VELMORINA_DIR names another one. Read again on every call, so tests
// can point it at a temporary folder. Always an absolute path (a folder given
// relative is taken from the current folder), never ending with "/" (except
// a root).
QString AppFolder();

// Makes a VELMORINA_DIR given relative ("data") absolute, from the current
// folder at the time of the call: the start calls it once, before it makes
// the program's paths, so that every path names the same folder whatever
// the current folder is later.
void FixAppFolder();

// Turns "\" into "/" and resolves every existing component of the path
// case-insensitively against what is on disk. Components that do not exist
// are kept as written (so the result can name a file about to be created).
QString ResolvePath(const QString& path);

bool FileExists(const QString& path);   // an existing file (not a folder)
bool FolderExists(const QString& path); // an existing folder

// Lists the names (not paths) in a folder matching a pattern with "?" and
// "*", case-insensitively, sorted by name without regard to case.
enum class ListKind { Files, Folders, Both };
QStringList ListFolder(const QString& folder, const QString& pattern = QStringLiteral("*"),
                       ListKind kind = ListKind::Files);

// What settings or data may put into a file or folder name. Every path
// built from them is checked here first, so that nothing read from a file or
// typed in can climb out of its folder or name another file.
enum class PathPart {
    DayKey,         // "yyyymmdd", a real date
    Year,           // four digits
    Code,           // an agent, customer or supplier code: letters and digits
    DocumentNumber, // digits, or "NA" and digits (a credit note)
};
bool IsPathPart(PathPart part, const QString& text);

// True when the name matches the pattern ("?" one character, "*" any run),
// without regard to case.
bool MatchesPattern(const QString& name, const QString& pattern);

} // namespace plat
