#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace plat {

int PieceCount(qint64 size, qint64 minPiece) {
    if (size <= 0 || minPiece <= 0) return 1;
    const qint64 processors = std::max(1u, std::thread::hardware_concurrency());
    return int(std::clamp<qint64>(size / minPiece, 1, std::min<qint64>(processors, 4)));
}

void RunTasks(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    const int threads = std::min(count, std::max(1, int(std::thread::hardware_concurrency())));
    std::atomic<int> next{0};
    auto run = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads - 1));
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
}

} // namespace plat
