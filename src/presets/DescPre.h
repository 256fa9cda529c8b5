#pragma once
// The species preset list: the presets of Paths().SpeciesPresetFolder
// (PresetListWindow.h).

#include "presets/PresetListWindow.h"

class DescPre : public PresetListWindow {
    Q_OBJECT
public:
    DescPre();
};

// The editor's way in (the editor releases and retakes its top-most place and
// moves its focus on itself): the species box Text1(4) beginning with "-",
// menu "PrefSpecie" (MenuMostrePre). Shows the window modally and discards it
// when it closes.
void ShowSpeciesPresets();
