#include "ui/hud/OxygenReadout.h"

#include <cmath>
#include <cstdio>

namespace zemora {

OxygenDisplay oxygenDisplay(float percent, int lowAlarm, std::int64_t tickMs)
{
    OxygenDisplay shown;
    shown.colour = kOxygenNormalColour;
    if (!std::isfinite(percent) || percent == 0.0f) {
        shown.text = "-  -";
        return shown;
    }
    // Truncated, as the monitor shows whole percent; the reading lies in 0..100, so the cast cannot overflow.
    const int whole = int(std::trunc(std::fmin(std::fmax(percent, -1000.0f), 1000.0f)));
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", whole);
    shown.text = text;
    if (percent > 0.0f && whole <= lowAlarm) {
        shown.colour = kOxygenAlarmColour;
        const std::int64_t phase = ((tickMs % 1000) + 1000) % 1000;
        shown.visible = phase < 750;
    }
    return shown;
}

} // namespace zemora
