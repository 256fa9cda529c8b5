#pragma once
// What the registry and reference-list files share: reading a file by the
// data-file line rule, splitting a record, writing a record safely, the
// atomic rewrite that reports its failure, and the row-limit warning.

#include "core/TextTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TextTable;

// The lines of a data file (a line ends at CR LF, CR or LF). False when the
// file is missing or unreadable; a file that exists but cannot be read is
// reported to the user (and the platform layer refuses to write over it).
bool ReadRegistryLines(const QString& path, QStringList* lines);

// A record of `fields` fields: fields 1 to fields-1 taken with PopField (the
// text before the next TAB, without blanks at its ends, also when no TAB
// follows), the last field the whole rest of the line, unchanged (further
// TABs included). Missing fields are empty. A record with text but an empty
// first field (code) gets a blank code, so saves, which leave out the rows
// without a code, keep it.
QStringList SplitRecord(const QString& line, int fields);
// The same record as a row that keeps the line.
TextRow SplitRecordRow(const QString& line, int fields);

// The line a record is written as: its fields joined by one TAB. A TAB, CR or
// LF inside a field would break the record, so each becomes a blank; only the
// last field keeps its TABs, which read back into that same field (it holds
// the rest of the line), so extra fields read from a file survive a rewrite.
QString RecordLine(const QStringList& fields);
QString RecordLine(const TextRow& fields);
// An item written whole as one line (a CR or LF becomes a blank).
QString ItemLine(const QString& item);

// Rewrites a file atomically with the lines (each ended by CR LF). On failure
// shows a warning naming the file and the reason and returns false; the old
// file is then untouched.
bool WriteRegistryFile(const QString& path, const QStringList& lines);

// A file that gets the lines only when it is missing.
struct FileIfMissing {
    QString path;
    std::function<QStringList()> lines;
};
// Writes those of the files that are missing, together, on a thread of its
// own (plat::WriteFilesBehind): the caller does not wait for the disk, which
// for a first start's built-in lists is most of opening the day. Each file's
// contents reach the disk before its rename, so a power cut leaves it whole
// or missing (and a missing one is written again). Until the write is done,
// a look at, a read, a write or a removal of one of them waits for it. Gives
// the paths it writes; the loader of each takes its lines from memory once
// (TakeFileWrittenBehind). A file that could not be written stays missing and
// is told, on the main thread, as soon as that is known
// (TellFilesNotWrittenBehind).
QStringList WriteMissingFilesBehind(const QList<FileIfMissing>& files);
// The lines of `path` as the write behind writes them, given once to its
// loader, which then does not read the file; false for any other file (and
// the second time).
bool TakeFileWrittenBehind(const QString& path, QStringList* lines);
// Tells each file the write behind could not write ("ERRORE: il file non è
// stato scritto:", as a registry write that fails), once. Runs by itself on
// the main thread when the write is done; called after a wait for the write,
// it tells at once.
void TellFilesNotWrittenBehind();

// The lines of a registry file as it held them, by the record line
// (RecordLine) of the row each was read into. A loader that reads a field
// into another form (a commission "6.5" into the system's "6,5") keeps them,
// so that a save writes the rows no command changed exactly as they were.
using LinesAsRead = QHash<QString, QString>;

// Rewrites a registry file from its table, one record line per row, leaving
// out the rows whose first field is empty (deleted records); their row
// numbers go to `leftOut`. A row whose record line is in `asRead` is written
// as the file held it. Fails as WriteRegistryFile does.
bool WriteRecordFile(const QString& path, const TextTable& table, QList<int>* leftOut = nullptr,
                     const LinesAsRead* asRead = nullptr);

// Appends one line (ended by CR LF) to a file, creating it when missing. When
// the file's last line has no line end, one is written first so the new line
// does not run into it. On failure shows a warning and returns false.
bool AppendRegistryLine(const QString& path, const QString& line);

// Appends a record of `count` fields to a registry file: the fields given,
// cut to `count` or filled up with empty ones (AppendRegistryLine).
bool AppendRecord(const QString& path, const QStringList& fields, int count);

// Lists hold every line of their file. When a file holds more than 32,767
// lines (the most the program's windows and counters were made for), a
// warning says so once per load; nothing is dropped.
void WarnIfOverRowLimit(const QString& path, int lineCount);

// Lets pending window events run every so many lines of a long read, so
// windows stay painted without slowing the load down.
void LetEventsRunEvery(int lineIndex);
void LetEventsRun();

// "Lista <what> " & count & " voci".
QString ListCaption(const QString& what, int count);
