/*
 * Drives a timed slide: start or toggle records the move and its start time, and advance, called
 * each frame, turns elapsed time into a pixel offset and switches to the end state once the span
 * is covered.
 */
#include "ui/hud/Slide.h"

#include <algorithm>
#include <cmath>

namespace zemora {

void Slide::start(State moving, std::int64_t nowMs)
{
    if (moving < kMovingBack || moving > kMovingAwayWithTab)
        return;
    mState = moving;
    mStartMs = nowMs;
}

bool Slide::toggle(std::int64_t nowMs)
{
    if (mState == kHome)
        start(kMovingAway, nowMs);
    else if (mState == kAway)
        start(kMovingBack, nowMs);
    else
        return false;
    return true;
}

Slide::Frame Slide::advance(std::int64_t nowMs, int span)
{
    if (!moving())
        return {restingOffset(span), false};
    span = std::max(span, 0);
    // A clock that went back counts as no time gone.
    const double elapsedMs = double(std::max<std::int64_t>(nowMs - mStartMs, 0));
    // The distance is capped at the span; for example, span 300 at 0.005 per ms after 100 ms gives
    // 150 px, and from 200 ms on the move lands.
    const double distance = std::min(double(span) * mSpanPerMs * elapsedMs, double(span));
    const int covered = int(std::trunc(distance));
    const bool away = mState == kMovingAway || mState == kMovingAwayWithTab;
    Frame frame{away ? covered : span - covered, false};
    if (distance >= double(span)) {
        switch (mState) {
        case kMovingAway: mState = kAway; break;
        case kMovingAwayWithTab: mState = kAwayWithTab; break;
        // Both kMovingBack and kMovingBackWithTab end at home.
        default: mState = kHome; break;
        }
        frame.landed = true;
    }
    return frame;
}

} // namespace zemora
