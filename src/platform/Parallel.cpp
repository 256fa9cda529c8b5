#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace plat {

int PieceCount(qint64 size, qint64 minPiece) {
    if (size <= 0 || minPiece <= 0) return 1;
    const qint64 processors = std::max(1u, std::thread::hardware_concurrency());
    return int(std::clamp<qint64>(size / minPiece, 1, std::min<qint64>(processors, 4)));
}

namespace {

// The program's own threads and the jobs waiting for one of them.
struct Workers {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    int idle = 0;    // threads waiting for a job
    int threads = 0; // started, idle or not
};

// Never destroyed: its threads wait on it until the process ends.
Workers& workers() {
    static Workers* w = new Workers;
    return *w;
}

// A thread's life: it waits for a job, runs it, and waits again. A thread
// started to wait is counted idle from its start (`countedIdle`), so that a
// job handed over before it first waits is still its.
void workerLoop(bool countedIdle) {
    Workers& w = workers();
    std::unique_lock lock(w.mutex);
    if (!countedIdle) ++w.idle;
    for (;;) {
        w.wake.wait(lock, [&w] { return !w.jobs.empty(); });
        --w.idle;
        std::function<void()> job = std::move(w.jobs.front());
        w.jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr; // what it holds goes before the thread waits again
        lock.lock();
        ++w.idle;
    }
}

// Starts a thread of the program's own running `body`, which ends in
// workerLoop (counted idle from the start when `idle`); false when no thread
// can be had.
bool startThread(std::function<void()> body, bool idle) {
    Workers& w = workers();
    {
        std::lock_guard lock(w.mutex);
        ++w.threads;
        if (idle) ++w.idle;
    }
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::system_error&) {
        std::unique_lock lock(w.mutex);
        --w.threads;
        if (idle) --w.idle;
        // A job handed over meanwhile for this thread to take runs here.
        while (idle && int(w.jobs.size()) > w.idle) {
            std::function<void()> job = std::move(w.jobs.front());
            w.jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
        return false;
    }
}

} // namespace

void RunOnThread(std::function<void()> job) {
    Workers& w = workers();
    {
        std::lock_guard lock(w.mutex);
        // More threads idle than jobs waiting: one of them takes this one.
        if (w.idle > int(w.jobs.size())) {
            w.jobs.push_back(std::move(job));
            w.wake.notify_one();
            return;
        }
    }
    auto first = std::make_shared<std::function<void()>>(std::move(job));
    if (!startThread(
            [first]() mutable {
                (*first)();
                first.reset();
                workerLoop(false);
            },
            false))
        (*first)(); // no thread to be had: done here
}

void PrepareThreads(int count) {
    Workers& w = workers();
    for (;;) {
        {
            std::lock_guard lock(w.mutex);
            if (w.threads >= count) return;
        }
        if (!startThread([] { workerLoop(true); }, true)) return;
    }
}

int ProgramThreadCount() {
    Workers& w = workers();
    std::lock_guard lock(w.mutex);
    return w.threads;
}

void RunTogether(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    std::mutex mutex;
    std::condition_variable finished;
    int running = count - 1;
    for (int i = 1; i < count; ++i)
        RunOnThread([&, i] {
            work(i);
            // Told under the lock: once it is let go, this call may return.
            std::lock_guard lock(mutex);
            if (--running == 0) finished.notify_all();
        });
    work(0);
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return running == 0; });
}

void RunTasks(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    const int threads = std::min(count, std::max(1, int(std::thread::hardware_concurrency())));
    std::atomic<int> next{0};
    RunTogether(threads, [&](int) {
        for (int i = next++; i < count; i = next++)
            work(i);
    });
}

} // namespace plat
