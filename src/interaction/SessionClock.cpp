#include "interaction/SessionClock.h"

#include <chrono>

namespace zemora {

SessionClock::SessionClock()
    : SessionClock([] {
          return std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      })
{
}

SessionClock::SessionClock(Now now)
    : mNow(std::move(now))
{
    reset();
}

void SessionClock::reset()
{
    mStart.reset();
    mAccumulated = 0;
    mCached = 0;
}

void SessionClock::resume()
{
    if (!mStart)
        mStart = mNow();
}

void SessionClock::pause()
{
    if (!mStart)
        return;
    mAccumulated += mNow() - *mStart;
    mStart.reset();
}

void SessionClock::update()
{
    mCached = live();
}

std::int64_t SessionClock::elapsed() const
{
    return mCached ? *mCached : live();
}

bool SessionClock::isZero() const
{
    return live() == 0;
}

void SessionClock::setElapsed(std::int64_t microseconds)
{
    if (mStart)
        mStart = mNow();
    mAccumulated = microseconds;
    mCached = microseconds / 1000 * 1000;
}

std::int64_t SessionClock::live() const
{
    return mAccumulated + (mStart ? mNow() - *mStart : 0);
}

} // namespace zemora
