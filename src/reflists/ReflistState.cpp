/*
 * Creates the shared values and their reset hook on first use.
 */
#include "reflists/ReflistState.h"

#include "core/Globals.h"

ReflistState& Reflists() {
    static ReflistState* s = [] {
        registerStateReset([] { Reflists() = ReflistState{}; });
        return new ReflistState;
    }();
    return *s;
}
