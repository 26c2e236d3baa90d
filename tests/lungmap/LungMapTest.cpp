// The drawing tools/lungmap makes of the demo airway (seed 1, as the build makes it), checked on its pixels: each
// of the book's view points lies on the airway it names, each name's leader ends on its airway, the drawing shows
// the airway from the front the right way up, and an airway without a branch the book names is refused.
#include "LungMapLayout.h"
#include "LungMapPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zemora::lungmap {
namespace {

constexpr int kWidth = 601;

airway::AirwayTree demoAirway()
{
    airway::AirwayParameters parameters;
    std::string error;
    EXPECT_TRUE(airway::loadAirwayParameters(ZEMORA_SOURCE_DIR "/content/airway/adult.txt", parameters, error)) << error;
    return airway::buildAirwayTree(parameters, 1);
}

const LungMapLayout& demoLayout()
{
    static const LungMapLayout layout = [] {
        LungMapLayout l;
        std::string error;
        EXPECT_TRUE(layOutLungMap(demoAirway(), l, error)) << error;
        return l;
    }();
    return layout;
}

// The drawing's pixel under a point of the frame.
std::uint32_t pixelAt(const Picture& picture, const Eigen::Vector2d& frame)
{
    const int x = std::clamp(int(frame.x() / book::kFrameWidth * picture.width), 0, picture.width - 1);
    const int y = std::clamp(int(frame.y() / book::kFrameHeight * picture.height), 0, picture.height - 1);
    return picture.at(x, y);
}

TEST(LungMap, EveryViewPointLiesOnTheAirwayItNames)
{
    const LungMapLayout& layout = demoLayout();
    const Picture drawing = paintDrawing(layout, kWidth);
    ASSERT_EQ(drawing.width, kWidth);
    ASSERT_EQ(drawing.height, 624);
    for (std::size_t i = 0; i < book::kViewPointCount; ++i) {
        const book::ViewPoint& point = book::viewPoints()[i];
        SCOPED_TRACE(point.name);
        // The book's table holds the places where the drawing shows these airways, to the unit.
        EXPECT_NEAR(point.x, layout.sites[i].x(), 1.0);
        EXPECT_NEAR(point.y, layout.sites[i].y(), 1.0);
        EXPECT_NE(pixelAt(drawing, {point.x, point.y}), kPaper) << "the marker stands beside the airway";
    }
}

TEST(LungMap, EveryNameLeadsToItsAirway)
{
    const LungMapLayout& layout = demoLayout();
    const Picture drawing = paintDrawing(layout, kWidth);
    ASSERT_EQ(layout.leaders.size(), book::kLabelCount);
    for (std::size_t i = 0; i < book::kLabelCount; ++i) {
        SCOPED_TRACE(book::labels()[i].text);
        EXPECT_NE(pixelAt(drawing, layout.leaders[i].second), kPaper);
        // The leader starts where the name stands.
        EXPECT_LT((layout.leaders[i].first - Eigen::Vector2d(book::labels()[i].x, book::labels()[i].y)).norm(), 100.0);
    }
    // The overlay is transparent away from its lines.
    const Picture names = paintNames(layout, kWidth);
    std::size_t clear = 0;
    for (std::uint32_t p : names.pixels)
        clear += (p >> 24) == 0;
    EXPECT_GT(clear, names.pixels.size() * 9 / 10);
}

TEST(LungMap, SeenFromTheFrontHeadUp)
{
    const LungMapLayout& layout = demoLayout();
    const auto branch = [&](const std::string& name) {
        const auto found = std::find_if(layout.branches.begin(), layout.branches.end(),
                                        [&](const DrawnBranch& b) { return b.name == name; });
        EXPECT_NE(found, layout.branches.end()) << name;
        return *found;
    };
    const DrawnBranch trachea = branch("Trachea");
    EXPECT_LT(trachea.start.y(), trachea.end.y()) << "the trachea runs down the page";
    // The patient's right lung on the drawing's left, as a person facing the patient sees it.
    for (const char* right : {"RB1", "RB4", "RB8", "RB10"})
        EXPECT_LT(branch(right).end.x(), trachea.end.x()) << right;
    for (const char* left : {"LB1+2", "LB4", "LB8", "LB10"})
        EXPECT_GT(branch(left).end.x(), trachea.end.x()) << left;
    // The drawing is an undistorted view: the main bronchi keep their lengths' proportion.
    const double rightMain = (branch("RightMainBronchus").end - branch("RightMainBronchus").start).norm();
    const double leftMain = (branch("LeftMainBronchus").end - branch("LeftMainBronchus").start).norm();
    EXPECT_GT(leftMain, rightMain * 1.5);
}

TEST(LungMap, AnAirwayWithoutANamedBranchIsRefused)
{
    airway::AirwayTree tree = demoAirway();
    tree.mBranches.erase(std::remove_if(tree.mBranches.begin(), tree.mBranches.end(),
                                        [](const airway::Branch& b) { return b.mName == "LB9"; }),
                         tree.mBranches.end());
    LungMapLayout layout;
    std::string error;
    EXPECT_FALSE(layOutLungMap(tree, layout, error));
    EXPECT_NE(error.find("LB9"), std::string::npos) << error;
}

TEST(LungMap, ReferencePicturesLookDownTheirBronchi)
{
    const airway::AirwayTree tree = demoAirway();
    const LungMapLayout& layout = demoLayout();
    for (std::size_t i = 0; i < book::kViewPointCount; ++i) {
        SCOPED_TRACE(book::viewPoints()[i].name);
        const CameraPose& camera = layout.cameras[i];
        ASSERT_GT((camera.target - camera.eye).norm(), 2.0);
        // The eye stands inside a bronchus: within its radius of some branch's centre line.
        bool inside = false;
        for (const airway::Branch& b : tree.mBranches) {
            const double t = b.parameterOf(camera.eye);
            inside = inside || (b.pointAt(t) - camera.eye).norm() < b.radiusAt(t) * 0.8;
        }
        EXPECT_TRUE(inside);
    }
}

// The demo lessons' map panels show parts of this drawing: their `map` element must place the tip's marker where
// the drawing shows the tip's airway.
TEST(LungMap, DemoLessonsMapTheirPanelsOntoTheDrawing)
{
    const std::string element = "  " + mapElement(demoLayout(), "../../media/gui");
    int lessons = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZEMORA_SOURCE_DIR "/content/tutorials")) {
        if (entry.path().filename() != "tutorial.dat")
            continue;
        ++lessons;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(element), std::string::npos) << entry.path() << " lacks this map:\n" << element;
    }
    EXPECT_GE(lessons, 5);
}

TEST(LungMap, MapPanelsShowTheirAirways)
{
    const LungMapLayout& layout = demoLayout();
    const airway::AirwayTree tree = demoAirway();
    // A point of each panel's region, which the marker must show on the airway.
    const char* const shown[] = {"Trachea", "RB8", "LB9"};
    for (std::size_t i = 0; i < mapPanelParts().size(); ++i) {
        const MapPanelPart& part = mapPanelParts()[i];
        SCOPED_TRACE(part.element);
        const Picture picture = paintDrawingPart(layout, part.frameLeft, part.frameTop, part.frameWidth, part.width,
                                                 part.height);
        const Eigen::Vector3d p = tree.find(shown[i])->pointAt(0.9);
        const double perUnit = part.width / part.frameWidth;
        const int x = int((layout.scale.x() * p.x() + layout.shift.x() - part.frameLeft) * perUnit);
        const int y = int((layout.scale.y() * -p.y() + layout.shift.y() - part.frameTop) * perUnit);
        ASSERT_TRUE(x >= 0 && x < part.width && y >= 0 && y < part.height) << x << "," << y;
        EXPECT_NE(picture.at(x, y), kPaper);
    }
}

} // namespace
} // namespace zemora::lungmap
