#pragma once
// The end of a session waits for the recorder to capture the session up to its last moment before the results
// are shown and the recording is saved. The wait is asked once per frame, so the window keeps drawing; it looks
// again in steps of a second (with a log line for each) and gives up after a few steps, with a warning, so a
// recorder that has stopped cannot hold the trainee's results back.
#include <chrono>
#include <cstdint>

namespace zemora {

class RecorderWait {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kStepMs = 1000;
    static constexpr int kMaxSteps = 5;

    enum class State { Idle, Waiting, CaughtUp, GaveUp };

    // The session ended at `now`.
    void start(Clock::time_point now);
    // One look: `behindMicros` is how much of the session the recorder has not captured yet (0: none). Idle
    // before start; CaughtUp or GaveUp ends the wait (and stays until the next start).
    State poll(std::int64_t behindMicros, Clock::time_point now);
    State state() const { return mState; }

private:
    State mState = State::Idle;
    Clock::time_point mStart;
    int mStepsLogged = 0;
};

} // namespace zemora
