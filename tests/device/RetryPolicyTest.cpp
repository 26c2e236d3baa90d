// The pause between connection attempts after each kind of run.
#include "device/RetryPolicy.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// Counts the times waitAnotherStep returns true before it returns false, which is when the policy
// allows the next attempt.
int stepsUntilAttempt(RetryPolicy& policy)
{
    int steps = 0;
    while (policy.waitAnotherStep())
        ++steps;
    return steps;
}

// A fresh policy, with no run behind it, waits exactly one step before its first attempt.
TEST(RetryPolicy, FirstAttemptAfterOneStep)
{
    RetryPolicy policy;
    EXPECT_EQ(stepsUntilAttempt(policy), 1);
}

TEST(RetryPolicy, DelayAfterRuns)
{
    struct Case {
        const char* what;
        int startDelayFailures; // failed runs before the one under test (hardware mode as below)
        int result;
        bool connected;
        bool hardware;
        int delay;
    };
    // Hardware failures wait 1 + failures steps (1 gives 2, 5 give 6) up to 40; mouse mode waits
    // 102 after one failure, up to 600; result 0 without connecting leaves the delay as it was; a
    // connected run restarts the count, to 1 on result 0 and to one failure's delay on result 1.
    const Case cases[] = {
        {"failure in hardware mode", 0, 1, false, true, 2},
        {"fifth failure in hardware mode", 4, 1, false, true, 6},
        {"failures cap at 4 s in hardware mode", 60, 1, false, true, 40},
        {"failure in mouse mode", 0, 1, false, false, 102},
        {"failures cap at 60 s in mouse mode", 10, 1, false, false, 600},
        {"failed connect keeps the delay", 3, 0, false, true, 4},
        {"normal end after connecting resets", 30, 0, true, true, 1},
        {"unplug after connecting restarts from 1", 30, 1, true, true, 2},
        {"unplug after connecting in mouse mode", 5, 1, true, false, 102},
    };
    for (const Case& c : cases) {
        RetryPolicy policy;
        // The earlier failures use the case's mode, so a mouse-mode case builds up mouse-mode
        // delays.
        for (int i = 0; i < c.startDelayFailures; ++i)
            policy.afterRun(1, false, c.hardware);
        policy.afterRun(c.result, c.connected, c.hardware);
        EXPECT_EQ(policy.delaySteps(), c.delay) << c.what;
    }
    RetryPolicy policy;
    policy.afterRun(1, false, true);
    // The first call drains the wait already pending, and the second checks that a fresh wait
    // lasts delaySteps, here 2 after one hardware failure.
    stepsUntilAttempt(policy);
    EXPECT_EQ(stepsUntilAttempt(policy), 2) << "the wait follows the delay";
}

} // namespace
} // namespace zemora
