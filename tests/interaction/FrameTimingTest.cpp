/*
 * Tests the frame-time average and the footer-style timing text of FrameTiming, together with the
 * volume helpers: level factors, clamping to 0..3, and the icon cycle.
 */
#include "interaction/FrameTiming.h"
#include "interaction/Volume.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

TEST(FrameTiming, ExponentialAverageIgnoresLongFrames)
{
    FrameTiming timing;
    EXPECT_EQ(timing.text(0, 0), "");
    // The first frame sets the average directly, with no blending.
    timing.addFrame(0.02f);
    EXPECT_FLOAT_EQ(timing.average(), 0.02f);
    timing.addFrame(0.04f);
    // Later frames weigh the new time 1/16 and the old average 15/16: 0.04 × 0.0625 + 0.02 ×
    // 0.9375 = 0.02125.
    EXPECT_FLOAT_EQ(timing.average(), 0.04f * 0.0625f + 0.02f * 0.9375f);
    const float before = timing.average();
    // A 10-second frame and a negative frame both leave the average at its value before them.
    timing.addFrame(10.0f);
    timing.addFrame(-1.0f);
    EXPECT_FLOAT_EQ(timing.average(), before);
}

TEST(FrameTiming, Text)
{
    FrameTiming timing;
    timing.addFrame(0.02f);
    // An average of 0.02 s prints as 20.0ms at 50 fps. Physics 1.25 prints as 1.2ms and deform 3.0
    // as 3.0ms.
    EXPECT_EQ(timing.text(1.25f, 3.0f), " Render: 20.0ms(50) Physics: 1.2ms, Deform: 3.0ms");
}

TEST(Volume, FactorsAndIconCycle)
{
    const float factors[] = {0.0f, 0.2f, 0.5f, 1.0f};
    for (int level = 0; level <= 3; ++level)
        EXPECT_FLOAT_EQ(volumeFactor(level), factors[level]);
    // A level outside 0..3 gives a factor of 0.
    EXPECT_FLOAT_EQ(volumeFactor(7), 0.0f);
    EXPECT_EQ(clampVolume(-2), 0);
    EXPECT_EQ(clampVolume(9), 3);
    // The icon cycles 3, 2, 1, 0 (muted), 3.
    EXPECT_EQ(nextVolumeFromIcon('3'), 2);
    EXPECT_EQ(nextVolumeFromIcon('2'), 1);
    EXPECT_EQ(nextVolumeFromIcon('1'), 0);
    EXPECT_EQ(nextVolumeFromIcon('0'), 3);
    EXPECT_EQ(nextVolumeFromIcon('e'), 3); // a foreign image name ends in a letter: clamp
}

} // namespace
} // namespace zemora
