/*
 * Lets the main view show the scope view's render texture on a screen quad instead of drawing the
 * airway a second time. The constructor attaches the quad hidden, keeps it out of the scope
 * viewport and registers as a window listener. Before each main viewport update, preViewportUpdate
 * decides whether the quad shows, where, and which part of the texture it samples. It also tells
 * the pass filter which queue the main scene pass starts from. viewChanged and setUsedArea only
 * store state for that next update.
 */
#include "app/ScopePictureView.h"

#include "platform/Log.h"

#include <CEGUI/CEGUI.h>

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRectangle2D.h>
#include <OgreRenderQueue.h>
#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

// The material is created once by name; later calls reuse it and only point its first texture unit
// at the given texture.
Ogre::MaterialPtr pictureMaterial(const Ogre::TexturePtr& texture)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material = materials.getByName(ScopePictureView::kMaterial, Ogre::RGN_DEFAULT);
    if (!material) {
        material = materials.create(ScopePictureView::kMaterial, Ogre::RGN_DEFAULT);
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        // No lighting, depth test, depth write or culling: the quad is a flat picture drawn over
        // whatever the pass already drew.
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        pass->setDepthWriteEnabled(false);
        pass->setCullingMode(Ogre::CULL_NONE);
        // Overrides the scene fog with the pass's own fog, which is none by default, so the
        // picture is not fogged.
        pass->setFog(true);
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        // Clamping stops the edge from wrapping to the opposite side when only part of the texture
        // is sampled.
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        // Drawn at about its own size: the mipmaps are not needed.
        unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    }
    material->getTechnique(0)->getPass(0)->getTextureUnitState(0)->setTexture(texture);
    material->load();
    return material;
}

} // namespace

PictureRect scopePictureRect(const PictureRect& placed, float width, float height, float aspect)
{
    const bool finite = std::isfinite(placed.left) && std::isfinite(placed.top) && std::isfinite(placed.right) &&
                        std::isfinite(placed.bottom);
    // A NaN coordinate also fails empty(), since its comparisons are false.
    if (finite && !placed.empty())
        return placed;
    // Written negated so NaN sizes also give an empty rectangle.
    if (!(width > 0.0f && height > 0.0f))
        return {};
    if (!(aspect > 0.0f) || !std::isfinite(aspect))
        aspect = 1.0f;
    // Example: 1920x1080 with aspect 2 gives w = min(1920, 2160) = 1920, h = 960, top = 60, so {0,
    // 60, 1920, 1020}; aspect 1 gives {420, 0, 1500, 1080}.
    const float w = std::min(width, height * aspect);
    const float h = w / aspect;
    const float left = 0.5f * (width - w), top = 0.5f * (height - h);
    return {left, top, left + w, top + h};
}

PictureRect scopePicturePlacement(const char* path)
{
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    CEGUI::Window* root = context.getRootWindow();
    const std::string full = path;
    // The path must begin with the root's name and a slash; the rest is looked up below the root,
    // e.g. root "Root" and "Root/Session/Picture" give child "Session/Picture".
    const std::string prefix = root ? root->getName().c_str() + std::string("/") : std::string();
    if (!root || full.compare(0, prefix.size(), prefix) != 0 || !root->isChild(full.substr(prefix.size())))
        return {};
    // Unclipped, so the full window area counts even where a parent clips it.
    const CEGUI::Rectf area = root->getChild(full.substr(prefix.size()))->getUnclippedOuterRect().get();
    return {area.left(), area.top(), area.right(), area.bottom()};
}

ScopePictureView::ScopePictureView(Ogre::SceneManager& sceneManager, Ogre::RenderTarget& window,
                                   Ogre::Viewport& mainViewport, Ogre::RenderTarget& scopeTarget,
                                   Ogre::Viewport& scopeViewport, const Ogre::TexturePtr& texture,
                                   MainScenePassFilter& passFilter, Placement placement)
    : mSceneManager(sceneManager)
    , mWindow(window)
    , mMainViewport(mainViewport)
    , mScopeTarget(scopeTarget)
    , mScopeViewport(scopeViewport)
    , mPassFilter(passFilter)
    , mPlacement(std::move(placement))
{
    // Built with texture coordinates; infinite bounds keep it from being frustum-culled, since
    // setCorners places it in clip space.
    mQuad = std::make_unique<Ogre::Rectangle2D>(true);
    mQuad->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    // The overlay queue is the one the limited main pass still draws; the GUI draws after it, on top.
    mQuad->setRenderQueueGroup(Ogre::RENDER_QUEUE_OVERLAY);
    mQuad->setMaterial(pictureMaterial(texture));
    mQuad->setCastShadows(false);
    mQuad->setVisibilityFlags(kVisibilityFlag);
    mQuad->setVisible(false);
    mSceneManager.getRootSceneNode()->attachObject(mQuad.get());
    // Taking the flag out of the scope viewport's mask stops the scope view from drawing its own
    // texture into itself.
    mScopeViewport.setVisibilityMask(mScopeViewport.getVisibilityMask() & ~kVisibilityFlag);
    mWindow.addListener(this);
}

ScopePictureView::~ScopePictureView()
{
    mWindow.removeListener(this);
    // Detached before the unique_ptr deletes the quad, so the root node keeps no pointer to a
    // destroyed object.
    mQuad->detachFromParent();
}

void ScopePictureView::viewChanged(bool overlayShown, bool throughScope)
{
    mOverlayShown = overlayShown;
    mThroughScope = throughScope;
    // Until the next main view update the pass follows the overlay alone.
    mPassFilter.setFirstQueue(engineRenderQueue(mainScenePassFirstQueue(overlayShown, throughScope)));
}

void ScopePictureView::setUsedArea(float width, float height)
{
    // Non-finite values mean the whole texture; the result stays in [0.01, 1], so 0.5 and 0.5
    // sample the top-left quarter.
    mUsedWidth = std::clamp(std::isfinite(width) ? width : 1.0f, 0.01f, 1.0f);
    mUsedHeight = std::clamp(std::isfinite(height) ? height : 1.0f, 0.01f, 1.0f);
}

void ScopePictureView::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    // Only the main viewport's update is handled.
    if (event.source != &mMainViewport)
        return;
    // The texture holds this frame's picture only while the scope view is rendering.
    mShown = mThroughScope && !mOverlayShown && mScopeTarget.isActive();
    mQuad->setVisible(mShown);
    // While the quad shows, the scene pass is limited just as when the GUI overlay shows the
    // picture.
    mPassFilter.setFirstQueue(engineRenderQueue(mainScenePassFirstQueue(mOverlayShown || mShown, mThroughScope)));
    if (!mShown)
        return;
    const float width = float(mMainViewport.getActualWidth()), height = float(mMainViewport.getActualHeight());
    const Ogre::Camera* camera = mScopeViewport.getCamera();
    const float aspect = camera ? camera->getAspectRatio() : 1.0f;
    const PictureRect rect = scopePictureRect(mPlacement ? mPlacement() : PictureRect{}, width, height, aspect);
    // A zero-sized viewport gives an empty rectangle and the quad is hidden again.
    if (rect.empty()) {
        mQuad->setVisible(false);
        return;
    }
    const float left = float(mMainViewport.getActualLeft()), top = float(mMainViewport.getActualTop());
    // Pixels to clip space: x runs from -1 at the viewport's left to 1 at its right, y from 1 at
    // the top to -1 at the bottom; left 420 of 1920 gives 2*420/1920-1 = -0.5625.
    mQuad->setCorners(2.0f * (rect.left - left) / width - 1.0f, 1.0f - 2.0f * (rect.top - top) / height,
                      2.0f * (rect.right - left) / width - 1.0f, 1.0f - 2.0f * (rect.bottom - top) / height);
    // Corners in top-left, bottom-left, top-right, bottom-right order, so only the used area of
    // the texture is stretched over the quad.
    mQuad->setUVs({0.0f, 0.0f}, {0.0f, mUsedHeight}, {mUsedWidth, 0.0f}, {mUsedWidth, mUsedHeight});
}

} // namespace zemora
