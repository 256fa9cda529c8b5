/*
 * Runs the shared preset list window with the supplier kind instead.
 */
#include "presets/DescPreFOR.h"

#include "platform/Dialogs.h"

DescPreFOR::DescPreFOR() : PresetListWindow(Kind::Supplier) {}

void ShowSupplierPresets() {
    plat::ShowModal(&TheForm<DescPreFOR>());
    UnloadForm<DescPreFOR>();
}
