#include "app/ViewLightingListener.h"

#include <OgreRenderTarget.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

namespace zemora {

void ViewLightingListener::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    // The fixed pipeline has one ambient colour; it takes the upper hemisphere of each view's lighting.
    const bool scope = event.source->getTarget() == &mScopeTarget;
    mSceneManager.setAmbientLight(scope ? Ogre::ColourValue(0.002f, 0.3f, 1.0f, 1.0f)
                                        : Ogre::ColourValue(1.4f, 0.3f, 0.0f, 1.0f));
}

} // namespace zemora
