/*
 * After each run, a connected session resets the delay to one step, and an error then adds 1 or
 * 101 steps, up to each mode's cap.
 */
#include "device/RetryPolicy.h"

#include <algorithm>

namespace zemora {

void RetryPolicy::afterRun(int result, bool wasConnected, bool hardwareMode)
{
    if (wasConnected)
        mDelay = 1;
    if (result == 1)
        mDelay = hardwareMode ? std::min(kHardwareModeMax, mDelay + 1) : std::min(kMouseModeMax, mDelay + 101);
}

} // namespace zemora
