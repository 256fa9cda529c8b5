// The program's own threads: jobs handed to them run, side by side when they
// must, a thread left idle takes the next job instead of a new one, and
// RunTasks, built on them, runs every piece once and returns when all are
// done, also from inside a job.

#include "platform/Parallel.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <utility>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace plat;

namespace {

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
        for (int j = 0; j < jobs; ++j)
            RunOnThread([&] {
                std::unique_lock lock(mutex);
                if (++started == jobs) allStarted.notify_all();
                allStarted.wait_for(lock, std::chrono::minutes(2), [&] { return started == jobs; });
                lock.unlock();
                ended.add();
            });
        ASSERT_TRUE(ended.waitFor(jobs));
        std::lock_guard lock(mutex);
        EXPECT_EQ(started, jobs);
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
