// The sight line of the segment metrics over the scene's walls: a ray from the camera towards the orifice that
// meets a wall before it arrives is blocked.
#pragma once

#include "assessment/SightLine.h"

namespace zemora {

class WallProbe;

class WallSightLine : public SightLine {
public:
    // The probe must outlive the sight line.
    explicit WallSightLine(const WallProbe& walls) : mWalls(walls) {}

    bool blocked(const Vector3& from, const Vector3& to) const override;

    // A wall nearer than this to the orifice does not hide it (the orifice point lies on the centre line, well
    // inside the lumen; this only absorbs rounding where a ray grazes the wall beside it).
    static constexpr double kTolerance = 0.25;

private:
    const WallProbe& mWalls;
};

}  // namespace zemora
