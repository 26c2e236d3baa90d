// The reference book's page on recording windows: what it shows with nothing chosen, while hovering, after a
// click on a view point and after a click beside them; the names switch; where markers and names land on the
// drawing in its container.
#include "ui/book/ReferenceLungMap.h"

#include "support/FakeBookWindows.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zemora::book {
namespace {

// Marks the text as translated, so a test sees which texts went through the translation.
std::string translated(const std::string& text)
{
    return "<" + text + ">";
}

std::size_t countAlpha(const test::FakeBookWindows& windows, float alpha)
{
    std::size_t n = 0;
    for (const auto& [name, marker] : windows.markers)
        n += marker.alpha == alpha;
    return n;
}

TEST(ReferenceLungMap, NothingChosenThenHoverThenClickThenClickBeside)
{
    test::FakeBookWindows windows;
    ReferenceLungMap map(windows, translated);
    ASSERT_EQ(windows.markers.size(), kViewPointCount);
    ASSERT_EQ(windows.labels.size(), kLabelCount);
    EXPECT_EQ(windows.title, "<Click a location>");
    EXPECT_EQ(windows.snapshot, "");
    EXPECT_EQ(countAlpha(windows, 0.25f), kViewPointCount);

    // Hovering highlights the marker only.
    map.pointerEntered(2);
    EXPECT_EQ(windows.markers.at("Right Upper Lobe").alpha, 0.75f);
    EXPECT_EQ(countAlpha(windows, 0.25f), kViewPointCount - 1);
    EXPECT_EQ(windows.title, "<Click a location>");
    EXPECT_EQ(windows.snapshot, "");

    // View point 5 clicked: its name and its picture.
    map.pointerEntered(4);
    map.pointerLeft(2);  // a late leave of the marker left before
    map.clicked(4);
    EXPECT_EQ(windows.title, "<Right Middle Lobe>");
    EXPECT_EQ(windows.snapshot, "ReferenceLungMapSnapshots/5");
    EXPECT_EQ(windows.markers.at("Right Middle Lobe").alpha, 1.0f);
    EXPECT_EQ(countAlpha(windows, 0.25f), kViewPointCount - 1);

    // Leaving the chosen marker keeps the choice; hovering another shows it half-lit beside the chosen one.
    map.pointerLeft(4);
    map.pointerEntered(0);
    EXPECT_EQ(windows.markers.at("Right Middle Lobe").alpha, 1.0f);
    EXPECT_EQ(windows.markers.at("Trachea").alpha, 0.75f);
    EXPECT_EQ(windows.title, "<Right Middle Lobe>");

    // Another view point replaces the choice.
    map.clicked(13);
    EXPECT_EQ(windows.title, "<L9-10: Lateral & Posterior>");
    EXPECT_EQ(windows.snapshot, "ReferenceLungMapSnapshots/14");
    EXPECT_EQ(windows.markers.at("Right Middle Lobe").alpha, 0.25f);

    // A click beside the markers clears it.
    map.pointerLeft(13);
    map.pageClicked();
    EXPECT_EQ(windows.title, "<Click a location>");
    EXPECT_EQ(windows.snapshot, "");
    EXPECT_FALSE(map.selected());
    EXPECT_EQ(countAlpha(windows, 0.25f), kViewPointCount);
}

TEST(ReferenceLungMap, NamesSwitchHidesNamesAndKeepsMarkers)
{
    test::FakeBookWindows windows;
    ReferenceLungMap map(windows, translated);
    EXPECT_EQ(windows.labels.at("LungLabel_Right Middle Lobe").text, "<Right Middle Lobe>");
    EXPECT_EQ(windows.labels.at("LungLabel_Trachea").style, LabelStyle::Bold);
    EXPECT_EQ(windows.labels.at("LungLabel_R4 Lateral").style, LabelStyle::Plain);
    map.setNamesVisible(false);
    EXPECT_FALSE(windows.namesVisible);
    EXPECT_EQ(windows.markers.size(), kViewPointCount);
    map.setNamesVisible(true);
    EXPECT_TRUE(windows.namesVisible);
}

TEST(ReferenceLungMap, WithoutTheDrawingThePageHasNoMarkersOrNames)
{
    test::FakeBookWindows windows;
    windows.drawing.reset();
    ReferenceLungMap map(windows, translated);
    EXPECT_TRUE(windows.markers.empty());
    EXPECT_TRUE(windows.labels.empty());
    EXPECT_EQ(windows.title, "<Click a location>");
    // Events of markers that do not exist change nothing and do not fail.
    map.clicked(kViewPointCount);
    map.pointerEntered(99);
    EXPECT_EQ(windows.title, "<Click a location>");
    EXPECT_FALSE(map.selected());
}

TEST(ReferenceLungMap, TornDownWithItsWindows)
{
    test::FakeBookWindows windows;
    {
        ReferenceLungMap map(windows, translated);
        EXPECT_EQ(windows.destroyCalls, 0);
    }
    EXPECT_EQ(windows.destroyCalls, 1);
    EXPECT_TRUE(windows.markers.empty());
    EXPECT_TRUE(windows.labels.empty());
}

// A drawing of 601 x 624 pixels centred in a container of 852 x 700: a point of the 3830 x 3975 frame lies at
// (852 - 601) / 2 + x / 3830 * 601 across and (700 - 624) / 2 + y / 3975 * 624 down the container.
TEST(ReferenceLungMap, NamesStandBesideTheirPointsInTheContainer)
{
    const PixelSize drawing{601, 624};
    const float cw = 852.0f, ch = 700.0f;
    struct Case {
        const char* rule;
        float x, y;
        LabelAlign align;
        float textLeftFromPoint;  // where the 1000-pixel window starts, from the point
    };
    const Case cases[] = {
        {"a left-aligned name starts 5 pixels right of its point", 1910, 978, LabelAlign::Left, 5.0f},
        {"a right-aligned name's window ends 5 pixels left of its point", 1215, 2059, LabelAlign::Right, -1005.0f},
        {"a centred name's window is centred on its point", 2660, 1224, LabelAlign::Centre, -500.0f},
        {"the frame's corner", 0, 0, LabelAlign::Left, 5.0f},
        {"the frame's far corner", 3830, 3975, LabelAlign::Right, -1005.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const float px = (cw - 601.0f) / 2 + c.x / 3830.0f * 601.0f;
        const float py = (ch - 624.0f) / 2 + c.y / 3975.0f * 624.0f;
        const Placement at = labelPlacement(relativeOf(c.x, c.y), c.align, drawing);
        EXPECT_NEAR(at.resolvedX(cw), px + c.textLeftFromPoint, 0.05f);
        // The 100-pixel window is centred on the point's height.
        EXPECT_NEAR(at.resolvedY(ch), py - 50.0f, 0.05f);
        // The container changes size: the name stays beside its point on the centred drawing.
        EXPECT_NEAR(at.resolvedX(cw + 200) - at.resolvedX(cw), 100.0f, 0.01f);
    }
}

TEST(ReferenceLungMap, MarkersAreCentredOnTheirViewPoints)
{
    test::FakeBookWindows windows;
    ReferenceLungMap map(windows, translated);
    for (const ViewPoint& point : viewPoints()) {
        SCOPED_TRACE(point.name);
        const test::FakeBookWindows::Marker& marker = windows.markers.at(point.name);
        EXPECT_EQ(marker.size, 16);
        // In the drawing's own frame (the marker layer is sized to it).
        const float cx = marker.topLeft.resolvedX(601.0f) + 8.0f, cy = marker.topLeft.resolvedY(624.0f) + 8.0f;
        EXPECT_NEAR(cx, point.x / 3830.0f * 601.0f, 0.05f);
        EXPECT_NEAR(cy, point.y / 3975.0f * 624.0f, 0.05f);
    }
    // Every marker can be told from its neighbours: no two overlap by more than a quarter of their size.
    for (std::size_t i = 0; i < kViewPointCount; ++i)
        for (std::size_t j = i + 1; j < kViewPointCount; ++j) {
            const ViewPoint& a = viewPoints()[i];
            const ViewPoint& b = viewPoints()[j];
            const float d = std::hypot((a.x - b.x) / 3830.0f * 601.0f, (a.y - b.y) / 3975.0f * 624.0f);
            EXPECT_GT(d, 12.0f) << a.name << " and " << b.name;
        }
}

} // namespace
} // namespace zemora::book
