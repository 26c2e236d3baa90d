#pragma once
// The per-frame calls from the frame listener into the subsystems of a session (scope control and input, the
// scope model, cameras, physiology, goals, recording, the in-session display, developer tools). Each subsystem
// provides its part; NullSessionHooks stands in for a session without them and does nothing.
#include "interaction/IdleMerger.h"
#include "interaction/QueuedEvent.h"
#include "interaction/tools/DeveloperViews.h"
#include "sim/Vec3d.h"

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace zemora {

class ScopeViewControls;

// What the frame gives the session besides its time: the session clock, the picture controls, the volume and
// where the scope camera looks from.
struct SessionFrameContext {
    std::int64_t sessionMicroseconds = 0;
    bool sessionClockZero = true;
    bool playback = false;
    bool soundEnabled = true;
    float volume = 1.0f;  // factor of the volume level; 0 plays nothing
    ScopeViewControls* controls = nullptr;
    Vec3d cameraPosition;
    Vec3d viewDirection{0.0, 0.0, -1.0};
    double nearDistance = 1.0;
};

class SessionHooks {
public:
    virtual ~SessionHooks() = default;

    // Input the frame listener does not use itself (the GUI, developer tools).
    virtual void keyPressed(const OIS::KeyEvent& event) = 0;
    virtual void keyReleased(const OIS::KeyEvent& event) = 0;
    virtual void mouseMoved(const OIS::MouseEvent& event) = 0;
    virtual void mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) = 0;
    virtual void mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) = 0;

    // Display updates: the HUD and task list every frame, the read-outs while a session runs, the labels, map
    // and panels at the end of the frame, and a new layout after a window resize.
    virtual void updateHud(float frameSeconds) = 0;
    virtual void updateSessionReadouts() = 0;
    virtual void updateDisplays(float frameSeconds) = 0;
    virtual void windowResized(int width, int height) = 0;
    // After both views have rendered this frame.
    virtual void viewsRendered() {}

    // Called first in every frame that reaches the session, and before the session starts.
    virtual void beginFrame(const SessionFrameContext& context) {}
    // The scope tip's pose of this frame; false while the lesson has no scope.
    virtual bool tipPose(TipPose& pose) = 0;
    // Cameras, scope control integration, physiology, goal areas and fluid contacts.
    virtual void updateScene(float frameSeconds, bool sessionRunning) = 0;
    virtual void developerToolsStep(float frameSeconds) = 0;
    // The developer's debug views of this frame; a session without a scope or physiology ignores them.
    virtual void setDeveloperViews(const DeveloperViews& views) {}
    virtual std::string developerText() const = 0;
    virtual float physicsStepMs() const = 0;
    virtual float deformStepMs() const = 0;

    // Session recording.
    virtual bool isRecording() const = 0;
    virtual void recordEvent(const QueuedEvent& event) = 0;
    virtual std::optional<std::time_t> recordingStartTime() const = 0;
    // Playback: applies the recorded events up to the session time.
    virtual void applyRecordedEvents(std::int64_t sessionMs) = 0;

    // Events whose effect belongs to another subsystem (scope control, goals, physiology, panels, questions).
    virtual void applyEvent(QueuedEvent& event) = 0;
    virtual void onActionPerformed(const QueuedEvent& event) = 0;
    virtual int allowedEntryPointCount() const = 0;
    virtual int currentEntryPoint() const = 0;

    virtual void sessionStarted() = 0;
    // Closes the session and shows its results.
    virtual void endSession() = 0;

    // Scope control's calls into the goals, panels and questions; a session without them ignores them.
    // The scope motion was reset (the scope went in or came out): the goals forget which areas the tip is in.
    virtual void scopeMotionReset() {}
    // The scope went in or came out: the scope view overlay follows.
    virtual void scopeInsertedChanged(bool inserted) {}
    virtual bool isPanelShown() const { return false; }
    virtual bool isQuestionOpen() const { return false; }
    virtual void moveQuestionSelection(int step) {}
    virtual void activateQuestionSelection() {}
    virtual void closeSessionResults() {}
    // Playback in scope camera mode: a click toggles the playback control.
    virtual void togglePlaybackControl() {}
};

class NullSessionHooks : public SessionHooks {
public:
    void keyPressed(const OIS::KeyEvent&) override {}
    void keyReleased(const OIS::KeyEvent&) override {}
    void mouseMoved(const OIS::MouseEvent&) override {}
    void mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) override {}
    void mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override {}
    void updateHud(float) override {}
    void updateSessionReadouts() override {}
    void updateDisplays(float) override {}
    void windowResized(int, int) override {}
    bool tipPose(TipPose&) override { return false; }
    void updateScene(float, bool) override {}
    void developerToolsStep(float) override {}
    std::string developerText() const override { return {}; }
    float physicsStepMs() const override { return 0; }
    float deformStepMs() const override { return 0; }
    bool isRecording() const override { return false; }
    void recordEvent(const QueuedEvent&) override {}
    std::optional<std::time_t> recordingStartTime() const override { return std::nullopt; }
    void applyRecordedEvents(std::int64_t) override {}
    void applyEvent(QueuedEvent&) override {}
    void onActionPerformed(const QueuedEvent&) override {}
    int allowedEntryPointCount() const override { return 0; }
    int currentEntryPoint() const override { return 0; }
    void sessionStarted() override {}
    void endSession() override {}
};

} // namespace zemora
