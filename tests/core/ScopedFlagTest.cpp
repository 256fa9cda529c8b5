// The guard of the commands that must not run twice: every way out of the
// guarded scope gives the flag back its earlier value.

#include "core/ScopedFlag.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A command as the windows write them: refused while it runs, with early
// returns on its error paths.
struct Command {
    bool running = false;
    bool sawItselfRunning = false;
    int runs = 0;

    void run(int failAt, bool reenter) {
        if (running) return;
        ScopedFlag guard(running);
        ++runs;
        sawItselfRunning = running;
        if (reenter) run(0, false); // a handler reached through DoEvents
        if (failAt == 1) return;
        if (failAt == 2) throw std::runtime_error("disk error");
    }
};

TEST(ScopedFlag, EveryExitPathGivesTheFlagBack) {
    for (int failAt : {0, 1, 2}) {
        Command c;
        try {
            c.run(failAt, true);
        } catch (const std::runtime_error&) {
            EXPECT_EQ(failAt, 2);
        }
        EXPECT_TRUE(c.sawItselfRunning) << failAt;
        EXPECT_EQ(c.runs, 1) << "a second run while the first ran, exit " << failAt;
        EXPECT_FALSE(c.running) << "locked after exit " << failAt;
        c.run(0, false);
        EXPECT_EQ(c.runs, 2) << "refused after exit " << failAt;
    }
}

TEST(ScopedFlag, ReleaseHandsOverAndTheScopeEndLeavesTheFlagAlone) {
    bool flag = false;
    {
        ScopedFlag guard(flag);
        guard.release();
        EXPECT_FALSE(flag);
        // The next command takes the flag; the end of this scope must not
        // take it away from it.
        flag = true;
    }
    EXPECT_TRUE(flag);
}

TEST(ScopedFlag, ClearedForAnInnerCommandAndSetAgainAfterIt) {
    bool closing = false;
    {
        ScopedFlag outer(closing);
        {
            ScopedFlag inner(closing, false);
            EXPECT_FALSE(closing);
        }
        EXPECT_TRUE(closing);
    }
    EXPECT_FALSE(closing);
}

} // namespace
