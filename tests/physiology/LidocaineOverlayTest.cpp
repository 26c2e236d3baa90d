#include <gtest/gtest.h>

#include "sim/physiology/LidocaineOverlay.h"

namespace zemora {
namespace {

constexpr std::int64_t kSpray = 20000000;  // microseconds of session time

TEST(LidocaineOverlay, TwoPuffsRiseFromTheBottomOverNineHundredMilliseconds)
{
    struct Case {
        std::int64_t elapsedMs;
        bool visible;
        float alpha, y;
    };
    const Case cases[] = {
        {-1, false, 0.0f, 0.0f},          // before the spray
        {0, true, 0.0f, 1.0f},            // the first puff starts at the bottom edge
        {225, true, 0.6667f, 0.0f},       // half way through the first puff
        {337, true, 0.9985f, 0.0f},       // near the brightest point
        {400, true, 0.4444f, 0.0f},       // fading
        {460, true, 0.0296f, 0.9556f},    // the second puff starts again from the bottom
        {900, true, 0.0f, 1.0f},
        {901, false, 0.0f, 0.0f},         // over
    };
    for (const Case& c : cases) {
        const LidocaineOverlayState state = lidocaineOverlayAt(kSpray + c.elapsedMs * 1000, kSpray);
        EXPECT_EQ(state.visible, c.visible) << c.elapsedMs;
        EXPECT_NEAR(state.alpha, c.alpha, 1e-3f) << c.elapsedMs;
        EXPECT_NEAR(state.y, c.y, 1e-3f) << c.elapsedMs;
    }
    EXPECT_FALSE(lidocaineOverlayAt(100000, 0).visible);  // never sprayed
}

TEST(LidocaineOverlay, ShowsOnlyInFramesWhoseScopeViewRendered)
{
    LidocaineOverlay overlay;
    const std::int64_t now = kSpray + 225000;
    EXPECT_FALSE(overlay.updateLidocaineOverlay(now, kSpray).visible);

    overlay.noteScopeViewRendered();
    EXPECT_TRUE(overlay.updateLidocaineOverlay(now, kSpray).visible);
    // The flag belongs to one frame: the next frame without a scope view hides the overlay again.
    EXPECT_FALSE(overlay.updateLidocaineOverlay(now + 16000, kSpray).visible);
}

} // namespace
} // namespace zemora
