#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace plat {

int PieceCount(qint64 size, qint64 minPiece) {
    if (size <= 0 || minPiece <= 0) return 1;
    const qint64 processors = std::max(1u, std::thread::hardware_concurrency());
    return int(std::clamp<qint64>(size / minPiece, 1, std::min<qint64>(processors, 4)));
}

namespace {

// A thread of the program's own: the job handed to it while it waits.
struct Worker {
    std::condition_variable wake;
    std::function<void()> job;
};

// The program's own threads. A job goes to the thread that began to wait
// last: the same few threads take the jobs that come one at a time, and with
// them the memory the system's allocator keeps for each thread (a day's rows
// read on a thread are given back to that thread's pool, which keeps its
// last megabytes: twelve threads taking turns would keep twelve times as
// much).
struct Workers {
    std::mutex mutex;
    std::vector<Worker*> idle; // waiting, the last to wait last
    int threads = 0;           // started, idle or not
};

// Never destroyed: its threads wait on it until the process ends.
Workers& workers() {
    static Workers* w = new Workers;
    return *w;
}

// A thread's life: it waits (already among the idle ones) for a job, runs
// it, and waits again.
[[noreturn]] void workerLoop(Worker* self) {
    Workers& w = workers();
    std::unique_lock lock(w.mutex);
    for (;;) {
        self->wake.wait(lock, [self] { return bool(self->job); });
        std::function<void()> job = std::move(self->job);
        self->job = nullptr;
        lock.unlock();
        job();
        job = nullptr; // what it holds goes before the thread waits again
        lock.lock();
        w.idle.push_back(self);
    }
}

// Starts a thread of the program's own, which runs `first` (when given) and
// then waits for jobs; one without a first job is idle from its start, so
// that a job handed over before it first waits is still its. False when no
// thread can be had.
bool startThread(std::function<void()> first) {
    Workers& w = workers();
    auto* self = new Worker; // lives as long as its thread: until the process ends
    const bool idle = !first;
    {
        std::lock_guard lock(w.mutex);
        ++w.threads;
        if (idle) w.idle.push_back(self);
    }
    try {
        std::thread([self, first = std::move(first)]() mutable {
            if (first) {
                first();
                first = nullptr;
                std::lock_guard lock(workers().mutex);
                workers().idle.push_back(self);
            }
            workerLoop(self);
        }).detach();
        return true;
    } catch (const std::system_error&) {
        std::unique_lock lock(w.mutex);
        --w.threads;
        std::erase(w.idle, self);
        // A job handed over meanwhile for this thread runs here.
        std::function<void()> job = std::move(self->job);
        lock.unlock();
        delete self;
        if (job) job();
        return false;
    }
}

} // namespace

void RunOnThread(std::function<void()> job) {
    Workers& w = workers();
    {
        std::lock_guard lock(w.mutex);
        if (!w.idle.empty()) {
            Worker* to = w.idle.back();
            w.idle.pop_back();
            to->job = std::move(job);
            to->wake.notify_one();
            return;
        }
    }
    // Kept here too: run here when no thread can be started.
    auto first = std::make_shared<std::function<void()>>(std::move(job));
    if (!startThread([first] { (*first)(); })) (*first)(); // no thread to be had: done here
}

void PrepareThreads(int count) {
    Workers& w = workers();
    for (;;) {
        {
            std::lock_guard lock(w.mutex);
            if (w.threads >= count) return;
        }
        if (!startThread(nullptr)) return;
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
