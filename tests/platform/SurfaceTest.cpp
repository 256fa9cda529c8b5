#include "platform/Surface.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace {

const uchar* surfaceMemory(QWidget& window) {
    QBackingStore* store = window.backingStore();
    const auto* image = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    return image && !image->isNull() ? image->constBits() : nullptr;
}

// The window's surface as it stands when the window comes on the screen,
// just before its first drawing (the program's own preparation, installed
// later, has run by then).
class SurfaceAtExposure : public QObject {
public:
    explicit SurfaceAtExposure(QWidget& window) : window_(window) {
        window.windowHandle()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Expose && !size) {
            size = window_.backingStore() ? window_.backingStore()->size() : QSize();
            memory = surfaceMemory(window_);
        }
        return false;
    }
    std::optional<QSize> size;
    const uchar* memory = nullptr;

private:
    QWidget& window_;
};

} // namespace

// A shown window gets its surface at the size it comes on the screen with,
// before it is drawn, and its drawing keeps that memory (drawn in a surface
// of another size, the memory made ready would be wasted); a hidden window,
// one inside another and a surface already of the window's size are left
// alone.
TEST(WindowSurface, AShownWindowIsDrawnInTheSurfaceMadeReadyForIt) {
    struct Case {
        const char* what;
        bool shown;       // when the surface is asked for
        bool child;       // asked for a widget inside the window
        bool drawnBefore; // the window already on the screen and drawn
        QSize resized;    // the window's size changed before it is on the screen
        bool prepared;
    };
    const Case cases[] = {
        {"a shown window", true, false, false, QSize(), true},
        {"a window whose size changes before it is on the screen", true, false, false,
         QSize(377, 241), true},
        {"a hidden window", false, false, false, QSize(), false},
        {"a widget inside a window", true, true, false, QSize(), false},
        {"a window already drawn at its size", true, false, true, QSize(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(413, 287);
        auto* label = new QLabel(QStringLiteral("ORATA 12,50"), &window);
        label->setGeometry(10, 10, 200, 30);
        window.winId();
        SurfaceAtExposure seen(window);
        if (c.shown) window.show();
        if (c.drawnBefore) QCoreApplication::processEvents();
        const uchar* before = surfaceMemory(window);
        plat::PrepareWindowSurface(c.child ? static_cast<QWidget*>(label) : &window);
        if (!c.resized.isEmpty()) window.resize(c.resized);
        if (!c.shown) window.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(seen.size.has_value());
        ASSERT_NE(window.backingStore(), nullptr);
        EXPECT_EQ(window.backingStore()->size(), window.size());
        if (c.drawnBefore) {
            EXPECT_EQ(surfaceMemory(window), before);
        } else if (c.prepared) {
            EXPECT_EQ(*seen.size, window.size());
            EXPECT_NE(seen.memory, nullptr);
            EXPECT_EQ(surfaceMemory(window), seen.memory);
        } else {
            EXPECT_NE(*seen.size, window.size());
        }
    }
}
