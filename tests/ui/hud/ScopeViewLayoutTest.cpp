// The camera picture fitted into the free area: which edges bound it, its aspect ratio, centring, the borders out
// to the screen's edges, and the blocks the mouse does not steer under.
#include "ui/hud/ScopeViewLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace zemora {
namespace {

// The layout at 1280 x 1024: top bar 40 high, toolbar 38 wide, panel 330 wide, read-outs 176 in from the panel.
ScopeViewFrame layoutFrame()
{
    ScopeViewFrame f;
    f.screenWidth = 1280;
    f.screenHeight = 1024;
    f.topBar = {0, 0, 1280, 40};
    f.toolbar = {0, 40, 38, 230};
    f.main = {950, 40, 1280, 1024};
    f.fullOsd = {38, 40, 949, 1024};
    f.statBars = {773, 50, 939, 320};
    f.question = {200, 60, 700, 280};
    return f;
}

TEST(ScopeViewLayout, FreeAreaEdgesAndPicture)
{
    struct Case {
        const char* rule;
        bool oxygen, question;
        float ratio;
        PixelRect freeArea, picture;
    };
    // Free 38..950 x 40..1024 is 912 x 984; square: 912 x 912, centred: top 40 + (984 - 912) / 2 = 76.
    // With the oxygen read-out the right edge is the read-outs' left, 773: 735 x 984, square 735, top 40 + 124.
    // An open question moves the top to its bottom, 280: 912 x 744, square 744 wide, left 38 + 84.
    // Ratio 2: width min(912, 1968) = 912, height min(984, 456) = 456, top 40 + 264.
    const Case cases[] = {
        {"toolbar, top bar, panel and bottom", false, false, 1.0f, {38, 40, 950, 1024}, {38, 76, 950, 988}},
        {"the oxygen read-out narrows it", true, false, 1.0f, {38, 40, 773, 1024}, {38, 164, 773, 899}},
        {"an open question lowers its top", false, true, 1.0f, {38, 280, 950, 1024}, {122, 280, 866, 1024}},
        {"a wide picture", false, false, 2.0f, {38, 40, 950, 1024}, {38, 304, 950, 760}},
        {"a ratio that is no number is square", false, false, std::numeric_limits<float>::quiet_NaN(),
         {38, 40, 950, 1024}, {38, 76, 950, 988}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        ScopeViewFrame f = layoutFrame();
        f.oxygenVisible = c.oxygen;
        f.questionVisible = c.question;
        f.ratio = c.ratio;
        const ScopeViewPlacement placed = placeScopeView(f);
        EXPECT_EQ(placed.freeArea, c.freeArea);
        EXPECT_EQ(placed.picture, c.picture);
    }
}

TEST(ScopeViewLayout, BordersReachTheScreenEdges)
{
    const ScopeViewPlacement placed = placeScopeView(layoutFrame());
    EXPECT_EQ(placed.borderLeft, (PixelRect{0, 76, 38, 988}));
    EXPECT_EQ(placed.borderRight, (PixelRect{950, 76, 1280, 988}));
    EXPECT_EQ(placed.borderTop, (PixelRect{0, 0, 1280, 76}));
    EXPECT_EQ(placed.borderBottom, (PixelRect{0, 988, 1280, 1024}));
}

TEST(ScopeViewLayout, NoFreeAreaNoPicture)
{
    ScopeViewFrame f = layoutFrame();
    f.main = {30, 40, 1280, 1024};  // the panel covers the toolbar's edge
    EXPECT_TRUE(placeScopeView(f).picture.empty());
    f = layoutFrame();
    f.fullOsd.bottom = 40;
    EXPECT_TRUE(placeScopeView(f).picture.empty());
}

TEST(ScopeViewLayout, HitTestOfTheHudBlocks)
{
    const PixelRect blocks[] = {{950, 40, 1280, 1024}, {0, 40, 38, 230}};
    struct Case {
        int x, y;
        bool over;
    };
    const Case cases[] = {{950, 40, true}, {949, 500, false}, {1279, 1023, true}, {1280, 500, false},
                          {0, 40, true},   {37, 229, true},   {38, 100, false},   {10, 230, false}};
    for (const Case& c : cases)
        EXPECT_EQ(isOverAny(blocks, 2, c.x, c.y), c.over) << c.x << "," << c.y;
    EXPECT_FALSE(isOverAny(blocks, 0, 1000, 100));
}

} // namespace
} // namespace zemora
