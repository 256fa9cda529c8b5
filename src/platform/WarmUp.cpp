#include "platform/WarmUp.h"

#include <thread>

#ifdef VELMO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace plat {

namespace {

// Joined at the latest when the program ends.
struct Reader {
    std::thread thread;
    ~Reader() {
        if (thread.joinable()) thread.join();
    }
};

std::thread& fontReader() {
    static Reader reader;
    return reader.thread;
}

} // namespace

void StartReadingFontConfiguration() {
#ifdef VELMO_HAVE_FONTCONFIG
    if (fontReader().joinable()) return;
    // Fontconfig keeps one configuration per process and is safe across
    // threads: Qt's own FcInit() later finds it loaded.
    fontReader() = std::thread([] { FcInit(); });
#endif
}

void WaitForFontConfiguration() {
    if (fontReader().joinable()) fontReader().join();
}

} // namespace plat
