#pragma once
// The main view while it looks through the scope: the scope view has already drawn that picture into its texture
// this frame (render textures update before the window), so the main view shows the texture in the picture's
// rectangle instead of drawing the airway a second time. Its scene pass is then limited to the overlay queue.
// Without a running scope view (scope view switched off, outside views) the main view draws the scene itself.
#include "app/scene/MainScenePass.h"

#include <OgreRenderTargetListener.h>
#include <OgreTexture.h>

#include <functional>
#include <memory>

namespace Ogre {
class Rectangle2D;
class RenderTarget;
class SceneManager;
class Viewport;
} // namespace Ogre

namespace zemora {

// A rectangle of the window in pixels.
struct PictureRect {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool empty() const { return !(right > left && bottom > top); }
};

// Where the picture goes in a viewport of `width` x `height` pixels: `placed` when it is a usable rectangle,
// otherwise the largest rectangle of the picture's `aspect` (width over height) centred in the viewport.
PictureRect scopePictureRect(const PictureRect& placed, float width, float height, float aspect);

// The screen rectangle of the GUI window at `path`; empty when there is no such window.
PictureRect scopePicturePlacement(const char* path);

class ScopePictureView : public Ogre::RenderTargetListener {
public:
    // The picture's rectangle in the window as the in-session display lays it out; empty when it has none.
    using Placement = std::function<PictureRect()>;

    // Listens to the window; `scopeViewport` stops seeing the picture's rectangle (it must never draw itself).
    ScopePictureView(Ogre::SceneManager& sceneManager, Ogre::RenderTarget& window, Ogre::Viewport& mainViewport,
                     Ogre::RenderTarget& scopeTarget, Ogre::Viewport& scopeViewport, const Ogre::TexturePtr& texture,
                     MainScenePassFilter& passFilter, Placement placement);
    ~ScopePictureView() override;
    ScopePictureView(const ScopePictureView&) = delete;
    ScopePictureView& operator=(const ScopePictureView&) = delete;

    // From the camera rig's overlay switch: whether the GUI's overlay shows the scope picture, and whether the
    // main view looks through the scope.
    void viewChanged(bool overlayShown, bool throughScope);
    // The part of the texture the scope view draws into (a lower render level draws into less of it), as
    // fractions of its width and height.
    void setUsedArea(float width, float height);
    // Whether the main view showed the texture in its last update.
    bool shown() const { return mShown; }

    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;

    static constexpr const char* kMaterial = "Zemora/ScopePicture";
    // The picture's visibility flag; the scope view's mask leaves it out.
    static constexpr Ogre::uint32 kVisibilityFlag = 1u << 30;

private:
    Ogre::SceneManager& mSceneManager;
    Ogre::RenderTarget& mWindow;
    Ogre::Viewport& mMainViewport;
    Ogre::RenderTarget& mScopeTarget;
    Ogre::Viewport& mScopeViewport;
    MainScenePassFilter& mPassFilter;
    Placement mPlacement;
    std::unique_ptr<Ogre::Rectangle2D> mQuad;
    float mAspect = 1.0f;
    float mUsedWidth = 1.0f, mUsedHeight = 1.0f;
    bool mOverlayShown = false;
    bool mThroughScope = false;
    bool mShown = false;
};

} // namespace zemora
