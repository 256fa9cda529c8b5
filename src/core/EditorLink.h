#pragma once
// How windows reach the day-book editor's entry boxes Text1(0)..Text1(34)
// without depending on the editor's class: pickers write the chosen entry
// straight into a box, documents read and write them. The program's wiring
// links the editor; tests link a set of plain boxes. Without a link there is
// no editor: no box, no window.

#include "core/Hooks.h"

class QLineEdit;
class QWidget;

// What the boxes hold when the credit-note window opens: a new line, or a
// credit note of the day shown to be corrected.
enum class CreditNoteLine { NewLine, ShownNote };

struct EditorLinkHooks {
    // Text1(k) of the editor (k 0..34), creating the editor when needed.
    Hook<QLineEdit*(int)> box{"box", "Edita"};
    // The editor window itself (nullptr when none).
    Hook<QWidget*()> window{"window", "Edita"};

    template <class Visit> void forEachHook(Visit&& visit) const {
        visit(box);
        visit(window);
    }
};
HOOK_TABLE_SIZE(EditorLinkHooks, 2);

void SetEditorLinkHooks(EditorLinkHooks hooks);
void ClearEditorLink();

QLineEdit* EditorBox(int k);
QWidget* EditorWindow();
