#pragma once
// The steps of the atomic rewrite (TextFile.h), shared by the single-file
// writer and the batch writer (AtomicBatch.h) so both honour the same
// unread-file guard, temporary names and test faults (the PDF printer's files
// take the test faults too). Not for other callers.

#include "platform/TextFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace plat::writer {

// The hook of AtomicBatch::SetWriteHook, run by the whole-file writer before
// its rename.
void SetWriteHook(std::function<void(const QString& path)> hook);
void BeforeRename(const QString& target);

// The file a rewrite of `path` replaces (resolved case-insensitively,
// through a symbolic link).
QString Target(const QString& path);

// False, with the reason, when the target exists and its last read failed;
// otherwise counts the write (WriteGeneration) and gives true.
bool Allowed(const QString& target, const QString& path, QString* error);

// True, with the error text, when a planned test fault hits this stage.
bool FaultAt(WriteStage stage, const QString& target, QString* why);

// Creates the temporary file beside `target` (with the target's
// permissions, or normal ones), writes the bytes and flushes them to the system, leaving
// `tmp` open. On failure the temporary file is gone and *why says why.
// `name`, when given, is the temporary's name (no other is tried).
// With `openFd`, a named temporary with normal permissions whose creation
// mask (`creationMask`, from CreationMask) leaves them whole is made with
// them, no mode change after, and written through its bare descriptor:
// *openFd gets it, open, for the caller to close, and `tmp` stays closed.
// Otherwise *openFd is -1.
bool WriteTemporary(const QString& target, const QByteArray& bytes, QFile& tmp, QString* why,
                    Permissions permissions = Permissions::Kept, const QString& name = QString(),
                    int creationMask = -1, int* openFd = nullptr);
// The process's file creation mask as it is now, without changing it; -1
// where it cannot be read.
int CreationMask();

// Syncs a folder's entries (renames) to disk where the file system can;
// false, with the reason, when the disk reported an error.
bool SyncFolder(const QString& folder, QString* why = nullptr);
// Syncs the folder of `target` after its rename; false, with the reason, when
// the disk reported an error (or a planned test fault of the FolderSync
// stage hit `target`): the rename may not hold.
bool SyncFolderOf(const QString& target, QString* why);

// A fresh temporary name for a rewrite of `target` ("name.~vm" and six
// letters or digits), the name the start-up clean-up removes; the PDF
// printer's files take such names too.
QString TemporaryPath(const QString& target);
// The names a group of renames (AtomicBatch) gives its files, all ending with
// the group's six letters: the temporary, the old file kept while the list
// is on the disk, and the mark of a file that did not exist. The start-up
// clean-up removes them once no list needs them.
QString TemporaryPath(const QString& target, const QString& letters);
QString BackupPath(const QString& target, const QString& letters);
QString AbsentMarkPath(const QString& target, const QString& letters);
// Whether `name` is a temporary name of the file named `targetName`.
bool IsTemporaryName(const QString& name, const QString& targetName);
// Six random letters or digits.
QString RandomLetters();

// Removes a file and leaves the sync of its folder to a thread of its own
// (WaitForFoldersSettled, TextFile.h); false, with the reason, when the file
// could not be removed. A missing file counts as removed.
bool RemoveLeavingFolderSync(const QString& path, QString* why = nullptr);
// Syncs a folder on a thread of its own (WaitForFoldersSettled).
void SyncFolderLater(const QString& folder);
// Runs `work` on a thread of its own, counted with the folder syncs left to
// a thread: every later rename or removal of this layer waits for it
// (WaitForFoldersSettled). Held by HoldFolderSyncs like them.
void RunBeforeNextChange(std::function<void()> work);
// What WaitForFoldersSettled does once those threads are done (the batch's
// look after a group whose renames the disk may not have kept).
void SetAfterFoldersSettled(std::function<void()> after);

// Removes, in one pass and without a folder sync, files that are second
// names of files a group replaced (its kept old files): each is held
// before it is removed and let go on the thread that closes replaced files
// (TextFile.h), so the disk space of a large old file goes back off the
// save's path. What a power cut brings back, the start removes.
void RemoveKeptFiles(const QStringList& paths);

// The lines in Windows-1252, each ended with CR LF.
QByteArray LinesBytes(const QStringList& lines);

} // namespace plat::writer
