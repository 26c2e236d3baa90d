#include "app/scene/MainScenePass.h"

#include <OgreRenderQueue.h>
#include <OgreSceneManager.h>

#include <algorithm>

namespace zemora {

namespace {

constexpr int kOverlayQueue = 254;
constexpr int kScopeModeQueue = 32;

} // namespace

int mainScenePassFirstQueue(bool overlayShown, bool scopeMode)
{
    if (overlayShown)
        return kOverlayQueue;
    return scopeMode ? kScopeModeQueue : 0;
}

Ogre::uint8 engineRenderQueue(int queue)
{
    if (queue >= kOverlayQueue)
        return Ogre::RENDER_QUEUE_OVERLAY;
    return static_cast<Ogre::uint8>(std::clamp(queue, 0, Ogre::RENDER_QUEUE_OVERLAY - 1));
}

MainScenePassFilter::MainScenePassFilter(Ogre::SceneManager& sceneManager, const Ogre::Viewport& viewport)
    : mSceneManager(sceneManager), mViewport(viewport)
{
    mSceneManager.addRenderQueueListener(this);
}

MainScenePassFilter::~MainScenePassFilter()
{
    mSceneManager.removeRenderQueueListener(this);
}

void MainScenePassFilter::renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String&, bool& skipThisInvocation)
{
    if (queueGroupId < mFirstQueue && mSceneManager.getCurrentViewport() == &mViewport)
        skipThisInvocation = true;
}

} // namespace zemora
