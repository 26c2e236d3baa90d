#include "assessment/EventReplay.h"

#include "assessment/SessionRecording.h"

namespace zemora {

size_t PlaybackCursor::advance(const SessionRecording& recording, int64_t nowMs, RecordedEventSink& sink)
{
    size_t replayed = 0;
    if (nowMs > mPrevious) {
        recording.forEachEventBetween(mPrevious, nowMs, [&](const RecordedEvent& e) {
            if (!isReplayedCode(e.code))
                return;
            sink.applyReplayedEvent(ReplayedEvent{e});
            ++replayed;
        });
    }
    mPrevious = nowMs;
    return replayed;
}

}  // namespace zemora
