// The panel's and the playback bar's slides: offsets over time, landing in the end state, the bar's pull-tab
// toggle.
#include "ui/hud/Slide.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// Each case starts a slide at 1000 ms and advances once. The offset is the span × rate × elapsed
// ms, cut to whole pixels and capped at the span: 330 × 0.005 × 100 = 165. Moving back gives the
// span less that amount. Reaching the span lands the slide in the matching resting state.
TEST(Slide, OffsetsOverTimeAndLanding)
{
    struct Case {
        const char* rule;
        double spanPerMs;
        Slide::State move;
        int span;
        std::int64_t atMs;  // since the start
        int offset;
        bool landed;
        Slide::State after;
    };
    // The panel (0.005 per ms) covers a 330-pixel span in 200 ms, the bar (0.01 per ms) a 60-pixel span in 100 ms.
    const Case cases[] = {
        {"the panel leaving: nothing gone at the start", 0.005, Slide::kMovingAway, 330, 0, 0, false,
         Slide::kMovingAway},
        {"halfway in 100 ms", 0.005, Slide::kMovingAway, 330, 100, 165, false, Slide::kMovingAway},
        {"whole pixels, truncated: 330 x 0.005 x 33 = 54.45", 0.005, Slide::kMovingAway, 330, 33, 54, false,
         Slide::kMovingAway},
        {"lands away at 200 ms", 0.005, Slide::kMovingAway, 330, 200, 330, true, Slide::kAway},
        {"a late frame lands at the span, not beyond", 0.005, Slide::kMovingAway, 330, 900, 330, true,
         Slide::kAway},
        {"the panel coming back starts from the whole span", 0.005, Slide::kMovingBack, 330, 0, 330, false,
         Slide::kMovingBack},
        {"coming back, 54.45 gone: 330 - 54", 0.005, Slide::kMovingBack, 330, 33, 276, false, Slide::kMovingBack},
        {"lands home", 0.005, Slide::kMovingBack, 330, 200, 0, true, Slide::kHome},
        {"the bar leaving with its tab", 0.01, Slide::kMovingAwayWithTab, 84, 50, 42, false,
         Slide::kMovingAwayWithTab},
        {"lands away with its tab", 0.01, Slide::kMovingAwayWithTab, 84, 100, 84, true, Slide::kAwayWithTab},
        {"comes back with its tab", 0.01, Slide::kMovingBackWithTab, 84, 100, 0, true, Slide::kHome},
        {"a clock that went back counts as no time", 0.01, Slide::kMovingAway, 60, -40, 0, false,
         Slide::kMovingAway},
        {"an empty span lands at once", 0.01, Slide::kMovingAway, 0, 0, 0, true, Slide::kAway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Slide slide(c.spanPerMs);
        // Starting at 1000 rather than 0 lets a case with a negative time ask for a moment before
        // the start, which is expected to give zero progress.
        slide.start(c.move, 1000);
        const Slide::Frame frame = slide.advance(1000 + c.atMs, c.span);
        EXPECT_EQ(frame.offset, c.offset);
        EXPECT_EQ(frame.landed, c.landed);
        EXPECT_EQ(slide.state(), c.after);
    }
}

TEST(Slide, RestingOffsetsAndTheBarsToggle)
{
    Slide bar(0.01);
    // A slide that was never started rests at home, with offset 0 for any span.
    EXPECT_EQ(bar.advance(0, 60).offset, 0) << "at home";
    EXPECT_FALSE(bar.awayOrLeaving());
    EXPECT_TRUE(bar.toggle(0)) << "home: moves away";
    EXPECT_TRUE(bar.awayOrLeaving());
    // Toggle only acts from a resting state. While moving it returns false and leaves the move
    // running.
    EXPECT_FALSE(bar.toggle(10)) << "on the move the click is ignored";
    EXPECT_EQ(bar.state(), Slide::kMovingAway);
    EXPECT_TRUE(bar.advance(100, 60).landed);
    // Once landed away, the offset stays at the full span however much time passes.
    EXPECT_EQ(bar.advance(5000, 60).offset, 60) << "stays away";
    // Toggling from away starts the move back, which no longer counts as away or leaving.
    EXPECT_TRUE(bar.toggle(200)) << "away: moves back";
    EXPECT_EQ(bar.state(), Slide::kMovingBack);
    EXPECT_FALSE(bar.awayOrLeaving());

    Slide panel(0.005);
    // Start only takes moving states; given a resting state, the slide stays home.
    panel.start(Slide::kAway, 0);
    EXPECT_EQ(panel.state(), Slide::kHome) << "a resting state is not a move";
}

} // namespace
} // namespace zemora
