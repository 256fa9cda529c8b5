#pragma once
// The day book: the sale and credit-note lines of the chosen day, in memory
// as Data().DayBookTable (35 text fields a row, addressed (field, row) from
// 1) and on disk as the day file at Day().DayFilePath: one line per row, the
// 35 fields joined by TAB, Windows-1252, CR LF, no header line.
//
// Field numbers of a row: 1 row number ("0001"), 2 supplier, 3 customer
// name, 4 customer code, 5 species, 6 catch zone, 7 weight, 8 price per kg,
// 9 VAT rate, 10 packages, 11 consignment-account number, 12 its date, 13 its
// transport-document reference, 14 advance expenses, 15 commission %, 16
// control mark, 17 species code, 18 origin, 19 lot, 20 transport/sanitary
// document number, 21 invoice number, 22 Latin name, 23 family, 24 and 25
// name and code in the market company's list, 26 fishing gear, 27 FAO code,
// 28 size, 29 physical state, 30 processing, 31 presentation, 32 merge codes,
// 33 invoice comment, 34 first landing, 35 allergens.

#include "core/TextTable.h"

#include <QString>
#include <QStringList>

#include <functional>

// Number of fields of a day-book row.
constexpr int kDayBookFieldCount = 35;

// The number of rows of the day book, set by every load (the editor keeps it
// in step as it adds and deletes rows).
int& DayBookRowCount();

// The placeholder row of a day without rows: "0001", "Modificare questa
// riga..." and 33 empty fields.
QStringList PlaceholderDayBookRow();

// Replaces the day book with the day file at Day().DayFilePath, or with the
// placeholder row when there is no such file (no file is made), and refills
// the day list (ListaVoci) with one line per row: list position k is row
// k + 1. Fields 7, 8 and 15 get the system's decimal character (a field that
// is no number written with the other one stays as it is). A file with
// no line loads as the placeholder row. A file of more than 32,767 lines is
// read whole, with a warning.
// Afterwards DayBookChanged is false and ListsReloaded is true.
// A day file that exists but cannot be read refuses the day: the user is
// told, the day book holds the placeholder row, the result is false, and
// SaveDayBook will not write over that file until a later load of it
// succeeds.
bool LoadDayBook();

// Starts reading the day file at `path` on other threads, so that the
// LoadDayBook that follows finds its rows read: the open gets the day's
// lists ready meanwhile. LoadDayBook reads the file itself when it is
// another one, or was changed since. A file the day book's present memory
// could hold is left to LoadDayBook, which reads it there. A reading of the
// same file already on its way is kept.
void StartReadingDayFile(const QString& path);
// Drops a day file read ahead that no load took (after waiting for its
// reading to end): an open that was refused.
void ForgetDayReadAhead();

// Writes the whole day book to Day().DayFilePath (atomically: a failed save
// leaves the previous file as it was). Fields are written as held, except
// that a TAB, CR or LF inside a field is written as a blank. On success
// DayBookChanged becomes false and the result is true; on failure the user
// is told "Errore <n> durante il salvataggio" with the file and the reason
// in words on the next line ("disco pieno: <file>"), the table and DayBookChanged
// are untouched and the result is false. A save asked for while a save runs
// (from a handler run while its message box is up) is remembered and carried
// out as soon as the running one ends (result true).
bool SaveDayBook();

// Whether a save would change anything the day file holds: the day book's
// rows are not the day file's rows (each taken with every field but its row
// number, as many times each, in any order; or there is no day file, or it
// could not be read), or the register of issued documents, the last numbers
// (those the rows carry included, never those only another day of the year
// carries) or a file added for the next save wait for it. Reads only: what
// a command did and took back, or wrote itself, asks no save, nor does a day
// only put in another order or numbered again.
bool DayBookUnsaved();

// The error number a failed save of `path` is told with ("Errore 75 durante
// il salvataggio"): 76 when its folder is missing, 75 otherwise.
int SaveErrorNumber(const QString& path);

// Saves the day book and the last-numbers file together, for a step that
// gives documents numbers: the day's marks and the counters must agree on
// disk before any document reaches paper or its pages. Both files are
// written to temporaries and reach the disk first; then the last-numbers
// file is put in place before the day file (one AtomicBatch group), so that
// an interruption between the two leaves a counter ahead of the day, never a
// day mark above the counter. A failure of either file before its rename
// leaves both as they were and is reported like SaveDayBook's, naming the
// file; the result is then false and DayBookChanged stays true.
bool SaveDayBookWithLastNumbers();

// A file a command writes with its record (the summary of a consignment
// account, with the register and the counter that issue it): it goes in
// place in one group with the next save of the day file, which then is a
// group whatever else it carries, so that a crash never leaves one without
// the other. That save takes every file added, gone through or not; its
// failure is told with theirs.
void AddToNextDaySave(const QString& path, const QStringList& lines);
// The same with the file's bytes as they are to be (a file put back as it
// was, byte for byte).
void AddToNextDaySave(const QString& path, const QByteArray& bytes);

// Called after every write attempt of SaveDayBook (with its outcome), before
// any message is shown: the point where, in the running program, a handler
// could ask for another save. Tests use it; an empty function removes it.
void SetSaveDayBookHook(std::function<void(bool written)> hook);

// WorkTable := a new table of `fields` fields by `rows` rows holding the day
// book's cells within those counts.
void CopyDayBookToWork(int fields, int rows);

// The line a day-book row is written as (fields joined by TAB, TAB/CR/LF
// inside a field turned into blanks).
QString DayBookLine(const QStringList& row);
QString DayBookLine(const TextRow& row);

// One line of a day file as LoadDayBook reads it: 35 fields (missing ones
// empty, extra ones dropped, every field but the 35th trimmed), fields 7,
// 8 and 15 with the system's decimal character as LoadDayBook gives them.
// For the other readers of day files.
QStringList ParseDayBookLine(const QString& line);
