/*
 * Drives the simulator from the render loop. Each frame it advances the GUI and session clock,
 * steps lesson loading, reads input and the handset, drains the event queue, moves cameras and
 * scope, and updates scene and HUD through the lesson's session hooks. User toggles, the handset
 * thread and the simulation all hand events to postEvent, and only the main thread applies them in
 * processEventQueue. The loading pipeline calls lessonLoadedCallback and prepareSessionStart, then
 * startSession switches the GUI to the running layout. A restart, a quit or a closed window makes
 * frameStarted return false, which ends the render loop.
 */
#include "interaction/VelmorFrameListener.h"
#include "interaction/VelmorFrameListenerReceiver.h"

#include "app/NamedNodes.h"
#include "content/DefinitionLoader.h"
#include "content/LessonDefinition.h"
#include "interaction/ApplicationAccess.h"
#include "interaction/CeguiWindows.h"
#include "content/EventCodes.h"
#include "interaction/FooterText.h"
#include "interaction/GuiWindows.h"
#include "interaction/InputDevices.h"
#include "interaction/LessonState.h"
#include "interaction/SessionHooks.h"
#include "ui/WindowPaths.h"
#include "interaction/Snapshot.h"
#include "interaction/ViewToggles.h"
#include "interaction/Volume.h"
#include "interaction/X11Pointer.h"
#include "interaction/camera/CameraRig.h"
#include "interaction/camera/ScopeLights.h"
#include "interaction/camera/TissueWallProbe.h"
#include "interaction/control/HandsetEvents.h"
#include "interaction/tools/InternalTools.h"
#include "device/HandsetThread.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "records/Preferences.h"
#include "records/UserDatabase.h"
#include "records/Users.h"

#include <CEGUI/CEGUI.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace zemora {

// Keeps every connection made by subscribeToggle, so the destructor can disconnect each one and no
// toggle calls a lambda holding this listener after it is gone.
struct VelmorFrameListener::Subscriptions {
    std::vector<CEGUI::Event::Connection> connections;
};

// Uses the application's control host when it offers one, else the listener's own local host. The
// tools are made last because they take the listener, application, lesson and GUI, which are all
// set up by then.
VelmorFrameListener::VelmorFrameListener(Ogre::RenderWindow* window, Ogre::SceneManager* sceneManager,
                                         ApplicationAccess& app, LessonState& lesson, GuiWindows& gui)
    : mApp(app)
    , mLesson(lesson)
    , mGui(gui)
    , mWindow(window)
    , mSceneManager(sceneManager)
    , mHost(app.controlHost() ? app.controlHost() : &mOwnHost)
    , mScopeControl([this](EventPtr e) { postEvent(std::move(e)); })
    , mReceiver(std::make_unique<Receiver>(*this))
    , mDispatcher(*mReceiver)
    , mSubscriptions(std::make_unique<Subscriptions>())
{
    // Starts from the current user's saved level; setVolume writes any change back under the same
    // user name.
    mVolume = loadVolume(currentUser().name);
    mEventQueue.open();

    // Run once here so the input devices exist and the GUI and lesson hooks know the window size
    // before any resize event arrives.
    windowResized(mWindow);
    OgreBites::WindowEventUtilities::addWindowEventListener(mWindow, this);
    Display* display = nullptr;
    std::uintptr_t handle = 0;
    mWindow->getCustomAttribute("XDISPLAY", &display);
    mWindow->getCustomAttribute("WINDOW", &handle);
    mPointer = std::make_unique<X11Pointer>(display, static_cast<unsigned long>(handle));

    // The orbit camera node is a child of the orbit target, so moving the target carries the
    // camera with it; the fly camera starts 1000 units along z from the root.
    mOrbitTargetNode = getOrCreateSceneNode(mSceneManager, "OrbitTargetNode");
    mOrbitCameraNode = getOrCreateChildNode(mOrbitTargetNode, "OrbitCameraNode");
    mScopeCameraNode = getOrCreateSceneNode(mSceneManager, "ScopeCameraNode");
    mFlyCameraNode = getOrCreateChildNode(mSceneManager->getRootSceneNode(), "FlyCameraNode");
    mFlyCameraNode->setPosition(0, 0, 1000);
    createCameraRig();

    subscribeToggle(paths::kLabelsCheck, event::kLabels);
    subscribeToggle(paths::kMapCheck, event::kMap);
    mTools = std::make_unique<InternalTools>(*this, mApp, mLesson, mGui, mSceneManager);
}

VelmorFrameListener::~VelmorFrameListener()
{
    // The tools' scene objects hang on the cameras' and the lesson's nodes.
    mTools.reset();
    // The handset thread posts into the queue: it ends before anything it reaches.
    stopDeviceThread();
    mPointer.reset();
    // The rig is destroyed before the four camera nodes it was handed.
    destroyCameraRig();
    for (Ogre::SceneNode** node : {&mFlyCameraNode, &mOrbitCameraNode, &mOrbitTargetNode, &mScopeCameraNode})
        destroyNamedNode(*node);
    // Without this, a toggle changed after destruction would call postEvent on a dead listener.
    for (CEGUI::Event::Connection& connection : mSubscriptions->connections)
        connection->disconnect();
    destroyInputManager();
    OgreBites::WindowEventUtilities::removeWindowEventListener(mWindow, this);
    // Closed last, once the handset thread and every other poster is gone.
    mEventQueue.close();
}

// A missing window, or one that is not a toggle button, is skipped silently. Each state change
// posts the event as user input, with the new selection as its value.
void VelmorFrameListener::subscribeToggle(const std::string& path, int code)
{
    auto* toggle = dynamic_cast<CEGUI::ToggleButton*>(CeguiWindows::find(path));
    if (!toggle)
        return;
    mSubscriptions->connections.push_back(toggle->subscribeEvent(
        CEGUI::ToggleButton::EventSelectStateChanged, [this, toggle, code](const CEGUI::EventArgs&) {
            postEvent(makeEvent(code, kSourceUser, toggle->isSelected()));
            return true;
        }));
}

// Returns false once a stop is requested; returns true early while a lesson loads and on the frame
// that starts the session. Otherwise input, handset, camera, scope and scene are updated in a
// fixed order.
bool VelmorFrameListener::frameStarted(const Ogre::FrameEvent& frame)
{
    const float dt = frame.timeSinceLastFrame;
    SessionHooks& hooks = mLesson.hooks();

    CeguiWindows::injectTimePulse(dt);
    mSessionClock.update();

    // Waits until the choice results window has been closed; the session then ends once, because
    // the flag is cleared. During playback the clock is only paused.
    if (mEndAfterChoiceResults && !mGui.isVisible(paths::kChoiceResults)) {
        mSessionClock.pause();
        if (!mLesson.isPlayback())
            endSession();
        mEndAfterChoiceResults = false;
    }

    // Checked before the loading stages too: a load waiting for its tissue would otherwise keep a closed
    // window's render loop alive.
    if (isStopRequested())
        return false;
    // FrameDone means the loader used this frame; SessionStart means loading finished and the GUI
    // switches to the running session.
    switch (mLoader.step(mApp, mLesson, dt)) {
    case LessonLoader::Step::FrameDone: return true;
    case LessonLoader::Step::SessionStart: startSession(); return true;
    case LessonLoader::Step::NotLoading: break;
    }

    // mInput stays null when the devices could not be opened, and then no keys or mouse are read.
    if (mInput)
        mInput->capture();
    updateHardwareMessages();
    ensureDeviceThread();
    updateScopeSettings();
    hooks.updateHud(dt);

    // Checked again because the input and handset updates above can request a quit or restart.
    if (isStopRequested())
        return false;
    if (mLoader.isLoading())
        return true;

    hooks.tipPose(mTipPose);
    // The hooks get a context before events are applied. A second, fresh one follows once the
    // camera and scope have moved this frame.
    hooks.beginFrame(frameContext());

    // Events wait in the queue until the deformation is ready. In playback, the recorded events up
    // to the clock's current millisecond are replayed first.
    if (mLesson.isDeformationReady()) {
        if (mLesson.isPlayback())
            hooks.applyRecordedEvents(mSessionClock.elapsedMilliseconds());
        processEventQueue();
    }

    updateMouseCapture();
    // exchange clears the flag as it reads it, so the handset thread's notice is shown once. After
    // that the text fades by 0.5555556 per second, going from 1 to 0 in about 1.8 s.
    if (mPlaybackNoticePending.exchange(false)) {
        mGui.setText(paths::kEngagedText, "Currently in Session Playback,\nPlease remove bronchoscope...");
        mEngagedTextAlpha = 1.0f;
        mGui.setAlpha(paths::kEngagedText, mEngagedTextAlpha);
    } else if (mEngagedTextAlpha > 0) {
        mEngagedTextAlpha = std::max(0.0f, mEngagedTextAlpha - 0.5555556f * dt);
        mGui.setAlpha(paths::kEngagedText, mEngagedTextAlpha);
    }
    hooks.developerToolsStep(dt);
    mTools->updateInternalTool();
    hooks.setDeveloperViews(mTools->views());

    // Due control events only enter the queue here, behind this frame's processEventQueue.
    mControls.postDueEvents(mSessionClock.elapsed(), [this](EventPtr e) { postEvent(std::move(e)); });

    const bool running = mLesson.state() == LessonState::kRunning;
    updateCameraFrame(dt, running);
    // The scope input reaches the model in the frame it was made.
    integrateScopeControl(dt);
    hooks.beginFrame(frameContext());
    hooks.updateScene(dt, running);
    if (running)
        hooks.updateSessionReadouts();
    updateFooterVersion();
    hooks.updateDisplays(dt);
    // The lever moves the question selection only while the scope inputs are paused; a step of 0
    // means no move.
    if (mScopeControl.inputsPaused())
        if (const int step = mLeverSelect.step(mScopeControl.leverSelect(), mSessionClock.elapsedMilliseconds()))
            hooks.moveQuestionSelection(step);
    return true;
}

bool VelmorFrameListener::frameRenderingQueued(const Ogre::FrameEvent&)
{
    // A minimised or fully covered window is skipped by the frame, which then leaves no viewport for the GUI
    // to draw into; drawing anyway throws out of the render loop.
    if (mWindow->isActive())
        CeguiWindows::draw();
    return true;
}

bool VelmorFrameListener::frameEnded(const Ogre::FrameEvent& frame)
{
    // When the timing returns no text, the FPS line keeps its previous text; the debug text is
    // rewritten every frame.
    mLesson.hooks().viewsRendered();
    mFrameTiming.addFrame(frame.timeSinceLastFrame);
    const std::string text =
        mFrameTiming.text(mLesson.hooks().physicsStepMs(), mLesson.hooks().deformStepMs());
    if (!text.empty())
        mGui.setText(paths::kFpsText, text);
    mGui.setText(paths::kDebugText, mLesson.hooks().developerText());
    return true;
}

void VelmorFrameListener::updateFooterVersion()
{
    // Rebuilt every frame but written to the GUI only when it differs from the last text, for
    // example once a handset's versions become known.
    ContentServices services;
    services.translator = mApp.translator();
    const std::string text = footerVersionText(services, mApp.versionText(), handsetVersionText());
    if (text == mFooterText)
        return;
    mFooterText = text;
    mGui.setText(paths::kVersionText, text);
}

bool VelmorFrameListener::isStopRequested() const
{
    return mRestartRequested || mApp.isQuitRequested() || mWindowClosed;
}

void VelmorFrameListener::startSession()
{
    // Hides every root child first, then shows only the session's windows. beginFrame runs before
    // sessionStarted so the hooks start with a current context.
    mLoader.finish();
    mGui.hideRootChildren();
    for (const char* path : {paths::kToolbar, paths::kTopBar, paths::kMain, paths::kCameraOsd, paths::kFullOsd,
                             paths::kDialogs})
        mGui.setVisible(path, true);
    mGui.setAlwaysOnTop(paths::kMainPullTab, true);
    mGui.setText(paths::kTutorialName, mApp.lessonName());
    mLesson.setState(LessonState::kRunning);
    mLesson.hooks().beginFrame(frameContext());
    mLesson.hooks().sessionStarted();
    // A live session's clock starts when the scope goes in; a recording plays from the start.
    if (mLesson.isPlayback())
        mSessionClock.resume();
    mApp.setScopeWorkspaceEnabled(true);
    logFormat("Info: session of lesson \"%s\" started", mApp.lessonName().c_str());
}

void VelmorFrameListener::endSession()
{
    mSessionClock.pause();
    mMouse.disengage();
    if (mPointer)
        mPointer->setCursorHidden(false);
    // The scope's motion is reset but keeps its current insert depth.
    mScopeControl.resetScopeMotion(mScopeControl.insertDepth());
    mLesson.hooks().endSession();
}

bool VelmorFrameListener::lessonLoadedCallback()
{
    // Does its work only on the first call, which returns true; later calls return false and leave
    // the cameras and tools as they were placed.
    if (mLessonRootFound)
        return false;
    if (LoadingBar* bar = mLoader.loadingBar())
        bar->addStep("VelmorFrameListener::lessonLoadedCallback", 0.01f);
    mLessonRootNode = findNamedNode("LessonRootNode");
    mLessonRootFound = true;
    placeCamerasForLesson();
    mTools->lessonLoaded();
    return true;
}

void VelmorFrameListener::prepareSessionStart(bool)
{
    if (LoadingBar* bar = mLoader.loadingBar())
        bar->addStep("VelmorFrameListener::prepareSessionStart", 0.0013f);
    // Reapplies the saved volume, zeroes the clock and puts the scope back at depth 0 before the
    // cameras' session begins.
    setVolume(mVolume);
    mSessionClock.reset();
    mScopeControl.resetScopeMotion(0.0f);
    beginCameraSession();
    mEngagedTextAlpha = 0;
    mGui.setAlpha(paths::kEngagedText, 0);
    if (const LessonDefinition* lesson = mLesson.lessonDefinition())
        applyLessonViewToggles(mGui, lesson->userOptions);
    mGui.selectTab(paths::kMainTabs, "Score");
    mGui.setVisible(paths::kOxygenButton, true);
    // The default lens and picture settings go through the queue as simulation events, so they are
    // recorded and applied like any other event.
    postEvent(makeEvent(event::kWipeLens, kSourceSimulation, 1.0f));
    mControls.setPictureControls(42.0f);
    for (int code : {event::kFocus, event::kWhiteBalance, event::kBrightness})
        postEvent(makeEvent(code, kSourceSimulation, 0.5f));
}

const DeveloperViews& VelmorFrameListener::developerViews() const
{
    return mTools->views();
}

void VelmorFrameListener::postEvent(EventPtr e)
{
    // The handset thread posts too, so the notice is only flagged here and shown by the main thread.
    if (mEventQueue.post(std::move(e), mLesson.isPlayback()) == EventQueue::PostResult::PlaybackMotion)
        mPlaybackNoticePending.store(true);
}

EventPtr VelmorFrameListener::makeActionEvent(const std::string& name, int source) const
{
    // Copies the controls' current values, then adds the lesson's current entry point and how many
    // entry points it allows.
    ActionState state;
    mControls.fillActionState(state);
    state.entryPoint = mLesson.hooks().currentEntryPoint();
    state.entryPointCount = mLesson.hooks().allowedEntryPointCount();
    return zemora::makeActionEvent(name, &state, source);
}

void VelmorFrameListener::takeSnapshot(Ogre::RenderTarget* target)
{
    // The current user's folders, created when asked for; without an active user there is nowhere to save.
    const std::string folder = UserDatabase::userFolder(mApp.userName(), "snapshots");
    const std::string thumbs = UserDatabase::userFolder(mApp.userName(), "snapshots/thumbs");
    if (folder.empty() || thumbs.empty())
        return;
    SessionHooks& hooks = mLesson.hooks();
    // During a recording every snapshot shares the recording's start stamp; otherwise the current
    // time is used.
    const std::string stamp = snapshotStamp(hooks.recordingStartTime().value_or(std::time(nullptr)));
    // The id is empty without a lesson file. Without a recording and with id L1, the name is the
    // stamp followed by "-xxx-L1.png".
    const std::string id = mApp.lessonFilePath().empty() ? std::string() : readDefinitionId(mApp.lessonFilePath());
    const std::string name =
        stamp + "-" + nextSnapshotNumber(folder, stamp, id, hooks.isRecording()) + "-" + id + ".png";

    const int width = int(target->getWidth());
    const int height = int(target->getHeight());
    // Three bytes per pixel in RGB order, so an 800 x 600 target needs 1,440,000 bytes.
    std::vector<std::uint8_t> pixels(size_t(width) * size_t(height) * 3);
    Ogre::PixelBox box(Ogre::Box(0, 0, width, height), Ogre::PF_BYTE_RGB, pixels.data());
    target->copyContentsToMemory(box, box);
    // Picture and thumbnail share one file name in their two folders; only success is reported in
    // the debug text.
    if (writeSnapshotFiles(pixels, width, height, folder + name, thumbs + name))
        mGui.setText(paths::kDebugText, "Saved: " + folder + name);
}

std::string VelmorFrameListener::volumeIconPath() const
{
    return paths::kVolumeIcon;
}

void VelmorFrameListener::setVolume(int level)
{
    // The level is saved before the icon is checked, so the level is kept even without an icon.
    mVolume = clampVolume(level);
    saveVolume(mVolume, currentUser().name);
    const std::string icon = volumeIconPath();
    if (!mGui.exists(icon))
        return;
    std::string image = mGui.property(icon, "NormalImage");
    // The image name's last character becomes the level's digit, so level 2 writes '2'.
    if (!image.empty())
        image.back() = char('0' + mVolume);
    mGui.setProperty(icon, "NormalImage", image);
    mGui.setProperty(icon, "DisabledImage", image);
    mGui.setEnabled(icon, true);
}

float VelmorFrameListener::volumeFactor() const
{
    return zemora::volumeFactor(mVolume);
}

void VelmorFrameListener::stepVolume()
{
    const std::string image = mGui.property(volumeIconPath(), "NormalImage");
    // Without an icon image, the next level is derived from the current level's digit.
    setVolume(nextVolumeFromIcon(image.empty() ? char('0' + mVolume) : image.back()));
}

void VelmorFrameListener::createInputManager()
{
    std::uintptr_t handle = 0;
    mWindow->getCustomAttribute("WINDOW", &handle);
    try {
        // On an OIS failure mInput stays null; frameStarted and windowResized check it before use.
        mInput = std::make_unique<InputDevices>(handle, this, this, this);
    } catch (const OIS::Exception& e) {
        logFormat("Error: no input devices for the window: %s", e.eText);
    }
}

void VelmorFrameListener::destroyInputManager()
{
    mInput.reset();
}

void VelmorFrameListener::windowResized(Ogre::RenderWindow* window)
{
    unsigned int width = 0, height = 0, depth = 0;
    int left = 0, top = 0;
    window->getMetrics(width, height, depth, left, top);
    std::uintptr_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    logFormat("Info: WindowResized to %dx%d/%d - isVisable:%d isFullScreen:%d rw:%lx mWindow:%lx", int(width),
              int(height), int(depth), int(window->isVisible()), int(window->isFullScreen()),
              static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window)),
              static_cast<unsigned long>(handle));
    // Recreated on every resize so the new devices start with the new mouse area.
    destroyInputManager();
    createInputManager();
    if (mInput)
        mInput->setMouseArea(int(width), int(height));
    CeguiWindows::setDisplaySize(int(width), int(height));
    mLesson.hooks().windowResized(int(width), int(height));
}

void VelmorFrameListener::windowClosed(Ogre::RenderWindow*)
{
    // The next frameStarted sees the flag through isStopRequested and returns false.
    mWindowClosed = true;
    mApp.requestQuit();
}

void VelmorFrameListener::windowFocusChange(Ogre::RenderWindow* window)
{
    // Keys released while another window had the focus never reach us: none counts as held any more.
    forgetHeldKeys();
    // The window handle and focused window are read only for the log line.
    std::uintptr_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    Display* display = nullptr;
    window->getCustomAttribute("XDISPLAY", &display);
    Window focused = 0;
    int revert = 0;
    if (display)
        XGetInputFocus(display, &focused, &revert);
    logFormat("Info: WindowFocusChange - Hwnd: %lx, GetFocus: %lx.", static_cast<unsigned long>(handle),
              static_cast<unsigned long>(focused));
}

} // namespace zemora
