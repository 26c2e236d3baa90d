// The command line of zemora-shot, as a table of accepted and refused argument lists.
#include "../../tools/shot/ShotOptions.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// Each case pairs an argument list with the full expected result, aggregate-initialised as lesson
// folder, output, area, entry, width, height and, where given, render level. Cases without --size
// expect 730x694. Cases without --level expect whatever level a default ShotOptions holds.
TEST(ShotOptions, AcceptedCommandLines)
{
    const struct {
        std::vector<std::string> args;
        ShotOptions expected;
    } cases[] = {
        {{"lesson", "out.png"}, {"lesson", "out.png", "", "", 730, 694}},
        {{"lesson", "out.png", "--area", "MainCarina"}, {"lesson", "out.png", "MainCarina", "", 730, 694}},
        {{"--entry", "Nose", "lesson", "out.png"}, {"lesson", "out.png", "", "Nose", 730, 694}},
        {{"lesson", "--size", "128x96", "out.png"}, {"lesson", "out.png", "", "", 128, 96}},
        {{"lesson", "out.png", "--level", "L"}, {"lesson", "out.png", "", "", 730, 694, kLowRenderLevel}},
        {{"--level", "M", "lesson", "out.png"}, {"lesson", "out.png", "", "", 730, 694, kMediumRenderLevel}},
        {{"lesson", "out.png", "--level", "H"}, {"lesson", "out.png", "", "", 730, 694, kHighRenderLevel}},
    };
    // The two positional arguments are picked out wherever the options sit: before them, between
    // them or after them.
    for (const auto& c : cases) {
        ShotOptions options;
        std::string error;
        ASSERT_TRUE(parseShotOptions(c.args, options, error)) << error;
        // None of these lists passes --look, so hasLook must stay false.
        EXPECT_FALSE(options.hasLook);
        EXPECT_EQ(options.lessonFolder, c.expected.lessonFolder);
        EXPECT_EQ(options.output, c.expected.output);
        EXPECT_EQ(options.area, c.expected.area);
        EXPECT_EQ(options.entry, c.expected.entry);
        EXPECT_EQ(options.width, c.expected.width);
        EXPECT_EQ(options.height, c.expected.height);
        EXPECT_EQ(options.renderLevel, c.expected.renderLevel);
    }
}

// --look takes six comma-separated floats, the eye first and then the target, and accepts signs
// and exponent form (3e1 is 30).
TEST(ShotOptions, LookFromAnEyeAtATarget)
{
    ShotOptions options;
    std::string error;
    ASSERT_TRUE(parseShotOptions({"lesson", "out.png", "--look", "-1.5,2,3e1,0,-0.25,7"}, options, error)) << error;
    EXPECT_TRUE(options.hasLook);
    const std::array<float, 6> expected = {-1.5f, 2.0f, 30.0f, 0.0f, -0.25f, 7.0f};
    // std::array compares element by element with exact float equality; every expected value here
    // is exactly representable.
    EXPECT_EQ(options.look, expected);
}

// Each case pins the exact error text. They cover a wrong positional count, an option given last
// without its value, any two of --area, --entry and --look in either order, and --look with five,
// seven, non-numeric or NaN values. They also cover --size with a side outside 1 to 8192, a
// missing x or a negative side, and --level with anything but one of L, M or H.
TEST(ShotOptions, RefusedCommandLines)
{
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "expected LESSON_FOLDER and OUT.png"},
        {{"lesson"}, "expected LESSON_FOLDER and OUT.png"},
        {{"a", "b", "c"}, "expected LESSON_FOLDER and OUT.png"},
        {{"lesson", "out.png", "--area"}, "--area needs a value"},
        {{"lesson", "out.png", "--area", "A", "--entry", "B"}, "--area, --entry and --look exclude each other"},
        {{"lesson", "out.png", "--look", "1,2,3,4,5,6", "--area", "A"}, "--area, --entry and --look exclude each other"},
        {{"lesson", "out.png", "--look", "1,2,3,4,5"}, "--look takes six numbers EX,EY,EZ,TX,TY,TZ, not \"1,2,3,4,5\""},
        {{"lesson", "out.png", "--look", "1,2,3,4,5,6,7"},
         "--look takes six numbers EX,EY,EZ,TX,TY,TZ, not \"1,2,3,4,5,6,7\""},
        {{"lesson", "out.png", "--look", "1,2,x,4,5,6"}, "--look takes six numbers EX,EY,EZ,TX,TY,TZ, not \"1,2,x,4,5,6\""},
        {{"lesson", "out.png", "--look", "nan,2,3,4,5,6"},
         "--look takes six numbers EX,EY,EZ,TX,TY,TZ, not \"nan,2,3,4,5,6\""},
        {{"lesson", "out.png", "--zoom", "2"}, "unknown option --zoom"},
        {{"lesson", "out.png", "--size", "0x10"}, "--size takes WIDTHxHEIGHT between 1 and 8192, not \"0x10\""},
        {{"lesson", "out.png", "--size", "64"}, "--size takes WIDTHxHEIGHT between 1 and 8192, not \"64\""},
        {{"lesson", "out.png", "--size", "-5x10"}, "--size takes WIDTHxHEIGHT between 1 and 8192, not \"-5x10\""},
        {{"lesson", "out.png", "--size", "99999x10"},
         "--size takes WIDTHxHEIGHT between 1 and 8192, not \"99999x10\""},
        {{"lesson", "out.png", "--level", "U"}, "--level takes L, M or H, not \"U\""},
        {{"lesson", "out.png", "--level", "low"}, "--level takes L, M or H, not \"low\""},
        {{"lesson", "out.png", "--level"}, "--level needs a value"},
    };
    for (const auto& c : cases) {
        ShotOptions options;
        std::string error;
        // Only the return value and the message are checked; what options holds after a refusal is
        // not.
        EXPECT_FALSE(parseShotOptions(c.args, options, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace zemora
