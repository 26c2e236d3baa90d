// The output level's pulse and steady requests as the HID thread evaluates them.
#include "device/OutputLevel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zemora {
namespace {

using Clock = OutputLevel::Clock;
using Writes = std::vector<std::pair<int, int>>;

// Collects each (level, duration) pair the writer is called with. The returned writer captures
// this, so the Recorder must outlive every evaluate call that uses it.
struct Recorder {
    Writes writes;
    OutputLevel::Writer writer()
    {
        return [this](uint16_t level, uint16_t duration) { writes.emplace_back(level, duration); };
    }
};

TEST(OutputLevel, InitialRequestsSendLevelZeroThenStop)
{
    // A fresh output first sends level 0 with duration 1000, then a stop (0, 0) once a millisecond
    // has passed; after that an idle output sends nothing, even when the tick flag is true.
    OutputLevel output(0.0f, 1.2f);
    Recorder r;
    const Clock::time_point t0 = Clock::now();
    output.evaluate(false, t0, r.writer());
    EXPECT_EQ(r.writes, (Writes{{0, 1000}}));
    output.evaluate(false, t0, r.writer()); // the pulse's millisecond has not passed
    EXPECT_EQ(r.writes.size(), 1u);
    output.evaluate(false, t0 + std::chrono::milliseconds(1), r.writer());
    EXPECT_EQ(r.writes, (Writes{{0, 1000}, {0, 0}}));
    output.evaluate(true, t0 + std::chrono::milliseconds(200), r.writer());
    EXPECT_EQ(r.writes.size(), 2u) << "idle requests send nothing";
}

TEST(OutputLevel, LevelScalesTheRangeAndClamps)
{
    OutputLevel output(1.0f, 3.0f);
    // level maps 0..1 onto the configured range, then scales so that 5 becomes 65535. With range
    // 1..3, an input of 0.5 gives 2, and 2 × 65535 / 5 = 26214; results outside 0..65535 are
    // clamped.
    EXPECT_EQ(output.level(0.0f), 13107);
    EXPECT_EQ(output.level(0.5f), 26214);
    EXPECT_EQ(output.level(1.0f), 39321);
    EXPECT_EQ(output.level(-5.0f), 0);
    EXPECT_EQ(output.level(10.0f), 65535);
    EXPECT_EQ(OutputLevel(-1.0f, 9.0f).level(1.0f), 65535) << "range clamped to 0..5";
}

TEST(OutputLevel, SteadyRepeatsEveryTickAfterThePulseEnds)
{
    OutputLevel output(0.0f, 5.0f);
    Recorder r;
    Clock::time_point t = Clock::now();
    output.evaluate(false, t, r.writer());
    // Lets the initial level-zero request and its stop go out and then drops them, so only the
    // requests below are recorded.
    t += std::chrono::milliseconds(5);
    output.evaluate(false, t, r.writer());
    r.writes.clear();

    output.setPulse(1.0f, 300);
    output.setSteady(0.2f);
    output.evaluate(false, t, r.writer());
    // Full level for range 0..5 is 65535, and the written duration is the 300 ms pulse plus 1000.
    // The steady request is held back while the pulse runs.
    EXPECT_EQ(r.writes, (Writes{{65535, 1300}}));
    output.evaluate(true, t + std::chrono::milliseconds(100), r.writer());
    EXPECT_EQ(r.writes.size(), 1u) << "steady waits for the pulse";
    // Once the pulse has ended, the steady level goes out without a tick (0.2 × 65535 = 13107);
    // later repeats need the tick flag to be true.
    output.evaluate(false, t + std::chrono::milliseconds(301), r.writer());
    EXPECT_EQ(r.writes.back(), std::make_pair(13107, 1000));
    output.evaluate(false, t + std::chrono::milliseconds(350), r.writer());
    EXPECT_EQ(r.writes.size(), 2u) << "no tick, no repeat";
    output.evaluate(true, t + std::chrono::milliseconds(400), r.writer());
    EXPECT_EQ(r.writes.size(), 3u);
}

TEST(OutputLevel, ZeroRangeSendsNothing)
{
    // With an empty range nothing is written, not even the initial level-zero request.
    OutputLevel output(0.0f, 0.0f);
    Recorder r;
    output.setPulse(1.0f, 100);
    output.evaluate(true, Clock::now(), r.writer());
    EXPECT_TRUE(r.writes.empty());
}

} // namespace
} // namespace zemora
