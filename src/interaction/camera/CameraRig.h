// The main camera's three rigs (scope, orbit, fly) on the scene, the scope camera that copies the scope rig,
// the point-of-interest list with its animated transitions, and the main camera's off-centre projection.
// Main thread only. The frame listener owns one per scene and drives it: the event-style operations when the
// trainee switches modes or picks a point, `followScopeTarget` and `updateCameras` once per frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "interaction/camera/CameraSettings.h"
#include "interaction/camera/FlyControls.h"
#include "interaction/camera/OffCentreProjection.h"
#include "interaction/camera/OrbitControls.h"
#include "interaction/camera/PoiShifter.h"
#include "interaction/camera/ScopeCamera.h"

namespace Ogre {
class Camera;
class SceneManager;
class SceneNode;
class Viewport;
} // namespace Ogre

namespace zemora {

class GuiWindows;

struct CameraRigNodes {
    Ogre::SceneNode* fly = nullptr;          // "FlyCameraNode"
    Ogre::SceneNode* orbitTarget = nullptr;  // "OrbitTargetNode"
    Ogre::SceneNode* orbitCamera = nullptr;  // "OrbitCameraNode", child of the target
    Ogre::SceneNode* scopeCamera = nullptr;  // "ScopeCameraNode"
};

struct CameraFrameInput {
    double dt = 0.0;  // seconds
    ScopeTip tip;
    bool inserted = false;  // the scope is in the patient (the withdrawn view applies while it is not)
    bool altHeld = false;   // the mouse serves the developer tools: the cameras stay put
    OrbitKeys orbitKeys;
    OrbitJoystick joystick;
    FlyKeys flyKeys;
};

// What the rig asks of the rest of the program; every hook may be empty.
struct CameraHooks {
    std::function<void()> disengageMouse;
    // Lays out the scope view overlay again (its visibility follows `scopeViewOverlayVisible`): after a mode
    // change, and every frame while the scope camera shows the withdrawn view.
    std::function<void()> updateScopeViewOverlay;
    // Select entry `index` of the point-of-interest list in the GUI.
    std::function<void(int index)> pointSelected;
    // The root node of the scene's model `index` (an area's owner), or null.
    std::function<Ogre::SceneNode*(int index)> modelNode;
};

class CameraRig {
public:
    static constexpr double kTargetFollow = 0.8;
    static constexpr double kTipFollow = 0.19999999;
    // Length of the axis lines drawn on the orbit and scope rigs while the fly camera is on.
    static constexpr float kCameraLineLength = 5.0f;

    // `gui` may be null (no windows to update). The nodes and cameras must outlive the rig.
    CameraRig(Ogre::SceneManager* sceneManager, Ogre::Camera* mainCamera, Ogre::Camera* scopeCamera,
              const CameraRigNodes& nodes, GuiWindows* gui, CameraHooks hooks = {},
              PoiShifter::Clock clock = nullptr);
    ~CameraRig();
    CameraRig(const CameraRig&) = delete;
    CameraRig& operator=(const CameraRig&) = delete;

    // At session start: the lesson's views and points, and the walls the scope camera keeps out of (may be null:
    // no wall safety). Resets the spring, the orbit values and the current point.
    void beginSession(CameraSettings settings, const WallProbe* walls);

    int setCameraMode(int mode, const ScopeTip& tip);
    // The camera-mode key: only while the session runs.
    void cycleCameraMode(bool sessionRunning, const ScopeTip& tip);
    void selectPointOfInterest(int index, bool switchToOrbit, const ScopeTip& tip);
    void followScopeTarget(const ScopeTip& tip);
    void updateCameras(const CameraFrameInput& input);
    // Fits the main camera's frustum into `rect` of the viewport (the whole viewport while `rect` has no area).
    void updateMainProjection(const ViewRect& rect, const Ogre::Viewport* viewport);

    void toggleFlyCamera();
    void flyMouse(double dx, double dy, double wheel, bool rightButton, bool alt);
    // At lesson load (before the session's settings are given): the fly rig at the lesson's withdrawn start, or
    // at the current entry point's pose when it has none.
    void placeFlyCamera(const WithdrawnStart& withdrawn, const CameraPose& entryPoint);

    bool withdrawnViewApplies(bool inserted) const { return !inserted && mSettings.withdrawn.present; }
    // Whether the scope view overlay shows, given the scope's image overlay and the developer wireframe view.
    bool scopeViewOverlayVisible(bool scopeHasImageOverlay, bool inserted, bool wireframe) const;

    int cameraMode() const { return mCameraMode; }
    bool flyCameraOn() const { return mFlyCameraOn; }
    int currentPoint() const { return mCurrentPoi; }
    const Vec3d& cameraPosition() const { return mCameraPosition; }
    const Vec3d& cameraDirection() const { return mCameraDirection; }
    const Vec3d& scopeCameraVelocity() const { return mScopeRig.velocity(); }
    OrbitControls& orbit() { return mOrbit; }
    const CameraSettings& settings() const { return mSettings; }
    PoiShifter& poiShifter() { return mPoiShifter; }

private:
    void updateScopeCamera(double dt, const ScopeTip& tip, bool inserted);
    void applyOrbit();
    void placeOnTip(const ScopeTip& tip);
    void copyToScopeCamera();
    void setPoiTitle(const std::string& text, bool visible);
    // The fly camera went off: the main camera goes back to the current mode's rig (the root in fly mode).
    void returnFromFlyCamera();
    void drawCameraLines();
    void removeCameraLines();
    const PointOfInterest* currentPointOfInterest() const;

    Ogre::SceneManager* mSceneManager;
    Ogre::Camera* mMainCamera;
    Ogre::Camera* mScopeCamera;
    CameraRigNodes mNodes;
    GuiWindows* mGui;
    CameraHooks mHooks;
    PoiShifter mPoiShifter;

    CameraSettings mSettings;
    ScopeCamera mScopeRig;
    OrbitControls mOrbit;
    int mCameraMode = kFlyCamera;
    bool mFlyCameraOn = false;
    bool mSessionReady = false;
    int mCurrentPoi = -1;
    Vec3d mCameraPosition;
    Vec3d mCameraDirection{0.0, 0.0, -1.0};
    // "CamLine" + running number: the rig axes drawn this frame, removed at the next camera update.
    std::vector<std::string> mCameraLines;
    int mNextCameraLine = 0;
};

} // namespace zemora
