// The full picture stays as it is: zemora-shot's scope views at the highest render level against reference
// pictures kept in tests/app/reference/ (the airway at rest and the scope's brightness control settled, so a view
// is the same from run to run: two runs differ by at most one level in a few pixels). A lower level is a real
// change of work: its picture differs from the full one by more than that noise, yet stays the same view. When the
// picture is changed on purpose, make the references again from the staged build:
//
//     cd build/stage/bin/linux
//     for v in 01_Orientation:MainCarina 03_Sedation:VocalCords 02_SystematicInspection:RLL; do
//       out=../../../../tests/app/reference/scope_${v##*:}.png
//       xvfb-run -a -s "-screen 0 1280x1024x24" ./zemora-shot ../../tutorials/lab/Bronchoscopy/${v%%:*} $out --area ${v##*:} --size 365x347
//     done
#include <gtest/gtest.h>

#include "../platform/TempFolder.h"
#include "support/ShotRun.h"

#include <FreeImage.h>

#include <cstdlib>
#include <filesystem>

namespace zemora {
namespace {

namespace fs = std::filesystem;

struct Difference {
    bool comparable = false;
    double mean = 0.0;   // mean absolute difference per colour channel, in levels of 255
    double large = 0.0;  // share of channel values more than 24 levels apart
};

Difference compare(const std::string& a, const std::string& b)
{
    Difference d;
    FIBITMAP* loaded[2] = {FreeImage_Load(FIF_PNG, a.c_str()), FreeImage_Load(FIF_PNG, b.c_str())};
    FIBITMAP* rgb[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
        if (loaded[i]) {
            rgb[i] = FreeImage_ConvertTo24Bits(loaded[i]);
            FreeImage_Unload(loaded[i]);
        }
    if (rgb[0] && rgb[1] && FreeImage_GetWidth(rgb[0]) == FreeImage_GetWidth(rgb[1]) &&
        FreeImage_GetHeight(rgb[0]) == FreeImage_GetHeight(rgb[1])) {
        const unsigned width = FreeImage_GetWidth(rgb[0]), height = FreeImage_GetHeight(rgb[0]);
        double sum = 0.0;
        long large = 0, count = 0;
        for (unsigned y = 0; y < height; ++y) {
            const BYTE* p = FreeImage_GetScanLine(rgb[0], int(y));
            const BYTE* q = FreeImage_GetScanLine(rgb[1], int(y));
            for (unsigned x = 0; x < 3 * width; ++x) {
                const int diff = std::abs(int(p[x]) - int(q[x]));
                sum += diff;
                large += diff > 24;
                ++count;
            }
        }
        d.comparable = count > 0;
        d.mean = count ? sum / double(count) : 0.0;
        d.large = count ? double(large) / double(count) : 0.0;
    }
    for (FIBITMAP* bitmap : rgb)
        if (bitmap)
            FreeImage_Unload(bitmap);
    return d;
}

const fs::path kReference = fs::path(ZEMORA_SOURCE_DIR) / "tests/app/reference";
const std::string kCourse = ZEMORA_STAGE_DIR "/tutorials/lab/Bronchoscopy/";

TEST(ScopePictureReference, TheFullPictureMatchesTheReferences)
{
    test::TempFolder out;
    const std::pair<const char*, const char*> views[] = {
        {"01_Orientation", "MainCarina"}, {"03_Sedation", "VocalCords"}, {"02_SystematicInspection", "RLL"}};
    for (const auto& [lesson, area] : views) {
        SCOPED_TRACE(area);
        const std::string file = out.str() + area + ".png";
        const test::ShotRun run =
            test::runShot(kCourse + lesson + " " + file + " --area " + area + " --size 365x347");
        ASSERT_EQ(run.status, 0) << run.output;
        const Difference d = compare(file, (kReference / ("scope_" + std::string(area) + ".png")).string());
        ASSERT_TRUE(d.comparable);
        EXPECT_LT(d.mean, 1.5);
        EXPECT_LT(d.large, 0.002);
    }
}

TEST(ScopePictureReference, TheLowLevelShowsTheSameViewWithLessWork)
{
    test::TempFolder out;
    const std::string file = out.str() + "low.png";
    const test::ShotRun run =
        test::runShot(kCourse + "01_Orientation " + file + " --area MainCarina --size 365x347 --level L");
    ASSERT_EQ(run.status, 0) << run.output;
    const Difference d = compare(file, (kReference / "scope_MainCarina.png").string());
    ASSERT_TRUE(d.comparable);
    EXPECT_GT(d.mean, 1.5);
    EXPECT_LT(d.mean, 12.0);
}

} // namespace
} // namespace zemora
