#pragma once
// The main view's scene pass limited to the render queues from a first one up. While the GUI's scope view covers
// the window only the overlays are drawn there, so the lesson is not drawn twice; in scope mode the queues below
// the lesson's are left out.
#include <OgreRenderQueueListener.h>

namespace Ogre {
class SceneManager;
class Viewport;
} // namespace Ogre

namespace zemora {

// The first render queue of the main scene pass, on the 0..255 scale of the lesson's rendering (overlays 254).
int mainScenePassFirstQueue(bool overlayShown, bool scopeMode);

// A queue id of that scale on the engine's: ids below the overlays keep their value, the overlays' (254 and up)
// become the engine's overlay queue, which is 100 of at most 105.
Ogre::uint8 engineRenderQueue(int queue);

// Skips the render queues below the first one while the scene manager renders `viewport`; other viewports
// (the scope view, shadow textures) are left alone. Registers itself with the scene manager for its lifetime.
class MainScenePassFilter : public Ogre::RenderQueueListener {
public:
    MainScenePassFilter(Ogre::SceneManager& sceneManager, const Ogre::Viewport& viewport);
    ~MainScenePassFilter() override;
    MainScenePassFilter(const MainScenePassFilter&) = delete;
    MainScenePassFilter& operator=(const MainScenePassFilter&) = delete;

    void setFirstQueue(Ogre::uint8 queue) { mFirstQueue = queue; }
    Ogre::uint8 firstQueue() const { return mFirstQueue; }

    void renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String& invocation,
                            bool& skipThisInvocation) override;

private:
    Ogre::SceneManager& mSceneManager;
    const Ogre::Viewport& mViewport;
    Ogre::uint8 mFirstQueue = 0;
};

} // namespace zemora
