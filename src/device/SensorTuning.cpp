/*
 * Tunes the optical sensor by binary search over 48 steps. Each probe sets a sensor setting and
 * checks for half a second that XY reports still say the tube is out. It then averages their
 * surface quality over the next half second. The search records each measured quality so the
 * chosen setting's quality can seed the threshold. runSensorTuning repeats the whole search every
 * 100 ms until one finishes with the tube still out, publishing the setting, or -1 while failing,
 * to the optional status.
 */
#include "device/SensorTuning.h"

#include "device/Bronchoscope.h"
#include "device/Calibration.h"
#include "device/DecodingState.h"
#include "device/HandsetStatus.h"
#include "device/ReportCatalogue.h"

#include <chrono>
#include <map>
#include <thread>

namespace zemora {

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// True while an XY report says the tube is out; a missing report counts as a failure.
bool tubeOut(Bronchoscope& device, int* quality)
{
    auto xy = device.requestReport(report::kXy, nullptr, 0, 0.1);
    // Any other value in field 120, including a real insertion angle, counts as tube in.
    if (!xy || xy->get_cshort(120) != kAngleNoTube)
        return false;
    if (quality)
        *quality = xy->get_cubyte(119);
    return true;
}

// The mean surface quality at one setting over the second half of a one-second window; -1 on failure.
int measure(Bronchoscope& device, int setting)
{
    device.setSensorSetting(setting);
    const Clock::time_point start = Clock::now();
    device.flush();
    do {
        if (!tubeOut(device, nullptr))
            return -1;
    } while (msSince(start) <= 500);
    device.flush();
    long long sum = 0, count = 0;
    for (;;) {
        int quality = 0;
        if (!tubeOut(device, &quality))
            return -1;
        sum += quality;
        ++count;
        // count is at least 1 here because a sample is added before the time check, so the
        // division always has a divisor.
        if (msSince(start) > 1000)
            return static_cast<int>(sum / count);
    }
}

} // namespace

bool searchSensorSetting(Bronchoscope& device, TuningResult& result)
{
    std::map<int, int> qualities;
    int low = 0, high = 48;
    while (low < high) {
        const int mid = (low + high) / 2;
        // Steps 0 to 47 map to settings 256 to 12288; the first probe is step 24, setting 6400.
        const int setting = (mid + 1) * 256;
        const int quality = measure(device, setting);
        if (quality < 0)
            return false;
        qualities[setting] = quality;
        if (quality > 20)
            high = mid;
        else
            low = mid + 1;
    }
    // If no probe passed 20, low ends at 48 and the setting is 12544, which was never measured, so
    // its quality reads as 0.
    result.setting = (low + 1) * 256;
    device.setSensorSetting(result.setting);
    auto it = qualities.find(result.setting);
    result.quality = it == qualities.end() ? 0 : it->second;
    return true;
}

void runSensorTuning(Bronchoscope& device, CalibrationRecord& cal, HandsetStatus* status)
{
    for (;;) {
        if (cal.sensorSetting == -1 && tubeOut(device, nullptr)) {
            cal.sensorSetting = 0;
            if (status)
                status->publishSensorSetting(0);
        }
        TuningResult result;
        if (searchSensorSetting(device, result)) {
            cal.sensorSetting = result.setting;
            // The threshold sits 10 above the quality measured at the chosen setting.
            cal.threshold = result.quality + 10;
            if (status)
                status->publishSensorSetting(result.setting);
            return;
        }
        cal.sensorSetting = -1;
        if (status)
            status->publishSensorSetting(-1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace zemora
