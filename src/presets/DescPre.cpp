/*
 * Runs the shared preset list window for the species kind.
 */
#include "presets/DescPre.h"

#include "platform/Dialogs.h"

DescPre::DescPre() : PresetListWindow(Kind::Species) {}

void ShowSpeciesPresets() {
    plat::ShowModal(&TheForm<DescPre>());
    UnloadForm<DescPre>();
}
