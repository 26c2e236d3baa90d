#pragma once
// A session recorder that captures slower than the session ran: it starts `behindMicros` behind the ended
// session and makes up `catchUpPerSecond` of it per second of wall time (0: never catches up).
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace zemora::test {

class SlowRecorder {
public:
    SlowRecorder(std::int64_t behindMicros, double catchUpPerSecond)
        : mBehind(behindMicros), mCatchUpPerSecond(catchUpPerSecond)
    {
    }

    // What it has not captured yet at `elapsed` after the session ended.
    std::int64_t behindMicros(std::chrono::steady_clock::duration elapsed) const
    {
        const double seconds = std::chrono::duration<double>(elapsed).count();
        return std::max<std::int64_t>(0, mBehind - std::int64_t(seconds * mCatchUpPerSecond));
    }

private:
    std::int64_t mBehind;
    double mCatchUpPerSecond;
};

} // namespace zemora::test
