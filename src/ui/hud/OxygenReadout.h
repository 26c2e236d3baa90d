#pragma once
// The oxygen saturation read-out: its text, colour and, at or below the lesson's low alarm, its blinking.
#include <cstdint>
#include <string>

namespace zemora {

struct OxygenDisplay {
    std::string text;
    std::string colour;  // "AARRGGBB"
    bool visible = true;
};

constexpr const char* kOxygenNormalColour = "FFFFFF00";
constexpr const char* kOxygenAlarmColour = "FFFF4040";

// `percent` 0 (no reading yet) shows "-  -"; an alarm blinks on the millisecond tick: shown for the first
// 750 ms of every second. A value that is not a number shows as no reading.
OxygenDisplay oxygenDisplay(float percent, int lowAlarm, std::int64_t tickMs);

} // namespace zemora
