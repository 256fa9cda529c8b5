#pragma once
// What the day-book editor (and the data store) reach of the reference-list
// windows, in one place.
//
// The editor's commands show the pickers through these (each returns when
// the picker has hidden or closed; the editor does its own disabling,
// top-most handling and focus moves around them, as its commands say):
//   Command9 (species)           ShowSpeciesPicker()          Descrizioni.h
//   Command13 (zone)             ShowZonePicker()             Zona.h
//   F1, Ctrl+F1 / Ctrl+F2 /
//   F11, Ctrl+F3 (maps)          ShowZoneMap(kind)            ZoneMapForm.h
//   Command24, 34, 35, 36, 37,
//   39, 48 (code lists 1..7)     ShowCodeListPicker(kind)     MetodoPesca.h
//   Command17 (origin)           ShowOriginPicker()           Provenienza.h
// Every pick writes the editor's boxes through EditorBox(k) and enables the
// editor's Command5 and Command2 (found by their object names).

#include "reflists/Descrizioni.h"
#include "reflists/MetodoPesca.h"
#include "reflists/Provenienza.h"
#include "reflists/Zona.h"
#include "reflists/ZoneMapForm.h"
#include "store/StoreWindows.h"

// Shows or hides the species list, zone list, code-list or origin window for
// the data store's SetStoreWindowVisible; false (nothing done) for the other
// windows. The owner of the store's window hook routes these four here. A
// window not yet created is created (hidden) only to be shown.
bool SetReferenceListWindowVisible(StoreWindow window, bool visible);

// Discards every reference-list window (the main window's closing).
void UnloadReferenceListWindows();
