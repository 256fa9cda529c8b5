/*
 * Keeps one EditorLinkHooks table in the program state; the two accessors call the hooks stored
 * last and give nullptr without them.
 */
#include "core/EditorLink.h"

#include "core/Globals.h"

namespace {
EditorLinkHooks& hooks() {
    return ProgramState<EditorLinkHooks>();
}
} // namespace

void SetEditorLinkHooks(EditorLinkHooks h) {
    hooks() = std::move(h);
}
void ClearEditorLink() {
    hooks() = EditorLinkHooks{};
}

QLineEdit* EditorBox(int k) {
    if (k < 0 || k > 34 || !hooks().box) return nullptr;
    return hooks().box(k);
}

QWidget* EditorWindow() {
    return hooks().window ? hooks().window() : nullptr;
}
