#include "store/StoreWindows.h"

#include "core/EditorLink.h"
#include "core/Globals.h"

#include <QWidget>

#include <array>

namespace {

constexpr size_t kKinds = size_t(StoreWindow::OriginPicker) + 1;

struct Dispatch {
    StoreWindowHook general;
    std::array<std::function<void(bool)>, kKinds> handlers;
};

Dispatch& dispatch() {
    return ProgramState<Dispatch>();
}

} // namespace

void SetStoreWindowHook(StoreWindowHook h) {
    dispatch().general = std::move(h);
}

void SetStoreWindowHandler(StoreWindow window, std::function<void(bool)> handler) {
    dispatch().handlers[size_t(window)] = std::move(handler);
}

void SetStoreWindowVisible(StoreWindow window, bool visible) {
    Dispatch& d = dispatch();
    if (const auto& handler = d.handlers[size_t(window)]) {
        handler(visible);
        return;
    }
    if (d.general) {
        d.general(window, visible);
        return;
    }
    if (window == StoreWindow::Editor) {
        if (QWidget* editor = EditorWindow()) editor->setVisible(visible);
    }
}
