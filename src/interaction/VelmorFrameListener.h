#pragma once
// The one object through which the render loop reaches the simulator each frame: frame listener of the
// rendering root, event listener of the render window and listener of the OIS devices. One instance per scene.
#include "interaction/ActionTable.h"
#include "interaction/EventQueue.h"
#include "interaction/FrameTiming.h"
#include "interaction/IdleMerger.h"
#include "interaction/LessonLoader.h"
#include "interaction/ScopeViewControls.h"
#include "interaction/SessionClock.h"

#include <OIS.h>
#include <OgreFrameListener.h>
#include <OgreVector.h>
#include <Bites/OgreWindowEventUtilities.h>

#include <atomic>
#include <memory>
#include <string>

namespace Ogre {
class RenderTarget;
class RenderWindow;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace zemora {

class ApplicationAccess;
class GuiWindows;
class InputDevices;
class LessonState;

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
    // The effect of one event (also used by playback).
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
    bool isRestartRequested() const { return mRestartRequested; }
    void setEndAfterChoiceResults(bool end) { mEndAfterChoiceResults = end; }

    SessionClock& sessionClock() { return mSessionClock; }
    int loadStage() const { return mLoader.stage(); }
    bool isLoadingLesson() const { return mLoader.isLoading(); }
    int volume() const { return mVolume; }
    int cameraMode() const { return mCameraMode; }
    const TipPose& tipPose() const { return mTipPose; }
    Ogre::SceneNode* lessonRootNode() const { return mLessonRootNode; }
    const ScopeViewControls& controls() const { return mControls; }

private:
    void applyOtherEvent(QueuedEvent& event);
    bool isStopRequested() const;
    void updateFooterVersion();
    void createInputManager();
    void destroyInputManager();
    void startSession();
    void endSession();
    void subscribeToggle(const std::string& path, int code);
    std::string volumeIconPath() const;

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

    EventQueue mEventQueue;
    IdleMerger mIdleMerger;
    TipPose mTipPose{0, 0, 0, 1, 0, 0, 0};
    FrameTiming mFrameTiming;
    std::string mFooterText;

    struct Subscriptions;
    std::unique_ptr<Subscriptions> mSubscriptions;
};

} // namespace zemora
