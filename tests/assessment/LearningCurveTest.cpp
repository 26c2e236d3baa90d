// A trainee's scores over their sessions of a lesson: which sessions count and in what order, and the picture
// read back from its PNG file at the points it plots.
#include "assessment/LearningCurve.h"
#include "platform/LogCapture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace zemora;

namespace {

// A value of -1 in each channel means the file could not be read or the point lay outside the
// picture.
struct Pixel {
    int r = -1, g = -1, b = -1;
};

Pixel pixelAt(const std::string& path, PlotPoint p)
{
    Pixel out;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        // Plot points are real numbers, so they are rounded to the nearest pixel before the bounds
        // check.
        const int x = int(std::lround(p.x)), y = int(std::lround(p.y));
        if (x >= 0 && y >= 0 && x < cairo_image_surface_get_width(s) && y < cairo_image_surface_get_height(s)) {
            // Cairo image pixels are native-endian 32-bit words with red in bits 16–23, green in
            // 8–15 and blue in 0–7, so the shifts extract each channel.
            const auto* px = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
            out = {int((*px >> 16) & 0xFF), int((*px >> 8) & 0xFF), int(*px & 0xFF)};
        }
    }
    // Runs on failure too, since cairo returns an error surface rather than a null pointer.
    cairo_surface_destroy(s);
    return out;
}

bool is(const Pixel& p, const PictureColour& c) { return p.r == c.r && p.g == c.g && p.b == c.b; }

std::string tempPng(const char* name)
{
    // The process id keeps parallel test runs from writing the same file.
    return (testing::TempDir() + "/" + name + "_" + std::to_string(getpid()) + ".png");
}

TEST(LearningCurve, FinishedSessionsInTimeOrderWithTheBest)
{
    // Stored out of order, one unfinished, one stamped in the same second as another, one above 100.
    const LearningCurve curve = learningCurveOf({{7, "2026-03-02T10:00:00", 70},
                                                 {3, "2026-03-01T09:00:00", 40},
                                                 {9, "2026-03-02T10:00:00", 75},
                                                 {4, "2026-03-01T12:30:00", -1},
                                                 {12, "2026-03-05T08:00:00", 120},
                                                 {5, "2026-03-01T12:30:00.250000", 55}});
    // The unfinished session is dropped, 120 appears as 100, the session stamped with a fraction
    // of a second sorts after the morning one, and the two sharing a stamp give 70 then 75.
    EXPECT_EQ(curve.scores, (std::vector<int>{40, 55, 70, 75, 100}));
    EXPECT_EQ(curve.timeStamps.front(), "2026-03-01T09:00:00");
    EXPECT_EQ(curve.best, 100);

    // With only unfinished sessions there are no scores and best stays at -1.
    const LearningCurve none = learningCurveOf({{1, "2026-01-01T00:00:00", -1}});
    EXPECT_TRUE(none.scores.empty());
    EXPECT_EQ(none.best, -1);
}

TEST(LearningCurve, ThePictureMarksEachSessionAndTheBestInItsColour)
{
    const LearningCurve curve = learningCurveOf(
        {{1, "2026-01-01T10:00:00", 20}, {2, "2026-01-02T10:00:00", 90}, {3, "2026-01-03T10:00:00", 60}});
    const std::string path = tempPng("curve");
    ASSERT_TRUE(drawLearningCurvePicture(curve, path));
    EXPECT_TRUE(is(pixelAt(path, learningCurvePoint(curve, 0)), kCurveColour));
    // The 90 at index 1 is the best score, so it is drawn in the best colour while the others use
    // the curve colour.
    EXPECT_TRUE(is(pixelAt(path, learningCurvePoint(curve, 1)), kBestColour));
    EXPECT_TRUE(is(pixelAt(path, learningCurvePoint(curve, 2)), kCurveColour));
    // Later sessions to the right, higher scores higher up.
    EXPECT_LT(learningCurvePoint(curve, 0).x, learningCurvePoint(curve, 2).x);
    // Image y grows downwards, so the higher score 90 has the smaller y.
    EXPECT_LT(learningCurvePoint(curve, 1).y, learningCurvePoint(curve, 2).y);
    std::remove(path.c_str());

    // A single session sits in the middle; none draws the axes only.
    const LearningCurve one = learningCurveOf({{1, "2026-01-01T10:00:00", 50}});
    ASSERT_TRUE(drawLearningCurvePicture(one, path));
    // A lone session is plotted within 20 pixels of the picture's horizontal centre and, being the
    // best, in the best colour.
    EXPECT_NEAR(learningCurvePoint(one, 0).x, kLearningCurveWidth / 2.0, 20.0);
    EXPECT_TRUE(is(pixelAt(path, learningCurvePoint(one, 0)), kBestColour));
    // An empty curve still yields a picture, with the axes only.
    ASSERT_TRUE(drawLearningCurvePicture(LearningCurve{}, path));
    std::remove(path.c_str());
}

TEST(LearningCurve, AnUnwritableFileIsReportedNotThrown)
{
    LogCapture log;
    // A path in a folder that does not exist makes drawing return false and log a message instead
    // of throwing.
    EXPECT_FALSE(drawLearningCurvePicture(LearningCurve{}, "/nonexistent-folder/curve.png"));
    EXPECT_TRUE(log.contains("cannot be written"));
}

} // namespace
