// The window icon: decoding and scaling the icon picture, the _NET_WM_ICON layout, and the property on a real
// X window read back through the X server; a missing or corrupt picture leaves the window without icon.
// gtest comes before Xlib, whose macros (None, Bool) break its templates.
#include <gtest/gtest.h>

#include "platform/LogCapture.h"
#include "platform/WindowIcon.h"

#include "TempFolder.h"

#include <FreeImage.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fstream>

namespace zemora {
namespace {

// Writes a 2 x 2 PNG whose top row is opaque red and half-transparent green, bottom row opaque blue and clear.
std::string writeTwoByTwoPng(const test::TempFolder& folder)
{
    // Initialises FreeImage before any bitmap is allocated or saved.
    FreeImage_Initialise(FALSE);
    FIBITMAP* bitmap = FreeImage_Allocate(2, 2, 32);
    // Pixels are listed as R, G, B, A for each column. They are stored through the FI_RGBA_*
    // offsets so the layout matches FreeImage's byte order.
    const BYTE top[2][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}};
    const BYTE bottom[2][4] = {{0, 0, 255, 255}, {0, 0, 0, 0}};
    for (int row = 0; row < 2; ++row) {
        // FreeImage stores the bottom row first.
        BYTE* line = FreeImage_GetScanLine(bitmap, row);
        const BYTE(*source)[4] = row == 0 ? bottom : top;
        for (int x = 0; x < 2; ++x) {
            line[x * 4 + FI_RGBA_RED] = source[x][0];
            line[x * 4 + FI_RGBA_GREEN] = source[x][1];
            line[x * 4 + FI_RGBA_BLUE] = source[x][2];
            line[x * 4 + FI_RGBA_ALPHA] = source[x][3];
        }
    }
    const std::string path = folder.str() + "icon.png";
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0));
    FreeImage_Unload(bitmap);
    return path;
}

TEST(WindowIcon, PictureIsDecodedTopRowFirstAsArgbAndScaled)
{
    test::TempFolder folder;
    // Requests sizes 2, 1 and 4 and expects one square image for each, in the order asked.
    const std::vector<IconImage> images = loadIconImages(writeTwoByTwoPng(folder), {2, 1, 4});
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].width, 2);
    EXPECT_EQ(images[0].height, 2);
    // Pixels come top row first, left to right, as 0xAARRGGBB: opaque red, green at alpha 0x80,
    // opaque blue, then fully clear.
    EXPECT_EQ(images[0].argb, (std::vector<std::uint32_t>{0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu, 0x00000000u}));
    EXPECT_EQ(images[1].width, 1);
    ASSERT_EQ(images[1].argb.size(), 1u);
    EXPECT_EQ(images[2].width, 4);
    EXPECT_EQ(images[2].argb.size(), 16u);
    // The 4 x 4 image is filtered, so only ranges are checked: the top-left pixel keeps alpha and
    // red above 0xC0 and green below 0x40.
    const std::uint32_t corner = images[2].argb[0];
    EXPECT_GT(corner >> 24, 0xC0u) << "the top left corner stays opaque red";
    EXPECT_GT((corner >> 16) & 0xFFu, 0xC0u);
    EXPECT_LT((corner >> 8) & 0xFFu, 0x40u);
}

TEST(WindowIcon, MissingCorruptOrUnscalablePicturesGiveNoImagesAndALogLine)
{
    test::TempFolder folder;
    const std::string corrupt = folder.str() + "corrupt.png";
    std::ofstream(corrupt) << "\x89PNG\r\n\x1a\n not really a picture";
    const std::string empty = folder.str() + "empty.png";
    std::ofstream(empty).close();
    // A missing file, a file with a PNG signature but no picture, an empty file and a folder each
    // give no images and a warning naming the path.
    for (const std::string& path : {folder.str() + "missing.png", corrupt, empty, folder.str()}) {
        LogCapture log;
        EXPECT_TRUE(loadIconImages(path, {16, 32}).empty()) << path;
        EXPECT_TRUE(log.contains("Warning: the window icon \"" + path + "\" is missing or unreadable")) << path;
    }
    LogCapture log;
    // Size 0 is logged and left out, but size 2 is still produced, so one image remains.
    EXPECT_EQ(loadIconImages(writeTwoByTwoPng(folder), {0, 2}).size(), 1u);
    EXPECT_TRUE(log.contains("cannot be scaled to 0 pixels"));
}

TEST(WindowIcon, CardinalsAreWidthHeightAndPixelsPerImageAndSkipMalformedImages)
{
    // The second image claims 2 x 2 but holds a single pixel.
    const std::vector<IconImage> images = {{1, 2, {0xFF000001u, 0xFF000002u}},
                                           {2, 2, {1u}},  // too few pixels: left out
                                           {1, 1, {0x80FFFFFFu}}};
    // Each valid image becomes its width, its height, then its pixels. The malformed image adds
    // nothing, and no images give an empty list.
    EXPECT_EQ(netWmIconCardinals(images),
              (std::vector<unsigned long>{1, 2, 0xFF000001u, 0xFF000002u, 1, 1, 0x80FFFFFFu}));
    EXPECT_TRUE(netWmIconCardinals({}).empty());
}

class WindowIconOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Needs an X server from the environment. Without one, SetUp fails and TearDown skips the
        // clean-up because mDisplay stays null.
        mDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(mDisplay, nullptr) << "needs an X display";
        mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 64, 64, 0, 0, 0);
    }
    void TearDown() override
    {
        if (mDisplay) {
            XDestroyWindow(mDisplay, mWindow);
            XCloseDisplay(mDisplay);
        }
    }

    // The window's _NET_WM_ICON as the X server holds it; empty when it has none.
    std::vector<unsigned long> iconProperty()
    {
        // Makes the server process the icon change before the property is read back.
        XSync(mDisplay, False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        // Asks for up to 1 << 20 items of type CARDINAL without deleting the property. Any other
        // type or format leaves values empty.
        if (XGetWindowProperty(mDisplay, mWindow, XInternAtom(mDisplay, "_NET_WM_ICON", False), 0, 1 << 20, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            type == XA_CARDINAL && format == 32) {
            // Format-32 items arrive as longs.
            const long* items = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                values.push_back(static_cast<unsigned long>(items[i]) & 0xFFFFFFFFul);
        }
        if (data)
            XFree(data);
        return values;
    }

    Display* mDisplay = nullptr;
    Window mWindow = 0;
};

TEST_F(WindowIconOnX, TheIconsAreReadBackFromTheServer)
{
    test::TempFolder folder;
    ASSERT_TRUE(setWindowIconFromFile(mDisplay, mWindow, writeTwoByTwoPng(folder)));
    const std::vector<unsigned long> icon = iconProperty();
    // The file yields three images of 16, 32 and 48 pixels square, each with a width and height
    // before its pixels: 3 * 2 + 256 + 1024 + 2304 = 3590 values.
    ASSERT_EQ(icon.size(), 3u * 2 + 16 * 16 + 32 * 32 + 48 * 48);
    EXPECT_EQ(icon[0], 16u);
    EXPECT_EQ(icon[1], 16u);
    EXPECT_GT(icon[2] >> 24, 0xC0u) << "top left opaque red";
    EXPECT_GT((icon[2] >> 16) & 0xFFu, 0xC0u);
    // The second width follows the first image's 2 header values and 256 pixels. The third follows
    // a further 2 + 1024.
    EXPECT_EQ(icon[2 + 256], 32u);
    EXPECT_EQ(icon[2 + 256 + 2 + 1024], 48u);
}

TEST_F(WindowIconOnX, AMissingPictureLeavesTheWindowWithoutIcon)
{
    test::TempFolder folder;
    LogCapture log;
    EXPECT_FALSE(setWindowIconFromFile(mDisplay, mWindow, folder.str() + "missing.png"));
    EXPECT_TRUE(iconProperty().empty());
    EXPECT_TRUE(log.contains("the window has no icon"));
    // A null display makes setWindowIcon fail and log that the window gets no icon.
    EXPECT_FALSE(setWindowIcon(nullptr, mWindow, {{1, 1, {0u}}}));
    EXPECT_TRUE(log.contains("Info: the window gets no icon"));
}

} // namespace
} // namespace zemora
