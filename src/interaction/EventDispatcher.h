#pragma once
// Decides where each event of the frame's queue goes: scope control, the scope-picture controls, the cameras,
// the GUI, the session (goals, physiology, panels, entry points) or the frame listener's own snapshot and
// handset jobs, and whether it is recorded, applied and handed to the goals. It holds no state of its own and
// touches nothing but its receiver, so the rules are checked by tables without a window.
#include "interaction/EventQueue.h"

namespace zemora {

// The parts of the simulator an event's effect belongs to; an event may reach several, in this order.
enum EventTarget : unsigned {
    kTargetNone = 0,
    kTargetScopeControl = 1u << 0,    // insertion, twist, bend, handset buttons, inserted state, inversion
    kTargetPictureControls = 1u << 1, // suction, oxygen, anti-fog, wipe, saturation and fog values
    kTargetCamera = 1u << 2,          // the view tabs
    kTargetGui = 1u << 3,             // check boxes, tabs, toolbar icons, dialogs
    kTargetSession = 1u << 4,         // goals, physiology, panel, entry point, fluid contacts
    kTargetSnapshot = 1u << 5,
    kTargetHandset = 1u << 6,         // the handset's static-error signal
};

unsigned eventTargets(int code);

// What the frame knows when it dispatches.
struct DispatchState {
    bool sessionRunning = false;
    bool playback = false;
    bool scopeInserted = false;
};

// The receivers of the dispatched events; the frame listener's layer implements it over the real subsystems.
class EventReceiver {
public:
    virtual ~EventReceiver() = default;
    virtual void scopeControlEvent(QueuedEvent& event) = 0;
    virtual void pictureControlEvent(QueuedEvent& event) = 0;
    virtual void cameraEvent(QueuedEvent& event) = 0;
    virtual void guiEvent(QueuedEvent& event) = 0;
    virtual void sessionEvent(QueuedEvent& event) = 0;
    virtual void snapshotEvent(QueuedEvent& event) = 0;
    virtual void handsetEvent(QueuedEvent& event) = 0;
    // After the effect: the goals learn of an action the trainee performed.
    virtual void actionPerformed(const QueuedEvent& event) = 0;
    // The live processing: every event is recorded first (the receiver knows whether a recording runs).
    virtual void recordEvent(const QueuedEvent& event) = 0;
};

class EventDispatcher {
public:
    explicit EventDispatcher(EventReceiver& receiver) : mReceiver(receiver) {}

    // The live queue of one frame: records each event and applies it while the session runs; the handset's
    // signal applies even outside a session, an unknown action never.
    void processEvents(EventList& events, const DispatchState& state);
    // The effect of one event (also for playback and the handset's button functions).
    void applyEvent(QueuedEvent& event, const DispatchState& state);

private:
    EventReceiver& mReceiver;
};

// The view a view tab's event value selects: 1 the scope view (0), 2 the orbit view (1), 4 view 3, 5 the reference
// book (4); -1 for every other value. Views 0 and 1 are camera modes.
int viewOfTab(int tab);

} // namespace zemora
