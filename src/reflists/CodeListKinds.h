#pragma once
// The seven code lists of the traceability fields (fishing gear, size,
// physical state, processing, presentation, boat of first landing,
// allergens), as the picker MetodoPesca and the editor ModMetodo show them.

#include <QString>

struct CodeListInfo {
    QString listCaption; // "Attrezzo di Pesca"
    QString editorLabel; // "Attrezzo di Pesca "
    QString helpLine;    // the line of the help label that depends on the list
    int editorBox;       // the day-book editor's box that receives a pick
};

// The facts of a kind (1 to 7); nullptr for any other kind.
const CodeListInfo* CodeListKindInfo(int kind);
