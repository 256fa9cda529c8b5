#pragma once
// The page settings of the transport, sanitary and traceability document,
// without the window: what the boxes show, the default commands, and "S&alva"
// as a check step (nothing taken while a value is refused) followed by a
// store step (settings record, header lines and settings file).

#include "core/Settings.h"
#include "settings/SettingsValues.h"

#include <QString>

#include <array>

struct SanitaryDocBoxes {
    bool Check1 = true;            // footer "e Fat. Morvenda"
    QString Text1;                 // page width
    QString Text2;                 // page height
    QString Text3;                 // logo offset
    QString Text4;                 // header shift to the right
    QString Text5;                 // addressee lowered by
    QString Text17;                // everything shifted to the right
    QString Text6;                 // document title
    QString Text7;                 // footer line 1
    QString Text8;                 // footer line 2
    std::array<QString, 6> header; // Text9..Text14: header lines 1..6
    QString Text15;                // oval from the left
    QString Text16;                // oval from the top
};

// The boxes as the window opens: the settings record and the document header
// lines.
SanitaryDocBoxes SanitaryDocBoxesFromSettings();

// The default commands; each fills only its own boxes.
void SanitaryDocPageDefault(SanitaryDocBoxes& b);   // "&Default" of the page: 154 x 172
void SanitaryDocA4Default(SanitaryDocBoxes& b);     // "D&efault A4": 210 x 293
void SanitaryDocOvalDefault(SanitaryDocBoxes& b);   // "&Default" of the oval: 165, 8
void SanitaryDocHeaderDefault(SanitaryDocBoxes& b); // "&Default" of the header
void SanitaryDocFooterDefault(SanitaryDocBoxes& b); // "&Default" of the footer

QString DefaultSanitaryDocTitle();

// The values chosen in the boxes.
struct SanitaryDocChoice {
    SettingsRecord record;
    std::array<QString, 6> docHeader; // the document header lines 1..6
};

// Checks and converts the boxes (from the current settings record). False
// when a value is refused: the page is not at least 1 x 1 mm or is larger
// than 210 x 293 mm, the logo offset is below 1 (its box then shows "1"), the
// header shift is larger than the logo offset (its box then shows the logo
// offset), or an oval position is below 1 or too large. Nothing is changed
// but the boxes named.
bool ConvertSanitaryDocSettings(SanitaryDocBoxes& boxes, SanitaryDocChoice& choice);

// The keys "S&alva" writes, in order, with their texts.
SettingKeys SanitaryDocKeys(const SanitaryDocChoice& choice);

// Puts the choice into the settings record and the document header lines,
// then writes the keys. False (with the key that failed) when the file
// cannot be written.
bool StoreSanitaryDocSettings(const SanitaryDocChoice& choice, QString* failedKey = nullptr);

// The message of a refused save.
QString SanitaryDocRefusedText();

// The hint line for the control under the mouse pointer (by objectName;
// "DimDDT" is the window's background); `logoShift` is the text of the
// header-shift box. False for a control that leaves the hint line as it is.
bool SanitaryDocHint(const QString& control, const QString& logoShift, QString* hint);
