#include <gtest/gtest.h>

#include <cmath>
#include <future>

#include "TissueFixtures.h"
#include "platform/LogCapture.h"
#include "sim/SyntheticAirways.h"
#include "sim/tissue/BuildPool.h"
#include "sim/tissue/TissueWorld.h"

namespace zemora {
namespace {

void waitReady(const TissueWorld& world)
{
    while (!world.allReady())
        std::this_thread::yield();
}

TEST(TissueWorld, SubMeshCountMismatchIsLoggedAndAddsNothing)
{
    LogCapture log;
    TissueWorld world;
    std::vector<VertexCacheSource> two;
    two.push_back(test::makeSource(test::makeSheet(2, 2, 1.0), nullptr));
    two.push_back(test::makeSource(test::makeSheet(2, 2, 1.0), nullptr));
    EXPECT_EQ(world.addEntity("Lungs", "airway.mesh", 3, std::move(two)), -1);
    EXPECT_EQ(world.entityCount(), 0);
    EXPECT_TRUE(log.contains("ERROR: Lungs defines Mesh \"airway.mesh\" with 3 sub-meshes, but it's actually got 2."));
}

TEST(TissueWorld, BuildsOnWorkersAndAnswersPerEntity)
{
    TissueWorld world;
    std::vector<VertexCacheSource> parts;
    parts.push_back(test::makeSource(test::fromTriangleMesh(makeStraightPipe(3.0, 20.0, 2.0)), nullptr));
    VertexCacheSource moved = test::makeSource(test::fromTriangleMesh(makeStraightPipe(3.0, 20.0, 2.0)), nullptr);
    moved.frame.position = {0.0, 0.0, -40.0};
    parts.push_back(std::move(moved));
    const int entity = world.addEntity("Model", "pipe.mesh", 2, std::move(parts));
    ASSERT_EQ(entity, 0);
    waitReady(world);
    EXPECT_TRUE(world.isEntityReady(entity));
    EXPECT_EQ(world.entityCount(), 2);

    // Down the axis from z = 10: the first pipe's cap-less interior is open, so the ray reaches no wall; sideways
    // from the axis it meets the wall three units away.
    RayHit side = world.rayCastEntities({entity}, {0.0, 0.0, -45.0}, {1.0, 0.0, 0.0}, 10.0);
    ASSERT_TRUE(side.hit);
    EXPECT_NEAR(side.distance, 3.0, 0.05);
    EXPECT_NEAR(std::abs(side.normal.x), 1.0, 0.05);
    EXPECT_FALSE(world.rayCastEntities({entity}, {0.0, 0.0, -45.0}, {1.0, 0.0, 0.0}, 2.5).hit);
    EXPECT_FALSE(world.rayCastEntities({7}, {0.0, 0.0, -45.0}, {1.0, 0.0, 0.0}, 10.0).hit);

    std::vector<CollisionHit> hits;
    world.query(1, {2.9, 0.0, -50.0}, 1.0, hits);
    EXPECT_FALSE(hits.empty());
    hits.clear();
    world.query(0, {2.9, 0.0, -50.0}, 1.0, hits);
    EXPECT_TRUE(hits.empty());
}

TEST(TissueWorld, LargestTouchPicksTheSteepestCache)
{
    TissueWorld world;
    SquishArea soft, softer;
    soft.defaultValue = 1.0f;
    soft.defaultCollisionFactor = 0.4f;
    softer.defaultValue = 2.0f;
    softer.defaultCollisionFactor = 0.9f;
    std::vector<VertexCacheSource> parts;
    parts.push_back(test::makeSource(test::makeSheet(20, 20, 0.5), &soft, 1.5));
    VertexCacheSource away = test::makeSource(test::makeSheet(20, 20, 0.5), &softer, 1.5);
    away.frame.position = {0.0, 0.0, -50.0};
    parts.push_back(std::move(away));
    world.addEntity("Model", "sheets.mesh", 0, std::move(parts));
    waitReady(world);
    EXPECT_EQ(world.largestTouch().angle, 0.0f);
    EXPECT_EQ(world.largestTouch().factor, 1.0f);
    const auto tube = test::obliqueTube();
    const std::uint32_t before = world.passCount();
    world.deformAll(tube);
    world.deformAll(tube);
    EXPECT_EQ(world.passCount(), before + 2);
    const TouchReading touch = world.largestTouch();
    EXPECT_NEAR(touch.angle, 30.0f, 1e-3);
    EXPECT_FLOAT_EQ(touch.factor, 0.4f);
}

TEST(BuildPool, QueuedJobsCanBeWithdrawnRunningOnesCannot)
{
    BuildPool pool(1);
    std::promise<void> release;
    std::promise<void> started;
    std::shared_future<void> gate = release.get_future().share();
    const auto blocking = pool.submit("blocker", [&started, gate] {
        started.set_value();
        gate.wait();
    });
    bool secondRan = false;
    const auto queued = pool.submit("queued", [&secondRan] { secondRan = true; });
    started.get_future().wait();
    EXPECT_FALSE(pool.cancel(blocking));
    EXPECT_TRUE(pool.cancel(queued));
    EXPECT_FALSE(pool.cancel(queued));
    release.set_value();
    std::promise<void> done;
    pool.submit("after", [&done] { done.set_value(); });
    done.get_future().wait();
    EXPECT_FALSE(secondRan);
}

TEST(TissueWorld, CachesDestroyedBeforeTheirJobsStartDoNotWait)
{
    // One worker, many caches: most are still queued when the world dies, and must withdraw their jobs.
    auto world = std::make_unique<TissueWorld>(1);
    std::vector<VertexCacheSource> parts;
    for (int i = 0; i < 20; ++i)
        parts.push_back(test::makeSource(test::makeSheet(60, 60, 0.5), nullptr));
    world->addEntity("Model", "many.mesh", 20, std::move(parts));
    const int readyAtOnce = static_cast<int>(world->isEntityReady(0));
    world.reset();
    EXPECT_EQ(readyAtOnce, 0);
}

} // namespace
} // namespace zemora
