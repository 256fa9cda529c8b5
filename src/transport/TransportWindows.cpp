/*
 * Opens either document window modally, after calling UnloadOnReset for both of them, and unloads
 * it afterwards.
 */
#include "transport/TransportWindows.h"

#include "transport/Zsani.h"
#include "transport/Zsani1R.h"
#include "widgets/ListWindowShape.h"

void ShowTransportDocs() {
    UnloadOnReset<Zsani, Zsani1R>();
    ShowModalThenUnload<Zsani>();
}

void ShowOneRowDoc() {
    UnloadOnReset<Zsani, Zsani1R>();
    ShowModalThenUnload<Zsani1R>();
}
