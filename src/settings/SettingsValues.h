#pragma once
// Small helpers shared by the settings windows: number texts as the boxes
// show them and as the settings file holds them, and the writing of a list of
// keys into the settings file.

#include <QList>
#include <QPair>
#include <QString>

// One key of the settings file and the text written under it.
using SettingKey = QPair<QString, QString>;
using SettingKeys = QList<SettingKey>;

// The number as the settings file holds it, the form the start-up reads back:
// "." before the decimals and no needless zeros ("8.25", "10", "-1.5").
QString SettingNumberText(double value);

// The number as a box shows it: as SettingNumberText, with the computer's
// decimal character ("8,25" on an Italian system).
QString BoxNumberText(double value);

// The number a box holds, read from its start with "." or "," as the decimal
// point ("8,25" and "8.25" both give 8.25; "abc" gives 0).
double BoxNumberValue(const QString& text);

// A text typed into a box as it is stored: a TAB, CR or LF becomes a blank.
QString CleanSettingText(const QString& text);

// Writes the keys in order into the settings file. On the first key that
// cannot be written it stops, puts that key into *failedKey and gives false.
bool WriteSettingKeys(const SettingKeys& keys, QString* failedKey = nullptr);

// Tells the user that the settings file could not be written (the key that
// failed and the file's path).
void ReportSettingsWriteFailure(const QString& failedKey);

// Text lengths the start-up reads back whole: at most 127 characters for a
// text key, 63 for the font name and the city.
constexpr int kSettingTextMax = 127;
constexpr int kSettingShortTextMax = 63;

// Writes the city of the place-and-date line of consignment accounts and
// invoices into the settings record and under the key the start-up reads it
// from ("CittaCV"). The city is trimmed and cut to 63 characters; an empty
// city becomes "Orvanta", as the start-up would read it. False when the file
// cannot be written (the record holds the city all the same).
bool SaveConsignmentCity(const QString& city);
