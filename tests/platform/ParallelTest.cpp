// The program's own threads: jobs handed to them run, side by side when they
// must; a thread left idle (the one that began to wait last) takes the next
// job instead of a new one; threads prepared ahead take the jobs that come;
// and RunTogether and RunTasks, built on them, run every call once and return
// when all are done, also from inside a job; a call or a job that throws ends
// neither the program nor a thread, and the caller of RunTogether or RunTasks
// gets that very exception once every other call is done.

#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace plat;

namespace {

// How long a job waits for the others to start before it gives up (and the
// test fails): they never all start when they are run one after another.
constexpr auto kPatience = std::chrono::seconds(20);

// Waits until `done` jobs have told it, or two minutes (a lost job).
class Tally {
public:
    void add() {
        std::lock_guard lock(mutex_);
        ++count_;
        changed_.notify_all();
    }
    bool waitFor(int done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(2), [&] { return count_ >= done; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// Waits until `ready` holds, or kPatience; whether it came to hold.
template <class Ready> bool waitUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What the calls below throw: `index` says which call threw it.
struct Fault {
    int index;
};

// Throws a Fault for call `index`, keeping in `at` where the object thrown
// lies: a caller that catches that address got the very object, not a copy.
[[noreturn]] void throwFault(int index, std::atomic<const Fault*>& at) {
    try {
        throw Fault{index};
    } catch (const Fault& f) {
        at = &f;
        throw;
    }
}

// How many of `count` calls of RunTogether, each waiting until every one has
// started, gave up waiting: none when the threads still take every call.
int callsThatGaveUp(int count) {
    std::mutex mutex;
    std::condition_variable allStarted;
    int started = 0;
    int gaveUp = 0;
    RunTogether(count, [&](int) {
        std::unique_lock lock(mutex);
        if (++started == count) allStarted.notify_all();
        if (!allStarted.wait_for(lock, kPatience, [&] { return started == count; })) ++gaveUp;
    });
    return gaveUp;
}

} // namespace

TEST(ProgramThreads, JobsThatWaitForEachOtherAllRunAtOnce) {
    // Each job waits until every one of them has started: they can only end
    // if each has a thread of its own, whatever threads were idle before.
    for (int jobs : {1, 3, 12}) {
        SCOPED_TRACE(jobs);
        std::mutex mutex;
        std::condition_variable allStarted;
        int started = 0;
        Tally ended;
        std::atomic<int> gaveUp{0};
        for (int j = 0; j < jobs; ++j)
            RunOnThread([&] {
                std::unique_lock lock(mutex);
                if (++started == jobs) allStarted.notify_all();
                if (!allStarted.wait_for(lock, kPatience, [&] { return started == jobs; }))
                    ++gaveUp;
                lock.unlock();
                ended.add();
            });
        ASSERT_TRUE(ended.waitFor(jobs));
        EXPECT_EQ(gaveUp.load(), 0);
    }
}

TEST(ProgramThreads, RunTogetherRunsEveryCallAtOnceTheFirstOnTheCallingThread) {
    // Each call waits until every one has started: RunTogether returns only
    // if they all ran at once.
    for (int count : {0, 1, 2, 8, 13}) {
        SCOPED_TRACE(count);
        std::mutex mutex;
        std::condition_variable allStarted;
        int started = 0;
        std::vector<std::thread::id> on(size_t(std::max(count, 1)));
        int gaveUp = 0;
        RunTogether(count, [&](int i) {
            on[size_t(i)] = std::this_thread::get_id();
            std::unique_lock lock(mutex);
            if (++started == count) allStarted.notify_all();
            if (!allStarted.wait_for(lock, kPatience, [&] { return started == count; })) ++gaveUp;
        });
        EXPECT_EQ(started, count);
        EXPECT_EQ(gaveUp, 0);
        if (count > 0) {
            EXPECT_EQ(on[0], std::this_thread::get_id());
        }
        for (int i = 1; i < count; ++i)
            EXPECT_NE(on[size_t(i)], std::this_thread::get_id()) << i;
    }
}

TEST(ProgramThreads, AThreadLeftIdleTakesTheNextJob) {
    // One job at a time, each handed over once the one before has ended and
    // its thread has had time to wait again: the jobs are shared among the
    // threads already there, so that one of them runs a second job (a new
    // thread for each would run one each).
    static thread_local int jobsHere = 0;
    int most = 0;
    for (int j = 0; j < 40 && most < 2; ++j) {
        std::promise<std::pair<std::thread::id, int>> on;
        auto ran = on.get_future();
        RunOnThread([&on] { on.set_value({std::this_thread::get_id(), ++jobsHere}); });
        ASSERT_EQ(ran.wait_for(std::chrono::minutes(2)), std::future_status::ready);
        const auto [id, count] = ran.get();
        EXPECT_NE(id, std::this_thread::get_id());
        most = std::max(most, count);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(most, 2);
}

TEST(ProgramThreads, TheThreadThatBeganToWaitLastTakesTheNextJob) {
    // Jobs one at a time among several idle threads, each handed over once
    // the one before has ended and its thread waits again: one thread takes
    // them all (threads taking turns would each keep the allocator's memory
    // of what their jobs read).
    PrepareThreads(ProgramThreadCount() + 4);
    std::set<std::thread::id> ranOn;
    for (int j = 0; j < 12; ++j) {
        std::promise<std::thread::id> on;
        auto ran = on.get_future();
        RunOnThread([&on] { on.set_value(std::this_thread::get_id()); });
        ASSERT_EQ(ran.wait_for(std::chrono::minutes(2)), std::future_status::ready);
        ranOn.insert(ran.get());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ranOn.size(), 1u);
}

TEST(ProgramThreads, RunTasksRunsEveryPieceOnceAndReturnsWhenAllAreDone) {
    for (int count : {0, 1, 2, 7, 64, 1000}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(size_t(std::max(count, 1)));
        RunTasks(count, [&](int i) {
            if (i % 7 == 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++runs[size_t(i)];
        });
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(runs[size_t(i)].load(), 1) << i;
    }
    // From inside jobs, several at once: each call waits for its own pieces.
    Tally ended;
    std::atomic<int> wrong{0};
    for (int j = 0; j < 6; ++j)
        RunOnThread([&] {
            std::vector<std::atomic<int>> runs(50);
            RunTasks(50, [&](int i) { ++runs[size_t(i)]; });
            for (const auto& r : runs)
                if (r.load() != 1) ++wrong;
            ended.add();
        });
    ASSERT_TRUE(ended.waitFor(6));
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ProgramThreads, PreparedThreadsTakeTheJobsThatCome) {
    // Threads prepared before the work comes: as many as asked, none started
    // again for fewer, and jobs that all run at once take them instead of
    // threads of their own.
    const int before = ProgramThreadCount();
    PrepareThreads(before + 5);
    EXPECT_EQ(ProgramThreadCount(), before + 5);
    PrepareThreads(before + 2);
    EXPECT_EQ(ProgramThreadCount(), before + 5);

    std::mutex mutex;
    std::condition_variable allStarted;
    int started = 0;
    Tally ended;
    std::atomic<int> gaveUp{0};
    for (int j = 0; j < 5; ++j)
        RunOnThread([&] {
            std::unique_lock lock(mutex);
            if (++started == 5) allStarted.notify_all();
            if (!allStarted.wait_for(lock, kPatience, [&] { return started == 5; })) ++gaveUp;
            lock.unlock();
            ended.add();
        });
    ASSERT_TRUE(ended.waitFor(5));
    EXPECT_EQ(gaveUp.load(), 0);
    EXPECT_EQ(ProgramThreadCount(), before + 5);
}

TEST(ProgramThreads, RunTogetherThrowsWhatACallThrewOnceEveryCallIsDone) {
    // The calls that do not throw wait until the throwing ones have thrown
    // and then still take a while: the caller must wait for them before the
    // exception reaches it.
    struct Case {
        const char* what;
        int count;
        std::vector<int> throwing;
    } cases[] = {
        {"the only call", 1, {0}},
        {"the first call, on the calling thread", 4, {0}},
        {"a call on a program thread", 4, {3}},
        {"calls on the calling thread and on program threads", 5, {0, 2, 4}},
        {"every call", 6, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto throws = [&c](int i) {
            return std::find(c.throwing.begin(), c.throwing.end(), i) != c.throwing.end();
        };
        std::vector<std::atomic<const Fault*>> thrownAt(size_t(c.count));
        std::vector<std::atomic<bool>> done(size_t(c.count));
        std::atomic<int> thrown{0};
        std::atomic<int> gaveUp{0};
        const Fault* caught = nullptr;
        int caughtIndex = -1;
        try {
            RunTogether(c.count, [&](int i) {
                if (throws(i)) {
                    ++thrown;
                    throwFault(i, thrownAt[size_t(i)]);
                }
                if (!waitUntil([&] { return thrown.load() == int(c.throwing.size()); })) ++gaveUp;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                done[size_t(i)] = true;
            });
        } catch (const Fault& f) {
            caught = &f;
            caughtIndex = f.index;
            EXPECT_EQ(caught, thrownAt[size_t(f.index)].load());
            for (int i = 0; i < c.count; ++i)
                EXPECT_TRUE(throws(i) || done[size_t(i)].load()) << i;
        }
        ASSERT_NE(caught, nullptr) << "nothing thrown";
        EXPECT_TRUE(throws(caughtIndex)) << caughtIndex;
        if (c.throwing.size() == 1) {
            EXPECT_EQ(caughtIndex, c.throwing[0]);
        }
        EXPECT_EQ(gaveUp.load(), 0);
        // The threads the throws left take the calls of the next one.
        EXPECT_EQ(callsThatGaveUp(c.count), 0);
    }
}

TEST(ProgramThreads, RunTasksRunsEveryTaskAndThrowsWhatOneThrewOnceAllAreDone) {
    // Each thread's first task waits until every thread has one, so that the
    // calling thread and each program thread run tasks; then the first task
    // to run on the thread the case names throws, and every other task
    // takes a while.
    enum class On { CallingThread, ProgramThread, EveryTask };
    const struct Case {
        const char* what;
        On on;
        int count;
    } cases[] = {
        {"the only task", On::CallingThread, 1},
        {"a task on the calling thread", On::CallingThread, 40},
        {"a task on a program thread", On::ProgramThread, 40},
        {"every task", On::EveryTask, 40},
    };
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    const std::thread::id caller = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int threads = std::min(c.count, cores);
        // No program thread takes a task on a machine of one core.
        if (c.on == On::ProgramThread && threads < 2) continue;
        std::vector<std::atomic<int>> runs(size_t(c.count));
        std::vector<std::atomic<const Fault*>> thrownAt(size_t(c.count));
        std::mutex mutex;
        std::set<std::thread::id> began;
        std::atomic<bool> oneThrew{false};
        std::atomic<int> gaveUp{0};
        const Fault* caught = nullptr;
        int caughtIndex = -1;
        try {
            RunTasks(c.count, [&](int i) {
                ++runs[size_t(i)];
                const std::thread::id here = std::this_thread::get_id();
                {
                    std::lock_guard lock(mutex);
                    began.insert(here);
                }
                if (!waitUntil([&] {
                        std::lock_guard lock(mutex);
                        return int(began.size()) == threads;
                    }))
                    ++gaveUp;
                const bool throwing =
                    c.on == On::EveryTask ||
                    ((here == caller) == (c.on == On::CallingThread) && !oneThrew.exchange(true));
                if (throwing) throwFault(i, thrownAt[size_t(i)]);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
        } catch (const Fault& f) {
            caught = &f;
            caughtIndex = f.index;
            EXPECT_EQ(caught, thrownAt[size_t(f.index)].load());
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(runs[size_t(i)].load(), 1) << i;
        }
        ASSERT_NE(caught, nullptr) << "nothing thrown";
        ASSERT_GE(caughtIndex, 0);
        ASSERT_LT(caughtIndex, c.count);
        EXPECT_EQ(gaveUp.load(), 0);
        if (c.on != On::EveryTask) {
            // Only the one task threw, and the caller got its exception.
            for (int i = 0; i < c.count; ++i)
                EXPECT_EQ(thrownAt[size_t(i)].load() != nullptr, i == caughtIndex) << i;
        }
        EXPECT_EQ(callsThatGaveUp(threads), 0);
    }
}

TEST(ProgramThreads, AJobThatThrowsEndsNeitherTheProgramNorItsThread) {
    // Each round a job that throws, then one that does not: the second still
    // runs, and the thread of the first takes jobs again: a thread that threw
    // throws again in a later round (a new thread knows of no throw), and
    // the idle threads there were are enough for every round (a thread lost
    // to each throw would soon have new ones started).
    static thread_local bool threwHere = false;
    std::atomic<bool> threwAgain{false};
    PrepareThreads(ProgramThreadCount() + 3);
    const int threads = ProgramThreadCount();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::promise<void> throwing;
        auto thrown = throwing.get_future();
        RunOnThread([&throwing, &threwAgain, round] {
            if (threwHere) threwAgain = true;
            threwHere = true;
            throwing.set_value();
            throw Fault{round};
        });
        ASSERT_EQ(thrown.wait_for(std::chrono::minutes(2)), std::future_status::ready);
        std::promise<std::thread::id> on;
        auto ran = on.get_future();
        RunOnThread([&on] { on.set_value(std::this_thread::get_id()); });
        ASSERT_EQ(ran.wait_for(std::chrono::minutes(2)), std::future_status::ready);
        EXPECT_NE(ran.get(), std::this_thread::get_id());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(threwAgain.load());
    EXPECT_EQ(ProgramThreadCount(), threads);
}
