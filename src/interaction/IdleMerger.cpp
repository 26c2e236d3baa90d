#include "interaction/IdleMerger.h"

#include "content/EventCodes.h"

namespace zemora {

void IdleMerger::merge(EventList& events, std::int64_t sessionMs, const TipPose& pose)
{
    const bool moved = !mHavePose || pose != mLastPose;
    if (!events.empty() || moved) {
        events.push_front(makeEvent(event::kPoseSample, kSourceSimulation, std::int32_t(sessionMs)));
        if (mPendingIdle)
            events.push_front(std::move(mPendingIdle));
        mLastPose = pose;
        mHavePose = true;
        return;
    }
    if (!mPendingIdle)
        mPendingIdle = makeEvent(event::kIdle, kSourceSimulation, IdleTimes{});
    std::get<IdleTimes>(mPendingIdle->payload).push_back(sessionMs);
}

} // namespace zemora
