#include "app/LensFogVeil.h"

#include "platform/Log.h"

#include <OgreMaterialManager.h>
#include <OgreRectangle2D.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <cmath>

namespace zemora {
namespace {

// Below this the veil is invisible; skipping it saves a full-screen blend per view.
constexpr float kVisibleFog = 0.002f;

} // namespace

LensFogVeil::LensFogVeil(Ogre::SceneManager& sceneManager)
    : mSceneManager(sceneManager)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(kMaterial);
    if (!material) {
        logFormat("Error: material \"%s\" missing; the lens fog is not shown", kMaterial);
        return;
    }
    mQuad = std::make_unique<Ogre::Rectangle2D>(true);
    mQuad->setCorners(-1.0f, 1.0f, 1.0f, -1.0f);
    mQuad->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    // On top of the scene, under the GUI, which draws after the render queues.
    mQuad->setRenderQueueGroup(Ogre::RENDER_QUEUE_OVERLAY - 1);
    mQuad->setMaterial(material);
    mQuad->setCastShadows(false);
    mQuad->setVisible(false);
    mSceneManager.getRootSceneNode()->attachObject(mQuad.get());
}

LensFogVeil::~LensFogVeil()
{
    if (mQuad)
        mQuad->detachFromParent();
}

void LensFogVeil::beforeView(bool throughScope, float fog)
{
    if (!mQuad)
        return;
    const float level = std::isfinite(fog) ? std::clamp(fog, 0.0f, 1.0f) : 0.0f;
    const bool shown = throughScope && level > kVisibleFog;
    mQuad->setVisible(shown);
    if (!shown)
        return;
    Ogre::Pass* pass = mQuad->getMaterial()->getTechnique(0)->getPass(0);
    pass->getFragmentProgramParameters()->setNamedConstant("lensFog", level);
}

} // namespace zemora
