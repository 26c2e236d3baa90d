#pragma once
// The session stopwatch (microsecond resolution). `update` caches a reading once per frame so that every subsystem
// sees the same session time during a frame.
#include <cstdint>
#include <functional>
#include <optional>

namespace zemora {

class SessionClock {
public:
    using Now = std::function<std::int64_t()>; // microseconds on a steady clock

    SessionClock();
    explicit SessionClock(Now now);

    void reset();
    void resume();
    void pause();
    void update();
    std::int64_t elapsed() const; // microseconds
    std::int64_t elapsedMilliseconds() const { return elapsed() / 1000; }
    bool isZero() const;
    bool isRunning() const { return mStart.has_value(); }
    void setElapsed(std::int64_t microseconds);

private:
    std::int64_t live() const;

    Now mNow;
    std::optional<std::int64_t> mStart;
    std::int64_t mAccumulated = 0;
    std::optional<std::int64_t> mCached;
};

} // namespace zemora
