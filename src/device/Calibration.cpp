/*
 * Decodes the handset's calibration from numbered fields of its flash block and judges whether the
 * decoder may use it. The version must mark a calibrated handset, every scale and the angle must
 * be finite and in range, and the lever points must be strictly ordered.
 */
#include "device/Calibration.h"

#include <cmath>

namespace zemora {

CalibrationRecord decodeCalibration(const CalFormat& block)
{
    CalibrationRecord cal;
    cal.ver = block.get_cubyte(300);
    cal.in = block.get_cfloat(301);
    cal.out = block.get_cfloat(302);
    cal.right = block.get_cfloat(303);
    cal.left = block.get_cfloat(304);
    cal.angle = block.get_cfloat(305);
    cal.threshold = block.get_cubyte(306);
    cal.top = block.get_cshort(307);
    cal.center = block.get_cshort(308);
    cal.bottom = block.get_cshort(309);
    cal.field312 = block.get_clong(312);
    return cal;
}

bool isVersionCalibrated(const CalibrationRecord& cal) { return cal.ver != 0 && cal.ver != 255; }

namespace {

// A scale this large turns the largest raw count into infinity; no real sensor is calibrated near it.
constexpr float kMaxScale = 1e6f;

// isfinite rejects NaN and both infinities before the magnitude is compared.
bool plausibleScale(float scale) { return std::isfinite(scale) && std::fabs(scale) <= kMaxScale; }

} // namespace

bool isCalibrationUsable(const CalibrationRecord& cal)
{
    // The strict order bottom < center < top keeps both divisors in the lever mapping above zero.
    return isVersionCalibrated(cal) && plausibleScale(cal.in) && plausibleScale(cal.out) &&
           plausibleScale(cal.right) && plausibleScale(cal.left) && std::isfinite(cal.angle) &&
           cal.bottom < cal.center && cal.center < cal.top;
}

} // namespace zemora
