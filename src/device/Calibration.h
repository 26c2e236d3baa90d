#pragma once
// The handset's calibration as decoded from its flash block, and whether it can be trusted.
#include "device/HidReport.h"

namespace zemora {

struct CalibrationRecord {
    int ver = 0;
    float in = 0, out = 0, right = 0, left = 0, angle = 0;
    int threshold = 0, top = 0, center = 0, bottom = 0;
    int sensorSetting = 0; // written by the sensor tuning; -1 while the tube must be removed
    int field312 = 0;
};

CalibrationRecord decodeCalibration(const CalFormat& block);

// Version 0 and 255 mark an uncalibrated (or erased) handset. Beyond that the scales and angle must be
// finite (and below a magnitude that would overflow a step) and the lever range ordered, or decoding would
// hand NaN, infinity or a division by zero to the scope.
bool isVersionCalibrated(const CalibrationRecord& cal);
bool isCalibrationUsable(const CalibrationRecord& cal);

} // namespace zemora
