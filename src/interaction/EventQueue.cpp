/*
 * A locked queue between posting threads and the main thread's per-frame take. open and close
 * bound the time in which posts are accepted.
 */
#include "interaction/EventQueue.h"

#include "interaction/ActionTable.h"
#include "content/EventCodes.h"

namespace zemora {

void EventQueue::open()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mOpen = true;
}

void EventQueue::close()
{
    // dropped is declared before the lock, so the discarded events are destroyed after the lock is
    // released.
    EventList dropped;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mOpen = false;
    dropped.swap(mEvents);
}

EventQueue::PostResult EventQueue::post(EventPtr event, bool playback)
{
    if (!event)
        return PostResult::Rejected;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (!mOpen)
        return PostResult::Rejected;
    // Scope motion is reported apart so the caller can react, but it is discarded like any other
    // rejected event.
    if (playback && !isAcceptedInPlayback(event->code))
        return event->code == event::kScopeMotion ? PostResult::PlaybackMotion : PostResult::Rejected;
    mEvents.push_back(std::move(event));
    return PostResult::Queued;
}

EventList EventQueue::take()
{
    EventList taken;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // The swap hands over the whole list at once and leaves the queue empty.
    taken.swap(mEvents);
    return taken;
}

std::size_t EventQueue::size() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mEvents.size();
}

} // namespace zemora
