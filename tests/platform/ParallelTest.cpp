// The program's own threads: jobs handed to them run, side by side when they
// must; a thread left idle (the one that began to wait last) takes the next
// job instead of a new one; threads prepared ahead take the jobs that come;
// and RunTogether and RunTasks, built on them, run every call once and return
// when all are done, also from inside a job.

#include "platform/Parallel.h"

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
