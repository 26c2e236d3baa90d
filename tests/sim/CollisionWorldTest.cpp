#include <gtest/gtest.h>

#include <cmath>

#include "sim/MeshCollisionWorld.h"
#include "sim/SyntheticAirways.h"
#include "sim/TriangleDistance.h"

namespace zemora {
namespace {

TEST(TriangleDistance, RegionsOfTheTriangle)
{
    const Vec3d a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    struct Case {
        Vec3d p, expected;
    };
    const Case cases[] = {
        {{0.5, 0.5, 3.0}, {0.5, 0.5, 0.0}},  // face
        {{-1, -1, 0}, a},                     // vertex a
        {{3, -1, 0}, b},                      // vertex b
        {{1, -2, 1}, {1, 0, 0}},              // edge ab
        {{2, 2, 0}, {1, 1, 0}},               // edge bc
    };
    for (const Case& k : cases)
        EXPECT_NEAR(length(closestPointOnTriangle(k.p, a, b, c) - k.expected), 0.0, 1e-12);
}

TEST(MeshCollisionWorld, QueriesFindNearbyWallsOnly)
{
    MeshCollisionWorld world;
    const int pipe = world.addMesh(makeStraightPipe(4.0, 100.0, 10.0));
    std::vector<CollisionHit> hits;
    world.query(pipe, {0, 0, -50}, 2.5, hits);
    EXPECT_TRUE(hits.empty());  // the axis is 4 from every wall
    world.query(pipe, {0, 3.0, -50}, 2.5, hits);
    ASSERT_FALSE(hits.empty());
    for (const CollisionHit& h : hits) {
        ASSERT_GE(h.triangle, 0);
        const CollisionTriangle t = world.getTriangle(pipe, h.triangle);
        EXPECT_LE(distanceSquaredToTriangle({0, 3.0, -50}, t.a, t.b, t.c), 2.5 * 2.5 + 1e-9);
        EXPECT_GT(dot(t.normal, Vec3d{0, 3.0, -50} - t.a), 0.0);  // normals face into the lumen
    }
}

TEST(MeshCollisionWorld, VertexQueriesAndBadIndicesAreSafe)
{
    MeshCollisionWorld world;
    TriangleMesh mesh = makeEndCapPipe(4.0, 20.0, 0.0);
    mesh.squishiness = 0.5;
    mesh.triangles.push_back({0, 1, 999999});  // refers to a missing vertex
    const int e = world.addMesh(mesh, QueryKind::Vertices);
    std::vector<CollisionHit> hits;
    world.query(e, {0, 0, -19}, 2.0, hits);
    ASSERT_FALSE(hits.empty());
    for (const CollisionHit& h : hits) {
        EXPECT_GE(h.vertex, 0);
        EXPECT_LE(h.distanceSquared, 4.0f);
    }
    EXPECT_DOUBLE_EQ(world.getSquishiness(e, hits[0].vertex), 0.5);
    EXPECT_EQ(world.getVertex(e, -1).position, Vec3d{});
    EXPECT_EQ(world.getTriangle(7, 0).normal, Vec3d{});
    hits.clear();
    world.query(7, {0, 0, 0}, 2.0, hits);
    EXPECT_TRUE(hits.empty());
}

TEST(MeshCollisionWorld, ReadinessNeedsEveryEntity)
{
    MeshCollisionWorld world;
    EXPECT_FALSE(world.allReady());  // no list at all counts as not ready
    const int a = world.addMesh(makeStraightPipe(4.0, 10.0, 0.0));
    world.addMesh(makeStraightPipe(4.0, 10.0, 0.0));
    EXPECT_TRUE(world.allReady());
    world.setReady(a, false);
    EXPECT_FALSE(world.allReady());
}

TEST(SyntheticAirways, TorusAndBifurcationWallsSurroundTheirCentreLines)
{
    const TriangleMesh torus = makeTorusPipe(60.0, 4.0, 300.0, 60.0);
    for (const Vec3d& p : torus.positions) {
        if (p.z > 0.0 && p.y < 30.0)
            continue;  // the straight lead-in
        const double ring = std::hypot(p.y - 60.0, p.z);
        EXPECT_NEAR(std::hypot(ring - 60.0, p.x), 4.0, 1e-9);
    }
    const TriangleMesh fork = makeBifurcation(5.0, 60.0, 4.0, 60.0, 35.0, 10.0);
    MeshCollisionWorld world;
    const int e = world.addMesh(fork);
    std::vector<CollisionHit> hits;
    // No wall across the lumen of either child just past the junction.
    const double a = 35.0 * 3.14159265358979323846 / 180.0;
    for (double side : {1.0, -1.0}) {
        hits.clear();
        world.query(e, Vec3d{0.0, side * 9.0 * std::sin(a), -60.0 - 9.0 * std::cos(a)}, 2.5, hits);
        EXPECT_TRUE(hits.empty()) << side;
    }
}

} // namespace
} // namespace zemora
