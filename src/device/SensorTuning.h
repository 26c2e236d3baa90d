#pragma once
// The optical-sensor tuning of one firmware: with the tube out of the handset, find the lowest sensor setting
// whose surface quality passes 20 by binary search over 48 steps, and keep a quality threshold 10 above it.
namespace zemora {

class Bronchoscope;
class HandsetStatus;
struct CalibrationRecord;

struct TuningResult {
    int setting = 0;
    int quality = 0;
};

// Runs until the tuning succeeds (the tube may still be inserted: it then retries every 100 ms) or the
// stop flag ends it with ConnectionStopped. Stores the setting and threshold in the calibration.
void runSensorTuning(Bronchoscope& device, CalibrationRecord& cal, HandsetStatus* status);

// One binary search; false when a measurement failed because the tube is in the handset.
bool searchSensorSetting(Bronchoscope& device, TuningResult& result);

} // namespace zemora
