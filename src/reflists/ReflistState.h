#pragma once
// Program-wide values of the reference-list windows, kept until the program
// ends (put back by resetProgramState()).

#include <QString>

struct ReflistState {
    // The zone row the zone editor shows when it opens (from 1); set by the
    // zone list just before it opens the editor.
    short SelectedZoneIndex = 0;
    // The last texts asked by the species editor's searches ("Trova").
    QString LastAlfaSearch;
    QString LastLatinSearch;
};

ReflistState& Reflists();
