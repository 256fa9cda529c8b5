#pragma once
// Entry presets ("Macro"): a supplier preset keeps the supplier and every
// product and traceability box of a sale line, a species preset the species
// and its product boxes. Each preset is one small text file named after its
// code in the supplier-preset folder (Paths().SupplierPresetFolder,
// "PREDEF_FOR") or the species-preset folder (Paths().SpeciesPresetFolder,
// "PREDEF").
//
// The editor's commands that use them:
// - StoreSupplierPreset / StoreSpeciesPreset: the editor's buttons Command40
//   and Command41 (store the boxes under a code asked for);
// - LoadSupplierPreset / LoadSpeciesPreset: the editor's supplier box
//   Text1(1) and species box Text1(4) when a number is typed into them, and
//   the preset list windows for the preset chosen there (fill the boxes).
//
// The editor is reached only through core/EditorLink.h: its entry boxes by
// EditorBox(k), its check boxes ("Check1"...), buttons ("Command5"), lookup
// list ("List1") and status faces ("Image1".."Image3") by objectName on
// EditorWindow(). Two things the presets need from the editor come through
// the table the program's wiring fills (PresetEditorHooks).
//
// A preset code is a number (written with leading zeros) or a word of
// letters and digits, at most 12 characters: it becomes a file name, which
// must stay inside its folder.

#include "core/Hooks.h"
#include "core/TextTable.h"

#include <QString>
#include <QStringList>

#include <functional>

// ---- what the editor gives the presets ------------------------------------------

struct PresetEditorHooks {
    // Shows the editor's status face: "ERRORE", "NORMALE" or "BENE"
    // (Edita::ShowEntryStatus). Without it the faces "Image1" (ERRORE),
    // "Image2" (NORMALE) and "Image3" (BENE) of EditorWindow() are shown and
    // hidden by name.
    Hook<void(const QString& state)> showEntryStatus{"showEntryStatus", "Edita"};
    // Whether species presets are recalled by three-digit numbers
    // (EditorVals().NumericPresetCodes, set when the editor loads). Without
    // it: two-digit numbers.
    Hook<bool()> numericPresetCodes{"numericPresetCodes", "Edita"};

    template <class Visit> void forEachHook(Visit&& visit) const {
        visit(showEntryStatus);
        visit(numericPresetCodes);
    }
};
HOOK_TABLE_SIZE(PresetEditorHooks, 2);
void SetPresetEditorHooks(PresetEditorHooks hooks);

// The editor's status face through the hook (or the faces by name).
void ShowPresetEntryStatus(const QString& state);
// NumericPresetCodes through the hook (false without one).
bool NumericPresetCodesOn();

// ---- the preset files -------------------------------------------------------------

// The editor boxes of the 18 lines of a supplier preset file, in line order
// (line 19 is the preset code).
extern const int kSupplierPresetBoxes[18];
// The editor boxes of the 16 lines of a species preset file, in line order;
// -1 marks line 8, the preset code.
extern const int kSpeciesPresetBoxes[16];

// The lines of a preset file from the box texts (box(k) = text of Text1(k),
// exactly as the box holds it). A CR or LF inside a box text becomes a blank,
// so that every box stays on its own line.
QStringList SupplierPresetLines(const std::function<QString(int)>& box, const QString& code);
QStringList SpeciesPresetLines(const std::function<QString(int)>& box, const QString& code);

// The path of the preset file of `code` in `folder` ("" when the code would
// name a file outside the folder: a path separator, or no code at all).
QString PresetFilePath(const QString& folder, const QString& code);

// ---- codes ----------------------------------------------------------------------------

// A typed code is letters (A-Z, a-z) and digits only, at most 12 characters.
constexpr int kMaxPresetCodeLength = 12;
bool IsPresetCodeWord(const QString& code);

// The number rule of the code answers: a text the platform's number test
// accepts whole is a number; its value is read from its leading characters
// with "." as the decimal point, without sign, rounded to a whole number
// (halves to even); a value beyond the 16-bit range counts as 0. Returns
// false (and *value untouched) for a text that is not a number.
bool PresetAnswerNumber(const QString& answer, int* value);

// What the store commands make of an answer to the code prompt.
struct PresetCodeAnswer {
    enum Outcome {
        End,      // the command ends (message shown first when `message` is set)
        AskAgain, // `message` is shown and the code is asked again
        Accepted, // `code` is the preset code (file name less ".txt")
    };
    Outcome outcome = End;
    QString code;
    QString message;
};
// The answer is the input box's text, blanks around it removed.
PresetCodeAnswer CheckSupplierPresetAnswer(const QString& answer);
PresetCodeAnswer CheckSpeciesPresetAnswer(const QString& answer, bool numericCodes);

// The warning for a typed code that is not letters and digits, or too long.
QString PresetCodeRuleMessage();

// ---- the editor's commands -----------------------------------------------------------------

// Command40 ("Memorizza Fornitore Predefinito"): stores the editor's boxes as
// a supplier preset under a code asked for. The status face shows "BENE"
// after a written file, "ERRORE" (after a warning) when the file could not be
// written.
void StoreSupplierPreset();
// Command41 ("Memorizza Specie Predefinita"): the same for a species preset.
void StoreSpeciesPreset();

// Applies the supplier preset `code` to the editor's boxes; true when applied,
// false when not (a code shorter than 2 characters, or no such file), with
// every box and tick left as it was. The
// length test counts the code as given; the file is looked up by the code
// with the blanks around it dropped. Fills the boxes with the editor window
// disabled, so that the boxes start no recall of their own.
[[nodiscard]] bool LoadSupplierPreset(const QString& code);
// The same for a species preset (minimum length 3 with NumericPresetCodes on,
// else 2).
[[nodiscard]] bool LoadSpeciesPreset(const QString& code);

// ---- the preset tables and list lines ----------------------------------------------------------

// The fields of the preset tables below.
namespace SupplierPresetField {
// Lines 1 to 12 of the file, the preset code over line 5.
constexpr int Supplier = 1;
constexpr int Species = 2;
constexpr int Zone = 3;
constexpr int VatRate = 4;
constexpr int Code = 5;
constexpr int Origin = 6;
constexpr int Lot = 7;
constexpr int LatinName = 8;
constexpr int Count = 12;
} // namespace SupplierPresetField
namespace SpeciesPresetField {
constexpr int VatRate = 1;
constexpr int Species = 2;
constexpr int Zone = 3;
constexpr int Origin = 4;
constexpr int SpeciesCode = 5;
constexpr int LatinName = 6;
constexpr int Family = 7;
constexpr int Code = 8;
constexpr int FileName = 12;
constexpr int Count = 12;
} // namespace SpeciesPresetField

struct PresetTables {
    TextTable SupplierPresetTable{SupplierPresetField::Count, 0};
    TextTable SpeciesPresetTable{SpeciesPresetField::Count, 0};
};
PresetTables& Presets();

// The "*.txt" files of a preset folder, in file-name order (case ignored),
// hidden files left out.
QStringList PresetFolderFiles(const QString& folder);

// Rebuilds the table from the folder's files; returns the list lines
// (FormatSupplierPresetLine / FormatSpeciesPresetLine), line p for row p + 1.
QStringList LoadSupplierPresetTable(const QString& folder);
QStringList LoadSpeciesPresetTable(const QString& folder);

// The screen factor of the list lines: the screen's width in pixels / 1024,
// whole part, at least 1 (a narrower screen gets the widths of a 1024 one).
int PresetScreenFactor();

// One list line of a preset (columns joined by " | ", the first the code in
// 12 characters). With the factor given / with the screen's.
QString FormatSupplierPresetLine(const QString& code, int row, int screenFactor);
QString FormatSupplierPresetLine(const QString& code, int row);
QString FormatSpeciesPresetLine(int row, int screenFactor);
QString FormatSpeciesPresetLine(int row);
