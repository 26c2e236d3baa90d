#include "app/scene/PassMaterialListener.h"

#include "app/scene/LessonScene.h"

#include <OgreRenderTarget.h>
#include <OgreViewport.h>

namespace zemora {

void PassMaterialListener::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    const bool scopeView = event.source->getTarget() == &mScopeTarget;
    const Variants variants = mVariants ? mVariants() : Variants{};
    mScene.assignPassMaterials(scopeView || (mWithdrawnViewApplies && mWithdrawnViewApplies()), variants.squishZones,
                               variants.wireframe);
}

} // namespace zemora
