#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SolverScenario.h"
#include "sim/MeshCollisionWorld.h"
#include "sim/SyntheticAirways.h"

namespace zemora {
namespace {

// Frames needed to insert `depth` at 4 per frame, plus time for the solver to catch up.
void insertTo(SolverScenario& s, float depth, int settleFrames, float bend = 0.0f)
{
    const int frames = static_cast<int>(std::ceil(depth / 4.0f)) + settleFrames;
    for (int f = 0; f < frames; ++f)
        s.frame(depth, bend);
}

// Inserted points: those up to the distal end.
int insertedCount(const TubeState& t) { return static_cast<int>(t.mLength / t.mSpacing) + 1; }

TEST(TubeSolver, StraightPipeKeepsTheTubeStraightWithoutPressure)
{
    SolverScenario s(makeStraightPipe(4.0, 300.0, 60.0));
    insertTo(s, 150.0f, 150);
    const TubeState t = s.published();
    EXPECT_NEAR(t.mLength, 150.0, 0.5);
    for (int i = 0; i < insertedCount(t) && i < t.pointCount(); ++i) {
        EXPECT_NEAR(t.mPoints[i].x, 0.0, 1e-6) << i;
        EXPECT_NEAR(t.mPoints[i].y, 0.0, 1e-6) << i;
    }
    EXPECT_LT(t.mTipPressure, 1e-3);
    EXPECT_LT(t.mWallPressure, 0.05);
    EXPECT_EQ(t.mTipImpactAngle, 0.0f);
}

TEST(TubeSolver, TorusPipeTubeFollowsTheCentreLine)
{
    const double ring = 60.0, lumen = 4.0;
    SolverScenario s(makeTorusPipe(ring, lumen, 300.0, 60.0));
    insertTo(s, 150.0f, 200);
    const TubeState t = s.published();
    EXPECT_GT(t.mLength, 140.0);
    double worst = 0.0;
    for (int i = 0; i < insertedCount(t) && i < t.pointCount(); ++i) {
        const Vec3d& p = t.mPoints[i];
        const double offCentre = std::hypot(std::hypot(p.y - ring, p.z) - ring, p.x);
        worst = std::max(worst, offCentre);
    }
    // The wall is 4 from the centre line and the tube radius 2: the axis stays well inside the lumen.
    EXPECT_LT(worst, lumen - 1.0);
    // The tip has gone round the ring, not through its wall.
    const double tipAngle = std::atan2(-t.mTipPosition.z, ring - t.mTipPosition.y);
    EXPECT_GT(tipAngle, 2.0);
}

TEST(TubeSolver, EndCapRaisesPressureStopsTheTipAndDeflectsTheTube)
{
    const double capDepth = 80.0;
    SolverScenario s(makeEndCapPipe(4.0, capDepth, 60.0));
    const double radius = s.params.radius;
    float previousTip = -1.0f;
    for (float depth : {70.0f, 80.0f, 90.0f, 100.0f, 110.0f}) {
        insertTo(s, depth, 60, 10.0f);
        const TubeState t = s.published();
        for (int i = 0; i < t.pointCount() && i < insertedCount(t); ++i)
            EXPECT_GE(t.mPoints[i].z, -capDepth - 0.1 * radius) << "depth " << depth << " point " << i;
        EXPECT_GE(t.mTipPressure, previousTip - 1e-4f) << depth;
        previousTip = t.mTipPressure;
    }
    const TubeState t = s.published();
    EXPECT_GT(t.mTipPressure, 0.5f);
    EXPECT_GT(t.mWallPressure, 0.5f);
    double sideways = 0.0;
    for (int i = 0; i < insertedCount(t) && i < t.pointCount(); ++i)
        sideways = std::max(sideways, std::hypot(t.mPoints[i].x, t.mPoints[i].y));
    EXPECT_GT(sideways, 1.0);
}

TEST(TubeSolver, BifurcationBranchFollowsTheTipLever)
{
    struct Case {
        float rotation;
        double side;
    };
    for (const Case c : {Case{0.0f, 1.0}, Case{180.0f, -1.0}}) {
        SolverScenario s(makeBifurcation(5.0, 60.0, 4.0, 80.0, 35.0, 60.0));
        for (int f = 0; f < 120; ++f)
            s.frame(110.0f, 60.0f, c.rotation);
        const TubeState t = s.published();
        EXPECT_GT(t.mLength, 100.0) << c.rotation;
        EXPECT_GT(t.mTipPosition.y * c.side, 10.0) << c.rotation;
    }
}

TEST(TubeSolver, SelfContactCandidatesAppearOnlyWhereTheChainComesBack)
{
    TubeParameters params;
    TubeState t(params);
    t.reset({0, 0, 0}, Quatd{}, true);
    const int n = 60;
    auto hairpin = [&](double gap) {
        // Two legs joined at index 30: point i lies `along` spacings down its leg.
        t.mPoints.clear();
        for (int i = 0; i < n; ++i) {
            const double along = i < 30 ? i : 60 - i;
            t.mPoints.push_back({0.0, i < 30 ? 0.0 : gap, -along * 2.0});
        }
        t.mLength = (n - 3) * 2.0;
        t.updateFrames();
        t.updateContacts();
    };
    t.mPoints.clear();
    for (int i = 0; i < n; ++i)
        t.mPoints.push_back({0.0, 0.0, -i * 2.0});
    t.mLength = (n - 3) * 2.0;
    t.updateFrames();
    t.updateContacts();
    for (const std::vector<float>& list : t.mSelfContacts)
        EXPECT_TRUE(list.empty());  // the seeds lie 30 or more away along a straight chain

    hairpin(3.0);
    int found = 0;
    for (int i = 0; i < n; ++i)
        for (float u : t.mSelfContacts[i]) {
            EXPECT_LE(lengthSquared(t.positionAt(u) - t.mPoints[i]), 64.0);
            EXPECT_GE(std::fabs(u - i), 2.0f);
            EXPECT_NE(u < 30.0f, i < 30);  // on the other leg
            ++found;
        }
    EXPECT_GT(found, 0);
}

TEST(TubeSolver, APointThatMovesIntoTheWallGathersItsOwnContacts)
{
    // A flat wall at y = -wall under a straight chain, met only through its vertices (0.5 apart).
    TriangleMesh floor;
    const int columns = 41, rows = 281;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            floor.positions.push_back({-10.0 + 0.5 * c, -6.0, 10.0 - 0.5 * r});
            floor.normals.push_back({0.0, 1.0, 0.0});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const int a = r * columns + c;
            floor.triangles.push_back({a, a + 1, a + columns});
            floor.triangles.push_back({a + 1, a + columns + 1, a + columns});
        }
    MeshCollisionWorld world;
    world.addMesh(floor, QueryKind::Vertices);
    TubeParameters params;
    TubeState t(params);
    t.attachSolver(&world, nullptr, nullptr, SolverBudget{});
    t.reset({0, 0, 0}, Quatd{}, true);
    const int n = 60;
    t.mPoints.clear();
    for (int i = 0; i < n; ++i)
        t.mPoints.push_back({0.0, 0.0, -i * t.mSpacing});
    t.mLength = (n - 3) * t.mSpacing;
    t.updateFrames();
    t.updateContacts();
    ASSERT_TRUE(t.mPlaneContacts.empty()) << "the chain lies 6 from the wall";

    // Each point in turn sinks into the wall while its distal neighbour barely moves: the neighbour is seen first
    // and must not leave the sunken point without the contacts that push it back.
    for (int k : {20, 33, 47}) {
        SCOPED_TRACE(k);
        t.mPoints[k].y = -5.0;          // one below the wall's surface, measured from the tube's surface
        t.mPoints[k + 1].y -= 0.03;
        t.updateContacts();
        Vec3d g0, g1;
        double gw;
        EXPECT_GT(t.pointCollision(t.mPoints, k, t.mLength, g0, g1, gw), 0.0);
        EXPECT_LT(g1.y, 0.0) << "the energy falls as the point leaves the wall";
        t.mPoints[k].y = 0.0;
        t.mPoints[k + 1].y = 0.0;
        t.updateContacts();
    }
}

// A chain pushed straight into the cap of a pipe: its last segment ends behind the cap. Against a rigid cap that
// is a segment through the wall; against tissue that gives, it is a dent as long as it is no deeper than the give.
TEST(TubeSolver, ASegmentBehindTheWallCrossesItUnlessTheWallGivesThatFar)
{
    const double capDepth = 40.0;
    const struct {
        double give, behind;
        int through;
    } cases[] = {
        {0.0, 0.5, 1},  // rigid: any segment end behind the wall
        {0.0, 0.0, 0},  // the tip just touching
        {2.0, 1.5, 0},  // soft: a dent shallower than the give
        {1.0, 1.5, 1},  // soft, but pressed deeper than it gives
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("give " + std::to_string(c.give) + ", behind " + std::to_string(c.behind));
        TriangleMesh pipe = makeEndCapPipe(4.0, capDepth, 20.0);
        pipe.squishiness = c.give;
        MeshCollisionWorld world;
        world.addMesh(pipe, QueryKind::Triangles);
        TubeParameters params;
        TubeState t(params);
        t.attachSolver(&world, nullptr, nullptr, SolverBudget{});
        t.reset({0, 0, 0}, Quatd{}, true);
        const int n = 11;
        const double spacing = t.mSpacing;
        t.mPoints.clear();
        for (int i = 0; i < n; ++i)
            t.mPoints.push_back({0.0, 0.0, -capDepth - c.behind + (n - 1 - i) * spacing});
        // Inserted to the last point: every segment is a whole one.
        t.mLength = (n - 1) * spacing + 0.5;
        t.updateFrames();
        t.updateContacts();
        EXPECT_EQ(t.segmentsThroughTheWall(t.mPoints, t.mLength, 0), c.through);
    }
}

TEST(TubeSolver, ResultsAreDeterministic)
{
    auto run = [] {
        SolverScenario s(makeTorusPipe(50.0, 4.0, 300.0, 60.0));
        for (int f = 0; f < 40; ++f)
            s.frame(120.0f, 30.0f, 45.0f);
        return s.published().mPoints;
    };
    const std::vector<Vec3d> first = run();
    const std::vector<Vec3d> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << i;
}

TEST(TubeSolver, ExtensionDampsAnAdvanceAndTakesARetractionInFull)
{
    TubeParameters params;
    TubeState t(params);
    t.reset({0, 0, 0}, Quatd{}, true);
    struct Case {
        double beyond, expectedStep;
    };
    for (const Case c : {Case{10.0, 10.0 / 7.0}, Case{100.0, 100.0 / 61.0}}) {
        t.mLength = 50.0;
        t.mInsertion = static_cast<float>(50.0 + c.beyond);
        t.extend();
        EXPECT_NEAR(t.mTargetLength - 50.0, c.expectedStep, 1e-5) << c.beyond;
        EXPECT_EQ(t.pointCount(), static_cast<int>(std::ceil(t.mTargetLength / t.mSpacing + 2.2)));
    }
    t.mLength = 60.0;
    t.mInsertion = 50.0f;
    t.extend();
    EXPECT_NEAR(t.mLength, 50.0, 1e-5);
}

// A clock that jumps a whole second per reading passes every deadline at once: optimisations end through the
// progress callback, which is a normal end, not an L-BFGS failure.
TEST(TubeSolver, DeadlineStopsAreNotFailures)
{
    SolverScenario s(makeStraightPipe(4.0, 200.0, 60.0), 1000);
    s.clock = SteppedSolverClock(1.0);
    for (int f = 0; f < 20; ++f)
        s.frame(60.0f, 30.0f);
    const SolverStats& stats = s.model->solverState().mStats;
    EXPECT_GT(stats.optimisations, 0);
    EXPECT_EQ(stats.optimisationBudgetStops, stats.optimisations);
    EXPECT_EQ(stats.lbfgsFailures, 0);
    EXPECT_EQ(s.model->solverState().mIteration, 1);  // the pass budget ends each pass after one iteration
}

TEST(TubeSolver, PassWithoutInsertionEndsEarly)
{
    SolverScenario s(makeStraightPipe(4.0, 100.0, 60.0), 50);
    TubeState& solver = s.model->solverState();
    s.model->updateFrame(0.016f, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_FALSE(s.model->step());
    EXPECT_EQ(solver.mIteration, 1);
    EXPECT_DOUBLE_EQ(solver.mLength, s.params.neck + 6.0);
}

} // namespace
} // namespace zemora
