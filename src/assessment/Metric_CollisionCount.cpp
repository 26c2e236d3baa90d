/*
 * Counts collisions from per-frame tip pressure. start records the insertion depth and clears the
 * threshold. sample counts a hit when the pressure exceeds a decaying threshold while the
 * insertion grows. value reports the total and the hits made with the tip inside closed vocal
 * cords.
 */
#include "assessment/Metric_CollisionCount.h"

#include <algorithm>

#include "assessment/MetricValues.h"

namespace zemora {

namespace {
constexpr float kMinimumThreshold = 0.25f;
}

Metric_CollisionCount::Metric_CollisionCount()
    : Metric(6, kValueCollisionTotal, kValueCollisionThroughVocals + 1)
{
}

void Metric_CollisionCount::start()
{
    mInsertion = scope().insertion;
    mThreshold = 0.0f;
}

void Metric_CollisionCount::sample(float frameSeconds)
{
    const ScopeFrameState& s = scope();
    // The threshold falls by one per second of frame time but never below 0.25. For example, after
    // a hit at pressure 0.5 the threshold is 1.0, and it is back at 0.25 after 0.75 s.
    mThreshold = std::max(mThreshold - frameSeconds, kMinimumThreshold);
    if (s.tipPressure > mThreshold && s.insertion > mInsertion) {
        ++mCount;
        // Doubling the threshold keeps one sustained press from counting again on every following
        // frame.
        mThreshold = 2.0f * s.tipPressure;
        if (s.tipInsideVocalCords && s.vocalCordsClosed)
            ++mThroughVocals;
    }
    // The depth is stored every frame, so only growth since the previous frame counts as
    // inserting.
    mInsertion = s.insertion;
}

float Metric_CollisionCount::value(int valueId) const
{
    switch (valueId) {
    case kValueCollisionTotal: return static_cast<float>(mCount);
    case kValueCollisionThroughVocals: return static_cast<float>(mThroughVocals);
    default: return Metric::value(valueId);
    }
}

}  // namespace zemora
