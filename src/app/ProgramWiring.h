#pragma once
// The program's wiring: the one place that fills every table through which a
// part that builds early (the main window, the data store, the day-book
// editor, the day list, the start form, the presets) reaches the parts built
// after it. main() installs it once, before the main window loads.

#include "core/Albero2.h"
#include "core/EditorLink.h"
#include "editor/Albero.h"
#include "editor/Edita.h"
#include "editor/EditorCommands.h"
#include "editor/EntryRules.h"
#include "presets/PresetFiles.h"
#include "start/B_Inizio.h"
#include "store/StoreWindows.h"

// Every table of the program, as the wiring fills it.
struct ProgramWiring {
    MainWindowHooks mainWindow;
    EditorLinkHooks editorLink;
    StoreWindowHooks storeWindows;
    DayListHooks dayList;
    EditorWindowHooks editorWindow;
    EntryRuleHooks entryRules;
    EditorCommands editor;
    StartFormHooks startForm;
    PresetEditorHooks presets;

    // Each table with the name of its type; installing goes through this
    // list, so a table left out of it is never installed either.
    template <class Visit> void forEachTable(Visit&& visit) const {
        visit("MainWindowHooks", mainWindow);
        visit("EditorLinkHooks", editorLink);
        visit("StoreWindowHooks", storeWindows);
        visit("DayListHooks", dayList);
        visit("EditorWindowHooks", editorWindow);
        visit("EntryRuleHooks", entryRules);
        visit("EditorCommands", editor);
        visit("StartFormHooks", startForm);
        visit("PresetEditorHooks", presets);
    }
};

// The tables, filled (nothing is installed).
ProgramWiring BuildProgramWiring();

// Installs every table of BuildProgramWiring().
void InstallProgramWiring();
