/*
 * Tests EventQueue in three ways. First, four threads post while the main thread takes batches,
 * and the test checks that each event arrives exactly once and in its thread's order. Second, it
 * checks that a queue that was never opened rejects posts, and that closing a queue drops what it
 * holds. Third, it checks which codes the playback flag of post lets through.
 */
#include "interaction/EventQueue.h"

#include "content/EventCodes.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace zemora {
namespace {

TEST(EventQueue, EventsFromFourThreadsAreAppliedOnceInOrderPerThread)
{
    constexpr int kThreads = 4;
    // 4 threads × 20000 events gives 80000 events in total.
    constexpr int kPerThread = 20000;
    EventQueue queue;
    queue.open();

    std::atomic<int> started{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&queue, &started, t] {
            ++started;
            // A spin barrier: no thread posts until all four have started, which makes the posts
            // interleave as much as possible.
            while (started.load() < kThreads) {
            }
            // The payload carries the thread index as its id and the sequence number as its text.
            // The false argument means the queue is not in playback.
            for (int i = 0; i < kPerThread; ++i)
                ASSERT_EQ(queue.post(makeEvent(event::kGoalAchieved, kSourceSimulation,
                                               IdTextPayload{t, std::to_string(i)}),
                                     false),
                          EventQueue::PostResult::Queued);
        });
    }

    // The main thread applies whole batches while the posters are still running.
    std::array<int, kThreads> next{};
    int applied = 0;
    auto apply = [&](EventList batch) {
        for (const EventPtr& e : batch) {
            const auto& p = std::get<IdTextPayload>(e->payload);
            // next[id] is the sequence number expected next from that thread. Any gap or
            // reordering within a thread fails here.
            ASSERT_EQ(std::stoi(p.text), next[p.id]) << "thread " << p.id;
            ++next[p.id];
            ++applied;
        }
    };
    // The check for a fatal failure stops the loop, because an ASSERT inside apply only leaves the
    // lambda and would otherwise leave applied short forever.
    while (applied < kThreads * kPerThread && !::testing::Test::HasFatalFailure())
        apply(queue.take());
    for (std::thread& t : posters)
        t.join();
    // One last take after the joins collects anything posted after the final batch of the loop.
    apply(queue.take());

    EXPECT_EQ(applied, kThreads * kPerThread);
    for (int n : next)
        EXPECT_EQ(n, kPerThread);
    EXPECT_EQ(queue.size(), 0u);
}

TEST(EventQueue, ClosedQueueDeletesEvents)
{
    EventQueue queue;
    // A queue that has not been opened rejects posts.
    EXPECT_EQ(queue.post(makeEvent(event::kSnapshot, kSourceUser), false), EventQueue::PostResult::Rejected);
    queue.open();
    queue.post(makeEvent(event::kSnapshot, kSourceUser), false);
    queue.close();
    // close dropped the snapshot that was queued before it.
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(queue.post(nullptr, false), EventQueue::PostResult::Rejected);
}

TEST(EventQueue, PlaybackKeepsOnlyViewEvents)
{
    struct Case {
        int code;
        EventQueue::PostResult expected;
    };
    const Case cases[] = {
        {event::kSnapshot, EventQueue::PostResult::Queued},
        {2004, EventQueue::PostResult::Queued},
        {2005, EventQueue::PostResult::Queued},
        {2006, EventQueue::PostResult::Queued},
        {event::kPanel, EventQueue::PostResult::Queued},
        {event::kShowTab, EventQueue::PostResult::Queued},
        {event::kViewTab, EventQueue::PostResult::Queued},
        {event::kScopeMotion, EventQueue::PostResult::PlaybackMotion},
        {event::kSuction, EventQueue::PostResult::Rejected},
        {event::kInserted, EventQueue::PostResult::Rejected},
        {event::kHandsetSignal, EventQueue::PostResult::Rejected},
    };
    EventQueue queue;
    queue.open();
    int queued = 0;
    for (const Case& c : cases) {
        // With playback on, the result depends on the code: 7 codes are Queued, scope motion
        // returns PlaybackMotion, and the rest are Rejected. Every post without playback is
        // Queued, so take returns 7 + 11 = 18 events.
        EXPECT_EQ(queue.post(makeEvent(c.code, kSourceUser), true), c.expected) << c.code;
        queued += c.expected == EventQueue::PostResult::Queued;
        EXPECT_EQ(queue.post(makeEvent(c.code, kSourceUser), false), EventQueue::PostResult::Queued);
        ++queued;
    }
    EXPECT_EQ(queue.take().size(), size_t(queued));
}

} // namespace
} // namespace zemora
