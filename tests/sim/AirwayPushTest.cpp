// The standard scope pushed into the demo airway without steering, the tip held in one bend after another: no
// inserted segment of the chain crosses the collision wall, however long the push goes on. Run on the static wall
// (no tissue give) with a clock that advances per reading, so the passes do not depend on the machine's speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoAirway.h"
#include "WallCrossings.h"
#include "app/session/ScopeSetup.h"
#include "platform/Log.h"
#include "sim/MeshCollisionWorld.h"
#include "sim/TubeState.h"

namespace zemora {
namespace {

struct PushLink : TubeLink {
    TubeInputs in;
    TubeInputs inputs() const override { return in; }
    void publish(const TubeState&) override {}
};

// Each reading is 0.2 ms later: a pass then holds a fixed amount of work.
struct CountingClock : SolverClock {
    double seconds = 0.0;
    double now() override { return seconds += 0.0002; }
};

// The inserted segments (from the entry to the tip) that cross the wall an odd number of times.
int segmentsThroughTheWall(const TubeState& tube, const test::WallCrossings& wall)
{
    const double tip = (tube.mLength - 0.5) / tube.mSpacing;
    int through = 0;
    for (int i = 0; i + 1 < tube.pointCount() && i < tip; ++i) {
        const Vec3d& end = i + 1 < tip ? tube.mPoints[i + 1] : tube.mTipPosition;
        through += wall.count(tube.mPoints[i], end) % 2;
    }
    return through;
}

TEST(AirwayPush, NoSegmentCrossesTheWallHoweverHardTheTubeIsPushed)
{
    setDebugOutputEnabled(false);
    const DemoAirway airway = loadDemoAirway(ZEMORA_STAGE_DIR);
    ASSERT_TRUE(airway.error.empty()) << airway.error;
    const TubeParameters params = tubeParametersOf(airway.scope, {});
    const TriangleMesh mesh = toTriangleMesh(airway.subMeshes);
    test::WallCrossings wall;
    for (const auto& t : mesh.triangles)
        wall.add(mesh.positions[t[0]], mesh.positions[t[1]], mesh.positions[t[2]]);
    MeshCollisionWorld world;
    world.addMesh(mesh);

    // Straight into the back of the pharynx, down towards the larynx, sideways into the pharynx's corners, back
    // towards the palate, and up into the nasopharynx. Bent up, the tube curls through the nasopharynx, and with
    // hundreds of millimetres packed in its loops press against the side walls of the pharynx: the points stay
    // off the walls by their contacts, the segments between them by the line search's crossing count.
    const struct {
        float bend, twist, insertion;
    } holds[] = {{0, 0, 600}, {-90, 0, 600}, {90, 90, 600}, {90, -90, 600}, {180, 0, 600}, {90, 0, 600}};
    for (const auto& hold : holds) {
        SCOPED_TRACE("bend " + std::to_string(hold.bend) + ", twist " + std::to_string(hold.twist));
        CountingClock clock;
        PushLink link;
        TubeState tube(params);
        tube.attachSolver(&world, &link, &clock, SolverBudget{});
        tube.reset(airway.entryPosition, airway.entryOrientation, true);
        link.in.bend = hold.bend;
        link.in.rotation = hold.twist;
        double deepest = 0.0;
        for (int pass = 1; pass <= 800; ++pass) {
            // A millimetre more requested every pass: far more than the tube can take.
            link.in.insertion = std::min(hold.insertion, static_cast<float>(pass));
            tube.solve();
            deepest = std::max(deepest, tube.mLength);
            if (pass % 40 == 0) {
                ASSERT_EQ(segmentsThroughTheWall(tube, wall), 0) << "pass " << pass << ", " << tube.mLength
                                                                  << " mm inserted";
            }
        }
        EXPECT_GT(deepest, 30.0) << "the tube went in far enough to meet a wall";
    }
}

} // namespace
} // namespace zemora
