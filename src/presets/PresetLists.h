#pragma once
// What the two preset list windows (DescPreFOR for supplier presets, DescPre
// for species presets) do over their lines and tables, without widgets:
// the searches, renaming and deleting a preset file, the printed lists and
// the help texts.
//
// List line p (from 0) shows table row p + 1. Every line begins with the
// preset code cut or padded to 12 characters, followed by " | ".

#include "core/TextTable.h"

#include <QString>
#include <QStringList>

// ---- searches -------------------------------------------------------------------------

// Search by code: the position of the first code (from the top) that begins
// with `code`, without regard to case; -1 when none. The codes are the rows'
// own, not the list's code column, which cuts a long code at 12 characters.
int FindPresetLineByCode(const QStringList& codes, const QString& code);

// Search by text (the "&Cerca" button): the line to select after a search
// for `text` from the selected line `selected` (-1 when none). With nothing
// selected the search runs from the first line; with the last line selected
// it runs from the second; otherwise from the line after the selected one.
// Without a match the first line. -1 (nothing to do) for an empty list or
// text.
int PresetTextSearch(const QStringList& lines, int selected, const QString& text);

// Key jump in the list: from the line after the selected one (from the top
// when the last one, or none, is selected) down to the last, the first line
// whose fourth character is `key` (case ignored). Without a match: the first
// line when `firstWhenNone`, else `selected` unchanged. -1 for an empty list.
int PresetKeyJump(const QStringList& lines, int selected, QChar key, bool firstWhenNone);

// ---- files ----------------------------------------------------------------------------

// What a rename to `answer` (the typed text, blanks around it removed) does.
struct PresetRename {
    enum Outcome {
        Ignored, // nothing happens (fewer than 2 characters, or a number above 99)
        Refused, // `message` is shown, nothing changes
        Renamed, // the file now carries the new code
    };
    Outcome outcome = Ignored;
    QString message;
};
// Gives the preset file of `oldCode` in `folder` the name of `answer`.
// Refused with a warning text when the new code is not letters and digits
// (at most 12), when a file of that name is there ("Questo nome/numero è già
// usato....") or when the file system refuses the rename.
PresetRename RenamePresetFile(const QString& folder, const QString& oldCode, const QString& answer);

// Deletes the preset file of `code` in `folder`; false when it could not be
// deleted.
bool DeletePresetFile(const QString& folder, const QString& code);

// ---- printed lists ---------------------------------------------------------------------

// The whole supplier preset list on the current printer ("Dati Predefiniti
// Fornitori "), five columns, N = [(H - 20) / 5] - 5 rows a page.
void PrintSupplierPresetList(const TextTable& table);
// The species preset list in landscape, 8 point, seven columns, N = [(H -
// 20) / 5] - 2 rows a page. The printer's orientation is set back to what it
// was before once the list is printed.
void PrintSpeciesPresetList(const TextTable& table);

// ---- help texts -------------------------------------------------------------------------

QString SupplierPresetHelpText();
QString SpeciesPresetHelpText();
