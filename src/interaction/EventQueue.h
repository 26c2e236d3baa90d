#pragma once
// The frame listener's event queue: any thread appends under the lock; the main thread swaps the whole queue
// for an empty one once per frame and works on the taken list without the lock.
#include "interaction/QueuedEvent.h"

#include <list>
#include <mutex>

namespace zemora {

using EventList = std::list<EventPtr>;

class EventQueue {
public:
    enum class PostResult { Queued, Rejected, PlaybackMotion };

    // Events posted while closed (no lesson state) are deleted without effect.
    void open();
    void close();

    // Takes ownership. In playback only the codes that playback accepts are queued; scope motion is reported
    // as PlaybackMotion so the caller can tell the trainee, and is deleted like every other rejected event.
    PostResult post(EventPtr event, bool playback);
    EventList take();
    std::size_t size() const;

private:
    mutable std::recursive_mutex mLock;
    bool mOpen = false;
    EventList mEvents;
};

} // namespace zemora
