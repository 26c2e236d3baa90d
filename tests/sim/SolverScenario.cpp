/*
 * Builds the scenario's model over a one-mesh world and advances it one fixed frame plus one
 * solver pass at a time.
 */
#include "SolverScenario.h"

namespace zemora {

SolverScenario::SolverScenario(TriangleMesh mesh, int iterationsPerPass, const TubeParameters& p) : params(p)
{
    world.addMesh(std::move(mesh));
    SolverBudget budget;
    // The iteration cap and the stepped clock keep every solver pass the same on any machine.
    budget.maxIterations = iterationsPerPass;
    model = std::make_unique<ScopeModel>(params, Vec3d{0.0, 0.0, 0.0}, Quatd{}, &world, &clock, budget);
}

void SolverScenario::frame(float insertion, float bend, float rotation)
{
    // A fixed 1/60 s frame step.
    model->updateFrame(1.0f / 60.0f, insertion, bend, rotation, 1);
    model->step();
}

TubeState SolverScenario::published() const
{
    TubeState out(params);
    model->copyPublishedState(out);
    return out;
}

} // namespace zemora
