// The end of a session waits for a slow recorder frame by frame: every look returns at once (the window keeps
// drawing), the wait is logged once per second waited, and a recorder that never catches up is given up on after
// the bound with a warning, so the results are shown all the same.
#include "ui/menus/RecorderWait.h"

#include "platform/LogCapture.h"
#include "support/SlowRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace zemora {
namespace {

using namespace std::chrono_literals;
using State = RecorderWait::State;

constexpr auto kFrame = 16ms;

int linesWith(const LogCapture& log, const std::string& part)
{
    const std::vector<std::string> lines = log.lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

struct WaitOutcome {
    State state = State::Idle;
    int frames = 0;                      // frames drawn while waiting, the last look included
    std::chrono::milliseconds waited{0}; // from the end to the last look
};

// Drives the wait as the GUI does: one look per frame of a simulated 60 frames a second, until the wait ends or
// far past its bound.
WaitOutcome waitFor(const test::SlowRecorder& recorder)
{
    RecorderWait wait;
    const RecorderWait::Clock::time_point end{};
    wait.start(end);
    WaitOutcome out;
    for (auto elapsed = RecorderWait::Clock::duration::zero(); elapsed < 20s; elapsed += kFrame) {
        ++out.frames;
        out.state = wait.poll(recorder.behindMicros(elapsed), end + elapsed);
        out.waited = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
        if (out.state != State::Waiting)
            break;
    }
    return out;
}

TEST(RecorderWait, WaitsFrameByFrameAndGivesUpAtItsBound)
{
    struct Case {
        const char* rule;
        std::int64_t behindMicros;
        double catchUpPerSecond;
        State state;
        long long waitedMs; // when the wait ended, to within one frame
        int waitingLines;   // one per whole second waited
        int caughtUpLines;
        int warnings;
    };
    const Case cases[] = {
        {"a recorder already caught up ends the wait at the first look", 0, 0.0, State::CaughtUp, 0, 0, 0, 0},
        {"a recorder 2.5 s behind catching up in real time is waited for", 2'500'000, 1e6, State::CaughtUp, 2500, 2,
         1, 0},
        {"caught up just inside the bound", 4'900'000, 1e6, State::CaughtUp, 4900, 4, 1, 0},
        {"a recorder that never catches up is given up after five seconds", 3'000'000, 0.0, State::GaveUp, 5000, 4,
         0, 1},
        {"a recorder too slow to catch up in time is given up too", 60'000'000, 1e6, State::GaveUp, 5000, 4, 0, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const WaitOutcome out = waitFor(test::SlowRecorder(c.behindMicros, c.catchUpPerSecond));
        EXPECT_EQ(out.state, c.state) << c.rule;
        EXPECT_NEAR(double(out.waited.count()), double(c.waitedMs), 16.0) << c.rule;
        // The window drew about 60 frames for every second waited: no look blocked.
        EXPECT_NEAR(double(out.frames), double(c.waitedMs) / 16.0 + 1.0, 2.0) << c.rule;
        EXPECT_EQ(linesWith(log, "waiting for the recorder"), c.waitingLines) << c.rule;
        EXPECT_EQ(linesWith(log, "the recorder caught up"), c.caughtUpLines) << c.rule;
        EXPECT_EQ(linesWith(log, "did not catch up"), c.warnings) << c.rule;
    }
}

TEST(RecorderWait, EndsOnceAndStartsAfreshForTheNextSession)
{
    LogCapture log;
    RecorderWait wait;
    const RecorderWait::Clock::time_point t0{};
    EXPECT_EQ(wait.poll(1'000'000, t0), State::Idle) << "nothing is waited for before a session ends";

    wait.start(t0);
    EXPECT_EQ(wait.poll(1'000'000, t0 + 6s), State::GaveUp);
    EXPECT_EQ(wait.poll(0, t0 + 7s), State::GaveUp) << "an ended wait stays ended";
    EXPECT_EQ(wait.poll(1'000'000, t0 + 60s), State::GaveUp);
    EXPECT_EQ(linesWith(log, "did not catch up"), 1) << "the warning is written once";

    wait.start(t0 + 100s);
    EXPECT_EQ(wait.poll(1'000'000, t0 + 100s + 500ms), State::Waiting) << "the next session's wait has its own bound";
    EXPECT_EQ(wait.poll(0, t0 + 101s), State::CaughtUp);
}

} // namespace
} // namespace zemora
