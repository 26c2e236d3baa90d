#pragma once
// Before each view renders, gives the lesson's sub-entities the material of that view: the scope's view shows
// the inside materials, the main (orbit) view the external ones, except while the withdrawn view applies (the
// scope is out and the lesson starts withdrawn), which shows the inside materials everywhere.
#include <OgreRenderTargetListener.h>

#include <functional>

namespace Ogre {
class RenderTarget;
}

namespace zemora {

class LessonScene;

class PassMaterialListener : public Ogre::RenderTargetListener {
public:
    // The developer views that swap every material for a variant: the zone images, the wireframe.
    struct Variants {
        bool squishZones = false;
        bool wireframe = false;
    };

    PassMaterialListener(LessonScene& scene, const Ogre::RenderTarget& scopeTarget,
                         std::function<bool()> withdrawnViewApplies, std::function<Variants()> variants = {})
        : mScene(scene)
        , mScopeTarget(scopeTarget)
        , mWithdrawnViewApplies(std::move(withdrawnViewApplies))
        , mVariants(std::move(variants))
    {
    }

    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;

private:
    LessonScene& mScene;
    const Ogre::RenderTarget& mScopeTarget;
    std::function<bool()> mWithdrawnViewApplies;
    std::function<Variants()> mVariants;
};

} // namespace zemora
