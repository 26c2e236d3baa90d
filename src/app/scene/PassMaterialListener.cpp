#include "app/scene/PassMaterialListener.h"

#include "app/scene/LessonScene.h"

#include <OgreRenderTarget.h>
#include <OgreViewport.h>

namespace zemora {

void PassMaterialListener::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    const bool scopeView = event.source->getTarget() == &mScopeTarget;
    mScene.assignPassMaterials(scopeView || (mWithdrawnViewApplies && mWithdrawnViewApplies()));
}

} // namespace zemora
