/*
 * Routes dispatched queued events into the frame listener's subsystems and feeds the listener's
 * event queue to its dispatcher. Each Receiver handler reads the event's payload through payloadOf
 * and hands the effect to one owner: the scope control, the picture controls, the GUI windows, the
 * lesson's session hooks, the snapshot code or the handset thread. processEventQueue drains the
 * queue, may merge idle events in, and passes the batch to mDispatcher with a DispatchState
 * snapshot; applyEvent does the same for a single event. setView maps a tab to a view and either
 * shows the reference book or switches the camera mode.
 */
#include "interaction/VelmorFrameListenerReceiver.h"

#include "content/EventCodes.h"
#include "device/HandsetThread.h"
#include "interaction/GuiWindows.h"
#include "interaction/LessonState.h"
#include "interaction/SessionHooks.h"
#include "ui/WindowPaths.h"
#include "interaction/ViewToggles.h"

#include <OgreRenderWindow.h>

namespace zemora {

void VelmorFrameListener::Receiver::scopeControlEvent(QueuedEvent& e)
{
    // Here the inverted flag only reaches the scope control; guiEvent handles the same code
    // separately and updates the icon.
    if (e.code == event::kScopeInverted) {
        if (const bool* inverted = payloadOf<bool>(e))
            mListener.mScopeControl.setScopeInverted(*inverted);
        return;
    }
    mListener.applyScopeEvent(e);
}

void VelmorFrameListener::Receiver::pictureControlEvent(QueuedEvent& e)
{
    mListener.mControls.apply(e);
}

void VelmorFrameListener::Receiver::cameraEvent(QueuedEvent& e)
{
    // An event without an int16 payload is dropped without changing the view.
    if (const std::int16_t* tab = payloadOf<std::int16_t>(e))
        mListener.setView(*tab);
}

void VelmorFrameListener::Receiver::guiEvent(QueuedEvent& e)
{
    GuiWindows& gui = mListener.mGui;
    switch (e.code) {
    // The oxygen button is visible exactly while the oxygen control reports off.
    case event::kOxygen: gui.setVisible(paths::kOxygenButton, !mListener.mControls.oxygenOn()); break;
    case event::kLabels:
    case event::kMap:
        if (const bool* on = payloadOf<bool>(e))
            showViewToggle(gui, e.code == event::kLabels ? kLabelsToggle : kMapToggle, *on);
        break;
    case event::kScopeInverted:
        if (const bool* inverted = payloadOf<bool>(e))
            gui.setProperty(paths::kScopeInvertedIcon, "HeldDown", *inverted ? "1" : "0");
        break;
    case event::kShowTab:
        if (const std::int16_t* tab = payloadOf<std::int16_t>(e)) {
            // Showing a tab first brings the panel in through the session hooks, even when the tab
            // number is out of range.
            QueuedEvent panelIn{event::kPanel, e.source, true};
            mListener.mLesson.hooks().applyEvent(panelIn);
            static const char* const tabs[] = {"Score", "Controls", "Info"};
            // Tabs are numbered from 1: for example, tab 2 selects "Controls", and tab 0 or 4
            // selects nothing.
            if (*tab >= 1 && *tab <= 3)
                gui.selectTab(paths::kMainTabs, tabs[*tab - 1]);
        }
        break;
    case event::kChoiceResultsOk:
        gui.setVisible(paths::kFadeBackground, false);
        gui.moveToBack(paths::kFadeBackground);
        gui.setVisible(paths::kChoiceResults, false);
        break;
    default: break;
    }
}

void VelmorFrameListener::Receiver::sessionEvent(QueuedEvent& e)
{
    mListener.mLesson.hooks().applyEvent(e);
    // The goals have looked at their areas again with the dialog closed; a session that was to end after
    // the results ends now.
    if (e.code == event::kChoiceResultsOk && mListener.mEndAfterChoiceResults) {
        mListener.mEndAfterChoiceResults = false;
        // The clock pauses in playback as well; only a live session is actually ended.
        mListener.mSessionClock.pause();
        if (!mListener.mLesson.isPlayback())
            mListener.endSession();
    }
}

void VelmorFrameListener::Receiver::snapshotEvent(QueuedEvent&)
{
    mListener.takeSnapshot(mListener.mWindow);
}

void VelmorFrameListener::Receiver::handsetEvent(QueuedEvent& e)
{
    const IdTextPayload* signal = payloadOf<IdTextPayload>(e);
    // Only a signal with id 1 is acted on; any other signal, or a missing payload, is ignored.
    if (!signal || signal->id != 1)
        return;
    mListener.postEvent(
        makeEvent(event::kHandsetLog, kSourceHandset, HandsetLogPayload{999, 0, "HID Static error detected"}));
    // Replayed signals carry no handset to reset.
    if (mListener.mDeviceThread && !mListener.mLesson.isPlayback())
        mListener.mDeviceThread->requestReset();
}

void VelmorFrameListener::Receiver::actionPerformed(const QueuedEvent& e)
{
    mListener.mLesson.hooks().onActionPerformed(e);
}

void VelmorFrameListener::Receiver::recordEvent(const QueuedEvent& e)
{
    SessionHooks& hooks = mListener.mLesson.hooks();
    // Events reach the recorder only while the hooks report that recording is on.
    if (hooks.isRecording())
        hooks.recordEvent(e);
}

DispatchState VelmorFrameListener::dispatchState() const
{
    DispatchState state;
    // Running counts here even in playback; isSessionRunning elsewhere also excludes playback.
    state.sessionRunning = mLesson.state() == LessonState::kRunning;
    state.playback = mLesson.isPlayback();
    state.scopeInserted = mScopeControl.scopeInserted();
    return state;
}

void VelmorFrameListener::processEventQueue()
{
    EventList events = mEventQueue.take();
    // Idle merging starts only once the session clock has run, and it uses the elapsed time and
    // the current tip pose.
    if (mSessionClock.elapsed() > 0)
        mIdleMerger.merge(events, mSessionClock.elapsedMilliseconds(), mTipPose);
    // The state is computed once, before any event in the batch runs, so changes made by earlier
    // events in the batch are not seen by later ones.
    mDispatcher.processEvents(events, dispatchState());
}

void VelmorFrameListener::applyEvent(QueuedEvent& e)
{
    mDispatcher.applyEvent(e, dispatchState());
}

void VelmorFrameListener::setView(int tab)
{
    const int view = viewOfTab(tab);
    // A negative view means the tab has no view, and nothing changes.
    if (view < 0)
        return;
    // The reference book is a view of its own over the picture; the scope and orbit views are camera modes.
    mGui.setVisible(paths::kReferenceBook, view == 4);
    if (view == 4) {
        mGui.moveToFront(paths::kReferenceBook);
        mGui.setSelectedMuted(paths::kReferenceTab, true);
    } else if (view == 0 || view == 1) {
        setCameraMode(view);
    }
}

} // namespace zemora
