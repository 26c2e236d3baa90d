// The tube surface on a real scene manager. Meshes live in system memory (the default hardware buffer manager),
// so no window or GPU is needed.
#include <gtest/gtest.h>

#include <OGRE/Ogre.h>
#include <OGRE/OgreDefaultHardwareBufferManager.h>

#include <memory>

#include "sim/render/ScopeFacade.h"

namespace zemora {
namespace {

class ScopeFacadeTest : public ::testing::Test {
protected:
    ScopeFacadeTest()
    {
        mLogs = std::make_unique<Ogre::LogManager>();
        mLogs->createLog("facade-test.log", true, false, true);
        mRoot = std::make_unique<Ogre::Root>("", "", "");
        mBuffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        mScene = mRoot->createSceneManager();
        mSettings.sides = 8;
        mSettings.divisions = 8;
        mSettings.sectionLength = 30.0;
        mSettings.fullTube = 100.0;
        mSettings.radius = 2.0;
    }
    ~ScopeFacadeTest() override
    {
        mRoot->destroySceneManager(mScene);
        mBuffers.reset();
        mRoot.reset();
    }

    std::unique_ptr<Ogre::LogManager> mLogs;
    std::unique_ptr<Ogre::Root> mRoot;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> mBuffers;
    Ogre::SceneManager* mScene = nullptr;
    std::recursive_mutex mSceneMutex;
    FacadeSettings mSettings;
};

TEST_F(ScopeFacadeTest, BuildsMeshesSkeletonAndEntitiesThatFollowTheTube)
{
    TubeParameters params;
    TubeState display(params);
    display.reset({0, 0, 0}, Quatd{}, false);
    {
        ScopeFacade facade(mScene, mSceneMutex, mSettings, "ScopeMaterial");
        facade.createMesh(true);
        facade.createMesh(false);
        Ogre::MeshPtr front = Ogre::MeshManager::getSingleton().getByName("ScopeTubeFacadeMeshFront");
        ASSERT_TRUE(front);
        EXPECT_EQ(front->getNumSubMeshes(), 2u);
        EXPECT_EQ(front->getSubMesh(0)->getMaterialName(), "");
        Ogre::SkeletonPtr skeleton = Ogre::SkeletonManager::getSingleton().getByName("ScopeTubeFacadeSkeleton");
        ASSERT_TRUE(skeleton);
        EXPECT_EQ(skeleton->getNumBones(), 8u - 2u + 1u);  // one per ring of the back mesh, plus one

        facade.update(display);
        ASSERT_EQ(facade.entityCount(), 8);
        EXPECT_EQ(facade.node()->numAttachedObjects(), 8u);
        Ogre::Entity* first = static_cast<Ogre::Entity*>(facade.node()->getAttachedObject(0));
        Ogre::Entity* second = static_cast<Ogre::Entity*>(facade.node()->getAttachedObject(1));
        EXPECT_EQ(first->getMesh()->getName(), "ScopeTubeFacadeMeshFront");
        EXPECT_EQ(second->getMesh()->getName(), "ScopeTubeFacadeMeshBack");
        EXPECT_EQ(second->getRenderQueueGroup(), 64);
        const Ogre::Vector3 tipBone = first->getSkeleton()->getBone(0)->getPosition();
        const TubePose expected = facadeBonePose(mSettings, display, 0, 0);
        EXPECT_NEAR(tipBone.z, expected.position.z, 1e-4);
        EXPECT_TRUE(first->getSkeleton()->getBone(0)->isManuallyControlled());
    }
    // Destruction removes the entities, the node, both meshes and the skeleton.
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().getByName("ScopeTubeFacadeMeshFront"));
    EXPECT_FALSE(Ogre::SkeletonManager::getSingleton().getByName("ScopeTubeFacadeSkeleton"));
    EXPECT_FALSE(mScene->hasSceneNode("ScopeFacade"));
}

} // namespace
} // namespace zemora
