#pragma once
// Per-view work done just before a view renders: a view through the scope (the scope view, or the main view while
// it looks through the scope camera) is lit by the scope's own light with next to no ambient light, as inside a
// patient, and shown with the scope's automatic gain; the outside views get a moderate ambient light beside the
// lesson's spotlights and no gain. The gain reaches the tissue shader as the shared constant "exposure".
#include <OgreColourValue.h>
#include <OgreRenderTargetListener.h>

#include <functional>

namespace Ogre {
class RenderTarget;
class SceneManager;
} // namespace Ogre

namespace zemora {

class ViewLightingListener : public Ogre::RenderTargetListener {
public:
    ViewLightingListener(Ogre::SceneManager& sceneManager, const Ogre::RenderTarget& scopeTarget)
        : mSceneManager(sceneManager), mScopeTarget(scopeTarget)
    {
    }

    static constexpr const char* kSharedParameters = "ZemoraView";

    // The ambient light of a view, in the tissue shader's linear light.
    static Ogre::ColourValue ambientLight(bool throughScope);
    // Sets the tissue shader's exposure for the views that follow; false when the materials do not declare it.
    static bool setExposure(float exposure);

    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;
    // Called before each view renders, with whether it is the scope view and whether it looks through the scope.
    void setBeforeView(std::function<void(bool scopeView, bool throughScope)> beforeView)
    {
        mBeforeView = std::move(beforeView);
    }
    // The gain of the picture through the scope, asked for before each view through it.
    void setScopeExposure(std::function<double()> exposure) { mScopeExposure = std::move(exposure); }
    // Set while the main view shows the scene from the scope camera (scope mode, scope in the patient).
    void setMainViewThroughScope(bool throughScope) { mMainViewThroughScope = throughScope; }
    bool mainViewThroughScope() const { return mMainViewThroughScope; }

private:
    Ogre::SceneManager& mSceneManager;
    const Ogre::RenderTarget& mScopeTarget;
    std::function<void(bool, bool)> mBeforeView;
    std::function<double()> mScopeExposure;
    bool mMainViewThroughScope = false;
};

} // namespace zemora
