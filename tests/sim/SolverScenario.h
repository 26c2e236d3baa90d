// A scope model in a synthetic airway, driven frame by frame with a stepped clock (every reading advances it by
// 0.05 ms) and a capped iteration count, so that results do not depend on the machine's speed.
#pragma once

#include <memory>

#include "sim/MeshCollisionWorld.h"
#include "sim/ScopeModel.h"

namespace zemora {

struct SolverScenario {
    explicit SolverScenario(TriangleMesh mesh, int iterationsPerPass = 4, const TubeParameters& params = {});

    // One frame: the model's display update with the requested inputs, then one solver pass.
    void frame(float insertion, float bend = 0.0f, float rotation = 0.0f);
    TubeState published() const;

    TubeParameters params;
    MeshCollisionWorld world;
    SteppedSolverClock clock{0.00005};
    std::unique_ptr<ScopeModel> model;
};

} // namespace zemora
