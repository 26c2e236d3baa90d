#pragma once
// What the decoder remembers between reports; every device log data row shows all of it.
#include <string>

namespace zemora {

constexpr int kAngleUnknown = -4241;  // no XY report seen yet
constexpr int kAngleNoTube = -4242;   // no tube in the handset
constexpr int kAngleSignal = -4244;   // the state that raises signal 1

struct DecodingState {
    int lastAngle = kAngleUnknown;
    bool inserted = false;
    int rawX = 0, rawY = 0, quality = 0;
    std::string leds;
    float insertionStep = 0, rotationStep = 0;
    float insertionTotal = 0, rotationTotal = 0;
    int lastLever = 0;
    bool buttons[4] = {false, false, false, false};
    int lastPressure = 0;
};

} // namespace zemora
