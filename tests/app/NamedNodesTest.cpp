/*
 * Tests a process-wide registry of scene nodes kept by name. Creation returns the node already
 * registered under a name; destroying removes the node from both the registry and its scene and
 * nulls the caller's pointer. Releasing dangling nodes logs and forgets whatever is left. A
 * headless Ogre root is shared by the suite and each test gets a fresh scene manager. TearDown
 * empties the registry before that manager is destroyed, so no entry outlives its scene. A death
 * test checks that the scene lock aborts when a worker thread takes it.
 */
#include "app/NamedNodes.h"
#include "app/SceneLock.h"
#include "platform/LogCapture.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <thread>

namespace zemora {
namespace {

// A rendering root without render system or window: scene managers and nodes work headless.
class NamedNodesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The log manager comes first so the root uses this log, which suppresses file output,
        // instead of creating its own.
        sLogs = new Ogre::LogManager();
        sLogs->createLog("headless", true, false, true);
        sRoot = new Ogre::Root("", "", "");
    }
    static void TearDownTestSuite()
    {
        // Torn down in the reverse order of creation.
        delete sRoot;
        delete sLogs;
    }
    void SetUp() override { mScene = sRoot->createSceneManager(); }
    void TearDown() override
    {
        // Any names a test left registered are forgotten before their scene manager goes.
        releaseDanglingNodes();
        sRoot->destroySceneManager(mScene);
    }

    static Ogre::LogManager* sLogs;
    static Ogre::Root* sRoot;
    Ogre::SceneManager* mScene = nullptr;
};

Ogre::LogManager* NamedNodesTest::sLogs = nullptr;
Ogre::Root* NamedNodesTest::sRoot = nullptr;

TEST_F(NamedNodesTest, CreatesOnceAndFindsByName)
{
    Ogre::SceneNode* target = getOrCreateSceneNode(mScene, "OrbitTargetNode");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getParentSceneNode(), nullptr);
    // A second request for the same name returns the registered node instead of creating another.
    EXPECT_EQ(getOrCreateSceneNode(mScene, "OrbitTargetNode"), target);

    Ogre::SceneNode* orbit = getOrCreateChildNode(target, "OrbitCameraNode");
    EXPECT_EQ(orbit->getParentSceneNode(), target);
    EXPECT_EQ(orbit->getName(), "OrbitCameraNode");
    EXPECT_EQ(orbit->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(orbit->getOrientation(), Ogre::Quaternion::IDENTITY);
    // A registered name is returned whatever the parent asked for.
    EXPECT_EQ(getOrCreateChildNode(mScene->getRootSceneNode(), "OrbitCameraNode"), orbit);

    EXPECT_EQ(findNamedNode("OrbitCameraNode"), orbit);
    EXPECT_EQ(findNamedNode("Nothing"), nullptr);
    // Nodes from both creation helpers share one registry, so the count is 2.
    EXPECT_EQ(namedNodeCount(), 2u);
}

TEST_F(NamedNodesTest, DestroyRemovesFromRegistryAndScene)
{
    Ogre::SceneNode* fly = getOrCreateChildNode(mScene->getRootSceneNode(), "FlyCameraNode");
    const size_t children = mScene->getRootSceneNode()->numChildren();
    // The pointer is taken by reference and set to null, as the next check shows.
    destroyNamedNode(fly);
    EXPECT_EQ(fly, nullptr);
    EXPECT_EQ(findNamedNode("FlyCameraNode"), nullptr);
    EXPECT_FALSE(mScene->hasSceneNode("FlyCameraNode"));
    EXPECT_EQ(mScene->getRootSceneNode()->numChildren(), children - 1);
    destroyNamedNode(fly); // null: nothing happens
    EXPECT_EQ(namedNodeCount(), 0u);
}

TEST_F(NamedNodesTest, LeftoverNodesAreLoggedAndForgotten)
{
    getOrCreateSceneNode(mScene, "LessonRootNode");
    getOrCreateSceneNode(mScene, "ScopeCameraNode");
    LogCapture log;
    // Returns how many entries were dropped. Each log line carries the name, the pointer and the
    // total count.
    EXPECT_EQ(releaseDanglingNodes(), 2u);
    EXPECT_TRUE(log.contains("\nDangling pointer LessonRootNode, (Ogre::SceneNode*)(0x"));
    EXPECT_TRUE(log.contains(") (2)\n"));
    EXPECT_EQ(namedNodeCount(), 0u);

    // The next scene gets a node of its own, not the old one.
    Ogre::SceneManager* next = sRoot->createSceneManager();
    Ogre::SceneNode* fresh = getOrCreateSceneNode(next, "LessonRootNode");
    EXPECT_EQ(fresh->getCreator(), next);
    // Cleans the registry by hand because TearDown only handles the fixture's own manager.
    releaseDanglingNodes();
    sRoot->destroySceneManager(next);
}

using SceneLockDeathTest = NamedNodesTest;

TEST_F(SceneLockDeathTest, WorkerThreadTakingTheSceneLockAborts)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            SceneLock::claimForMainThread();
            std::thread worker([] { findNamedNode("OrbitTargetNode"); });
            worker.join();
        },
        "scene lock was requested by a worker thread");
    // The main thread itself may take it any number of times.
    SceneLock::claimForMainThread();
    {
        // The guard can be taken again on the claimed main thread without aborting.
        SceneLockGuard again;
        EXPECT_TRUE(SceneLock::isMainThread());
        EXPECT_EQ(findNamedNode("OrbitTargetNode"), nullptr);
    }
    // The claim is undone so the suite's later tests start without it.
    SceneLock::releaseMainThread();
}

} // namespace
} // namespace zemora
