#pragma once
// The rules of the start form's maintenance commands, without its window:
// stepping the day box, handing over to a companion program, renewing the
// reference lists, the conversion program's name and the outside check of
// the consignment accounts.

#include <QString>
#include <QStringList>

// The last day of the month at list position monthIndex (0 = January): 31,
// 30, or for February 29 when the year's value is divisible by 4 (no century
// rule), else 28. 0 when no month is chosen (-1).
int LastDayOfMonth(int monthIndex, const QString& yearText);

// "+": the day box's value plus one while it is below the month's last day,
// otherwise unchanged; always written as two digits ("7" gives "07" with no
// month chosen).
QString NextDayBoxText(const QString& dayText, int monthIndex, const QString& yearText);

// "-": the day box's value less one, as two digits, while it is above 1; the
// text unchanged otherwise (the day never goes below 1 nor into the previous
// month).
QString PreviousDayBoxText(const QString& dayText);

// Hands over to the companion program `fileName` of the program folder: when
// it is there it is started with `argument` as its one argument (none when
// empty; the argument never becomes part of a command text) and this
// program ends (EndProgram), the result being true. When it is missing the
// path and "non trovato..." are shown and the result is false.
bool RunHelperAndEnd(const QString& fileName, const QString& argument);

// The reference-list files "Rinnovo Liste" deletes, in their order.
QStringList RenewedListFiles();
// Deletes them (a missing one is passed over), letting window events run
// after each.
void DeleteReferenceLists();

// The conversion program's file "ProgDati.txt" in the program folder.
QString ConversionProgramFilePath();
// The conversion program's name: the first line of "ProgDati.txt", trimmed;
// "Travasino.exe" when the file is missing (it is then created with that
// line).
QString ConversionProgramName();

// The outside program that checks the consignment accounts of this
// operator, from the settings key "ControlloCVEsterno": "SPUNTARIO" gives
// "Spuntario_32.exe" ("Spuntario.exe" when that one is not in the program
// folder), "TOVEK" gives "CV_Tovek_32.exe" (case ignored); "" for every
// other value, when the program's own check window serves.
QString OutsideConsignmentCheckProgram();
