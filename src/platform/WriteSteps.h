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

namespace plat::writer {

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
bool WriteTemporary(const QString& target, const QByteArray& bytes, QFile& tmp, QString* why,
                    Permissions permissions = Permissions::Kept);

// Syncs a folder's entries (renames) to disk where the file system can.
void SyncFolder(const QString& folder);

// A fresh temporary name for a rewrite of `target` ("name.~vm" and six
// letters or digits), the name the start-up clean-up removes; the PDF
// printer's files take such names too.
QString TemporaryPath(const QString& target);
// Whether `name` is a temporary name of the file named `targetName`.
bool IsTemporaryName(const QString& name, const QString& targetName);
// Six random letters or digits.
QString RandomLetters();

// The lines in Windows-1252, each ended with CR LF.
QByteArray LinesBytes(const QStringList& lines);

} // namespace plat::writer
