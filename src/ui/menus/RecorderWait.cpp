/*
 * Tracks one wait for the recorder after a session ends. start records when the wait began; each
 * poll counts the whole one-second steps since then to decide whether to keep waiting, log
 * progress or give up.
 */
#include "ui/menus/RecorderWait.h"

#include "platform/Log.h"

namespace zemora {

void RecorderWait::start(Clock::time_point now)
{
    mState = State::Waiting;
    mStart = now;
    mStepsLogged = 0;
}

RecorderWait::State RecorderWait::poll(std::int64_t behindMicros, Clock::time_point now)
{
    if (mState != State::Waiting)
        return mState;
    // This check comes before the time check, so a recorder that has caught up wins even when the
    // time limit has already passed.
    if (behindMicros <= 0) {
        if (mStepsLogged > 0)
            logFormat("Info: the recorder caught up with the session after %d s", mStepsLogged);
        mState = State::CaughtUp;
        return mState;
    }
    const long long waitedMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - mStart).count();
    // Whole seconds only, so 2.7 s waited gives 2. A log line is written only when this passes the
    // last logged step, and at 5 steps the wait ends.
    const int steps = int(waitedMs / kStepMs);
    if (steps >= kMaxSteps) {
        logFormat("Warning: the recorder did not catch up with the session within %d s; the recording misses its "
                  "last %lld ms",
                  kMaxSteps * kStepMs / 1000, static_cast<long long>(behindMicros / 1000));
        mState = State::GaveUp;
        return mState;
    }
    if (steps > mStepsLogged) {
        mStepsLogged = steps;
        logFormat("Info: waiting for the recorder: %lld ms of the session not captured yet",
                  static_cast<long long>(behindMicros / 1000));
    }
    return mState;
}

} // namespace zemora
