// The tube's debug view on the scene: a capsule ("hemisphere.mesh", scaled by the tube radius) on every displayed
// chain point and the numbered debug lines of the displayed state, plus the switch between the tube surface and
// this view. It observes the displayed state like the surface does and lives beside it; everything runs on the
// frame thread, and scene objects are created and destroyed under the scene lock.
#pragma once

#include <mutex>
#include <vector>

#include "sim/ScopeModel.h"
#include "sim/render/DeformationDrawing.h"
#include "sim/render/TubeDebugDrawing.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace zemora {

class ScopeFacade;

class ScopeDebugGeometry : public TubeSurface {
public:
    // `facade` (may be null) is the surface that setDebugVisibility shows and hides. Both views start hidden,
    // as the model starts them; the view listener decides before every camera pass.
    ScopeDebugGeometry(Ogre::SceneManager* scene, std::recursive_mutex& sceneMutex, double radius,
                       ScopeFacade* facade);
    ~ScopeDebugGeometry() override;
    ScopeDebugGeometry(const ScopeDebugGeometry&) = delete;
    ScopeDebugGeometry& operator=(const ScopeDebugGeometry&) = delete;

    // While the debug view is on: one capsule per display point placed on the chain, and this drawing's lines
    // in place of the previous drawing's. While it is off the lines are removed and the capsules stay hidden.
    void update(const TubeState& display) override;

    void setDebugVisibility(bool facadeVisible, bool capsulesVisible);
    // What the Deformation Viewer draws besides the debug view's own lines ("DVLine" ...), while the debug view is on.
    void setDeformationDisplay(const DeformationDisplay& display) { mDeformation = display; }
    void resizeCapsules(int count);

    bool facadeVisible() const { return mFacadeVisible; }
    bool capsulesVisible() const { return mCapsulesVisible; }
    int capsuleCount() const { return static_cast<int>(mCapsules.size()); }
    Ogre::SceneNode* capsuleNode(int i) const { return mCapsules[i].node; }
    // Lines of the last drawing in each family ("STLine0" ... and "DCLine0" ...).
    int tubeLineCount() const { return mTubeLineCount; }
    int contactLineCount() const { return mContactLineCount; }
    int deformationLineCount() const { return mDeformationLineCount; }

private:
    struct Capsule {
        Ogre::Entity* entity;
        Ogre::SceneNode* node;
    };

    void drawFamily(const char* prefix, const std::vector<DebugSegment>& lines, int& previousCount);

    Ogre::SceneManager* mScene;
    std::recursive_mutex& mSceneMutex;
    double mRadius;
    ScopeFacade* mFacade;
    bool mFacadeVisible = false;
    bool mCapsulesVisible = false;
    bool mMeshMissing = false;
    std::vector<Capsule> mCapsules;
    Ogre::SceneNode* mLineNode = nullptr;
    int mTubeLineCount = 0;
    int mContactLineCount = 0;
    int mDeformationLineCount = 0;
    TubeDebugDrawing mDrawing;
    DeformationDisplay mDeformation;
    std::vector<DebugSegment> mDeformationLines;
};

} // namespace zemora
