// The frame listener's part of the cameras: it owns the camera rig and the scope lights of its scene, hands them
// the tip, the held keys and the lesson's settings, and routes the camera keys and mouse to them.
#include "ui/WindowPaths.h"
#include "interaction/VelmorFrameListener.h"

#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "interaction/ApplicationAccess.h"
#include "interaction/CeguiWindows.h"
#include "interaction/GuiWindows.h"
#include "interaction/LessonState.h"
#include "interaction/camera/CameraRig.h"
#include "interaction/camera/CameraSettings.h"
#include "interaction/camera/CeguiPointList.h"
#include "interaction/camera/ScopeLights.h"
#include "interaction/camera/TissueWallProbe.h"
#include "interaction/control/ControlMath.h"
#include "interaction/control/KeyboardState.h"
#include "sim/tissue/TissueWorld.h"

#include <OISJoyStick.h>
#include <OISKeyboard.h>
#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreViewport.h>

namespace zemora {
namespace {


} // namespace

// Without both application cameras nothing is made, so the rig, point list and lights stay null
// and each camera method returns early on the null rig. Picking from the point list selects that
// point and switches to orbit.
void VelmorFrameListener::createCameraRig()
{
    Ogre::Camera* main = mApp.mainCamera();
    Ogre::Camera* scope = mApp.scopeCamera();
    if (!main || !scope)
        return;
    mPointList = std::make_unique<CeguiPointList>(CeguiWindows::find(paths::kPoiCombo),
                                                  [this](int index) { selectPointOfInterest(index, true); });
    CameraHooks hooks;
    hooks.disengageMouse = [this] { setMouseEngaged(false); };
    hooks.pointSelected = [this](int index) { mPointList->select(index); };
    hooks.updateScopeViewOverlay = [this] { updateScopeViewOverlay(); };
    hooks.modelNode = [this](int index) { return mApp.modelRootNode(index); };
    const CameraRigNodes nodes{mFlyCameraNode, mOrbitTargetNode, mOrbitCameraNode, mScopeCameraNode};
    mCameraRig = std::make_unique<CameraRig>(mSceneManager, main, scope, nodes, &mGui, std::move(hooks));
    mScopeLights = std::make_unique<ScopeLights>(mSceneManager);
    mCameraMode = mCameraRig->cameraMode();
}

void VelmorFrameListener::destroyCameraRig()
{
    // The rig parks the cameras and lets go of its nodes before the nodes are destroyed.
    mCameraRig.reset();
    // The point list, the lights and the wall probe go after the rig.
    mPointList.reset();
    mScopeLights.reset();
    mWallProbe.reset();
}

// Position comes from the pose's first three values and orientation from the last four; the
// initial pose gives the origin and (1, 0, 0, 0).
ScopeTip VelmorFrameListener::scopeTip() const
{
    ScopeTip tip;
    tip.present = mScopeControl.hasScope();
    tip.position = {mTipPose[0], mTipPose[1], mTipPose[2]};
    tip.orientation = {mTipPose[3], mTipPose[4], mTipPose[5], mTipPose[6]};
    return tip;
}

// Places the fly camera at the lesson's entry-point pose with the withdrawn settings; without a
// rig or a lesson definition nothing moves.
void VelmorFrameListener::placeCamerasForLesson()
{
    const LessonDefinition* lesson = mLesson.lessonDefinition();
    if (!mCameraRig || !lesson)
        return;
    const GlobalConfig& config = inputConfig();
    CameraPose entry;
    mLesson.entryPointPose(entry.position, entry.orientation);
    mCameraRig->placeFlyCamera(cameraSettingsFrom(*lesson, config).withdrawn, entry);
}

void VelmorFrameListener::beginCameraSession()
{
    // mScopeLights and mPointList exist whenever the rig does, because createCameraRig makes all
    // three together.
    const LessonDefinition* lesson = mLesson.lessonDefinition();
    if (!mCameraRig || !lesson)
        return;
    const GlobalConfig& config = inputConfig();
    mScopeLights->create(lesson->spotlights);
    const TissueWorld* tissue = mLesson.lessonTissue();
    // A probe is made only for tissue with entities; otherwise the lights and the rig get null.
    mWallProbe = tissue && tissue->entityCount() > 0 ? std::make_unique<TissueWallProbe>(*tissue) : nullptr;
    mScopeLights->setWalls(mWallProbe.get());
    const CameraSettings settings = cameraSettingsFrom(*lesson, config);
    const ScopeTip tip = scopeTip();
    mCameraRig->beginSession(settings, mWallProbe.get());
    // The list stands filled before the first point is selected, which then finds its entry selected already.
    mPointList->fill(pointListContent(settings));
    // The rig may settle on another mode than the default, so the cached mode is read back from
    // it.
    mCameraRig->setCameraMode(settings.defaultMode, tip);
    mCameraMode = mCameraRig->cameraMode();
    mCameraRig->selectPointOfInterest(0, false, tip);
}

void VelmorFrameListener::updateCameraFrame(float dt, bool running)
{
    if (!mCameraRig)
        return;
    const ScopeTip tip = scopeTip();
    // The cameras follow the scope tip only while the session runs.
    if (running)
        mCameraRig->followScopeTarget(tip);
    CameraFrameInput input;
    input.dt = dt;
    input.tip = tip;
    input.inserted = mScopeControl.scopeInserted();
    input.altHeld = mKeys.alt();
    // During service code entry all movement keys stay unset, so typing the code moves no camera.
    if (!isServiceCodeEntry()) {
        input.orbitKeys.up = mKeys.isHeld(OIS::KC_W) || mKeys.isHeld(OIS::KC_UP);
        input.orbitKeys.down = mKeys.isHeld(OIS::KC_S) || mKeys.isHeld(OIS::KC_DOWN);
        input.orbitKeys.left = mKeys.isHeld(OIS::KC_A) || mKeys.isHeld(OIS::KC_LEFT);
        input.orbitKeys.right = mKeys.isHeld(OIS::KC_D) || mKeys.isHeld(OIS::KC_RIGHT);
        input.orbitKeys.zoomOut = mKeys.isHeld(OIS::KC_MINUS) || mKeys.isHeld(OIS::KC_SUBTRACT);
        input.orbitKeys.zoomIn = mKeys.isHeld(OIS::KC_EQUALS) || mKeys.isHeld(OIS::KC_ADD);
        input.orbitKeys.shift = mKeys.shift();
        // Each fly axis is +1, -1 or 0; H held alone gives x = 1, and H with F gives 0.
        input.flyKeys.x = int(mKeys.isHeld(OIS::KC_H)) - int(mKeys.isHeld(OIS::KC_F));
        input.flyKeys.y = int(mKeys.isHeld(OIS::KC_PGUP)) - int(mKeys.isHeld(OIS::KC_PGDOWN));
        input.flyKeys.z = int(mKeys.isHeld(OIS::KC_G)) - int(mKeys.isHeld(OIS::KC_T));
        input.flyKeys.roll = int(mKeys.isHeld(OIS::KC_Y)) - int(mKeys.isHeld(OIS::KC_R));
        input.flyKeys.leftShift = mKeys.isHeld(OIS::KC_LSHIFT);
        input.flyKeys.rightShift = mKeys.isHeld(OIS::KC_RSHIFT);
    }
    // The joystick steers the orbit camera in mouse-and-keyboard mode, as it steers the scope.
    if (const OIS::JoyStick* stick = joystick(); stick && !mHost->isHardwareMode()) {
        const OIS::JoyStickState& state = stick->getJoyStickState();
        // Axes the stick does not have read as 0.
        const auto axis = [&state](size_t i) { return i < state.mAxes.size() ? state.mAxes[i].abs : 0; };
        input.joystick = orbitJoystick(joystickAxisResponse(axis(0)), joystickAxisResponse(axis(1)), state.mButtons);
    }
    mCameraRig->updateCameras(input);
    mCameraMode = mCameraRig->cameraMode();
    // The projection is set after the cameras have moved, fitted to the free view rect.
    if (Ogre::Camera* main = mApp.mainCamera())
        mCameraRig->updateMainProjection(mViewRect, main->getViewport());
}

// After each call the cached mode is read back, because the rig can refuse a mode the lesson does
// not offer.
void VelmorFrameListener::nextCameraMode()
{
    if (!mCameraRig)
        return;
    mCameraRig->cycleCameraMode(mLesson.state() == LessonState::kRunning, scopeTip());
    mCameraMode = mCameraRig->cameraMode();
}

void VelmorFrameListener::setCameraMode(int mode)
{
    if (!mCameraRig)
        return;
    mCameraRig->setCameraMode(mode, scopeTip());
    mCameraMode = mCameraRig->cameraMode();
}

void VelmorFrameListener::selectPointOfInterest(int index, bool switchToOrbit)
{
    if (!mCameraRig)
        return;
    mCameraRig->selectPointOfInterest(index, switchToOrbit, scopeTip());
    mCameraMode = mCameraRig->cameraMode();
}

void VelmorFrameListener::setWireframeView(bool on)
{
    mWireframeView = on;
    updateScopeViewOverlay();
}

void VelmorFrameListener::updateScopeViewOverlay()
{
    if (!mCameraRig)
        return;
    const ScopeDefinition* scope = mLesson.scopeDefinition();
    // An image overlay exists when the scope has an overlay mask or an enabled border.
    const bool imageOverlay = scope && (!scope->overlayMask.empty() || scope->borderEnabled);
    const bool inserted = mScopeControl.scopeInserted();
    const bool visible = mCameraRig->scopeViewOverlayVisible(imageOverlay, inserted, mWireframeView);
    // Asked for by the rig in the middle of a mode change too: the rig's mode is the current one.
    const bool scopeView =
        (mCameraRig->cameraMode() == kScopeCamera && !mCameraRig->withdrawnViewApplies(inserted)) || mWireframeView;
    mGui.setVisible(paths::kScopeViewOverlay, visible);
    if (mScopeViewDisplay)
        mScopeViewDisplay->scopeViewOverlayChanged(visible, scopeView);
}

void VelmorFrameListener::toggleFlyCamera()
{
    if (mCameraRig)
        mCameraRig->toggleFlyCamera();
}

void VelmorFrameListener::orbitMove(float distanceDelta, float yawDegrees, float pitchDegrees)
{
    if (mCameraRig)
        mCameraRig->orbit().add(distanceDelta, yawDegrees, pitchDegrees);
}

void VelmorFrameListener::orbitZoom(float factor)
{
    if (mCameraRig)
        mCameraRig->orbit().scaleDistance(factor);
}

// Without a rig the camera position, direction and near distance keep their default values.
SessionFrameContext VelmorFrameListener::frameContext()
{
    SessionFrameContext context;
    context.sessionMicroseconds = mSessionClock.elapsed();
    context.sessionClockZero = mSessionClock.isZero();
    context.playback = mLesson.isPlayback();
    context.soundEnabled = mLesson.isSoundEnabled();
    context.volume = volumeFactor();
    context.controls = &mControls;
    if (mCameraRig) {
        context.cameraPosition = mCameraRig->cameraPosition();
        context.viewDirection = mCameraRig->cameraDirection();
        context.nearDistance = mCameraRig->settings().nearClip;
    }
    return context;
}

} // namespace zemora
