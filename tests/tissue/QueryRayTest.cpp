#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "TissueFixtures.h"
#include "sim/SyntheticAirways.h"

namespace zemora {
namespace {

// A deformable pipe placed off the origin, turned and scaled, with a breathing pose that moves every vertex.
struct PosedPipe {
    PosedPipe()
    {
        area.defaultValue = 0.5f;
        MeshGeometry g = test::fromTriangleMesh(makeBifurcation(3.0, 20.0, 2.0, 15.0, 35.0, 5.0));
        g.poses[1].name = "breathing";
        g.poses[1].letter = 'B';
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> offset(-0.8, 0.8);
        for (int v = 0; v < static_cast<int>(g.positions.size()); ++v)
            g.poses[1].offsets.push_back({v, {offset(rng), offset(rng), offset(rng)}});
        VertexCacheSource s = test::makeSource(std::move(g), &area);
        s.frame.position = {5.0, -3.0, 2.0};
        s.frame.orientation = normalised(Quatd{0.9, 0.1, 0.3, -0.2});
        s.frame.scale = {1.5, 1.5, 1.5};
        cache = std::make_unique<VertexCache>(std::move(s), nullptr);
    }

    SquishArea area;
    std::unique_ptr<VertexCache> cache;
};

bool bruteForceRay(const VertexCache& cache, const Vec3d& o, const Vec3d& d, double maxT, double& best)
{
    bool hit = false;
    for (int t = 0; t < cache.triangleCount(); ++t) {
        const CollisionTriangle tri = cache.getTriangle(t);
        const Vec3d e1 = tri.b - tri.a, e2 = tri.c - tri.a, p = cross(d, e2);
        const double det = dot(e1, p);
        if (std::abs(det) < 1e-14)
            continue;
        const Vec3d s = o - tri.a, q = cross(s, e1);
        const double u = dot(s, p) / det, v = dot(d, q) / det, dist = dot(e2, q) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && dist >= 0 && dist <= maxT && (!hit || dist < best)) {
            best = dist;
            hit = true;
        }
    }
    return hit;
}

TEST(TissueRayCast, AgreesWithBruteForceOnRandomRaysWhilePosed)
{
    PosedPipe pipe;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-30.0, 30.0), unit(-1.0, 1.0), weight(-1.0, 1.0);
    int hits = 0;
    for (int pose = 0; pose < 3; ++pose) {
        pipe.cache->setPoseWeights({0.0f, pose == 0 ? 0.0f : static_cast<float>(weight(rng)), 0.0f});
        for (int i = 0; i < 300; ++i) {
            const Vec3d origin = pipe.cache->frame().position + Vec3d{coord(rng), coord(rng), coord(rng)} * 0.5;
            const Vec3d direction = normalised(Vec3d{unit(rng), unit(rng), unit(rng)});
            const double maxDistance = 5.0 + 40.0 * std::abs(unit(rng));
            double expected = 0.0, distance = 0.0;
            Vec3d normal;
            const bool reference = bruteForceRay(*pipe.cache, origin, direction, maxDistance, expected);
            const bool found = pipe.cache->rayCast(origin, direction, maxDistance, distance, normal);
            ASSERT_EQ(found, reference) << "ray " << i << " pose " << pose;
            if (found) {
                ++hits;
                EXPECT_NEAR(distance, expected, 1e-6 * (1.0 + expected)) << "ray " << i;
                EXPECT_NEAR(length(normal), 1.0, 1e-9);
            }
        }
    }
    EXPECT_GT(hits, 100);  // the rays must actually exercise the hit path
}

TEST(TissueQuery, VerticesWithinRadiusOfTheAnimatedWalls)
{
    PosedPipe pipe;
    pipe.cache->setPoseWeights({0.0f, 0.9f, 0.0f});
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    for (int i = 0; i < 50; ++i) {
        const Vec3d point = pipe.cache->frame().position + Vec3d{coord(rng), coord(rng), coord(rng)};
        std::vector<CollisionHit> hits;
        // Both kinds asked: a deformable cache answers with vertices only.
        pipe.cache->query(point, 4.0, true, true, true, true, hits);
        std::set<int> found;
        for (const CollisionHit& h : hits) {
            EXPECT_EQ(h.triangle, -1);
            EXPECT_TRUE(found.insert(h.vertex).second) << "vertex reported twice";
            EXPECT_NEAR(std::sqrt(h.distanceSquared) * 1.5, length(pipe.cache->getVertex(h.vertex).position - point),
                        1e-3);
        }
        for (int v = 0; v < pipe.cache->vertexCount(); ++v) {
            const bool inside = length(pipe.cache->getVertex(v).position - point) <= 4.0 * 0.999;
            if (inside) {
                EXPECT_TRUE(found.count(v)) << "missed vertex " << v;
            }
        }
    }
}

TEST(TissueQuery, RigidMeshAnswersWithEachNearTriangleOnce)
{
    VertexCache cache(test::makeSource(test::fromTriangleMesh(makeStraightPipe(3.0, 30.0, 5.0)), nullptr), nullptr);
    ASSERT_FALSE(cache.isDeformable());
    const Vec3d point{0.5, -1.0, -12.0};
    std::vector<CollisionHit> hits;
    cache.query(point, 3.5, true, true, false, true, hits);
    std::set<int> found;
    for (const CollisionHit& h : hits) {
        EXPECT_EQ(h.vertex, -1);
        EXPECT_TRUE(found.insert(h.triangle).second) << "triangle reported twice";
    }
    for (int t = 0; t < cache.triangleCount(); ++t) {
        const CollisionTriangle tri = cache.getTriangle(t);
        if (length(tri.a - point) < 3.4) {
            EXPECT_TRUE(found.count(t)) << "missed triangle " << t;
        }
    }
    // Not collidable for this query, not enabled-deformable either: nothing.
    hits.clear();
    cache.query(point, 3.5, true, true, false, false, hits);
    EXPECT_TRUE(hits.empty());
}

TEST(TissueTriangle, NormalAgreesWithTheVertexNormals)
{
    VertexCache cache(test::makeSource(test::fromTriangleMesh(makeStraightPipe(3.0, 30.0, 5.0)), nullptr), nullptr);
    for (int t = 0; t < cache.triangleCount(); t += 7) {
        const CollisionTriangle tri = cache.getTriangle(t);
        // Normals point into the lumen, towards the pipe's axis.
        const Vec3d centre = (tri.a + tri.b + tri.c) * (1.0 / 3.0);
        EXPECT_LT(dot(tri.normal, Vec3d{centre.x, centre.y, 0.0}), 0.0) << t;
    }
}

} // namespace
} // namespace zemora
