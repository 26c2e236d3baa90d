#pragma once
// A block of the display sliding out of the screen and back: the right-hand panel to the right, the playback bar
// down. The distance grows linearly with the time since the move started until it covers the span; the offset is
// measured from the block's layout place, in whole pixels.
#include <cstdint>

namespace zemora {

class Slide {
public:
    enum State : int {
        kHome = 0,
        kAway = 1,
        kMovingBack = 2,
        kMovingAway = 3,
        // The playback bar can also take its pull tab out of sight.
        kMovingBackWithTab = 4,
        kMovingAwayWithTab = 5,
        kAwayWithTab = 6,
    };

    // `spanPerMs`: the part of the span covered per millisecond (0.005: the whole span in 200 ms).
    explicit Slide(double spanPerMs) : mSpanPerMs(spanPerMs) {}

    State state() const { return mState; }
    bool moving() const { return mState >= kMovingBack && mState <= kMovingAwayWithTab; }
    // Away, or on its way there.
    bool awayOrLeaving() const { return mState == kAway || mState == kMovingAway || mState == kMovingAwayWithTab || mState == kAwayWithTab; }
    // Starts a move (one of the moving states) at `nowMs`; anything else is ignored.
    void start(State moving, std::int64_t nowMs);
    // The pull tab's click on the playback bar: at its place it moves away, away it moves back; a bar on the
    // move ignores the click. True when a move started.
    bool toggle(std::int64_t nowMs);

    struct Frame {
        int offset = 0;       // pixels from the layout place, towards the outside of the screen
        bool landed = false;  // the move ended in this frame
    };
    // The offset at `nowMs` for a span of `span` pixels; a move that covers its span lands in its end state.
    Frame advance(std::int64_t nowMs, int span);
    // The offset at rest: 0 at home, the whole span away.
    int restingOffset(int span) const { return mState == kAway || mState == kAwayWithTab ? span : 0; }

private:
    double mSpanPerMs;
    State mState = kHome;
    std::int64_t mStartMs = 0;
};

} // namespace zemora
