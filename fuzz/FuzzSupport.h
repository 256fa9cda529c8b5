#pragma once
// What every data-file fuzz target shares: a program folder on a memory file
// system, the program state reset for each input, message boxes answered
// without a window, and the check that a load and save settles.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

// Makes the program run under a GUI application (fonts, printers) rather
// than a core one; called before the first FuzzBegin of a target that prints.
void FuzzUseGui();

// Resets the program state and empties the program folder; every file path
// of the program points into it. Called at the start of each input.
void FuzzBegin();

// The program folder of the running input.
QString FuzzFolder();

// Writes the input as the file at path (folders made on the way).
void PutFile(const QString& path, const uint8_t* data, size_t size);
void PutFile(const QString& path, const QByteArray& bytes);
// The bytes of a file; empty when missing.
QByteArray FileBytes(const QString& path);

// Runs a load and save of the file at path twice and stops the run (a
// finding) when the second save wrote other bytes than the first: a load and
// save must change nothing once the file has been through one.
void RequireSettled(const char* what, const QString& path,
                    const std::function<void()>& loadAndSave);

// A whole target for one data file: FuzzBegin, the input as the file that
// `path` names, then RequireSettled.
void FuzzDataFile(const char* what, const uint8_t* data, size_t size,
                  const std::function<QString()>& path, const std::function<void()>& loadAndSave);

// Stops the run (a finding) with "<what>: <detail>" when `ok` is false.
void FuzzRequire(bool ok, const char* what, const QString& detail = QString());

// The first byte of an input as a choice among `count`, and the rest.
int TakeChoice(const uint8_t*& data, size_t& size, int count);
