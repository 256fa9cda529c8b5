#pragma once
// Data files of the program: Windows-1252 text with CR LF line ends.
//
// Reading follows the line rule of the original data files: a line ends at a
// CR, with or without an LF after it; a lone LF does not end a line (it stays
// inside the line's text). Text after the last CR is a last line; an empty
// file has no lines.
//
// Whole-file rewrites are atomic: the new contents go to a temporary file
// that is renamed over the old one, so a failed or interrupted save never
// leaves a truncated file. Every write returns false and an error text on
// failure; callers report it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace plat {

// The 256-entry Windows-1252 codec. Every byte round-trips: the five bytes
// that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control characters of the same value. Characters outside the code page
// encode as '?'.
QString DecodeCp1252(const QByteArray& bytes);
QByteArray EncodeCp1252(const QString& text);

// Splits decoded text by the line rule above; SplitLineViews gives views
// into the text instead of copies.
QList<QStringView> SplitLineViews(QStringView text);
QStringList SplitLines(const QString& text);

// The lines of Windows-1252 bytes by the line rule above. The lines share
// blocks of decoded text of a few thousand characters (plat::TextParts): a
// file's lines cost a handful of allocations, not one each, and a line kept
// keeps at most its block allocated.
QStringList DecodeLines(QByteArrayView bytes);

// Reads a whole file (path resolved case-insensitively). False when the file
// is missing or unreadable; *error says why. ReadLines gives the lines as
// DecodeLines does.
bool ReadTextFile(const QString& path, QString* text, QString* error = nullptr);
bool ReadLines(const QString& path, QStringList* lines, QString* error = nullptr);

// Atomic whole-file rewrite. WriteLines ends every line with CR LF.
bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr);
bool WriteLines(const QString& path, const QStringList& lines, QString* error = nullptr);
bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Appends to the end of a file, creating it when missing. AppendLine adds CR LF.
bool AppendText(const QString& path, const QString& text, QString* error = nullptr);
bool AppendLine(const QString& path, const QString& line, QString* error = nullptr);

} // namespace plat
