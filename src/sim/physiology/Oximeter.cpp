#include "sim/physiology/Oximeter.h"

#include <algorithm>
#include <cmath>

#include "sim/physiology/OxygenSaturationModel.h"

namespace zemora {

namespace {
constexpr double kAlarmInterval = 0.5;  // seconds
}

float oximeterPitch(float saturation)
{
    return std::max(2.0f - (100.0f - saturation) * 0.04f, 1.0f);
}

void Oximeter::update(double now, float saturation, int lowAlarm, float heartbeatPeriod, float volume,
                      bool soundEnabled)
{
    if (!soundEnabled)
        return;
    if (!isSaturationLow(lowAlarm, saturation)) {
        // The first frame after each heartbeat period boundary beeps.
        if (now - mLastBeepTime > std::fmod(now, static_cast<double>(heartbeatPeriod))) {
            mSound.play(kBeepSound, volume, oximeterPitch(saturation));
            mLastBeepTime = now;
        }
    } else if (now - mLastBeepTime > kAlarmInterval) {
        mSound.play(kAlarmSound, volume, 1.0f);
        mLastBeepTime = now;
    }
}

} // namespace zemora
