#pragma once
// The floating labels' scene in the running program: the main camera, the goal areas in world space and the
// walls that may hide an area from the camera.
#include "ui/hud/FloatingLabels.h"

#include <functional>

namespace Ogre {
class Camera;
} // namespace Ogre

namespace zemora {

class WallProbe;
class WorldAreas;

class OgreLabelScene : public LabelScene {
public:
    // `walls` may be null while the walls are not ready: no label finds an anchor then.
    OgreLabelScene(const Ogre::Camera& camera, const WorldAreas& areas, const WallProbe* walls,
                   std::function<int()> cameraMode);

    int cameraMode() const override { return mCameraMode ? mCameraMode() : 0; }
    Vector3 cameraPosition() const override;
    Vector3 areaPosition(const std::string& area) const override;
    // The first sphere of the area whose point nearest the camera the camera reaches without a wall between.
    std::optional<Vector3> anchor(const std::string& area) const override;
    bool project(const Vector3& point, float& ndcX, float& ndcY) const override;

private:
    const Ogre::Camera& mCamera;
    const WorldAreas& mAreas;
    const WallProbe* mWalls;
    std::function<int()> mCameraMode;
};

} // namespace zemora
