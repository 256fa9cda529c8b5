#include "platform/Surface.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const uchar* surfaceMemory(QWidget& window) {
    QBackingStore* store = window.backingStore();
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    return image && !image->isNull() ? image->constBits() : nullptr;
}

} // namespace

// A shown window gets its surface at its own size before it is drawn, and
// its drawing keeps that memory (drawn anew in a surface of another size,
// the memory made ready would be wasted); a hidden window, one inside
// another and a surface already of the window's size are left alone.
TEST(WindowSurface, AShownWindowIsDrawnInTheSurfaceMadeReadyForIt) {
    struct Case {
        const char* what;
        bool shown;
        bool child;
        bool drawnBefore;
        bool prepared; // the surface made ready by the call
    };
    const Case cases[] = {
        {"a shown window", true, false, false, true},
        {"a hidden window", false, false, false, false},
        {"a widget inside a window", true, true, false, false},
        {"a window already drawn at its size", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(413, 287);
        auto* label = new QLabel(QStringLiteral("ORATA 12,50"), &window);
        label->setGeometry(10, 10, 200, 30);
        if (c.shown) window.show();
        if (c.drawnBefore) QCoreApplication::processEvents();
        const uchar* before = c.shown ? surfaceMemory(window) : nullptr;
        const QSize sizeBefore = window.backingStore() ? window.backingStore()->size() : QSize();
        plat::PrepareWindowSurface(c.child ? static_cast<QWidget*>(label) : &window);
        QBackingStore* store = window.backingStore();
        if (!c.shown) {
            EXPECT_TRUE(!store || store->size().isEmpty());
            continue;
        }
        ASSERT_NE(store, nullptr);
        if (!c.prepared) {
            EXPECT_EQ(store->size(), sizeBefore);
            EXPECT_EQ(surfaceMemory(window), before);
            continue;
        }
        EXPECT_EQ(store->size(), window.size());
        const uchar* prepared = surfaceMemory(window);
        ASSERT_NE(prepared, nullptr);
        QCoreApplication::processEvents();
        EXPECT_EQ(surfaceMemory(window), prepared);
        EXPECT_EQ(store->size(), window.size());
    }
}
