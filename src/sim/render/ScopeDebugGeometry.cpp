#include "sim/render/ScopeDebugGeometry.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "sim/render/DebugLines.h"
#include "sim/render/ScopeFacade.h"

namespace zemora {
namespace {

const char* const kCapsuleMesh = "hemisphere.mesh";
const int kCapsuleRenderQueue = 64;

Ogre::Vector3 toOgre(const Vec3d& v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

Ogre::Quaternion toOgre(const Quatd& q)
{
    return {static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)};
}

std::string numbered(const char* prefix, int index)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%d", prefix, index);
    return name;
}

} // namespace

ScopeDebugGeometry::ScopeDebugGeometry(Ogre::SceneManager* scene, std::recursive_mutex& sceneMutex, double radius,
                                       ScopeFacade* facade)
    : mScene(scene), mSceneMutex(sceneMutex), mRadius(radius), mFacade(facade)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mSceneMutex);
        mLineNode = mScene->getRootSceneNode()->createChildSceneNode();
    }
    setDebugVisibility(false, false);
}

ScopeDebugGeometry::~ScopeDebugGeometry()
{
    std::lock_guard<std::recursive_mutex> lock(mSceneMutex);
    // A drawing of nothing removes the previous drawing's lines.
    const std::vector<DebugSegment> none;
    drawFamily("STLine", none, mTubeLineCount);
    drawFamily("DCLine", none, mContactLineCount);
    drawFamily("DVLine", none, mDeformationLineCount);
    resizeCapsules(0);
    mScene->destroySceneNode(mLineNode);
}

void ScopeDebugGeometry::setDebugVisibility(bool facadeVisible, bool capsulesVisible)
{
    mFacadeVisible = facadeVisible;
    mCapsulesVisible = capsulesVisible;
    if (mFacade)
        mFacade->setVisible(facadeVisible);
    for (const Capsule& capsule : mCapsules)
        capsule.entity->setVisible(capsulesVisible);
    mLineNode->setVisible(capsulesVisible);
}

void ScopeDebugGeometry::resizeCapsules(int count)
{
    if (count == capsuleCount())
        return;
    std::lock_guard<std::recursive_mutex> lock(mSceneMutex);
    // The surplus goes from the end, so that "Capsule<i>" is always the i-th capsule and a later growth never
    // asks for a name that is still in use.
    while (capsuleCount() > count) {
        const Capsule capsule = mCapsules.back();
        mCapsules.pop_back();
        capsule.node->detachObject(capsule.entity);
        mScene->destroyEntity(capsule.entity);
        mScene->destroySceneNode(capsule.node);
    }
    while (capsuleCount() < count && !mMeshMissing) {
        Ogre::Entity* entity = nullptr;
        try {
            entity = mScene->createEntity(numbered("Capsule", capsuleCount()), kCapsuleMesh);
        } catch (const Ogre::Exception& e) {
            // Without the mesh the debug view shows the lines alone; asking again every frame would not help.
            logFormat("Warning: no debug capsules: %s", e.getDescription().c_str());
            mMeshMissing = true;
            break;
        }
        entity->setRenderQueueGroup(kCapsuleRenderQueue);
        entity->setCastShadows(false);
        entity->setVisible(mCapsulesVisible);
        Ogre::SceneNode* node = mScene->getRootSceneNode()->createChildSceneNode();
        const float r = static_cast<float>(mRadius);
        node->setScale(r, r, r);
        node->attachObject(entity);
        mCapsules.push_back({entity, node});
    }
}

void ScopeDebugGeometry::update(const TubeState& display)
{
    std::lock_guard<std::recursive_mutex> lock(mSceneMutex);
    if (mCapsulesVisible) {
        buildCapsulePoses(display, mDrawing.capsules);
        resizeCapsules(static_cast<int>(mDrawing.capsules.size()));
        for (int i = 0; i < capsuleCount(); ++i) {
            mCapsules[i].node->setPosition(toOgre(mDrawing.capsules[i].position));
            mCapsules[i].node->setOrientation(toOgre(mDrawing.capsules[i].orientation));
        }
        buildDebugLines(display, mDrawing.tubeLines, mDrawing.contactLines);
        buildDeformationLines(display, mDeformation, mDeformationLines);
    } else {
        mDrawing.tubeLines.clear();
        mDrawing.contactLines.clear();
        mDeformationLines.clear();
    }
    drawFamily("STLine", mDrawing.tubeLines, mTubeLineCount);
    drawFamily("DCLine", mDrawing.contactLines, mContactLineCount);
    drawFamily("DVLine", mDeformationLines, mDeformationLineCount);
}

// Lines are reused by name; whatever the previous drawing numbered beyond this one's count is removed.
void ScopeDebugGeometry::drawFamily(const char* prefix, const std::vector<DebugSegment>& lines, int& previousCount)
{
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i)
        drawLine(mScene, numbered(prefix, i), toOgre(lines[i].from), toOgre(lines[i].to), lines[i].colour, mLineNode);
    for (int i = count; i < previousCount; ++i)
        removeLine(mScene, numbered(prefix, i));
    previousCount = count;
}

} // namespace zemora
