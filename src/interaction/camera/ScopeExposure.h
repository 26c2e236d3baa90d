// The scope's automatic brightness control. A video bronchoscope turns its gain up in a wide trachea and down
// against a wall, so the picture neither goes black nor saturates. The gain here follows the light the scene sends
// back: rays from the camera across its field of view find the walls, each wall patch returns the lamp's
// inverse-square light times how squarely it faces the lens, and the gain brings the mean to a set level. The
// gain moves toward that level over a short time, as a camera's control loop does, and jumps there at the first
// measurement.
#pragma once

#include "interaction/camera/WallProbe.h"
#include "sim/Vec3d.h"

namespace zemora {

// The lamp at the tip: its power and its fall-off 1 / (constant + linear d + quadratic d^2) over the distance d.
struct ScopeLamp {
    double power = 1.0;
    double constant = 1.0;
    double linear = 0.0;
    double quadratic = 0.0;
};

class ScopeExposure {
public:
    static constexpr double kTargetLight = 0.22;  // the mean light the gain aims for, tissue shader's linear units
    static constexpr double kMinGain = 0.1;
    static constexpr double kMaxGain = 24.0;
    static constexpr double kSettleSeconds = 0.15;  // time constant of the control loop
    static constexpr double kFarDistance = 400.0;    // rays that find nothing nearer see black

    explicit ScopeExposure(const ScopeLamp& lamp) : mLamp(lamp) {}

    // The mean light the walls return to a camera at `position` looking along the unit `direction`, over a
    // cone of `halfFieldOfView` radians.
    double returnedLight(const WallProbe& walls, const Vec3d& position, const Vec3d& direction,
                         double halfFieldOfView) const;
    // The gain that brings `light` to the target level, within the control's range.
    static double gainFor(double light);

    // One measurement, `seconds` after the previous one; returns the new gain.
    double update(const WallProbe& walls, const Vec3d& position, const Vec3d& direction, double halfFieldOfView,
                  double seconds);
    // The current gain; 1 before the first measurement.
    double gain() const { return mGain; }
    // Forget the state: the next measurement sets the gain at once.
    void reset();

private:
    ScopeLamp mLamp;
    double mGain = 1.0;
    bool mMeasured = false;
};

} // namespace zemora
