#pragma once
// The windows the data store shows or hides while it loads and sorts, reached
// without depending on their classes through one table, which the program's
// wiring fills: the day list and the editor belong to the start module's
// windows, the pickers to the reference lists. A window kind whose entry is
// empty has no window to show or hide (before the windows exist, and in tests
// that fill none), except that the day-book editor, when it is linked
// (core/EditorLink.h), is made visible directly.

#include "core/Hooks.h"

enum class StoreWindow {
    DayList,        // Albero
    Editor,         // Edita
    SpeciesList,    // Descrizioni
    ZonePicker,     // Zona
    CodeListPicker, // MetodoPesca
    OriginPicker,   // Provenienza
};

struct StoreWindowHooks {
    Hook<void(bool visible)> dayList{"dayList", "Albero"};
    Hook<void(bool visible)> editor{"editor", "Edita"};
    Hook<void(bool visible)> speciesList{"speciesList", "Descrizioni"};
    Hook<void(bool visible)> zonePicker{"zonePicker", "Zona"};
    Hook<void(bool visible)> codeListPicker{"codeListPicker", "MetodoPesca"};
    Hook<void(bool visible)> originPicker{"originPicker", "Provenienza"};

    // The entry of one window kind.
    const Hook<void(bool visible)>& of(StoreWindow window) const;

    template <class Visit> void forEachHook(Visit&& visit) const {
        visit(dayList);
        visit(editor);
        visit(speciesList);
        visit(zonePicker);
        visit(codeListPicker);
        visit(originPicker);
    }
};
HOOK_TABLE_SIZE(StoreWindowHooks, 6);

// Replaces the whole table (resetProgramState() empties it).
void SetStoreWindowHooks(StoreWindowHooks hooks);

// Shows or hides one of the windows above.
void SetStoreWindowVisible(StoreWindow window, bool visible);
