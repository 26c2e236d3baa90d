/*
 * Routes queued events to the receiver's subsystems. eventTargets maps each code to a bitmask of
 * targets. applyEvent calls the receiver once for each set bit in a fixed order, then, outside
 * playback, hands goal actions to the goals. processEvents drives the live queue, recording each
 * event before applying it. viewOfTab turns a view tab's value into a view index.
 */
#include "interaction/EventDispatcher.h"

#include "content/EventCodes.h"
#include "interaction/ActionTable.h"

namespace zemora {

unsigned eventTargets(int code)
{
    using namespace event;
    // A code may reach several targets. kOxygen reaches the picture controls and then the GUI, so
    // the picture changes before the GUI hears of it.
    switch (code) {
    case kSnapshot: return kTargetSnapshot;
    case kDeepBreath: return kTargetSession;
    case kChoiceResultsOk: return kTargetGui | kTargetSession;
    case kSuction: return kTargetPictureControls;
    case kOxygen: return kTargetPictureControls | kTargetGui;
    case kLabels:
    case kMap: return kTargetGui;
    case kInserted: return kTargetScopeControl;
    case kAntiFog: return kTargetPictureControls;
    case kPanel: return kTargetSession;
    case kScopeInverted: return kTargetScopeControl | kTargetGui;
    case kShowTab: return kTargetGui;
    case kButtonDown:
    case kButtonUp: return kTargetScopeControl;
    case kViewTab: return kTargetCamera;
    case kAreaEntered:
    case kAreaLeft:
    case kGoalAchieved:
    case kGoalFailed:
    case kEntryPoint:
    case kDeepBreathStart: return kTargetSession;
    case kWipeLens: return kTargetPictureControls;
    case kLever:
    case kPressure: return kTargetScopeControl;
    case kSaturation:
    case kFog: return kTargetPictureControls;
    case kLidocaine:
    case kBloodCollision:
    case kFluidContact: return kTargetSession;
    case kScopeMotion: return kTargetScopeControl;
    case kChoiceAchieved:
    case kChoiceFailed:
    case kQuestionAnswer: return kTargetSession;
    case kHandsetSignal: return kTargetHandset;
    // Markers and recorded values without an effect: no action, the oxygen alarm (a goal action only), pose
    // samples, the picture controls, idle times, the handset's log, and every code not listed.
    default: return kTargetNone;
    }
}

int viewOfTab(int tab)
{
    // Tab 3 and every unlisted value give -1.
    switch (tab) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 3;
    case 5: return 4;
    default: return -1;
    }
}

void EventDispatcher::processEvents(EventList& events, const DispatchState& state)
{
    for (EventPtr& e : events) {
        // An event is recorded before any effect, so a recording keeps every event, including
        // those never applied. Playback never records again.
        if (!state.playback)
            mReceiver.recordEvent(*e);
        // Outside a session only the handset's signal has an effect. Unknown actions are recorded
        // but never applied.
        if ((state.sessionRunning || e->code == event::kHandsetSignal) && e->code != event::kUnknownAction)
            applyEvent(*e, state);
    }
}

void EventDispatcher::applyEvent(QueuedEvent& e, const DispatchState& state)
{
    // An entry point while the scope is inserted gets no target here. Being a goal action, it
    // still reaches actionPerformed outside playback.
    unsigned targets = eventTargets(e.code);
    // Another entry point only while the scope is out, and never in playback: the recording moves the scope.
    if (e.code == event::kEntryPoint && (state.playback || state.scopeInserted))
        targets = kTargetNone;
    if (targets & kTargetScopeControl)
        mReceiver.scopeControlEvent(e);
    if (targets & kTargetPictureControls)
        mReceiver.pictureControlEvent(e);
    if (targets & kTargetCamera)
        mReceiver.cameraEvent(e);
    if (targets & kTargetGui)
        mReceiver.guiEvent(e);
    if (targets & kTargetSession)
        mReceiver.sessionEvent(e);
    if (targets & kTargetSnapshot)
        mReceiver.snapshotEvent(e);
    if (targets & kTargetHandset)
        mReceiver.handsetEvent(e);
    // Goals learn of an action only live, after all its effects; playback repeats the effects
    // without touching the goals.
    if (!state.playback && isGoalAction(e.code))
        mReceiver.actionPerformed(e);
}

} // namespace zemora
