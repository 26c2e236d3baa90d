// Whether the wall stands between two points: the segment metrics ask it whether an orifice in the camera's view
// is hidden. The simulation implements it with a ray test against the collision walls.
#pragma once

#include "content/MathTypes.h"

namespace zemora {

class SightLine {
public:
    virtual ~SightLine() = default;
    // True when a wall crosses the straight line from `from` to `to`.
    virtual bool blocked(const Vector3& from, const Vector3& to) const = 0;
};

}  // namespace zemora
