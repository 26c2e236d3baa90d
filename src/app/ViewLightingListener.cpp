#include "app/ViewLightingListener.h"

#include <OgreGpuProgramManager.h>
#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

namespace zemora {

Ogre::ColourValue ViewLightingListener::ambientLight(bool throughScope)
{
    // The fixed pipeline has one ambient colour and no hemisphere lighting, and the tissue shader multiplies the
    // ambient into the tissue colour: a coloured ambient would tint the whole picture, so both are neutral. Inside
    // the airway only the scope lights the walls; the faint rest keeps the deepest lumens from pure black.
    // The scope's gain multiplies it too, up to some twenty times in a wide airway.
    return throughScope ? Ogre::ColourValue(0.0015f, 0.0015f, 0.0015f, 1.0f)
                        : Ogre::ColourValue(0.12f, 0.12f, 0.12f, 1.0f);
}

bool ViewLightingListener::setExposure(float exposure)
{
    const auto& sets = Ogre::GpuProgramManager::getSingleton().getAvailableSharedParameters();
    const auto found = sets.find(kSharedParameters);
    if (found == sets.end())
        return false;
    found->second->setNamedConstant("exposure", exposure);
    return true;
}

void ViewLightingListener::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    const bool scope = event.source->getTarget() == &mScopeTarget;
    const bool throughScope = scope || mMainViewThroughScope;
    // The scope view's work measures the gain first.
    if (mBeforeView)
        mBeforeView(scope, throughScope);
    mSceneManager.setAmbientLight(ambientLight(throughScope));
    setExposure(throughScope && mScopeExposure ? float(mScopeExposure()) : 1.0f);
}

} // namespace zemora
