#pragma once
// The profile (INI) functions the settings file is read and written with,
// behaving as the Windows ones do where the program relies on them:
// - section and key names match without regard to case (and to blanks
//   around them);
// - a missing file, section or key reads as the default passed;
// - the text reader returns at most bufferSize - 1 characters (a buffer of
//   128 gives at most 127);
// - a value is everything after the first "=", blanks before, inside and
//   after it kept;
// - writing replaces the key's value, or adds the key at the end of its
//   section, creating the section and the file when missing; every other line
//   stays byte for byte as it was;
// - the file is Windows-1252 text; new lines end with CR LF. It is rewritten
//   atomically, and a failed write returns false.
// A CR or LF inside a written value becomes a blank, so no value can add
// lines, keys or sections to the file.
// A file is parsed once for any number of reads, and again only after a
// write or when its size or time changed.

#include <QString>

namespace plat {

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, int bufferSize, const QString& path);

// The whole number the value starts with (blanks skipped, an optional "+" or
// "-"); a value that does not start with a number gives 0; a missing key or an
// empty value gives the default. Very large numbers saturate at the limits of
// qint64, so callers can check the range of the variable they fill.
qint64 GetPrivateProfileInt(const QString& section, const QString& key, qint64 defaultValue,
                            const QString& path);

// False (with the reason) when the file exists but cannot be read: its keys
// then read as their defaults and writes to it are refused.
bool ProfileFileReadable(const QString& path, QString* error = nullptr);

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path, QString* error = nullptr);

} // namespace plat
