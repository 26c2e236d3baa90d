/*
 * Tests the snapshot helpers: the thumbnail size derived from a window size, the local-time stamp
 * used in file names, the next snapshot number found by scanning a folder, and writing a picture
 * and its thumbnail as PNG files, which are read back with FreeImage.
 */
#include "interaction/Snapshot.h"

#include "../platform/TempFolder.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <fstream>

namespace zemora {
namespace {

TEST(Snapshot, ThumbnailFitsTheWindowShape)
{
    struct Case {
        int width, height, thumbWidth, thumbHeight;
    };
    // The expected sizes fit one rule: a shape wider than 94:71 keeps height 71 and truncates its
    // width, 1280x800 giving 1280*71/800 = 113.6, so 113; a narrower one keeps width 94, 1000x760
    // giving 760*94/1000 = 71.4, so 71, and 800x800 giving 94x94.
    const Case cases[] = {
        {1280, 720, 126, 71}, {1024, 768, 94, 71}, {800, 800, 94, 94},
        {1280, 800, 113, 71}, {94, 71, 94, 71},    {1000, 760, 94, 71},
    };
    for (const Case& c : cases) {
        const auto [w, h] = thumbnailSize(c.width, c.height);
        EXPECT_EQ(w, c.thumbWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.thumbHeight) << c.width << "x" << c.height;
    }
}

TEST(Snapshot, StampIsLocalDateAndTime)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    // A tm_isdst of -1 lets mktime decide daylight saving, so the local time read back matches the
    // fields set above.
    t.tm_isdst = -1;
    EXPECT_EQ(snapshotStamp(std::mktime(&t)), "240307-090503");
}

TEST(Snapshot, NumbersCountUpWithinARecordedSession)
{
    test::TempFolder folder;
    const std::string stamp = "240307-090503";
    // Outside a recorded session the number is the placeholder xxx; in one, an empty folder starts
    // at 001.
    EXPECT_EQ(nextSnapshotNumber(folder.str(), stamp, "L7", false), "xxx");
    EXPECT_EQ(nextSnapshotNumber(folder.str(), stamp, "L7", true), "001");

    // None of these may count: a different suffix, a different stamp, an empty number and the
    // placeholder; only 001 matches, so the next is 002.
    for (const char* name : {"240307-090503-001-L7.png", "240307-090503-007-L8.png", "240307-090504-009-L7.png",
                             "240307-090503--L7.png", "240307-090503-xxx-L7.png"})
        std::ofstream(folder.str() + name) << "x";
    EXPECT_EQ(nextSnapshotNumber(folder.str(), stamp, "L7", true), "002");
    std::ofstream(folder.str() + "240307-090503-002-L7.png") << "x";
    EXPECT_EQ(nextSnapshotNumber(folder.str(), stamp, "L7", true), "003");
    // A missing folder is treated as empty, not as a failure.
    EXPECT_EQ(nextSnapshotNumber(folder.str() + "missing/", stamp, "L7", true), "001");
}

TEST(Snapshot, WritesPictureAndThumbnail)
{
    test::TempFolder folder;
    const int width = 320, height = 180;
    std::vector<std::uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 200; // red picture
        rgb[i + 1] = 10;
        rgb[i + 2] = 20;
    }
    const std::string path = folder.str() + "shot.png";
    const std::string thumb = folder.str() + "thumb.png";
    ASSERT_TRUE(writeSnapshotFiles(rgb, width, height, path, thumb));

    FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(picture), unsigned(width));
    EXPECT_EQ(FreeImage_GetHeight(picture), unsigned(height));
    RGBQUAD pixel{};
    ASSERT_TRUE(FreeImage_GetPixelColor(picture, 5, 5, &pixel));
    EXPECT_EQ(pixel.rgbRed, 200);
    EXPECT_EQ(pixel.rgbBlue, 20);
    FreeImage_Unload(picture);

    FIBITMAP* small = FreeImage_Load(FIF_PNG, thumb.c_str());
    ASSERT_NE(small, nullptr);
    // 320x180 is wider than 94:71, so the height is 71 and the width 320*71/180 = 126.2, truncated
    // to 126.
    EXPECT_EQ(FreeImage_GetWidth(small), 126u);
    EXPECT_EQ(FreeImage_GetHeight(small), 71u);
    FreeImage_Unload(small);
}

TEST(Snapshot, RefusesMissingPixelsAndUnwritableFolders)
{
    test::TempFolder folder;
    EXPECT_FALSE(writeSnapshotFiles({}, 10, 10, folder.str() + "a.png", folder.str() + "b.png"));
    std::vector<std::uint8_t> rgb(10 * 10 * 3, 128);
    EXPECT_FALSE(writeSnapshotFiles(rgb, 10, 10, folder.str() + "no/such/a.png", folder.str() + "b.png"));
}

} // namespace
} // namespace zemora
