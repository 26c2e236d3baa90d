// Playback of recorded events: each frame, the events recorded after the previous playback time and at or before
// the current one are handed to the sink, which applies them through the same handlers as live events.
#pragma once

#include <cstdint>

#include "assessment/RecordingTypes.h"

namespace zemora {

class SessionRecording;

// A recorded event on its way back into the simulator.
struct ReplayedEvent {
    const RecordedEvent& event;
    // Always true for replays. A replayed handset signal (10007) must not send a reset request to a handset that
    // happens to be connected now: the request belonged to the recorded session's handset.
    bool fromPlayback = true;

    bool mayResetHandset() const { return !fromPlayback; }
};

// Implemented by the event queue's owner (applies the event as step 13 of the frame does); tests record calls.
class RecordedEventSink {
public:
    virtual ~RecordedEventSink() = default;
    virtual void applyReplayedEvent(const ReplayedEvent& event) = 0;
};

class PlaybackCursor {
public:
    // Replays the replayable events with previous < time <= nowMs (time 0 included on the first call) and makes
    // nowMs the previous time. A cursor moved back (the playback slider) replays nothing until time passes the
    // new position. Returns how many events were replayed.
    size_t advance(const SessionRecording& recording, int64_t nowMs, RecordedEventSink& sink);
    // Sets the previous playback time without replaying (a seek).
    void seek(int64_t ms) { mPrevious = ms; }
    int64_t previous() const { return mPrevious; }

private:
    int64_t mPrevious = -1;
};

}  // namespace zemora
