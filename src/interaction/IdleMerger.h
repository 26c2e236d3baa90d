#pragma once
// Prepares one frame's events for the session recording: a frame with events or scope motion is preceded by a
// pose-sample marker (4001) and by the idle event collected so far; a frame without either only adds its time to
// one pending idle event (10001), so idle frames cost a list entry instead of an event each.
#include "interaction/EventQueue.h"

#include <array>
#include <cstdint>

namespace zemora {

// Tip position (x, y, z) and orientation (w, x, y, z).
using TipPose = std::array<float, 7>;

class IdleMerger {
public:
    void merge(EventList& events, std::int64_t sessionMs, const TipPose& pose);
    bool hasPendingIdle() const { return mPendingIdle != nullptr; }

private:
    EventPtr mPendingIdle;
    TipPose mLastPose{};
    bool mHavePose = false;
};

} // namespace zemora
