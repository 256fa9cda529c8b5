#pragma once
// The supplier preset list: the presets of Paths().SupplierPresetFolder
// (PresetListWindow.h).

#include "presets/PresetListWindow.h"

class DescPreFOR : public PresetListWindow {
    Q_OBJECT
public:
    DescPreFOR();
};

// The editor's way in (the editor releases and retakes its top-most place and
// moves its focus on itself): the supplier box Text1(1) beginning with "-",
// menu "PrefFornitori" (MenuAggPreferiti). Shows the window modally and
// discards it when it closes.
void ShowSupplierPresets();
