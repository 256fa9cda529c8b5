#pragma once
// The windows the data store shows or hides while it loads and sorts, reached
// without depending on their classes: the windows install a hook when they
// are created. Without a hook (before the windows exist, and in tests that do
// not install one) nothing happens, except that the day-book editor, when it
// is registered (core/EditorLink.h), is made visible directly.

#include <functional>

enum class StoreWindow {
    DayList,        // Albero
    Editor,         // Edita
    SpeciesList,    // Descrizioni
    ZonePicker,     // Zona
    CodeListPicker, // MetodoPesca
    OriginPicker,   // Provenienza
};

using StoreWindowHook = std::function<void(StoreWindow window, bool visible)>;

// Installs the hook (an empty function removes it). resetProgramState()
// removes it too.
void SetStoreWindowHook(StoreWindowHook hook);

// Shows or hides one of the windows above.
void SetStoreWindowVisible(StoreWindow window, bool visible);
