// The scope values the tube model needs, filled by the application from the parsed scope definition and the
// lesson (gravity). Lengths are in the scope definition's length units.
#pragma once

#include "sim/Vec3d.h"

namespace zemora {

struct TubeParameters {
    double fullTube = 500.0;  // length of the whole tube
    double neck = 36.0;       // distal length holding the bending section and the rigid tip
    double tip = 2.0;         // rigid tip length
    double radius = 2.0;      // half the tube diameter; also the spacing of the chain's points
    Vec3d gravity;            // the lesson's gravity axis, zero when the lesson sets none
};

// Time limits of the solver. The clock is injected so tests can freeze it and cap the iterations instead.
struct SolverBudget {
    double passSeconds = 0.016;
    double optimisationSeconds = 0.010;
    int maxIterations = 1000;
};

} // namespace zemora
