// Render levels: the level a measurement chooses, the quality file's letters and folders, the picture's place in
// the main view, and storing the chosen level into a quality file on disk without harming a file it cannot use.
#include "app/RenderLevel.h"
#include "app/RenderLevelViews.h"
#include "app/ScopePictureView.h"
#include "platform/LogCapture.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace zemora {
namespace {

TEST(RenderLevel, TheHighestLevelWithinTheBudgetIsChosen)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* rule;
        double ms[kRenderLevelCount];
        int expected;
    };
    // Times are listed by level, lowest first. A level counts only with a positive, finite time no
    // greater than the budget. When no level counts, the low level is chosen.
    const Case cases[] = {
        {"every level fits: the highest", {5.0, 8.0, 12.0}, kHighRenderLevel},
        {"the budget itself still fits", {5.0, 8.0, kRenderLevelBudgetMs}, kHighRenderLevel},
        {"high too slow, medium fits", {10.0, 18.0, 30.0}, kMediumRenderLevel},
        {"only low fits", {15.0, 25.0, 40.0}, kLowRenderLevel},
        {"nothing fits: low rather than nothing", {60.0, 80.0, 120.0}, kLowRenderLevel},
        {"a failed measurement of high does not count as fast", {5.0, 8.0, nan}, kMediumRenderLevel},
        {"zero and negative times are not measurements", {5.0, 0.0, -1.0}, kLowRenderLevel},
        {"an infinite time is too slow", {5.0, inf, inf}, kLowRenderLevel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseRenderLevel(c.ms, kRenderLevelBudgetMs), c.expected) << c.rule;
}

TEST(RenderLevel, LowerLevelsDoLessWorkAndTheHighestIsTheFullPicture)
{
    // The highest level draws the scope at full scale (1.0) with the default scheme.
    const RenderLevelWork high = renderLevelWork(kHighestRenderLevel);
    EXPECT_EQ(high.scopeScale, 1.0f);
    EXPECT_TRUE(high.materialScheme.empty());  // the engine's default scheme: the materials' first technique
    // Each lower level has a strictly smaller scale and a named scheme of its own.
    for (int level = 0; level < kHighestRenderLevel; ++level) {
        EXPECT_LT(renderLevelWork(level).scopeScale, renderLevelWork(level + 1).scopeScale) << level;
        EXPECT_FALSE(renderLevelWork(level).materialScheme.empty()) << level;
    }
    // Out of range: clamped into the table.
    EXPECT_EQ(renderLevelWork(-3).scopeScale, renderLevelWork(kLowRenderLevel).scopeScale);
    EXPECT_EQ(renderLevelWork(99).scopeScale, 1.0f);
}

TEST(RenderLevel, QualityFolderAndLetterName)
{
    // Only the exact names Low and Medium lower the level. Ultra, Future, an empty name and
    // lower-case "low" all give the high level.
    const std::pair<const char*, int> folders[] = {{"Low", kLowRenderLevel},     {"Medium", kMediumRenderLevel},
                                                   {"High", kHighRenderLevel},   {"Ultra", kHighRenderLevel},
                                                   {"Future", kHighRenderLevel}, {"", kHighRenderLevel},
                                                   {"low", kHighRenderLevel}};
    for (const auto& [folder, level] : folders)
        EXPECT_EQ(renderLevelForFolder(folder), level) << folder;
    // The letter written for a level selects that level again through the quality file's folder rule.
    const std::pair<const char*, const char*> letterFolders[] = {{"L", "Low"}, {"M", "Medium"}, {"H", "High"}};
    // Round trip: for each level whose letter is L, M or H, the folder for that letter maps back
    // to the same level. A level with any other letter is not checked here.
    for (int level = 0; level < kRenderLevelCount; ++level) {
        const std::string letter = renderLevelLetter(level);
        for (const auto& [l, folder] : letterFolders) {
            if (letter == l) {
                EXPECT_EQ(renderLevelForFolder(folder), level) << letter;
            }
        }
    }
}

TEST(ScopePicture, PlacedRectangleOrTheLargestCentredOne)
{
    const PictureRect placed{38.0f, 52.0f, 773.0f, 787.0f};
    // A usable placed rectangle is kept: its left and bottom come back unchanged.
    const PictureRect kept = scopePictureRect(placed, 1280.0f, 800.0f, 1.0f);
    EXPECT_EQ(kept.left, placed.left);
    EXPECT_EQ(kept.bottom, placed.bottom);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An all-zero rectangle, a zero width, a left edge past the right, and a NaN edge. Each falls
    // back to the largest centred picture.
    const PictureRect unusable[] = {{}, {10.0f, 10.0f, 10.0f, 50.0f}, {50.0f, 10.0f, 10.0f, 50.0f},
                                    {nan, 0.0f, 100.0f, 100.0f}};
    for (const PictureRect& rect : unusable) {
        // A square picture in a wide view: full height, centred.
        const PictureRect r = scopePictureRect(rect, 1280.0f, 800.0f, 1.0f);
        EXPECT_FLOAT_EQ(r.bottom - r.top, 800.0f);
        EXPECT_FLOAT_EQ(r.right - r.left, 800.0f);
        // An 800 x 800 square in a 1280 x 800 view: left = (1280 - 800) / 2 = 240.
        EXPECT_FLOAT_EQ(r.left, 240.0f);
    }
    // A wide picture in a tall view: full width; a broken aspect counts as square.
    const PictureRect wide = scopePictureRect({}, 400.0f, 1000.0f, 2.0f);
    EXPECT_FLOAT_EQ(wide.right - wide.left, 400.0f);
    EXPECT_FLOAT_EQ(wide.bottom - wide.top, 200.0f);
    EXPECT_FLOAT_EQ(wide.top, 400.0f);
    // A NaN aspect counts as 1, so the height equals the width of 400.
    const PictureRect broken = scopePictureRect({}, 400.0f, 1000.0f, nan);
    EXPECT_FLOAT_EQ(broken.bottom - broken.top, 400.0f);
    // A view with zero width yields an empty rectangle.
    EXPECT_TRUE(scopePictureRect({}, 0.0f, 800.0f, 1.0f).empty());
}

// Reads the whole file so that a refused store can be compared byte for byte with what was
// written.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RenderLevel, StoredLevelReplacesOnlyTheMaterialsLetter)
{
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "Quality.dat";
    // A file laid out like a generated one, with an option under render_settings. Only the
    // materials letter may change, and the option must survive the rewrite.
    std::ofstream(file) << "<quality name=\"Default\"><meshes level=\"H\"/><textures level=\"H\"/>"
                           "<materials level=\"H\"/><render_settings default=\"OpenGL Rendering Subsystem\">"
                           "<subsystem name=\"OpenGL Rendering Subsystem\"><option name=\"VSync\" value=\"Yes\"/>"
                           "</subsystem></render_settings></quality>";
    ASSERT_TRUE(storeRenderLevel(file.string(), kLowRenderLevel));
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(file.string().c_str()));
    const TiXmlElement* root = document.RootElement();
    EXPECT_STREQ(root->FirstChildElement("materials")->Attribute("level"), "L");
    EXPECT_STREQ(root->FirstChildElement("meshes")->Attribute("level"), "H");
    EXPECT_STREQ(root->FirstChildElement("textures")->Attribute("level"), "H");
    const TiXmlElement* option =
        root->FirstChildElement("render_settings")->FirstChildElement("subsystem")->FirstChildElement("option");
    ASSERT_NE(option, nullptr);
    EXPECT_STREQ(option->Attribute("value"), "Yes");

    // A file without the element gets one.
    std::ofstream(file) << "<quality name=\"Default\"/>";
    ASSERT_TRUE(storeRenderLevel(file.string(), kMediumRenderLevel));
    ASSERT_TRUE(document.LoadFile(file.string().c_str()));
    EXPECT_STREQ(document.RootElement()->FirstChildElement("materials")->Attribute("level"), "M");
}

TEST(RenderLevel, AFileItCannotUseIsLeftAsItWas)
{
    test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "Quality.dat";
    // A truncated document, and one whose root is not quality. Each is refused, returns false,
    // logs a line mentioning the render level and leaves the text as it was.
    const std::string cases[] = {"<quality><materials level=\"H\"", "<settings><materials level=\"H\"/></settings>"};
    for (const std::string& text : cases) {
        std::ofstream(file) << text;
        LogCapture log;
        EXPECT_FALSE(storeRenderLevel(file.string(), kLowRenderLevel)) << text;
        EXPECT_EQ(fileText(file), text);
        EXPECT_TRUE(log.contains("render level")) << text;
    }
    LogCapture log;
    // A path inside a folder that does not exist fails, and the folder is not created.
    EXPECT_FALSE(storeRenderLevel((folder.path() / "missing" / "Quality.dat").string(), kLowRenderLevel));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

} // namespace
} // namespace zemora
