// What the Deformation Viewer draws from the displayed tube: the cloud of contact planes within its width, the
// outlines of the touched triangles, and the collision derivative where a point presses into a wall.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/render/DeformationDrawing.h"

namespace zemora {
namespace {

int countColour(const std::vector<DebugSegment>& lines, const char* colour)
{
    int n = 0;
    for (const DebugSegment& line : lines)
        n += std::strcmp(line.colour, colour) == 0;
    return n;
}

class DeformationDrawingTest : public ::testing::Test {
protected:
    DeformationDrawingTest() : display(params)
    {
        display.reset({}, Quatd{}, false);
        // A straight chain of eight points along -z, fully inserted.
        display.mPoints.clear();
        for (int i = 0; i < 8; ++i)
            display.mPoints.push_back({0.0, 0.0, -display.mSpacing * i});
        display.mLength = display.mSpacing * 7;
        display.mActiveCount = 8;
        // A wall triangle cutting into point 4 from the +x side: its plane lies at x = 0.5 radius.
        TriangleContact wall;
        wall.key = 4.0f;
        wall.radius = float(params.radius);
        const double x = 0.5 * params.radius, z = -display.mSpacing * 4;
        wall.a = {x, -10.0, z - 10.0};
        wall.b = {x, 10.0, z - 10.0};
        wall.c = {x, 0.0, z + 10.0};
        wall.normal = {-1.0, 0.0, 0.0};
        wall.centre = (wall.a + wall.b + wall.c) * (1.0 / 3.0);
        wall.reach = 15.0;
        display.mTriangleContacts = {wall};
    }

    TubeParameters params;
    TubeState display;
};

TEST_F(DeformationDrawingTest, NothingWhileEverythingIsOff)
{
    std::vector<DebugSegment> lines{{{}, {}, "RED"}};
    buildDeformationLines(display, DeformationDisplay{}, lines);
    EXPECT_TRUE(lines.empty()) << "a new drawing starts from an empty list";
}

TEST_F(DeformationDrawingTest, CloudKeepsThePlanesWithinItsWidth)
{
    PlaneContact near;
    near.key = 2.0f;
    near.point = display.positionAt(2.0) + Vec3d{params.radius, 0.0, 0.0};
    near.normal = {-1.0, 0.0, 0.0};
    PlaneContact behind = near;
    behind.shift = -1.0f;
    PlaneContact far = near;
    far.point = display.positionAt(2.0) + Vec3d{10.0 * display.mSpacing, 0.0, 0.0};
    display.mPlaneContacts = {near, behind, far};
    DeformationDisplay settings;
    settings.cloud = true;
    settings.cloudScale = 2.0f;
    std::vector<DebugSegment> lines;
    buildDeformationLines(display, settings, lines);
    ASSERT_EQ(lines.size(), 1u) << "the copy behind the wall and the plane beyond the width are left out";
    EXPECT_STREQ(lines[0].colour, "AQUA");
    EXPECT_NEAR(length(lines[0].to - lines[0].from), 2.0 * display.mSpacing, 1e-9);

    settings.cloudWidth = 20.0f;
    buildDeformationLines(display, settings, lines);
    EXPECT_EQ(lines.size(), 2u) << "a wider cloud takes the far plane in";
}

TEST_F(DeformationDrawingTest, HeroesOutlineTheTouchedTriangles)
{
    DeformationDisplay settings;
    settings.heroes = true;
    std::vector<DebugSegment> lines;
    buildDeformationLines(display, settings, lines);
    ASSERT_EQ(countColour(lines, "MAGENTA"), 3);
    EXPECT_EQ(lines[0].from.x, display.mTriangleContacts[0].a.x);
    EXPECT_EQ(lines[2].to.y, display.mTriangleContacts[0].a.y) << "the outline is closed";
}

TEST_F(DeformationDrawingTest, DerivativesPointAwayFromTheWallWherePointsPress)
{
    DeformationDisplay settings;
    settings.derivatives = true;
    std::vector<DebugSegment> lines;
    buildDeformationLines(display, settings, lines);
    ASSERT_FALSE(lines.empty());
    for (const DebugSegment& line : lines) {
        EXPECT_STREQ(line.colour, "PURPLE");
        // Only points within reach of the wall feel it, and the energy falls away from the wall (-x).
        EXPECT_NEAR(line.from.z, -display.mSpacing * 4, 5.0 * display.mSpacing);
        EXPECT_LT(line.to.x, line.from.x);
        const double size = length(line.to - line.from);
        EXPECT_GT(size, 0.0);
        EXPECT_LE(size, display.mSpacing * settings.cloudScale);
    }
    display.mTriangleContacts.clear();
    buildDeformationLines(display, settings, lines);
    EXPECT_TRUE(lines.empty()) << "no wall, no derivative";
}

} // namespace
} // namespace zemora
