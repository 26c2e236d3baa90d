// The trainee-like drive from the mouth through the larynx to the end of the right lower lobe's bronchus, in the
// demo airway's tissue caches as a lesson builds them. The solver gets a fixed amount of work per pass (a clock
// that advances per reading), once a generous share and once a starved one, as on a machine whose cores are
// busy: the drive must get past the vocal cords either way. A drive that repeats one failing approach at the
// turn into the larynx stalls there for good.
#include <gtest/gtest.h>

#include "DemoTissue.h"
#include "SteeringDriver.h"
#include "app/session/ScopeSetup.h"
#include "content/LessonDefinition.h"
#include "platform/Log.h"
#include "sim/TubeState.h"
#include "sim/tissue/TissueWorld.h"

#include <chrono>
#include <thread>

namespace zemora {
namespace {

struct DriveLink : TubeLink {
    TubeInputs in;
    TubeInputs inputs() const override { return in; }
    void publish(const TubeState&) override {}
};

struct CountingClock : SolverClock {
    explicit CountingClock(double step) : step(step) {}
    double step;
    double seconds = 0.0;
    double now() override { return seconds += step; }
};

TEST(LarynxPassage, TheDriveReachesTheLowerLobeWithAGenerousOrAStarvedSolver)
{
    setDebugOutputEnabled(false);
    HeadlessOgre ogre;
    DemoTissue airway;
    ASSERT_TRUE(loadDemoTissue(ogre, ZEMORA_STAGE_DIR, airway)) << airway.error;
    TissueWorld world;
    fillDemoTissueWorld(airway, world);
    while (!world.allReady())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ScopeDefinition scope;
    ASSERT_TRUE(loadScopeDefinition(scope, ZEMORA_STAGE_DIR "/media/scopes/", "standard_5mm.xml", ScopeViewSettings{}));
    const int lobe = findSegment(airway.scene, "RightLowerLobeBronchus");
    ASSERT_GE(lobe, 0);
    const CentreLine line = centreLineTo(airway.scene, lobe, airway.entryPosition,
                                         [](const Vector3& v) { return Vec3d{v.x, v.y, v.z}; });
    const TubeParameters params = tubeParametersOf(scope, {});  // the tube keeps a pointer to them
    SteeringSettings settings;
    settings.upBend = scope.maxBendUp;
    settings.downBend = scope.maxBendDown;

    // Seconds per clock reading: the optimiser's 10 ms then allows about 140 and about 70 evaluations.
    for (const double step : {0.00007, 0.00015}) {
        SCOPED_TRACE("clock step " + std::to_string(step));
        CountingClock clock(step);
        DriveLink link;
        TubeState tube(params);
        tube.attachSolver(&world, &link, &clock, SolverBudget{});
        tube.reset(airway.entryPosition, airway.entryOrientation, true);
        SteeringDriver driver(line, settings);
        ScopeRequest request;
        for (int frame = 0; frame < 6000 && !driver.arrived(); ++frame) {
            request = driver.next(tube.mTipPosition, tube.mTipOrientation, request);
            link.in = {static_cast<float>(request.insertion), static_cast<float>(request.bend),
                       static_cast<float>(request.twist)};
            tube.solve();
        }
        EXPECT_TRUE(driver.arrived()) << "stalled at " << driver.progress() << " of " << line.length() << " after "
                                      << driver.drawBacks() << " draw-backs";
    }
}

} // namespace
} // namespace zemora
