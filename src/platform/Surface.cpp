#include "platform/Surface.h"

#include "platform/TextFile.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

namespace plat {

void PrepareWindowSurface(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible()) return;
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

} // namespace plat
