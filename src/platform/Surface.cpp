#include "platform/Surface.h"

#include "platform/TextFile.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace plat {

namespace {

// The surface of `window` at the window's size, its memory taken now.
void prepareNow(QWidget* window) {
    QBackingStore* store = window->backingStore();
    const QSize size = window->size();
    if (!store || size.isEmpty() || store->size() == size) return;
    // The size the window's first drawing gives it, so that it keeps this
    // memory.
    store->resize(size);
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    if (!image || image->isNull()) return;
    PrepareMemoryPages(const_cast<uchar*>(image->constBits()), size_t(image->sizeInBytes()));
}

// Waits on a window not yet on the screen for the moment it is: its size is
// then the one it is drawn at (a window maximised or placed by the system
// can change size until then). Goes with the window, or once it has served.
class SurfaceOnExposure : public QObject {
public:
    SurfaceOnExposure(QWindow* handle, QWidget* window) : QObject(handle), window_(window) {
        handle->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* handle = static_cast<QWindow*>(watched);
        if (e->type() == QEvent::Expose && handle->isExposed()) {
            handle->removeEventFilter(this);
            if (window_ && window_->isVisible()) prepareNow(window_);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

void PrepareWindowSurface(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible()) return;
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    if (handle->isExposed()) {
        prepareNow(window);
        return;
    }
    if (!handle->findChild<SurfaceOnExposure*>(QString(), Qt::FindDirectChildrenOnly))
        new SurfaceOnExposure(handle, window);
}

} // namespace plat
