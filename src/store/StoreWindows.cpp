#include "store/StoreWindows.h"

#include "core/EditorLink.h"
#include "core/Globals.h"

#include <QWidget>

namespace {

StoreWindowHook& hook() {
    static StoreWindowHook h = [] {
        registerStateReset([] { hook() = nullptr; });
        return StoreWindowHook();
    }();
    return h;
}

} // namespace

void SetStoreWindowHook(StoreWindowHook h) {
    hook() = std::move(h);
}

void SetStoreWindowVisible(StoreWindow window, bool visible) {
    if (hook()) {
        hook()(window, visible);
        return;
    }
    if (window == StoreWindow::Editor) {
        if (QWidget* editor = EditorWindow()) editor->setVisible(visible);
    }
}
