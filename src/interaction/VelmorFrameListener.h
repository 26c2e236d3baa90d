#pragma once
// The one object through which the render loop reaches the simulator each frame: frame listener of the
// rendering root, event listener of the render window and listener of the OIS devices. One instance per scene.
#include "interaction/ActionTable.h"
#include "interaction/CeguiInput.h"
#include "interaction/EventDispatcher.h"
#include "interaction/EventQueue.h"
#include "interaction/FrameTiming.h"
#include "interaction/IdleMerger.h"
#include "interaction/LessonLoader.h"
#include "interaction/ScopeViewControls.h"
#include "interaction/SessionClock.h"
#include "interaction/SessionHooks.h"
#include "interaction/camera/OffCentreProjection.h"
#include "interaction/camera/PointList.h"
#include "interaction/camera/ScopeCamera.h"
#include "interaction/camera/ScopeViewDisplay.h"
#include "interaction/control/ControlHost.h"
#include "interaction/control/KeyboardState.h"
#include "interaction/control/LeverSelect.h"
#include "interaction/control/MenuActions.h"
#include "interaction/control/MouseCapture.h"
#include "interaction/control/ScopeControl.h"
#include "interaction/control/ServiceCode.h"
#include "interaction/tools/DeveloperViews.h"

#include <OIS.h>
#include <OgreFrameListener.h>
#include <OgreVector.h>
#include <Bites/OgreWindowEventUtilities.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class RenderTarget;
class RenderWindow;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace zemora {

class ApplicationAccess;
class CameraRig;
class GuiWindows;
class HandsetEvents;
class HandsetStatus;
class HandsetThread;
class InputDevices;
class InternalTools;
class LessonState;
class ScopeLights;
class TissueWallProbe;
class X11Pointer;
struct HandsetFlags;

class VelmorFrameListener : public Ogre::FrameListener,
                            public OgreBites::WindowEventListener,
                            public OIS::JoyStickListener,
                            public OIS::MouseListener,
                            public OIS::KeyListener {
public:
    VelmorFrameListener(Ogre::RenderWindow* window, Ogre::SceneManager* sceneManager, ApplicationAccess& app,
                        LessonState& lesson, GuiWindows& gui);
    ~VelmorFrameListener() override;
    VelmorFrameListener(const VelmorFrameListener&) = delete;
    VelmorFrameListener& operator=(const VelmorFrameListener&) = delete;

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameRenderingQueued(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    void windowResized(Ogre::RenderWindow* window) override;
    void windowClosed(Ogre::RenderWindow* window) override;
    void windowFocusChange(Ogre::RenderWindow* window) override;

    bool buttonPressed(const OIS::JoyStickEvent&, int) override { return true; }
    bool buttonReleased(const OIS::JoyStickEvent&, int) override { return true; }
    bool axisMoved(const OIS::JoyStickEvent&, int) override { return true; }
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;

    // Any thread; takes ownership.
    void postEvent(EventPtr event);
    // Main thread, once per frame: records and applies everything posted since the last frame.
    void processEventQueue();
    // The effect of one event (also used by playback); the dispatcher decides who applies it.
    void applyEvent(QueuedEvent& event);
    // The event for a named action with this listener's current values; null when the action has no target.
    EventPtr makeActionEvent(const std::string& name, int source) const;

    void takeSnapshot(Ogre::RenderTarget* target);
    // Clamps to 0..3 and saves the level in the current user's preferences; the constructor starts from them.
    void setVolume(int level);
    float volumeFactor() const;
    void stepVolume();

    // Called by the loading pipeline.
    bool lessonLoadedCallback();
    void prepareSessionStart(bool restarted);

    void requestRestart() { mRestartRequested = true; }
    // Stops the running session: the clock, the mouse capture and the scope motion, then the session's own end.
    void endSession();
    bool isRestartRequested() const { return mRestartRequested; }
    void setEndAfterChoiceResults(bool end) { mEndAfterChoiceResults = end; }

    SessionClock& sessionClock() { return mSessionClock; }
    LessonLoader::Stage loadStage() const { return mLoader.stage(); }
    bool isLoadingLesson() const { return mLoader.isLoading(); }
    int volume() const { return mVolume; }
    int cameraMode() const { return mCameraMode; }
    // The scene's camera rigs and scope lights; null without the application's cameras.
    CameraRig* cameraRig() const { return mCameraRig.get(); }
    ScopeLights* scopeLights() const { return mScopeLights.get(); }
    const TipPose& tipPose() const { return mTipPose; }
    Ogre::SceneNode* lessonRootNode() const { return mLessonRootNode; }
    const ScopeViewControls& controls() const { return mControls; }
    // The developers' tools and the debug views they switch (keys and mouse with Alt held).
    InternalTools& internalTools() { return *mTools; }
    const DeveloperViews& developerViews() const;

    // Cameras: the view tabs set the camera mode (0 scope, 1 orbit, 2 fly; a mode the lesson does not offer is
    // ignored), the point-of-interest list and keys pick a point, the developer tools toggle the fly camera.
    void setCameraMode(int mode);
    // A view tab's choice (event 3004): the scope or orbit camera, or the reference book.
    void setView(int tab);
    void selectPointOfInterest(int index, bool switchToOrbit);
    void toggleFlyCamera();
    // The free area of the window between the HUD's bars, which the main view is centred in; without area (the
    // HUD has not laid itself out) the whole viewport.
    void setViewRect(const ViewRect& rect) { mViewRect = rect; }
    // The scope view overlay: shown in scope mode with the scope in, when the scope has an image overlay and the
    // developer wireframe view is off. `display` (may be null) follows it; it must outlive the listener.
    void setScopeViewDisplay(ScopeViewDisplay* display) { mScopeViewDisplay = display; }
    void setWireframeView(bool on);
    void updateScopeViewOverlay();
    // The menus' Escape and Enter actions; null: the stand-in that only logs them. Must outlive the listener.
    void setMenuActions(MenuActions* actions) { mMenuActions = actions ? actions : &mOwnMenuActions; }

    // Scope control. Goals pause the scope inputs.
    void setInputsPaused(bool paused);
    const ScopeControl& scopeControl() const { return mScopeControl; }
    // Keys held in the render window (the orbit camera reads the movement keys) and the joystick, if any.
    const KeyboardState& keyboardState() const { return mKeys; }
    const OIS::JoyStick* joystick() const;
    bool isMouseEngaged() const { return mMouse.engaged(); }
    bool isHardwareMode() const { return mHost->isHardwareMode(); }
    // The handset is expected but not ready: the keyboard types the service code and nothing else gets input.
    bool isServiceCodeEntry() const;
    // Null until the handset thread has been started.
    HandsetStatus* handsetStatus() const;
    void setMouseEngaged(bool engaged);

private:
    class Receiver;
    DispatchState dispatchState() const;
    bool isStopRequested() const;
    void updateFooterVersion();
    void createInputManager();
    void destroyInputManager();
    void startSession();
    void subscribeToggle(const std::string& path, int code);
    std::string volumeIconPath() const;

    // Scope control (VelmorFrameListenerInput.cpp).
    // The lesson's input scaling, or the defaults before a lesson is read.
    const GlobalConfig& inputConfig() const;
    HandsetFlags handsetFlags() const;
    // The connected handset's firmware and hardware versions for the menu footer; "" without one.
    std::string handsetVersionText() const;
    void ensureDeviceThread();
    void stopDeviceThread();
    void updateHardwareMessages();
    void updateScopeSettings();
    void integrateScopeControl(float frameSeconds);
    void pollJoystickButtons();
    void updateMouseCapture();
    void forgetHeldKeys();
    bool isScopeControlAllowed() const;
    bool isSessionRunning() const;
    // Applies the scope-control events (10002, 5005, 5006, 3002, 3003, 2007); false for every other code.
    bool applyScopeEvent(QueuedEvent& event);
    void applyInserted(bool inserted, bool fromHandset);
    void applyButtonDown(int button, int source);
    void triggerButtonAction(int button, bool pressed, int source);
    void keyCommandPressed(int keyCode);

    // Cameras (VelmorFrameListenerCameras.cpp).
    void createCameraRig();
    void destroyCameraRig();
    void placeCamerasForLesson();
    void beginCameraSession();
    void updateCameraFrame(float frameSeconds, bool running);
    void nextCameraMode();
    void orbitMove(float distanceDelta, float yawDegrees, float pitchDegrees);
    void orbitZoom(float factor);
    ScopeTip scopeTip() const;
    SessionFrameContext frameContext();

    ApplicationAccess& mApp;
    LessonState& mLesson;
    GuiWindows& mGui;
    Ogre::RenderWindow* mWindow;
    Ogre::SceneManager* mSceneManager;

    SessionClock mSessionClock;
    LessonLoader mLoader;
    bool mEndAfterChoiceResults = false;
    bool mRestartRequested = false;
    bool mWindowClosed = false;

    Ogre::SceneNode* mFlyCameraNode = nullptr;
    Ogre::SceneNode* mOrbitCameraNode = nullptr;
    Ogre::SceneNode* mOrbitTargetNode = nullptr;
    Ogre::SceneNode* mScopeCameraNode = nullptr;
    Ogre::SceneNode* mLessonRootNode = nullptr;
    bool mLessonRootFound = false;

    ScopeViewControls mControls;
    int mCameraMode = 0;
    float mEngagedTextAlpha = 0.0f;
    std::atomic<bool> mPlaybackNoticePending{false};
    int mVolume = 3;

    std::unique_ptr<InputDevices> mInput;
    CeguiInput mGuiInput;
    std::unique_ptr<X11Pointer> mPointer;

    LocalControlHost mOwnHost;
    ControlHost* mHost;
    ScopeControl mScopeControl;
    ScopeLimits mScopeLimits;
    KeyboardState mKeys;
    ServiceCodeEntry mServiceCode;
    LeverSelect mLeverSelect;
    MouseCapture mMouse;
    bool mWasActive = false;
    bool mLeftButtonDown = false;
    std::vector<bool> mJoystickButtons;
    std::unique_ptr<HandsetEvents> mHandsetEvents;
    std::unique_ptr<HandsetThread> mDeviceThread;

    std::unique_ptr<CameraRig> mCameraRig;
    std::unique_ptr<ScopeLights> mScopeLights;
    std::unique_ptr<TissueWallProbe> mWallProbe;
    std::unique_ptr<PointList> mPointList;
    ViewRect mViewRect;
    ScopeViewDisplay* mScopeViewDisplay = nullptr;
    bool mWireframeView = false;
    LoggedMenuActions mOwnMenuActions;
    MenuActions* mMenuActions = &mOwnMenuActions;

    EventQueue mEventQueue;
    std::unique_ptr<Receiver> mReceiver;
    EventDispatcher mDispatcher;
    IdleMerger mIdleMerger;
    TipPose mTipPose{0, 0, 0, 1, 0, 0, 0};
    FrameTiming mFrameTiming;
    std::string mFooterText;

    struct Subscriptions;
    std::unique_ptr<Subscriptions> mSubscriptions;
    std::unique_ptr<InternalTools> mTools;
};

} // namespace zemora
