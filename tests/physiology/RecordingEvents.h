// Records what the physiology posts, for the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/physiology/PhysiologyEvents.h"

namespace zemora::test {

class RecordingEvents : public PhysiologyEvents {
public:
    void postOxygenAlarm() override { ++oxygenAlarms; }
    void postDeepBreathStart(std::int32_t ms) override { deepBreathStarts.push_back(ms); }
    void postBloodContact(const Vec3d& v) override { blood.push_back(v); }
    void postSalivaContact(const Vec3d& v) override { saliva.push_back(v); }
    void deepBreathEnded() override { ++deepBreathEnds; }

    int oxygenAlarms = 0;
    int deepBreathEnds = 0;
    std::vector<std::int32_t> deepBreathStarts;
    std::vector<Vec3d> blood;
    std::vector<Vec3d> saliva;
};

} // namespace zemora::test
