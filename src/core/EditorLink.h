#pragma once
// How windows reach the day-book editor's entry boxes Text1(0)..Text1(34)
// without depending on the editor's class: pickers write the chosen entry
// straight into a box, documents read and write them. The editor registers
// itself when it is created; tests register a set of plain boxes.

#include <functional>

class QLineEdit;
class QWidget;

struct EditorLinkHooks {
    // Text1(k) of the editor (k 0..34), creating the editor when needed;
    // nullptr when no editor is registered.
    std::function<QLineEdit*(int)> box;
    // The editor window itself (nullptr when none).
    std::function<QWidget*()> window;
};

void RegisterEditorLink(EditorLinkHooks hooks);
void ClearEditorLink();

QLineEdit* EditorBox(int k);
QWidget* EditorWindow();
