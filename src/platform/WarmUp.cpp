#include "platform/WarmUp.h"

#include <QFontDatabase>

#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef VELMO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace plat {

namespace {

// What the font thread is told after it has read the configuration: to
// fill Qt's font database, or to end.
struct FontDatabaseTurn {
    std::mutex mutex;
    std::condition_variable changed;
    enum { Undecided, Fill, Skip } next = Undecided;

    void decide(decltype(next) what) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (next == Undecided) next = what;
        }
        changed.notify_all();
    }
    bool fill() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return next != Undecided; });
        return next == Fill;
    }
};

FontDatabaseTurn& fontDatabaseTurn() {
    static FontDatabaseTurn turn;
    return turn;
}

// The font thread, joined at the latest when the program ends: a thread
// still waiting for its turn is told to end first (the turn, made before
// it, outlives it).
std::thread& fontReader() {
    struct Reader {
        FontDatabaseTurn& turn;
        std::thread thread;
        ~Reader() {
            turn.decide(FontDatabaseTurn::Skip);
            if (thread.joinable()) thread.join();
        }
    };
    static Reader reader{fontDatabaseTurn(), {}};
    return reader.thread;
}

} // namespace

void StartReadingFontConfiguration() {
#ifdef VELMO_HAVE_FONTCONFIG
    if (fontReader().joinable()) return;
    // Fontconfig keeps one configuration per process and is safe across
    // threads: Qt's own FcInit() later finds it loaded. Qt's font database
    // is safe across threads as well, and filled once per process.
    fontReader() = std::thread([] {
        FcInit();
        if (fontDatabaseTurn().fill()) QFontDatabase::hasFamily(QString());
    });
#endif
}

void StartFillingFontDatabase() {
    fontDatabaseTurn().decide(FontDatabaseTurn::Fill);
}

void WaitForFontConfiguration() {
    fontDatabaseTurn().decide(FontDatabaseTurn::Skip);
    if (fontReader().joinable()) fontReader().join();
}

} // namespace plat
