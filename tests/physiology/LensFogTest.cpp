#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sim/physiology/LensFog.h"

namespace zemora {
namespace {

TEST(LensFog, OxygenAndSuctionClearTheLensAtTheirCombinedRate)
{
    struct Case {
        bool oxygen, suction;
        float fog, frameTime;
        bool changes;
        float expected;
    };
    const Case cases[] = {
        {false, false, 0.5f, 0.1f, false, 0.0f},   // nothing blows over the lens
        {true, false, 0.5f, 0.1f, true, 0.485f},   // 0.003
        {false, true, 0.5f, 0.1f, true, 0.48f},    // 0.004
        {true, true, 0.5f, 0.1f, true, 0.465f},    // 0.007
        {true, true, 0.5f, 2.0f, true, 0.0f},      // a frame past 1.4 s would go negative: clear instead
        {true, true, 0.5f, 0.0f, true, 0.5f},
    };
    for (const Case& c : cases) {
        const auto fog = decayedFog(c.fog, c.oxygen, c.suction, c.frameTime);
        ASSERT_EQ(fog.has_value(), c.changes) << c.oxygen << c.suction;
        if (fog) {
            EXPECT_NEAR(*fog, c.expected, 1e-6f) << c.oxygen << c.suction << " " << c.frameTime;
        }
    }
}

TEST(LensFog, BuildsUpOverTheLessonsMinutesAndNeverPastOne)
{
    struct Case {
        bool antiFog;
        float slow, fast, fog, frameTime;
        bool changes;
        float expected;
    };
    const Case cases[] = {
        {false, 4.0f, 0.0f, 0.2f, 0.1f, false, 0.0f},             // no fast fogging: the lens never fogs
        {true, 0.0f, 2.0f, 0.2f, 0.1f, false, 0.0f},              // anti-fog without a slow time
        {false, 4.0f, 2.0f, 0.2f, 0.1f, true, 0.2f + 0.1f / 120.0f},
        {true, 4.0f, 2.0f, 0.2f, 0.1f, true, 0.2f + 0.1f / 240.0f},
        {false, 4.0f, 2.0f, 0.999f, 1.0f, true, 1.0f},            // capped at fully fogged
        {false, 4.0f, -2.0f, 0.001f, 1.0f, true, 0.0f},           // a negative time clears to 0, not below
    };
    for (const Case& c : cases) {
        const auto fog = builtUpFog(c.fog, c.antiFog, c.slow, c.fast, c.frameTime);
        ASSERT_EQ(fog.has_value(), c.changes) << c.antiFog << " " << c.slow << " " << c.fast;
        if (fog) {
            EXPECT_NEAR(*fog, c.expected, 1e-6f);
        }
    }
    // A whole fast time of frames fogs the lens over exactly once.
    float fog = 0.0f;
    for (int frame = 0; frame < 2 * 60 * 60 + 600; ++frame)
        fog = *builtUpFog(fog, false, 4.0f, 2.0f, 1.0f / 60.0f);
    EXPECT_EQ(fog, 1.0f);
}

TEST(LensFog, WipingRemovesItsShareOfTheFog)
{
    const std::pair<float, float> cases[] = {{0.0f, 0.8f}, {0.25f, 0.6f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {-1.0f, 0.8f}};
    for (const auto& [amount, expected] : cases)
        EXPECT_NEAR(wipedFog(0.8f, amount), expected, 1e-6f) << amount;
    EXPECT_EQ(wipedFog(std::numeric_limits<float>::quiet_NaN(), 0.5f), 0.0f);
}

} // namespace
} // namespace zemora
