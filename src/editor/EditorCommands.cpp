#include "editor/EditorCommands.h"

#include "core/Globals.h"

namespace {

EditorCommands& table() {
    static EditorCommands t = [] {
        registerStateReset([] { table() = EditorCommands{}; });
        return EditorCommands{};
    }();
    return t;
}

} // namespace

EditorCommands& EditorHooks() {
    return table();
}

void SetEditorCommands(EditorCommands commands) {
    table() = std::move(commands);
}
