#include "interaction/RateLimitedSlot.h"

namespace zemora {

RateLimitedSlot::RateLimitedSlot(std::int64_t intervalMicroseconds)
    : mInterval(intervalMicroseconds)
{
}

void RateLimitedSlot::setPending(EventPtr event)
{
    mPending = std::move(event);
}

void RateLimitedSlot::touch(std::int64_t now)
{
    mLast = now;
}

void RateLimitedSlot::makeDue()
{
    mDue = true;
}

bool RateLimitedSlot::postIfDue(std::int64_t now, const std::function<void(EventPtr)>& post)
{
    // A session clock set back (playback seek, new session) must not hold the value back for the lost time.
    if (now < mLast)
        mLast = now;
    if (!mPending || (!mDue && now - mLast < mInterval))
        return false;
    mDue = false;
    mLast = now;
    post(std::make_unique<QueuedEvent>(*mPending));
    return true;
}

} // namespace zemora
