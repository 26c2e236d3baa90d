// The frame listener's scope control: the OIS listeners, mouse capture, the handset thread with its messages,
// the scope events and the integrator's per-frame call.
#include "interaction/VelmorFrameListener.h"

#include "content/GlobalConfig.h"
#include "content/ScopeDefinition.h"
#include "device/HandsetStatus.h"
#include "device/HandsetThread.h"
#include "device/HidrawTransport.h"
#include "interaction/ApplicationAccess.h"
#include "content/EventCodes.h"
#include "interaction/GuiWindows.h"
#include "interaction/InputDevices.h"
#include "interaction/LessonState.h"
#include "interaction/SessionHooks.h"
#include "ui/WindowPaths.h"
#include "interaction/X11Pointer.h"
#include "interaction/camera/CameraRig.h"
#include "interaction/control/ButtonRules.h"
#include "interaction/control/HandsetEvents.h"
#include "interaction/control/HardwareMessages.h"
#include "interaction/control/KeyBindings.h"
#include "interaction/control/KeyEffects.h"
#include "interaction/control/MouseRules.h"
#include "interaction/tools/InternalTools.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

#include <OgreRenderWindow.h>

#include <cmath>
#include <cstdio>

namespace zemora {
namespace {

const GlobalConfig& defaultConfig()
{
    // Built on first use and shared; it is the fallback whenever the lesson has no input config,
    // and the returned reference stays valid for the rest of the program.
    static const GlobalConfig config;
    return config;
}

// OIS reports 120 per wheel notch; the wheel rules count notches.
float wheelNotches(const OIS::MouseEvent& event)
{
    // For example, a rel of 240 gives 2.0 notches, and a rel of -120 gives -1.0.
    return float(event.state.Z.rel) / 120.0f;
}

void applyMessage(GuiWindows& gui, const char* path, MessageChange change)
{
    // Keep leaves the window exactly as it is; Show raises the window and shows it; any other
    // change hides it.
    if (change == MessageChange::Keep)
        return;
    if (change == MessageChange::Show)
        gui.moveToFront(path);
    gui.setVisible(path, change == MessageChange::Show);
}

} // namespace

const OIS::JoyStick* VelmorFrameListener::joystick() const
{
    // Null when no input devices exist, or when they have no joystick.
    return mInput ? mInput->joystick() : nullptr;
}

HandsetStatus* VelmorFrameListener::handsetStatus() const
{
    // The pointer is into the thread's own status, so it is valid only while mDeviceThread exists;
    // stopDeviceThread destroys it.
    return mDeviceThread ? &mDeviceThread->status() : nullptr;
}

HandsetFlags VelmorFrameListener::handsetFlags() const
{
    // Without a device thread, the status fields keep their HandsetFlags defaults, and only the
    // host's two mode flags are filled in.
    HandsetFlags flags;
    flags.hardwareMode = mHost->isHardwareMode();
    flags.handsetWanted = mHost->isHandsetWanted();
    if (const HandsetStatus* status = handsetStatus()) {
        flags.connected = status->connected.load();
        flags.calibrated = status->calibrated.load();
        // Unplugged is reported if either the thread status or the handset event adapter says so;
        // the adapter exists whenever the thread does, because both are created and reset
        // together.
        flags.unplugged = status->unplugged.load() || mHandsetEvents->unplugged();
        flags.needsTubeRemoved = status->needsTubeRemoved();
        flags.accessDenied = status->accessDenied.load();
    }
    return flags;
}

std::string VelmorFrameListener::handsetVersionText() const
{
    const HandsetStatus* status = handsetStatus();
    // An empty string means that no handset is connected.
    if (!status || !status->connected.load())
        return {};
    const HandsetInfo info = status->info();
    std::string text = "    " + info.deviceInfo;
    // The sensor setting is appended in hex only for the tuning firmware with a setting of 1 or
    // more; for example, a setting of 10 adds "[0xa]" after the four-space-indented device info.
    if (info.firmware == kTuningFirmware && info.calibration.sensorSetting >= 1) {
        char setting[16];
        std::snprintf(setting, sizeof setting, "[0x%x]", unsigned(info.calibration.sensorSetting));
        text += setting;
    }
    return text;
}

bool VelmorFrameListener::isServiceCodeEntry() const
{
    return zemora::isServiceCodeEntry(handsetFlags());
}

void VelmorFrameListener::ensureDeviceThread()
{
    // The first call creates the adapter and the thread; later calls reuse them, but each call
    // still refreshes the lever scaling and the hardware mode and calls start again.
    if (!mDeviceThread) {
        // The adapter captures this and forwards each handset event into the listener's own queue,
        // so it must not outlive the listener.
        mHandsetEvents = std::make_unique<HandsetEvents>([this](EventPtr e) { postEvent(std::move(e)); });
        TransportFactory factory = mApp.handsetTransport();
        // When the application supplies no transport factory, the hidraw transport is used.
        if (!factory)
            factory = [] { return std::make_unique<HidrawTransport>(); };
        // The thread holds a reference to *mHandsetEvents, which is why stopDeviceThread destroys
        // the thread before the adapter.
        mDeviceThread = std::make_unique<HandsetThread>(std::move(factory), *mHandsetEvents, getTempFolder());
    }
    const GlobalConfig* config = mLesson.inputConfig();
    // Lever scaling comes from the hidScope bend setting of the lesson's config, or of the default
    // config.
    mHandsetEvents->setLeverScaling((config ? *config : defaultConfig()).hidScope.bend);
    mDeviceThread->setHardwareMode(mHost->isHardwareMode());
    mDeviceThread->start();
}

void VelmorFrameListener::stopDeviceThread()
{
    if (!mDeviceThread)
        return;
    // Stop, then join, so that the thread has finished before its object and the adapter it
    // references are destroyed.
    mDeviceThread->stop();
    mDeviceThread->join();
    mDeviceThread.reset();
    mHandsetEvents.reset();
}

void VelmorFrameListener::updateHardwareMessages()
{
    // The host is told the handset was found on every update while it stays connected.
    if (const HandsetStatus* status = handsetStatus(); status && status->connected.load())
        mHost->handsetFound();
    const HardwareMessageChanges changes =
        hardwareMessageChanges(handsetFlags(), mGui.isVisible(paths::kUnpluggedMessage));
    applyMessage(mGui, paths::kNotCalibratedMessage, changes.notCalibrated);
    applyMessage(mGui, paths::kUnpluggedMessage, changes.unplugged);
    applyMessage(mGui, paths::kRemoveScopeMessage, changes.removeScope);
    applyMessage(mGui, paths::kPermissionMessage, changes.permission);
}

const GlobalConfig& VelmorFrameListener::inputConfig() const
{
    return mLesson.inputConfig() ? *mLesson.inputConfig() : defaultConfig();
}

void VelmorFrameListener::updateScopeSettings()
{
    const GlobalConfig* config = mLesson.inputConfig();
    mScopeControl.setScaling(config ? *config : defaultConfig());
    // The limits are copied into a member, and the scope control keeps a pointer to it; a scope
    // change updates the member in place.
    if (const ScopeDefinition* scope = mLesson.scopeDefinition()) {
        mScopeLimits.length = scope->fullTubeLength;
        mScopeLimits.upBend = scope->maxBendUp;
        mScopeLimits.downBend = scope->maxBendDown;
        mScopeLimits.bendExponent = scope->bendSluggishness;
    } else {
        // Without a scope definition, the limits fall back to a default-constructed ScopeLimits.
        mScopeLimits = ScopeLimits{};
    }
    // The scope control gets limits only while the lesson has a scope input sink; otherwise it
    // gets null.
    mScopeControl.setScope(mLesson.scopeInputSink() ? &mScopeLimits : nullptr);
    mScopeControl.setServiceCodeEntry(isServiceCodeEntry());
}

void VelmorFrameListener::integrateScopeControl(float frameSeconds)
{
    // In playback the recording drives the clock and the scope.
    if (mLesson.isPlayback())
        return;
    JoystickAxes axes;
    // In hardware mode, or without a joystick, the axes stay default-constructed, but integrate
    // still runs every frame.
    if (mInput && mInput->joystick() && !mHost->isHardwareMode()) {
        const std::vector<OIS::Axis>& raw = mInput->joystick()->getJoyStickState().mAxes;
        // Axes 2, 3 and 4 drive bend, twist and insertion; an axis the joystick lacks reads as 0.
        // For example, a four-axis stick gives an insertion of 0.
        axes.bend = raw.size() > 2 ? raw[2].abs : 0;
        axes.twist = raw.size() > 3 ? raw[3].abs : 0;
        axes.insert = raw.size() > 4 ? raw[4].abs : 0;
        pollJoystickButtons();
    }
    const std::optional<ScopeInput> input = mScopeControl.integrate(frameSeconds, axes);
    // The sink gets input only when integrate produced some this frame.
    if (ScopeInputSink* sink = mLesson.scopeInputSink(); sink && input)
        sink->applyScopeInput(*input);
}

void VelmorFrameListener::pollJoystickButtons()
{
    // While Alt is held the stored button states are not updated, so a button that is still down
    // when Alt is released counts as a fresh press.
    if (mKeys.alt())
        return;
    const std::vector<bool>& buttons = mInput->joystick()->getJoyStickState().mButtons;
    // Resizing keeps the existing states and adds new buttons as up.
    mJoystickButtons.resize(buttons.size(), false);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A press is an up-to-down edge. The state is stored before the session check, so a press
        // made outside a running session never fires later.
        const bool wentDown = buttons[i] && !mJoystickButtons[i];
        mJoystickButtons[i] = buttons[i];
        if (!wentDown || !isSessionRunning())
            continue;
        // Button indices are zero-based: the third button cycles the camera mode, and the fourth
        // posts the entry-point action.
        if (i == 2)
            nextCameraMode();
        if (i == 3)
            postEvent(makeActionEvent("ENTRY_POINT", kSourceUser));
    }
}

bool VelmorFrameListener::isSessionRunning() const
{
    return mLesson.state() == LessonState::kRunning && !mLesson.isPlayback();
}

bool VelmorFrameListener::isScopeControlAllowed() const
{
    // Scope control needs a scope and must be outside hardware mode; it works in camera mode 0, or
    // in any other mode while Ctrl and Shift are both held.
    return !mHost->isHardwareMode() && (mCameraMode == 0 || (mKeys.ctrl() && mKeys.shift())) &&
           mScopeControl.hasScope();
}

void VelmorFrameListener::setInputsPaused(bool paused)
{
    mScopeControl.setInputsPaused(paused);
    // On unpausing, an insertion change deferred while inputs were paused is applied now, treated
    // as not coming from the handset.
    if (!paused)
        if (const std::optional<bool> inserted = mScopeControl.takePendingInserted())
            applyInserted(*inserted, false);
}

void VelmorFrameListener::setMouseEngaged(bool engaged)
{
    const bool scopeMode = mCameraMode == 0;
    const bool playback = mLesson.isPlayback();
    // In scope mode with hardware mode on, the mouse can only be disengaged.
    if (scopeMode && mHost->isHardwareMode())
        engaged = false;
    if (engaged == mMouse.engaged())
        return;
    // In scope-mode playback a request always shows the playback notice; an engage request stops
    // there, while a disengage goes ahead.
    if (scopeMode && playback) {
        mGui.setText(paths::kEngagedText, "currently in playback mode...");
        mEngagedTextAlpha = 1.0f;
        if (engaged)
            return;
    }
    // Holding Ctrl blocks disengaging, except in scope-mode playback; for example, in orbit mode
    // with Ctrl held, the mouse stays engaged.
    if (!engaged && mKeys.ctrl() && !(scopeMode && playback))
        return;
    if (engaged) {
        const std::optional<std::pair<int, int>> at = mPointer ? mPointer->position() : std::nullopt;
        // Engaging starts from the pointer's current position, or from (0, 0) when no pointer
        // position is known.
        mMouse.engage(at ? at->first : 0, at ? at->second : 0);
    } else {
        mMouse.disengage();
    }
    if (mPointer)
        mPointer->setCursorHidden(engaged);
    // The engaged notice is shown only in scope mode, and setting the alpha to 1 shows it at full
    // strength.
    if (scopeMode) {
        mGui.setText(paths::kEngagedText, engaged ? "Mouse Engaged." : "Mouse Disengaged.");
        mEngagedTextAlpha = 1.0f;
    }
}

void VelmorFrameListener::updateMouseCapture()
{
    const bool active = mPointer && mPointer->isActiveWindow();
    // Losing window focus clears all held keys, so no key or axis rate stays stuck down while
    // another window has the keyboard.
    if (mWasActive && !active)
        forgetHeldKeys();
    mWasActive = active;
    if (!mMouse.engaged())
        return;
    // An engaged mouse is released, and the cursor shown again, as soon as the window is inactive.
    if (!active) {
        mMouse.disengage();
        mPointer->setCursorHidden(false);
        return;
    }
    if (const std::optional<std::pair<int, int>> at = mPointer->position()) {
        // jumpBack gives the offset that moves the pointer back. After moving it, the capture is
        // told of the jump it caused.
        const MouseCapture::Motion jump = mMouse.jumpBack(at->first, at->second);
        if (jump.x != 0 || jump.y != 0) {
            mPointer->moveBy(jump.x, jump.y);
            mMouse.jumped(jump);
        }
    }
}

void VelmorFrameListener::forgetHeldKeys()
{
    // Modifiers, tracked keys and the scope's key rates are all cleared together, so any motion
    // driven by a held key stops.
    if (mInput)
        mInput->clearModifiers();
    mKeys.clear();
    mScopeControl.clearKeyRates();
}

bool VelmorFrameListener::applyScopeEvent(QueuedEvent& e)
{
    // Returns true for each scope code, even when the payload is missing, and false for any other
    // code.
    switch (e.code) {
    case event::kScopeMotion:
        if (const ScopeMotionPayload* m = payloadOf<ScopeMotionPayload>(e))
            mScopeControl.applyScopeMotion(*m, e.source);
        return true;
    case event::kLever:
        if (const float* v = payloadOf<float>(e))
            mScopeControl.applyLever(*v, e.source);
        return true;
    case event::kPressure:
        if (const float* p = payloadOf<float>(e)) {
            // Pressure can act as button 5: crossing into Pressed or Released triggers that
            // button's press or release action.
            const ScopeControl::Button5 b = mScopeControl.applyPressure(*p);
            if (b != ScopeControl::Button5::None)
                triggerButtonAction(5, b == ScopeControl::Button5::Pressed, e.source);
        }
        return true;
    case event::kButtonDown:
        if (const std::int16_t* n = payloadOf<std::int16_t>(e))
            applyButtonDown(*n, e.source);
        return true;
    case event::kButtonUp:
        // A button release is ignored during service-code entry and while inputs are paused; a
        // button press instead passes these facts to buttonDownAction.
        if (const std::int16_t* n = payloadOf<std::int16_t>(e);
            n && !isServiceCodeEntry() && !mScopeControl.inputsPaused())
            triggerButtonAction(*n, false, e.source);
        return true;
    case event::kInserted:
        if (const bool* inserted = payloadOf<bool>(e))
            applyInserted(*inserted, e.source == kSourceHandset);
        return true;
    default: return false;
    }
}

void VelmorFrameListener::applyInserted(bool inserted, bool fromHandset)
{
    const bool playback = mLesson.isPlayback();
    const ScopeControl::InsertedResult result = mScopeControl.applyInserted(inserted, fromHandset, playback);
    // A motion reset is passed on even when the insertion state did not change.
    if (result.motionReset)
        mLesson.hooks().scopeMotionReset();
    if (!result.changed)
        return;
    mLesson.hooks().scopeInsertedChanged(inserted);
    updateScopeViewOverlay();
    // Insertion resumes the session clock only outside playback.
    if (!playback && inserted)
        mSessionClock.resume();
    // The icons follow the scope control's state after the update. The entry icon also needs at
    // least two allowed entry points; the deep-breath icon needs only to be outside playback.
    const bool out = !mScopeControl.scopeInserted();
    mGui.setEnabled(paths::kEntryIcon,
                    !playback && out && mLesson.hooks().allowedEntryPointCount() >= 2);
    mGui.setEnabled(paths::kScopeInvertedIcon, !playback && out);
    mGui.setEnabled(paths::kDeepBreathIcon, !playback);
}

void VelmorFrameListener::applyButtonDown(int button, int source)
{
    ButtonContext context;
    context.serviceCodeEntry = isServiceCodeEntry();
    context.inputsPaused = mScopeControl.inputsPaused();
    context.playback = mLesson.isPlayback();
    context.questionOpen = mLesson.hooks().isQuestionOpen();
    context.choiceResultsVisible = mGui.isVisible(paths::kChoiceResults);
    context.sessionResultsVisible = mGui.isVisible(paths::kSessionResults);
    switch (buttonDownAction(button, context)) {
    case ButtonDownAction::Nothing: break;
    case ButtonDownAction::StartQuestionSelection:
        // Inputs are paused before the selection opens, so scope motion and button releases stop
        // while a question is being chosen.
        setInputsPaused(true);
        mLesson.hooks().moveQuestionSelection(0);
        break;
    // This is posted with the handset as source, not applied directly, so it goes through the
    // queue like any other event.
    case ButtonDownAction::PostChoiceResultsOk: postEvent(makeEvent(event::kChoiceResultsOk, kSourceHandset)); break;
    case ButtonDownAction::CloseSessionResults: mLesson.hooks().closeSessionResults(); break;
    case ButtonDownAction::ActivateQuestionSelection: mLesson.hooks().activateQuestionSelection(); break;
    case ButtonDownAction::TriggerAction: triggerButtonAction(button, true, source); break;
    }
}

void VelmorFrameListener::triggerButtonAction(int button, bool pressed, int source)
{
    const ScopeDefinition* scope = mLesson.scopeDefinition();
    // Button numbers are 1-based indexes into the scope's button list; for example, button 3 on a
    // scope with two buttons does nothing.
    if (!scope || button < 1 || button > int(scope->buttons.size()))
        return;
    const ButtonFunctions& functions = scope->buttons[size_t(button - 1)];
    // The first function fires on press and the second on release; unknown actions are dropped,
    // and known ones are applied at once rather than queued.
    EventPtr action = makeActionEvent(pressed ? functions.first : functions.second, source);
    if (action && action->code != event::kUnknownAction)
        applyEvent(*action);
}

bool VelmorFrameListener::mouseMoved(const OIS::MouseEvent& event)
{
    // During service-code entry the mouse is swallowed entirely.
    if (isServiceCodeEntry())
        return true;
    const GlobalConfig& config = inputConfig();
    const float wheel = wheelNotches(event);
    const bool engaged = mMouse.engaged();
    // While engaged, the motion comes through the capture's reported values; otherwise the raw
    // relative motion is used.
    const MouseCapture::Motion motion =
        engaged ? mMouse.reported(event.state.X.rel, event.state.Y.rel)
                : MouseCapture::Motion{event.state.X.rel, event.state.Y.rel};
    // The developer fly camera takes the mouse besides whatever else does; its wheel step is in the input
    // library's own units.
    if (mCameraRig && mCameraRig->flyCameraOn() && mLesson.state() == LessonState::kRunning)
        mCameraRig->flyMouse(motion.x, motion.y, event.state.Z.rel, event.state.buttonDown(OIS::MB_Right),
                             mKeys.alt());
    // With Alt held the mouse serves the developer tools.
    if (mKeys.alt()) {
        mTools->onDeveloperMouseMove(event.state);
        mLesson.hooks().mouseMoved(event);
        return true;
    }
    if (!engaged) {
        // While not engaged the GUI sees the move first, and the hooks always see it.
        const bool used = mGuiInput.mouseMoved(event.state.X.abs, event.state.Y.abs, wheel);
        mLesson.hooks().mouseMoved(event);
        if (wheel != 0 && !used && !mGuiInput.isModalOpen() && mCameraMode == 1 &&
            !mApp.isOverHud(event.state.X.abs, event.state.Y.abs))
            orbitZoom(std::exp(-wheel * config.mouseOrbit.zoom));
        return true;
    }
    if (isScopeControlAllowed() && isSessionRunning()) {
        if (motion.x != 0 || motion.y != 0)
            postEvent(makeEvent(event::kScopeMotion, kSourceUser,
                                ScopeMotionPayload{float(motion.y), float(motion.x), -1}));
        if (wheel != 0)
            postEvent(makeEvent(event::kLever, kSourceUser, wheel));
    } else if (mCameraMode == 1 && mScopeControl.hasScope()) {
        const OrbitInputScaling& orbit = config.mouseOrbit;
        // For example, a motion.x of 3 with a rotate setting of 0.5 gives a horizontal orbit step
        // of 30.
        orbitMove(-100.0f * wheel * orbit.zoom, 20.0f * float(motion.x) * orbit.rotate,
                                  -20.0f * float(motion.y) * orbit.rotate);
    }
    return true;
}

bool VelmorFrameListener::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    if (isServiceCodeEntry())
        return true;
    // The left button is tracked before the Alt check, so keyReleased and mouseReleased know it is
    // held even during tool use.
    if (id == OIS::MB_Left)
        mLeftButtonDown = true;
    // With Alt held the buttons serve the developer tools.
    if (mKeys.alt()) {
        mTools->onDeveloperMouseButton(event.state, id);
        mLesson.hooks().mousePressed(event, id);
        return true;
    }
    if (id != OIS::MB_Left) {
        // The right and middle buttons go only to the GUI, never to the hooks.
        mGuiInput.mousePressed(id == OIS::MB_Right ? GuiMouseButton::Right : GuiMouseButton::Middle,
                               event.state.X.abs, event.state.Y.abs);
        return true;
    }
    if (mMouse.engaged()) {
        // A left click while engaged releases the mouse, and that click does nothing else.
        setMouseEngaged(false);
        return true;
    }
    const int x = event.state.X.abs, y = event.state.Y.abs;
    LeftPressContext context;
    context.guiUsed = mGuiInput.mousePressed(GuiMouseButton::Left, x, y);
    context.modalOpen = mGuiInput.isModalOpen();
    context.overGui = mGuiInput.isOverGui(x, y) || mApp.isOverHud(x, y);
    context.insideViewport = isInsideViewport(x, y, event.state.width, event.state.height);
    context.playback = mLesson.isPlayback();
    context.scopeMode = mCameraMode == 0;
    context.sessionRunning = isSessionRunning();
    switch (leftPressAction(context)) {
    case LeftPress::Nothing: break;
    case LeftPress::TogglePlaybackControl: mLesson.hooks().togglePlaybackControl(); break;
    case LeftPress::EngageMouse: setMouseEngaged(true); break;
    }
    return true;
}

bool VelmorFrameListener::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    if (isServiceCodeEntry())
        return true;
    if (id == OIS::MB_Left)
        mLeftButtonDown = false;
    // Releasing the left button while engaged ends a drag in camera modes 1 and 2, while in mode 0
    // the mouse stays engaged; either way the GUI and the hooks do not see this release.
    if (id == OIS::MB_Left && mMouse.engaged()) {
        if (mCameraMode == 1 || mCameraMode == 2)
            setMouseEngaged(false);
        return true;
    }
    if (id == OIS::MB_Left || id == OIS::MB_Right || id == OIS::MB_Middle)
        mGuiInput.mouseReleased(id == OIS::MB_Left    ? GuiMouseButton::Left
                                : id == OIS::MB_Right ? GuiMouseButton::Right
                                                      : GuiMouseButton::Middle);
    mLesson.hooks().mouseReleased(event, id);
    return true;
}

bool VelmorFrameListener::keyPressed(const OIS::KeyEvent& event)
{
    const int code = static_cast<int>(event.key);
    // The key is tracked before the service-code check, so the modifier state stays right during
    // code entry.
    mKeys.pressed(code);
    if (isServiceCodeEntry()) {
        const std::string name =
            mInput && mInput->keyboard() ? mInput->keyboard()->getAsString(event.key) : std::string();
        switch (mServiceCode.key(code, name)) {
        case ServiceCodeEntry::Result::Quit: mApp.requestQuit(); break;
        case ServiceCodeEntry::Result::Accepted:
            // An accepted code turns hardware mode off, so the mouse and keyboard can drive the
            // scope.
            mHost->setHardwareMode(false);
            logMessage("Info: hardware mode off: mouse and keyboard drive the scope.");
            break;
        default: break;
        }
        return true;
    }
    // A key the GUI uses (typing into a field) goes no further.
    if (!mKeys.alt() && mGuiInput.keyPressed(code, event.text))
        return true;
    mLesson.hooks().keyPressed(event);
    if (mKeys.alt()) {
        mTools->onDeveloperKey({code, mKeys.ctrl(), mKeys.shift()});
        return true;
    }
    keyCommandPressed(code);
    return true;
}

void VelmorFrameListener::keyCommandPressed(int code)
{
    ActionState state;
    // The controls' current state goes into the context, so an effect can depend on whether oxygen
    // or suction is on and on the current focus, white balance and brightness.
    mControls.fillActionState(state);
    KeyContext context;
    context.sessionRunning = mLesson.state() == LessonState::kRunning;
    context.scopeControlAllowed = isScopeControlAllowed();
    context.orbitMode = mCameraMode == 1;
    context.popOverVisible = mGui.isVisible(paths::kPopOverBody);
    context.panelShown = mLesson.hooks().isPanelShown();
    context.oxygenOn = state.oxygenOn;
    context.suctionOn = state.suctionOn;
    context.focus = state.focus;
    context.whiteBalance = state.whiteBalance;
    context.brightness = state.brightness;

    KeyEffect effect = keyPressEffect(keyCommand(code), context);
    switch (effect.kind) {
    case KeyEffectKind::None: break;
    case KeyEffectKind::MenuBack: mMenuActions->back(); break;
    case KeyEffectKind::ConfirmPopOver: mMenuActions->confirmPopOver(); break;
    // A movement key sets a rate on one axis; keyReleased sets it back to 0.
    case KeyEffectKind::SetRate: mScopeControl.setKeyMotion(effect.motion.axis, effect.motion.direction); break;
    case KeyEffectKind::EngageMouse: setMouseEngaged(true); break;
    case KeyEffectKind::NextCameraMode: nextCameraMode(); break;
    case KeyEffectKind::StepPoint:
        if (mCameraRig)
            selectPointOfInterest(mCameraRig->currentPoint() + effect.step, true);
        break;
    case KeyEffectKind::Post: postEvent(std::move(effect.event)); break;
    }
}

bool VelmorFrameListener::keyReleased(const OIS::KeyEvent& event)
{
    const int code = static_cast<int>(event.key);
    // The release is tracked even during service-code entry, so the modifiers do not stay held.
    mKeys.released(code);
    if (isServiceCodeEntry())
        return true;
    mGuiInput.keyReleased(code);
    mLesson.hooks().keyReleased(event);
    const KeyCommand command = keyCommand(code);
    // A released movement key stops its axis whatever else changed meanwhile.
    if (const KeyMotion motion = keyMotion(command); motion.axis >= 0)
        mScopeControl.setKeyMotion(motion.axis, 0.0f);
    // Releasing the engage key releases the mouse, unless the left button is holding a drag in
    // camera mode 1 or 2.
    if (command == KeyCommand::EngageMouse && !((mCameraMode == 1 || mCameraMode == 2) && mLeftButtonDown))
        setMouseEngaged(false);
    return true;
}

} // namespace zemora
