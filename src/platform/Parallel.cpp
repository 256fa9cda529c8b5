#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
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

// Runs a job handed to RunOnThread. What it throws stops here: nobody waits
// for such a job to tell it to (RunTogether's calls keep their own), and the
// thread it runs on stays for the jobs after it.
void runJob(const std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& e) {
        qWarning("A job on a thread of the program's own threw: %s", e.what());
    } catch (...) {
        qWarning("A job on a thread of the program's own threw");
    }
}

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
        runJob(job);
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
                runJob(first);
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
        if (job) runJob(job);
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
    if (!startThread([first] { (*first)(); })) runJob(*first); // no thread to be had: done here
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

namespace {

// The first exception thrown by any of the calls of a RunTogether or
// RunTasks, kept until every call is done and then thrown on the caller.
class FirstError {
public:
    // Runs call() and keeps what it throws, unless an earlier one is kept.
    template <class Call> void run(Call&& call) {
        try {
            call();
        } catch (...) {
            keep(std::current_exception());
        }
    }
    void keep(std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::move(error);
    }
    void rethrow() {
        if (error_) std::rethrow_exception(error_);
    }

private:
    std::mutex mutex_;
    std::exception_ptr error_;
};

} // namespace

void RunTogether(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    // On this stack, shared with the calls on other threads: this call
    // returns, normally or by an exception, only once each of them has told
    // it is done and let the lock go, and nothing of them touches it after.
    struct Shared {
        Shared(const std::function<void(int)>& work, int running) : work(work), running(running) {}
        const std::function<void(int)>& work;
        FirstError error;
        std::mutex mutex;
        std::condition_variable finished;
        int running; // calls handed to other threads, not yet done
    } s(work, count - 1);
    int handed = 1;
    try {
        // A pointer and an index: the job fits in the std::function itself.
        for (; handed < count; ++handed)
            RunOnThread([&s, i = handed] {
                s.error.run([&] { s.work(i); });
                // Told under the lock: once it is let go, this call may return.
                std::lock_guard lock(s.mutex);
                if (--s.running == 0) s.finished.notify_all();
            });
    } catch (...) {
        // A job could not be handed over (no memory): the calls from it on
        // do not run, and the error is thrown once the others are done.
        s.error.keep(std::current_exception());
        std::lock_guard lock(s.mutex);
        s.running -= count - handed;
    }
    s.error.run([&] { work(0); });
    {
        std::unique_lock lock(s.mutex);
        s.finished.wait(lock, [&] { return s.running == 0; });
    }
    s.error.rethrow();
}

void RunTasks(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    const int threads = std::min(count, std::max(1, int(std::thread::hardware_concurrency())));
    std::atomic<int> next{0};
    // A call that throws stops no other: every index runs once whatever
    // another one threw.
    FirstError error;
    RunTogether(threads, [&](int) {
        for (int i = next++; i < count; i = next++)
            error.run([&] { work(i); });
    });
    error.rethrow();
}

} // namespace plat
