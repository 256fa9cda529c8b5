#pragma once
// The windows the data store shows or hides while it loads and sorts, reached
// without depending on their classes. Each window kind has its handler,
// installed by the part of the program that owns the window (the start
// module for the day list and the editor, the reference lists for their
// pickers); a general hook serves the kinds without a handler of their own.
// With neither (before the windows exist, and in tests that install none)
// nothing happens, except that the day-book editor, when it is registered
// (core/EditorLink.h), is made visible directly.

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

// Installs the general hook (an empty function removes it).
void SetStoreWindowHook(StoreWindowHook hook);

// Installs the handler of one window kind, which takes precedence over the
// general hook for that kind (an empty function removes it).
void SetStoreWindowHandler(StoreWindow window, std::function<void(bool visible)> handler);

// resetProgramState() removes the hook and every handler.

// Shows or hides one of the windows above.
void SetStoreWindowVisible(StoreWindow window, bool visible);
