// The skinned tube surface on the scene: one front and one back ring mesh sharing a skeleton of manually
// controlled bones, and as many entity pairs as cover the tube, each bone placed on the displayed chain.
// Created and updated on the frame thread; entities are created and destroyed under the scene lock.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sim/FacadeGeometry.h"
#include "sim/ScopeModel.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace zemora {

class ScopeFacade : public TubeSurface {
public:
    ScopeFacade(Ogre::SceneManager* scene, std::recursive_mutex& sceneMutex, const FacadeSettings& settings,
                const std::string& materialBase);
    ~ScopeFacade() override;
    ScopeFacade(const ScopeFacade&) = delete;
    ScopeFacade& operator=(const ScopeFacade&) = delete;

    // Builds "ScopeTubeFacadeMeshFront" (with the tip cap) or "ScopeTubeFacadeMeshBack".
    virtual void createMesh(bool front);
    void update(const TubeState& display) override;
    void setVisible(bool visible);

    int entityCount() const { return static_cast<int>(mEntities.size()); }
    Ogre::SceneNode* node() const { return mNode; }

private:
    void syncEntities(bool clear);

    Ogre::SceneManager* mScene;
    std::recursive_mutex& mSceneMutex;
    FacadeSettings mSettings;
    std::string mMaterialBase;
    Ogre::SceneNode* mNode = nullptr;
    std::vector<Ogre::Entity*> mEntities;
};

} // namespace zemora
