/*
 * Keeps the editor's hook table in the shared program state.
 */
#include "editor/EditorCommands.h"

#include "core/Globals.h"

namespace {

EditorCommands& table() {
    return ProgramState<EditorCommands>();
}

} // namespace

EditorCommands& EditorHooks() {
    return table();
}

void SetEditorCommands(EditorCommands commands) {
    // Assigned in place, so references from EditorHooks() see the new hooks.
    table() = std::move(commands);
}
