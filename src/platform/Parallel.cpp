#include "platform/Parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace plat {

int PieceCount(qint64 size, qint64 minPiece) {
    if (size <= 0 || minPiece <= 0) return 1;
    const qint64 processors = std::max(1u, std::thread::hardware_concurrency());
    return int(std::clamp<qint64>(size / minPiece, 1, std::min<qint64>(processors, 4)));
}

void RunPieces(int pieces, const std::function<void(int)>& work) {
    if (pieces <= 0) return;
    std::vector<std::thread> threads;
    threads.reserve(size_t(pieces - 1));
    for (int k = 1; k < pieces; ++k)
        threads.emplace_back([&work, k] { work(k); });
    work(0);
    for (std::thread& t : threads)
        t.join();
}

} // namespace plat
