// The oxygen read-out and the pressure bar: texts, alarm colours and blinking, the bar's colour ramp and fill,
// and its peak hold and fall.
#include "ui/hud/OxygenReadout.h"
#include "ui/hud/PressureBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zemora {
namespace {

// Each case passes a saturation, a low-alarm level and a millisecond tick to oxygenDisplay and
// checks the text, colour and visibility it returns. The reading is cut to whole percent before it
// is compared, so 85.99 counts as 85 and already alarms at 85. Only an alarmed reading blinks:
// 84.9 is hidden at tick 1750 and at 2999, while the steady cases stay visible at 1800.
TEST(OxygenReadout, TextColourAndBlinkByReadingAlarmAndTick)
{
    // A NaN reading falls back to the dashes, the same as a reading of zero.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* rule;
        float percent;
        int lowAlarm;
        std::int64_t tick;
        const char* text;
        const char* colour;
        bool visible;
    };
    const Case cases[] = {
        {"no reading yet shows the dashes", 0.0f, 85, 900, "-  -", kOxygenNormalColour, true},
        {"a reading that is not a number shows the dashes", nan, 85, 900, "-  -", kOxygenNormalColour, true},
        {"above the alarm: yellow and steady", 86.0f, 85, 900, "86%", kOxygenNormalColour, true},
        {"truncated, not rounded: 85.99 is 85, at the alarm", 85.99f, 85, 100, "85%", kOxygenAlarmColour, true},
        {"below the alarm: red, shown early in the second", 84.9f, 85, 100, "84%", kOxygenAlarmColour, true},
        {"shown up to 749 ms", 84.9f, 85, 1749, "84%", kOxygenAlarmColour, true},
        {"hidden from 750 ms", 84.9f, 85, 1750, "84%", kOxygenAlarmColour, false},
        {"hidden up to the end of the second", 84.9f, 85, 2999, "84%", kOxygenAlarmColour, false},
        {"a lower alarm level keeps 84 yellow", 84.9f, 80, 1800, "84%", kOxygenNormalColour, true},
        {"full saturation", 100.0f, 85, 1800, "100%", kOxygenNormalColour, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const OxygenDisplay shown = oxygenDisplay(c.percent, c.lowAlarm, c.tick);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.colour, c.colour);
        EXPECT_EQ(shown.visible, c.visible);
    }
}

// Each tick is one millisecond and 70 % is below the alarm of 85, so each 1000-tick second shows
// 750 ticks and hides 250; four seconds give 3000.
TEST(OxygenReadout, AlarmBlinksThreeQuartersOfEverySecond)
{
    int shownMs = 0;
    for (std::int64_t tick = 0; tick < 4000; ++tick)
        shownMs += oxygenDisplay(70.0f, 85, tick).visible ? 1 : 0;
    EXPECT_EQ(shownMs, 3000);
}

// The fill is the centre's 134 pixels times f, truncated: at 0.525, f is 0.5 and 67 pixels are
// filled. The centre is drawn half a pixel wider than the fill, and the right cap starts after the
// 6-pixel left cap.
TEST(PressureBar, ShapeByReading)
{
    // A bar 146 pixels wide has 134 pixels between its 6-pixel caps. Fill fraction f = (p - 0.05) / 0.95,
    // green = trunc((1 - f) * 204).
    struct Case {
        const char* rule;
        float pressure;
        const char* colour;
        int fill;
    };
    const Case cases[] = {
        {"nothing: empty and amber", 0.0f, "FFFFCC00", 0},
        {"up to 0.05 shows an empty bar", 0.05f, "FFFFCC00", 0},
        {"half way: f = 0.5, green 102 = 0x66, 67 pixels", 0.525f, "FFFF6600", 67},
        {"full: red, every pixel", 1.0f, "FFFF0000", 134},
        {"above 1 is a full bar", 3.0f, "FFFF0000", 134},
        {"below 0 is an empty bar", -2.0f, "FFFFCC00", 0},
        {"not a number is an empty bar", std::numeric_limits<float>::quiet_NaN(), "FFFFCC00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const PressureBarShape shape = pressureBarShape(c.pressure, 146);
        EXPECT_EQ(shape.colour, c.colour);
        EXPECT_EQ(shape.fill, c.fill);
        EXPECT_FLOAT_EQ(shape.centreWidth, float(c.fill) + 0.5f);
        EXPECT_EQ(shape.rightX, c.fill + 6);
    }
    // Width 4 is less than the two 6-pixel caps, so nothing is left for the centre.
    EXPECT_EQ(pressureBarShape(1.0f, 4).fill, 0) << "a bar narrower than its caps has no centre";
}

// setPressure returns true only when the shown value changes. A lower reading or NaN keeps the
// held peak, a forced reading replaces it even when lower, and readings above 1 are clamped.
TEST(PressureBar, HoldsPeaksUnlessForced)
{
    PressureBar bar;
    EXPECT_TRUE(bar.setPressure(0.6f, false));
    EXPECT_FALSE(bar.setPressure(0.4f, false)) << "a lower reading leaves the peak";
    EXPECT_FLOAT_EQ(bar.shown(), 0.6f);
    EXPECT_FALSE(bar.setPressure(std::numeric_limits<float>::quiet_NaN(), false));
    EXPECT_FLOAT_EQ(bar.shown(), 0.6f);
    EXPECT_TRUE(bar.setPressure(0.8f, false));
    EXPECT_TRUE(bar.setPressure(0.0f, true)) << "forced: cleared";
    EXPECT_FLOAT_EQ(bar.shown(), 0.0f);
    EXPECT_TRUE(bar.setPressure(7.0f, false));
    EXPECT_FLOAT_EQ(bar.shown(), 1.0f) << "clamped";
}

// The bar falls at three units a second, so a full bar needs about a third of a second. fall
// returns false once nothing more moves, so the loop adds up the time of the frames that moved,
// within one frame.
TEST(PressureBar, FullBarEmptiesInAThirdOfASecondAtAnyFrameRate)
{
    for (const double fps : {20.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        PressureBar bar;
        bar.setPressure(1.0f, false);
        double t = 0.0;
        while (bar.fall(float(1.0 / fps)))
            t += 1.0 / fps;
        EXPECT_FLOAT_EQ(bar.shown(), 0.0f);
        EXPECT_NEAR(t, 1.0 / 3.0, 1.0 / fps + 1e-6);
        EXPECT_FALSE(bar.fall(0.1f)) << "an empty bar stays still";
    }
}

// A fall of 0.1 s takes 0.3 off. Then 0.5 is below the 0.7 still shown and is ignored, 0.9 becomes
// the new peak, and the next 0.1 s brings it to 0.6.
TEST(PressureBar, NewPeakDuringTheFallTakesOver)
{
    PressureBar bar;
    bar.setPressure(1.0f, false);
    bar.fall(0.1f);  // 1 - 0.3
    EXPECT_NEAR(bar.shown(), 0.7f, 1e-6);
    EXPECT_FALSE(bar.setPressure(0.5f, false));
    EXPECT_TRUE(bar.setPressure(0.9f, false));
    bar.fall(0.1f);
    EXPECT_NEAR(bar.shown(), 0.6f, 1e-6);
}

} // namespace
} // namespace zemora
