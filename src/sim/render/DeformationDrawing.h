// What the Deformation Viewer adds to the tube's debug view, worked out from the displayed state without the
// rendering engine: the cloud of wall vertices the solver holds as contact planes near the tube, the "hero"
// triangles the tube touches, and the collision energy's derivative at every chain point.
#pragma once

#include <vector>

#include "sim/TubeState.h"
#include "sim/render/TubeDebugDrawing.h"

namespace zemora {

struct DeformationDisplay {
    bool cloud = false;
    bool heroes = false;
    bool derivatives = false;
    float cloudWidth = 3.0f;  // chain spacings: vertices farther from the chain are left out of the cloud
    float cloudScale = 1.0f;  // length of the cloud's normals and the derivatives, in chain spacings per unit

    bool any() const { return cloud || heroes || derivatives; }
};

// Cloud: each contact plane (not its copies pushed behind the wall) within the width as its normal from its point,
// "AQUA". Heroes: the outline of every contact triangle, "MAGENTA". Derivatives: minus the collision gradient
// from each chain point that has one, "PURPLE".
void buildDeformationLines(const TubeState& display, const DeformationDisplay& settings,
                           std::vector<DebugSegment>& out);

} // namespace zemora
