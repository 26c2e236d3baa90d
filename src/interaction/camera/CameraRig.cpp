#include "interaction/camera/CameraRig.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include "interaction/GuiWindows.h"
#include "interaction/camera/OgreConvert.h"
#include "interaction/camera/PointsOfInterest.h"
#include "platform/Log.h"
#include "sim/render/DebugLines.h"
#include "ui/WindowPaths.h"

namespace zemora {

CameraRig::CameraRig(Ogre::SceneManager* sceneManager, Ogre::Camera* mainCamera, Ogre::Camera* scopeCamera,
                     const CameraRigNodes& nodes, GuiWindows* gui, CameraHooks hooks, PoiShifter::Clock clock)
    : mSceneManager(sceneManager)
    , mMainCamera(mainCamera)
    , mScopeCamera(scopeCamera)
    , mNodes(nodes)
    , mGui(gui)
    , mHooks(std::move(hooks))
    , mPoiShifter(sceneManager, std::move(clock))
{
    if (mNodes.scopeCamera)
        mScopeRig.reset(
            {fromOgre(mNodes.scopeCamera->getPosition()), fromOgre(mNodes.scopeCamera->getOrientation())});
}

CameraRig::~CameraRig()
{
    removeCameraLines();
    // The shifter's nodes die with it; the camera must not hang from them then.
    if (mMainCamera && mMainCamera->getParentSceneNode() == mPoiShifter.cameraNode())
        parkCameraOnRoot(mMainCamera, mSceneManager);
}

void CameraRig::beginSession(CameraSettings settings, const WallProbe* walls)
{
    mSettings = std::move(settings);
    mScopeRig.setWalls(walls, mSettings.nearClip);
    mPoiShifter.setSettings(mSettings.transition);
    mScopeRig.reset(mScopeRig.pose());
    mOrbit.reset(OrbitControls::kInitialDistance, 0.0, 0.0);
    mCurrentPoi = -1;
    mSessionReady = true;
}

int CameraRig::setCameraMode(int mode, const ScopeTip& tip)
{
    const bool wasFlying = mFlyCameraOn;
    mFlyCameraOn = false;
    if (mode == mCameraMode || !isModeOffered(mode, mSettings.views)) {
        // The fly camera is off now, so the main camera must not stay behind on its node: it goes back to the
        // rig of the mode that stays.
        if (wasFlying)
            returnFromFlyCamera();
        return mode;
    }
    mCameraMode = mode;
    if (mGui && mode != kFlyCamera)
        mGui->setSelectedMuted(mode == kScopeCamera ? paths::kScopeTab : paths::kOrbitTab, true);
    if (mHooks.disengageMouse)
        mHooks.disengageMouse();

    parkCameraOnRoot(mMainCamera, mSceneManager);
    if (mode == kScopeCamera) {
        moveCameraTo(mMainCamera, mNodes.scopeCamera);
        placeOnTip(tip);
    } else if (mode == kOrbitCamera) {
        moveCameraTo(mMainCamera, mNodes.orbitCamera);
    }
    if (mHooks.updateScopeViewOverlay)
        mHooks.updateScopeViewOverlay();

    const PointOfInterest* point = currentPointOfInterest();
    if (mode == kOrbitCamera && point)
        setPoiTitle(point->name, true);
    else if (mGui)
        mGui->setVisible(paths::kPoiTitleText, false);
    return mode;
}

void CameraRig::cycleCameraMode(bool sessionRunning, const ScopeTip& tip)
{
    if (sessionRunning)
        setCameraMode(nextCycledMode(mCameraMode, mSettings.views), tip);
}

void CameraRig::selectPointOfInterest(int index, bool switchToOrbit, const ScopeTip& tip)
{
    if (index == mCurrentPoi || !mSessionReady)
        return;
    if (switchToOrbit && mCameraMode != kOrbitCamera)
        setCameraMode(kOrbitCamera, tip);

    const int count = static_cast<int>(mSettings.points.size());
    mCurrentPoi = wrapPointIndex(index, count);
    const PointOfInterest* point = currentPointOfInterest();
    if (point && mHooks.pointSelected)
        mHooks.pointSelected(mCurrentPoi);
    if (mCameraMode == kOrbitCamera) {
        mPoiShifter.begin(mNodes.orbitCamera, mNodes.orbitTarget);
        setPoiTitle(point ? point->name : "", true);
    }

    const OrbitStart start = orbitStartFor(point);
    mOrbit.reset(start.distance, start.yaw, start.pitch);

    mNodes.orbitTarget->setPosition(Ogre::Vector3::ZERO);
    if (!followsTip(point)) {
        const auto area = mSettings.areas.find(point->area);
        if (area == mSettings.areas.end()) {
            logFormat("ERROR: missing <area> for POI named: '%s'.", point->name.c_str());
            return;
        }
        // The area's centre is in its model's space; the model's root node takes it into the world.
        Ogre::SceneNode* model = mHooks.modelNode ? mHooks.modelNode(area->second.owningModel) : nullptr;
        const Ogre::Vector3 centre = toOgre(areaCentre(area->second));
        mNodes.orbitTarget->setPosition(model ? model->_getFullTransform() * centre : centre);
        return;
    }
    if (tip.present)
        mNodes.orbitTarget->setPosition(toOgre(tip.position));
}

void CameraRig::followScopeTarget(const ScopeTip& tip)
{
    const PointOfInterest* point = currentPointOfInterest();
    if (point && point->area == kScopeCameraArea && tip.present) {
        const Ogre::Vector3 target = mNodes.orbitTarget->getPosition();
        mNodes.orbitTarget->setPosition(target * kTargetFollow + toOgre(tip.position) * kTipFollow);
    }
    if (mCameraMode == kOrbitCamera)
        mPoiShifter.update(mMainCamera, mNodes.orbitCamera, mNodes.orbitTarget);
}

void CameraRig::updateCameras(const CameraFrameInput& input)
{
    if (input.altHeld)
        return;
    removeCameraLines();
    const double h = std::max(input.dt, OrbitControls::kShortestStep);
    if (mFlyCameraOn && mNodes.fly && std::isfinite(h)) {
        const FlyStep step = flyStep(input.flyKeys, h);
        mNodes.fly->translate(toOgre(step.move), Ogre::Node::TS_LOCAL);
        mNodes.fly->roll(Ogre::Radian(static_cast<Ogre::Real>(step.roll)));
    }
    if (mCameraMode == kOrbitCamera && input.tip.present && !mFlyCameraOn) {
        mOrbit.update(input.dt, input.orbitKeys, mSettings.keyboardOrbit, input.joystick);
        applyOrbit();
    }
    if (mCameraMode == kScopeCamera && withdrawnViewApplies(input.inserted) && mHooks.updateScopeViewOverlay)
        mHooks.updateScopeViewOverlay();
    updateScopeCamera(input.dt, input.tip, input.inserted);
    if (mFlyCameraOn)
        drawCameraLines();
}

void CameraRig::drawCameraLines()
{
    static const char* const colours[] = {"RED", "GREEN", "BLUE"};
    for (Ogre::SceneNode* node : {mNodes.orbitCamera, mNodes.scopeCamera}) {
        if (!node)
            continue;
        const Ogre::Vector3 origin = node->_getDerivedPosition();
        const Ogre::Quaternion q = node->_getDerivedOrientation();
        const Ogre::Vector3 axes[] = {q.xAxis(), q.yAxis(), q.zAxis()};
        for (int axis = 0; axis < 3; ++axis) {
            const std::string name = "CamLine" + std::to_string(mNextCameraLine++);
            if (drawLine(mSceneManager, name, origin, origin + axes[axis] * kCameraLineLength, colours[axis]))
                mCameraLines.push_back(name);
        }
    }
}

void CameraRig::removeCameraLines()
{
    for (const std::string& name : mCameraLines)
        removeLine(mSceneManager, name);
    mCameraLines.clear();
}

void CameraRig::applyOrbit()
{
    mNodes.orbitCamera->setPosition(toOgre(mOrbit.cameraOffset()));
    mNodes.orbitTarget->setOrientation(toOgre(mOrbit.targetOrientation(mSettings.orbitOrientation)));
}

void CameraRig::updateScopeCamera(double dt, const ScopeTip& tip, bool inserted)
{
    if (!mNodes.scopeCamera)
        return;
    if (!mScopeRig.update(dt, tip, withdrawnViewApplies(inserted) ? &mSettings.withdrawn : nullptr))
        return;
    const CameraPose& pose = mScopeRig.pose();
    mNodes.scopeCamera->setPosition(toOgre(pose.position));
    mNodes.scopeCamera->setOrientation(toOgre(pose.orientation));
    mCameraPosition = pose.position;
    mCameraDirection = viewDirectionOf(pose.orientation);
    copyToScopeCamera();
}

void CameraRig::copyToScopeCamera()
{
    placeCameraInWorld(mScopeCamera, mSceneManager, mScopeRig.pose());
}

void CameraRig::placeOnTip(const ScopeTip& tip)
{
    if (!tip.present || !mNodes.scopeCamera)
        return;
    mNodes.scopeCamera->setPosition(toOgre(tip.position));
    mNodes.scopeCamera->setOrientation(toOgre(tip.orientation));
    mScopeRig.reset({tip.position, tip.orientation});
}

void CameraRig::updateMainProjection(const ViewRect& rect, const Ogre::Viewport* viewport)
{
    if (!viewport || !mMainCamera)
        return;
    FrustumExtents f;
    const double distance = mMainCamera->getDerivedPosition().length();
    if (!offCentreFrustum(rect, viewport->getActualWidth(), viewport->getActualHeight(), distance, f))
        return;
    mMainCamera->setNearClipDistance(static_cast<Ogre::Real>(f.nearClip));
    mMainCamera->setFarClipDistance(static_cast<Ogre::Real>(f.farClip));
    mMainCamera->setFrustumExtents(static_cast<Ogre::Real>(f.left), static_cast<Ogre::Real>(f.right),
                                   static_cast<Ogre::Real>(f.top), static_cast<Ogre::Real>(f.bottom));
}

void CameraRig::toggleFlyCamera()
{
    if (!mNodes.fly)
        return;
    mFlyCameraOn = !mFlyCameraOn;
    const Ogre::Vector3 position = mMainCamera->getDerivedPosition();
    const Ogre::Quaternion orientation = mMainCamera->getDerivedOrientation();
    parkCameraOnRoot(mMainCamera, mSceneManager);
    if (mFlyCameraOn) {
        mNodes.fly->_setDerivedPosition(position);
        mNodes.fly->_setDerivedOrientation(orientation);
        moveCameraTo(mMainCamera, mNodes.fly);
        setPoiTitle("Fly Camera", true);
        return;
    }
    returnFromFlyCamera();
}

void CameraRig::returnFromFlyCamera()
{
    setPoiTitle("", true);
    if (mMainCamera->getParentSceneNode() == mNodes.fly)
        parkCameraOnRoot(mMainCamera, mSceneManager);
    if (mCameraMode == kOrbitCamera)
        moveCameraTo(mMainCamera, mNodes.orbitCamera);
    else if (mCameraMode == kScopeCamera)
        moveCameraTo(mMainCamera, mNodes.scopeCamera);
}

void CameraRig::flyMouse(double dx, double dy, double wheel, bool rightButton, bool alt)
{
    if (!mFlyCameraOn || !mNodes.fly || !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(wheel))
        return;
    const FlyMouseStep step = flyMouseStep(dx, dy, wheel, rightButton, alt);
    Ogre::SceneNode* node = mNodes.fly;
    node->translate(static_cast<Ogre::Real>(step.move.x), static_cast<Ogre::Real>(step.move.y), 0.0f,
                    Ogre::Node::TS_LOCAL);
    node->yaw(Ogre::Radian(static_cast<Ogre::Real>(step.yaw)));
    node->pitch(Ogre::Radian(static_cast<Ogre::Real>(step.pitch)));
    node->roll(Ogre::Radian(static_cast<Ogre::Real>(step.roll)));
    node->translate(0.0f, 0.0f, static_cast<Ogre::Real>(step.move.z), Ogre::Node::TS_LOCAL);
}

void CameraRig::placeFlyCamera(const WithdrawnStart& withdrawn, const CameraPose& entryPoint)
{
    if (!mNodes.fly)
        return;
    const CameraPose pose = withdrawn.present ? withdrawnPose(withdrawn) : entryPoint;
    mNodes.fly->setPosition(toOgre(pose.position));
    mNodes.fly->setOrientation(toOgre(pose.orientation));
}

bool CameraRig::scopeViewOverlayVisible(bool scopeHasImageOverlay, bool inserted, bool wireframe) const
{
    return scopeHasImageOverlay && mCameraMode == kScopeCamera && !withdrawnViewApplies(inserted) && !wireframe;
}

void CameraRig::setPoiTitle(const std::string& text, bool visible)
{
    if (!mGui || !mGui->exists(paths::kPoiTitleText))
        return;
    mGui->setText(paths::kPoiTitleText, text);
    mGui->setVisible(paths::kPoiTitleText, visible);
}

const PointOfInterest* CameraRig::currentPointOfInterest() const
{
    if (mCurrentPoi < 0 || mCurrentPoi >= static_cast<int>(mSettings.points.size()))
        return nullptr;
    return &mSettings.points[mCurrentPoi];
}

} // namespace zemora
