#pragma once
// Holds the latest value of a quickly changing quantity (saturation, lens fog) as a pending event and lets it
// out at most once per interval of session time, so the recording is not flooded.
#include "interaction/QueuedEvent.h"

#include <cstdint>
#include <functional>

namespace zemora {

class RateLimitedSlot {
public:
    explicit RateLimitedSlot(std::int64_t intervalMicroseconds);

    // Replaces the pending event (the old one is deleted).
    void setPending(EventPtr event);
    const QueuedEvent* pending() const { return mPending.get(); }
    // Records `now` as the last emission.
    void touch(std::int64_t now);
    // The next check posts the pending event regardless of the interval.
    void makeDue();
    // Hands a copy of the pending event to `post` when the interval has passed since the last emission (the
    // pending event stays, so the value keeps being recorded once per interval); true if it posted.
    bool postIfDue(std::int64_t now, const std::function<void(EventPtr)>& post);

private:
    std::int64_t mInterval;
    std::int64_t mLast = 0;
    bool mDue = false;
    EventPtr mPending;
};

} // namespace zemora
