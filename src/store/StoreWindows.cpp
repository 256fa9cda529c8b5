#include "store/StoreWindows.h"

#include "core/EditorLink.h"
#include "core/Globals.h"

#include <QWidget>

namespace {

StoreWindowHooks& table() {
    return ProgramState<StoreWindowHooks>();
}

} // namespace

const Hook<void(bool)>& StoreWindowHooks::of(StoreWindow window) const {
    switch (window) {
    case StoreWindow::DayList:
        return dayList;
    case StoreWindow::Editor:
        return editor;
    case StoreWindow::SpeciesList:
        return speciesList;
    case StoreWindow::ZonePicker:
        return zonePicker;
    case StoreWindow::CodeListPicker:
        return codeListPicker;
    case StoreWindow::OriginPicker:
        break;
    }
    return originPicker;
}

void SetStoreWindowHooks(StoreWindowHooks hooks) {
    table() = std::move(hooks);
}

void SetStoreWindowVisible(StoreWindow window, bool visible) {
    // Showing or hiding a window nobody owns yet is nothing to do, not a
    // missing command: the loaders run before the windows exist.
    if (const auto& entry = table().of(window)) {
        entry(visible);
        return;
    }
    if (window == StoreWindow::Editor) {
        if (QWidget* editor = EditorWindow()) editor->setVisible(visible);
    }
}
