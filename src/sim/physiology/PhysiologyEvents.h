// What the physiology tells the rest of the simulator. The frame listener implements it by posting queued events
// (oxygen alarm 1005, deep-breath start 4007, blood contact 8001, saliva contact 8002) and by releasing the
// "DeepBreath" button; tests implement it by recording the calls.
#pragma once

#include <cstdint>

#include "sim/Vec3d.h"

namespace zemora {

class PhysiologyEvents {
public:
    virtual ~PhysiologyEvents() = default;

    virtual void postOxygenAlarm() = 0;
    // The session time in whole milliseconds at which the requested deep breath starts.
    virtual void postDeepBreathStart(std::int32_t sessionMilliseconds) = 0;
    // The contact vector: the unit mean wall normal times the contact depth.
    virtual void postBloodContact(const Vec3d& contact) = 0;
    virtual void postSalivaContact(const Vec3d& contact) = 0;
    // The deep breath is over and the regular cycle resumes; the deep-breath button is released.
    virtual void deepBreathEnded() = 0;
};

} // namespace zemora
