/*
 * Tests how IdleMerger handles the events of a frame. Frames with no events and an unchanged tip
 * pose emit nothing and collect their times as pending idle. When the next frame has events, one
 * idle event with those times and a pose sample go in front of them. Any change of pose yields a
 * pose sample.
 */
#include "interaction/IdleMerger.h"

#include "content/EventCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemora {
namespace {

std::vector<int> codes(const EventList& events)
{
    std::vector<int> result;
    for (const EventPtr& e : events)
        result.push_back(e->code);
    return result;
}

TEST(IdleMerger, IdleFramesShareOneEventUntilSomethingHappens)
{
    IdleMerger merger;
    // The tip pose has seven values: three positional, then four that the second test varies as
    // rotation.
    const TipPose still{1, 2, 3, 1, 0, 0, 0};

    EventList first;
    merger.merge(first, 10, still); // the first pose counts as motion
    EXPECT_EQ(codes(first), (std::vector<int>{event::kPoseSample}));
    // The pose sample's payload is the frame time, 10.
    EXPECT_EQ(std::get<std::int32_t>(first.front()->payload), 10);

    // Frames 26, 43 and 60 keep the same pose and have no events, so nothing is emitted. Their
    // times are held as pending idle.
    for (std::int64_t t : {26, 43, 60}) {
        EventList idle;
        merger.merge(idle, t, still);
        EXPECT_TRUE(idle.empty());
    }
    EXPECT_TRUE(merger.hasPendingIdle());

    EventList busy;
    busy.push_back(makeEvent(event::kSuction, kSourceUser, true));
    merger.merge(busy, 77, still);
    // At 77 the suction event arrives, and the merged list puts the idle event first, then a pose
    // sample, then the suction.
    ASSERT_EQ(codes(busy), (std::vector<int>{event::kIdle, event::kPoseSample, event::kSuction}));
    EXPECT_EQ(std::get<IdleTimes>(busy.front()->payload), (IdleTimes{26, 43, 60}));
    EXPECT_FALSE(merger.hasPendingIdle());
}

TEST(IdleMerger, MotionWithoutEventsRecordsAPoseSample)
{
    IdleMerger merger;
    EventList a;
    merger.merge(a, 1, {0, 0, 0, 1, 0, 0, 0});
    EventList b;
    // Changing only z from 0 to 0.5 counts as motion.
    merger.merge(b, 2, {0, 0, 0.5f, 1, 0, 0, 0});
    EXPECT_EQ(codes(b), (std::vector<int>{event::kPoseSample}));
    EventList c;
    // Changing only the last four values, with the position kept, also yields a pose sample.
    merger.merge(c, 3, {0, 0, 0.5f, 0.9f, 0.1f, 0, 0});
    EXPECT_EQ(codes(c), (std::vector<int>{event::kPoseSample}));
}

} // namespace
} // namespace zemora
