/*
 * Checks SessionClock against a fake time source that moves only when a test adds to
 * FakeTime::now, so every reading is exact: only resumed spans count, and elapsed() returns what
 * the last update() cached.
 */
#include "interaction/SessionClock.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

struct FakeTime {
    std::int64_t now = 1000000;
    SessionClock::Now source()
    {
        // The lambda holds this FakeTime's address, so the FakeTime must outlive the clock; each
        // test declares it first.
        return [this] { return now; };
    }
};

TEST(SessionClock, RunsOnlyBetweenResumeAndPause)
{
    FakeTime time;
    SessionClock clock(time.source());
    EXPECT_TRUE(clock.isZero());
    time.now += 500;
    EXPECT_EQ(clock.elapsed(), 0);

    clock.resume();
    time.now += 2500;
    EXPECT_FALSE(clock.isZero());
    clock.pause();
    time.now += 7000; // paused time does not count
    clock.resume();
    clock.resume(); // a second resume does not restart the running part
    time.now += 1000;
    clock.update();
    // Counted spans: 2500 before the pause plus 1000 after resuming is 3500, and 3500 / 1000
    // truncates to 3 ms.
    EXPECT_EQ(clock.elapsed(), 3500);
    EXPECT_EQ(clock.elapsedMilliseconds(), 3);

    clock.reset();
    EXPECT_TRUE(clock.isZero());
    EXPECT_FALSE(clock.isRunning());
}

TEST(SessionClock, UpdateFreezesTheReadingForTheFrame)
{
    FakeTime time;
    SessionClock clock(time.source());
    clock.resume();
    time.now += 10000;
    clock.update();
    time.now += 5000;
    EXPECT_EQ(clock.elapsed(), 10000);
    clock.update();
    EXPECT_EQ(clock.elapsed(), 15000);
}

TEST(SessionClock, SetElapsedRestartsTheRunningPartAndRoundsTheReading)
{
    FakeTime time;
    SessionClock clock(time.source());
    clock.resume();
    time.now += 90000;
    clock.setElapsed(42789);
    EXPECT_EQ(clock.elapsed(), 42000); // cached reading in whole milliseconds
    time.now += 1000;
    clock.update();
    // The full 42789 survives the rounding; the 90000 run before setElapsed is dropped and the
    // 1000 since adds on.
    EXPECT_EQ(clock.elapsed(), 43789);

    clock.pause();
    clock.setElapsed(5000);
    time.now += 1000;
    clock.update();
    EXPECT_EQ(clock.elapsed(), 5000);
}

} // namespace
} // namespace zemora
