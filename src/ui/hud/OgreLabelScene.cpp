/*
 * Answers the floating labels' questions from the live scene: the main camera's position and
 * projection, each goal area's position and a visible anchor point on an area. An area's position
 * comes from its first sphere. The anchor is the first sphere whose nearest surface point the
 * camera can reach past the walls. The camera and areas are held by reference and the wall probe
 * by pointer, so all three must outlive this object.
 */
#include "ui/hud/OgreLabelScene.h"

#include "assessment/WorldAreas.h"
#include "interaction/camera/WallProbe.h"

#include <OgreCamera.h>

#include <cmath>

namespace zemora {

namespace {

Ogre::Vector3 toOgre(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

OgreLabelScene::OgreLabelScene(const Ogre::Camera& camera, const WorldAreas& areas, const WallProbe* walls,
                               std::function<int()> cameraMode)
    : mCamera(camera)
    , mAreas(areas)
    , mWalls(walls)
    , mCameraMode(std::move(cameraMode))
{
}

Vector3 OgreLabelScene::cameraPosition() const
{
    const Ogre::Vector3 p = mCamera.getDerivedPosition();
    return {p.x, p.y, p.z};
}

Vector3 OgreLabelScene::areaPosition(const std::string& name) const
{
    const WorldArea* area = mAreas.find(name);
    // An unknown area, or one without spheres, reports the origin.
    return area && !area->spheres.empty() ? area->spheres.front().centre : Vector3{};
}

std::optional<Vector3> OgreLabelScene::anchor(const std::string& name) const
{
    const WorldArea* area = mAreas.find(name);
    if (!area || !mWalls)
        return std::nullopt;
    const Ogre::Vector3 eye = mCamera.getDerivedPosition();
    for (const WorldSphere& sphere : area->spheres) {
        const Ogre::Vector3 centre = toOgre(sphere.centre);
        Ogre::Vector3 towardsEye = eye - centre;
        // normalise returns the old length, leaving towardsEye as a unit direction and apart as
        // the distance.
        const float apart = towardsEye.normalise();
        if (apart <= sphere.radius)
            return sphere.centre;  // the camera is inside the sphere
        const Ogre::Vector3 point = centre + towardsEye * sphere.radius;
        const double reach = double(apart - sphere.radius);
        // Dividing by reach, the eye-to-point distance, makes the ray unit length, so the hit
        // distance is in world units.
        const Ogre::Vector3 ray = (point - eye) / float(reach);
        const WallRayHit hit = mWalls->castRay({eye.x, eye.y, eye.z}, {ray.x, ray.y, ray.z}, reach);
        // A wall just at the point is the wall the area lies on.
        if (hit.distance < 0.0 || hit.distance >= reach - double(sphere.radius) * 0.5)
            return Vector3{point.x, point.y, point.z};
    }
    return std::nullopt;
}

bool OgreLabelScene::project(const Vector3& point, float& ndcX, float& ndcY) const
{
    const Ogre::Vector3 inView = mCamera.getViewMatrix(true) * toOgre(point);
    // Points in front of the camera have negative view-space z; z of 0 or more is at or behind it.
    if (inView.z >= 0.0f)
        return false;
    const Ogre::Vector3 ndc = mCamera.getProjectionMatrix() * inView;
    ndcX = ndc.x;
    ndcY = ndc.y;
    return std::isfinite(ndcX) && std::isfinite(ndcY);
}

} // namespace zemora
