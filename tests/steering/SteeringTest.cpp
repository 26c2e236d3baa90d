// The centre line built from a model definition's path segments, and the steering driver's choices for tip poses
// around a known line.
#include <gtest/gtest.h>

#include "CentreLine.h"
#include "SteeringDriver.h"

#include <cmath>

namespace zemora {
namespace {

Vec3d world(const Vector3& v) { return {v.x, v.y, v.z}; }

PathSegment segment(int id, const char* name, Vector3 end)
{
    PathSegment s;
    s.id = id;
    s.name = name;
    s.end = end;
    return s;
}

// A root from (0, 0, 0) down -Y, a branch leaving it half-way towards +X, and a twig at the branch's end.
SceneDefinition branchingPath()
{
    SceneDefinition scene;
    PathSegment root = segment(1, "Root", {0, -100, 0});
    root.hasStartPoint = true;
    PathSegment branch = segment(2, "Branch", {30, -50, 0});
    branch.parent = 0;
    branch.parentFraction = 0.5f;
    PathSegment twig = segment(3, "Twig", {30, -80, 0});
    twig.parent = 1;
    twig.parentFraction = 1.0f;
    scene.segments = {root, branch, twig};
    scene.areas["Near twig"] = AreaDefinition{"Near twig", 0, {{{31, -70, 0}, 3.0f}}, {}};
    return scene;
}

TEST(CentreLine, ArcLengthAndProjection)
{
    const CentreLine line({{0, 0, 0}, {0, 0, 0}, {0, -10, 0}, {10, -10, 0}});
    ASSERT_EQ(line.points().size(), 3u) << "a repeated point is dropped";
    EXPECT_DOUBLE_EQ(line.length(), 20.0);
    EXPECT_DOUBLE_EQ(line.at(15.0).x, 5.0);
    EXPECT_DOUBLE_EQ(line.at(-3.0).y, 0.0) << "clamped before the start";
    EXPECT_DOUBLE_EQ(line.at(99.0).x, 10.0) << "clamped beyond the end";
    EXPECT_NEAR(line.project({4, -12, 0}), 14.0, 1e-9);
    // The corner point (1, -9) lies nearer the first leg; searching only from 12 on keeps it on the second.
    EXPECT_NEAR(line.project({1, -9, 0}), 9.0, 1e-9);
    EXPECT_NEAR(line.project({1, -9, 0}, 14.0, 2.0, 5.0), 12.0, 1e-9);
    EXPECT_TRUE(CentreLine({{1, 1, 1}}).empty());
}

TEST(CentreLine, SegmentsChainFromTheRoot)
{
    const SceneDefinition scene = branchingPath();
    const int twig = findSegment(scene, "Twig");
    ASSERT_EQ(twig, 2);
    EXPECT_EQ(findSegment(scene, "Nowhere"), -1);
    EXPECT_EQ(segmentChain(scene, twig), (std::vector<int>{0, 1, 2}));
    const Vector3 branchStart = segmentStart(scene, 1);
    EXPECT_FLOAT_EQ(branchStart.y, -50.0f) << "half-way along its parent";
    EXPECT_EQ(segmentNearestArea(scene, "Near twig"), twig);
    EXPECT_EQ(segmentNearestArea(scene, "Unknown"), -1);

    const CentreLine line = centreLineTo(scene, twig, {0, 10, 0}, world);
    // The entry, the root's start, the branch's start part-way down the root, the branch's end, the twig's end.
    ASSERT_EQ(line.points().size(), 5u);
    EXPECT_DOUBLE_EQ(line.points()[2].y, -50.0);
    EXPECT_DOUBLE_EQ(line.length(), 10.0 + 50.0 + 30.0 + 30.0);
}

TEST(CentreLine, BrokenParentsGiveNoLine)
{
    SceneDefinition loop = branchingPath();
    loop.segments[0].hasStartPoint = false;
    loop.segments[0].parent = 2;  // root -> twig -> branch -> root
    EXPECT_TRUE(segmentChain(loop, 2).empty());
    EXPECT_TRUE(centreLineTo(loop, 2, {}, world).empty());
    SceneDefinition outOfRange = branchingPath();
    outOfRange.segments[2].parent = 7;
    EXPECT_TRUE(segmentChain(outOfRange, 2).empty());
    EXPECT_TRUE(segmentChain(outOfRange, -1).empty());
}

// The tip at the origin advancing along -Z (identity orientation, +Y up, +X right).
struct AimCase {
    const char* name;
    Vec3d aimDirection;  // where the line goes from the tip
    int twistSign;       // expected sign of the twist change
    int bendSign;        // expected sign of the bend change
    int insertSign;      // pushes in (+1), holds (0) or eases back (-1)
};

TEST(SteeringDriver, TwistsBendsAndPushesTowardsTheAim)
{
    const AimCase cases[] = {
        {"straight ahead", {0, 0, -1}, 0, 0, +1},
        {"up", {0, 0.3, -1}, 0, +1, +1},
        {"down", {0, -0.3, -1}, 0, -1, +1},
        {"up and right", {0.3, 0.3, -1}, +1, +1, +1},
        {"up and left", {-0.3, 0.3, -1}, -1, +1, +1},
        {"down and right: twist the other way, bend down", {0.3, -0.3, -1}, -1, -1, +1},
        {"off by 35 degrees: turn without pushing", {0, 0.7, -1}, 0, +1, 0},
        {"far off to the side: twist and ease back", {1, 0, -0.2}, +1, 0, -1},
        {"far off above: bend up and ease back", {0, 1, 0.2}, 0, +1, -1},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3d d = normalised(c.aimDirection);
        // The line starts behind the tip and runs through it in the aim's direction.
        SteeringDriver driver(CentreLine({d * -5.0, d * 100.0}), SteeringSettings{});
        const ScopeRequest before{20.0, 0.0, 0.0};
        const ScopeRequest after = driver.next({0, 0, 0}, Quatd{}, before);
        auto sign = [](double v) { return v > 1e-9 ? 1 : (v < -1e-9 ? -1 : 0); };
        EXPECT_EQ(sign(after.twist - before.twist), c.twistSign);
        if (c.bendSign != 0)
            EXPECT_EQ(sign(after.bend - before.bend), c.bendSign);
        else
            EXPECT_NEAR(after.bend, before.bend, 0.5);
        EXPECT_EQ(sign(after.insertion - before.insertion), c.insertSign);
        EXPECT_NEAR(driver.progress(), 5.0, 1e-6);
    }
}

TEST(SteeringDriver, BendStaysWithinTheLeverRange)
{
    SteeringSettings settings;
    settings.upBend = 30.0;
    settings.downBend = 20.0;
    SteeringDriver driver(CentreLine({{0, 0, 5}, {0, 0, 0}, {0, 100, -1}}), settings);
    ScopeRequest request{10.0, 0.0, 0.0};
    for (int frame = 0; frame < 50; ++frame)
        request = driver.next({0, 0, 0}, Quatd{}, request);
    EXPECT_DOUBLE_EQ(request.bend, 30.0);
    SteeringDriver down(CentreLine({{0, 0, 5}, {0, 0, 0}, {0, -100, -1}}), settings);
    request = {10.0, 0.0, 0.0};
    for (int frame = 0; frame < 50; ++frame)
        request = down.next({0, 0, 0}, Quatd{}, request);
    EXPECT_DOUBLE_EQ(request.bend, -20.0);
    EXPECT_DOUBLE_EQ(request.twist, 0.0);
}

TEST(SteeringDriver, DrawsBackWhenTheTubeStallsAndStopsAtTheEnd)
{
    SteeringSettings settings;
    settings.stallFrames = 10;
    settings.drawBack = 6.0;
    SteeringDriver driver(CentreLine({{0, 0, 0}, {0, 0, -100}}), settings);
    // A bent lever, and the line straight ahead of the tip: the lever stays where it is until the stall.
    ScopeRequest request{30.0, 0.0, 40.0};
    double highest = request.insertion;
    // The tip never moves from 20 mm in: the requests grow, then the driver draws back below where it stalled.
    for (int frame = 0; frame < 40 && driver.drawBacks() == 0; ++frame) {
        request = driver.next({0, 0, -20}, Quatd{}, request);
        highest = std::max(highest, request.insertion);
    }
    ASSERT_EQ(driver.drawBacks(), 1);
    EXPECT_DOUBLE_EQ(request.bend, 30.0) << "the lever is eased off while drawing back";
    double lowest = request.insertion;
    for (int frame = 0; frame < 20; ++frame) {
        request = driver.next({0, 0, -20}, Quatd{}, request);
        lowest = std::min(lowest, request.insertion);
    }
    EXPECT_DOUBLE_EQ(lowest, highest - settings.drawBack);
    EXPECT_GT(request.insertion, lowest) << "pushing again after drawing back";

    SteeringDriver atEnd(CentreLine({{0, 0, 0}, {0, 0, -10}}), settings);
    const ScopeRequest last = atEnd.next({0, 0, -9.5}, Quatd{}, {10.0, 0.0, 0.0});
    EXPECT_TRUE(atEnd.arrived());
    EXPECT_DOUBLE_EQ(last.insertion, 10.0);
}

} // namespace
} // namespace zemora
