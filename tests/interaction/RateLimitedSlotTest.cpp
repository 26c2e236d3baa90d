/*
 * Tests RateLimitedSlot, which holds one pending event and posts it through a callback at most
 * once per interval. The tests also cover touch, which delays the next post, makeDue, which forces
 * it, and a clock that is set back.
 */
#include "interaction/RateLimitedSlot.h"

#include "content/EventCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemora {
namespace {

class RateLimitedSlotTest : public ::testing::Test {
protected:
    std::function<void(EventPtr)> collector()
    {
        // Collects the float payload of each posted event, in order.
        return [this](EventPtr e) { posted.push_back(std::get<float>(e->payload)); };
    }
    void setValue(float v) { slot.setPending(makeEvent(event::kFog, kSourceSimulation, v)); }

    // The interval is 1,000,000 time units.
    RateLimitedSlot slot{1000000};
    std::vector<float> posted;
};

TEST_F(RateLimitedSlotTest, PostsAtMostOncePerInterval)
{
    // Nothing is pending, so nothing is posted, even though the slot is due.
    EXPECT_FALSE(slot.postIfDue(2000000, collector())); // nothing pending
    setValue(0.25f);
    EXPECT_TRUE(slot.postIfDue(2000000, collector()));
    setValue(0.5f);
    // 2,500,000 and 2,999,999 both fall within one interval of the post at 2,000,000. At exactly
    // 3,000,000 the slot is due again.
    EXPECT_FALSE(slot.postIfDue(2500000, collector()));
    EXPECT_FALSE(slot.postIfDue(2999999, collector()));
    EXPECT_TRUE(slot.postIfDue(3000000, collector()));
    EXPECT_EQ(posted, (std::vector<float>{0.25f, 0.5f}));
    // The pending value stays and keeps being recorded once per interval.
    ASSERT_NE(slot.pending(), nullptr);
    EXPECT_TRUE(slot.postIfDue(4000000, collector()));
    EXPECT_EQ(posted.back(), 0.5f);
}

TEST_F(RateLimitedSlotTest, TouchDelaysAndMakeDueForces)
{
    setValue(1.0f);
    // The touch at 5,000,000 makes 5,500,000 too early. After makeDue, 5,500,001 posts, and that
    // post makes 5,600,000 too early again.
    slot.touch(5000000);
    EXPECT_FALSE(slot.postIfDue(5500000, collector()));
    slot.makeDue();
    EXPECT_TRUE(slot.postIfDue(5500001, collector()));
    EXPECT_FALSE(slot.postIfDue(5600000, collector()));
}

TEST_F(RateLimitedSlotTest, SessionClockSetBackDoesNotBlockTheSlot)
{
    setValue(1.0f);
    EXPECT_TRUE(slot.postIfDue(50000000, collector()));
    // A new session starts the clock at zero again.
    EXPECT_FALSE(slot.postIfDue(0, collector()));
    EXPECT_TRUE(slot.postIfDue(1000000, collector()));
}

} // namespace
} // namespace zemora
