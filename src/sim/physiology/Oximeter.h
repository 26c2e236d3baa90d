// The oximeter's sound: a beep once per heartbeat whose pitch falls with the saturation, or an alarm twice a
// second while the saturation is low. The frame listener calls `update` every frame of a session.
#pragma once

#include "resources/SoundDevice.h"

namespace zemora {

class Oximeter {
public:
    static constexpr const char* kBeepSound = "OximeterBeep";
    static constexpr const char* kAlarmSound = "OximeterAlarm";

    explicit Oximeter(SoundDevice& sound) : mSound(sound) {}

    // now: session seconds; saturation: the displayed value in percent; heartbeatPeriod: the checked period of the
    // "Heartbeat" channel (above 0); volume: the factor of the volume level (0 plays nothing). With sound
    // disabled nothing plays and the beep timing stands still.
    void update(double now, float saturation, int lowAlarm, float heartbeatPeriod, float volume, bool soundEnabled);

    double lastBeepTime() const { return mLastBeepTime; }

private:
    SoundDevice& mSound;
    double mLastBeepTime = 0.0;
};

// The beep's pitch: 2.0 at 100 %, one octave lower (1.0) at 75 % and below.
float oximeterPitch(float saturation);

} // namespace zemora
