/*
 * Shows, hides and discards the reference-list windows on behalf of the data store and the main
 * window, using the form registry behind TheForm and UnloadForm.
 */
#include "reflists/ReferencePickers.h"

#include "reflists/Mappa.h"
#include "reflists/Mappa27.h"
#include "reflists/MappaMondo.h"
#include "reflists/ModDescr.h"
#include "reflists/ModDescrLista.h"
#include "reflists/ModMetodo.h"
#include "reflists/ModProv.h"
#include "reflists/ModZona.h"

namespace {
template <class T> void setVisible(bool visible) {
    // TheForm would create a missing window, so hiding one that does not exist has to stop here.
    if (!visible && !FormLoaded<T>()) return;
    TheForm<T>().setVisible(visible);
}
} // namespace

bool SetReferenceListWindowVisible(StoreWindow window, bool visible) {
    switch (window) {
    case StoreWindow::SpeciesList:
        setVisible<Descrizioni>(visible);
        return true;
    case StoreWindow::ZonePicker:
        setVisible<Zona>(visible);
        return true;
    case StoreWindow::CodeListPicker:
        setVisible<MetodoPesca>(visible);
        return true;
    case StoreWindow::OriginPicker:
        setVisible<Provenienza>(visible);
        return true;
    default:
        return false;
    }
}

// The editors ModZona and ModProv go before the lists they work on, because they reach those lists
// through TheForm, which would create them again.
void UnloadReferenceListWindows() {
    UnloadForm<ModDescrLista>();
    UnloadForm<ModDescr>();
    UnloadForm<Descrizioni>();
    UnloadForm<ModZona>();
    UnloadForm<Zona>();
    UnloadForm<Mappa>();
    UnloadForm<Mappa27>();
    UnloadForm<MappaMondo>();
    UnloadForm<ModMetodo>();
    UnloadForm<MetodoPesca>();
    UnloadForm<ModProv>();
    UnloadForm<Provenienza>();
}
