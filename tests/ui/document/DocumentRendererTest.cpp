// The renderer on the real fonts and pictures: what lands on the canvas, pixel by pixel, and what happens to bad
// documents.
#include "ui/document/DocumentContainer.h"
#include "ui/document/DocumentFonts.h"
#include "ui/document/DocumentRenderer.h"

#include "platform/LogCapture.h"

#include "../../support/RecordingDocumentText.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <unistd.h>
#include <cmath>
#include <string>

namespace zemora {
namespace {

const std::string kFontRegular = ZEMORA_STAGE_DIR "/media/gui/NotoSansCJKsc-Regular.otf";
const std::string kFontBold = ZEMORA_STAGE_DIR "/media/gui/NotoSansCJKsc-Bold.otf";
const std::string kIcon = ZEMORA_SOURCE_DIR "/content/media/icons/ZemoraIcon.png";

using Rgb = std::array<int, 3>;
using Box = std::array<int, 4>;

// Packs a litehtml position into x, y, width and height, so clip rectangles compare with EXPECT_EQ
// and print on one line when they differ.
Box box(const litehtml::position& p)
{
    return {p.x, p.y, p.width, p.height};
}

// The canvas holds three bytes per pixel in red, green, blue order: the trim test sizes its buffer
// as width × height × 3, and red boxes read back as {255, 0, 0}.
Rgb at(const DocumentCanvas& canvas, int x, int y)
{
    const uint8_t* p = canvas.pixel(x, y);
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance)
{
    // Each channel must lie within the tolerance on its own, and a tolerance of 0 asks for the
    // exact colour; the failure message prints both triples.
    for (int c = 0; c < 3; ++c)
        if (std::abs(actual[c] - expected[c]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") is not within " << tolerance
                   << " of (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

class DocumentRendererTest : public ::testing::Test {
protected:
    // Wraps the body in an rml document whose body margin is 0, so boxes start at pixel 0.
    // Pictures are looked up in the icons folder. The last argument is true, which the translation
    // test shows turns translation on.
    std::optional<DocumentCanvas> renderBody(const std::string& body, int width, int height,
                                             const std::string& style = std::string())
    {
        return mRenderer.render("<rml><head><style>body { margin: 0; } " + style + "</style></head><body>" + body +
                                    "</body></rml>",
                                width, height, ZEMORA_SOURCE_DIR "/content/media/icons/", true);
    }

    test::RecordingDocumentText mText;
    // Declared after mText, so mText is already built when the renderer is given it.
    DocumentRenderer mRenderer{mText, {kFontRegular, kFontBold}};
};

// The distance is the sum of the channel differences from the first pixel: 2+2+2 = 6 is trimmed,
// 2+2+3 = 7 stays, and 2+2+1 = 5 from a dark first pixel is trimmed. An expected height of 2 means
// every lower row went, and two rows are still kept.
TEST(DocumentCanvasTrim, BottomRowsNearTheFirstPixelAreDropped)
{
    const struct {
        const char* rule;
        Rgb first;
        Rgb below;
        int expectedHeight;
    } cases[] = {
        {"rows within a distance of 6 go", {255, 255, 255}, {253, 253, 253}, 2},
        {"a row at a distance of 7 stays", {255, 255, 255}, {253, 253, 252}, 6},
        {"the first pixel, not white, is the reference", {40, 80, 120}, {42, 78, 121}, 2},
    };
    for (const auto& c : cases) {
        DocumentCanvas canvas;
        canvas.width = 3;
        canvas.height = 6;
        canvas.rgb.resize(3 * 6 * 3);
        // i counts pixels, so the first three, i < 3, make the top row of the 3-pixel-wide canvas,
        // and the other five rows take the second colour.
        for (int i = 0; i < 18; ++i)
            for (int k = 0; k < 3; ++k)
                canvas.rgb[i * 3 + k] = static_cast<uint8_t>(i < 3 ? c.first[k] : c.below[k]);
        trimCanvasBottom(canvas);
        EXPECT_EQ(canvas.height, c.expectedHeight) << c.rule;
        // The buffer shrinks with the height: 3 pixels × the height × 3 bytes.
        EXPECT_EQ(canvas.rgb.size(), static_cast<size_t>(3 * c.expectedHeight * 3)) << c.rule;
    }
}

// With a 10-pixel margin and a 30-pixel box the content ends at row 40. A 1000-pixel box is cut at
// the canvas's 300 rows. When the black box starts at row 0, the first pixel is black, so the
// all-black canvas counts as empty and keeps two rows.
TEST_F(DocumentRendererTest, TheCanvasIsTrimmedToItsContentAndCutAtItsHeight)
{
    const struct {
        const char* rule;
        const char* body;
        const char* style;
        int expectedHeight;
    } cases[] = {
        {"white below the content is trimmed",
         "<div style=\"margin-top: 10px; height: 30px; background-color: black\"></div>", "", 40},
        {"an empty document keeps two rows", "", "", 2},
        {"a uniform coloured background is trimmed too",
         "<div style=\"margin-top: 10px; height: 30px; background-color: black\"></div>",
         "body { background-color: #f6f6f6; }", 40},
        {"a document taller than the canvas is cut at the canvas",
         "<div style=\"margin-top: 10px; height: 1000px; background-color: black\"></div>", "", 300},
        {"the first pixel is the background: a canvas all of its colour keeps two rows",
         "<div style=\"height: 1000px; background-color: black\"></div>", "", 2},
    };
    for (const auto& c : cases) {
        const std::optional<DocumentCanvas> canvas = renderBody(c.body, 200, 300, c.style);
        ASSERT_TRUE(canvas) << c.rule;
        EXPECT_EQ(canvas->width, 200) << c.rule;
        EXPECT_EQ(canvas->height, c.expectedHeight) << c.rule;
        // The last kept row must be the bottom of the black box, read at x 199 so the box is seen
        // to run the full 200-pixel width.
        if (c.expectedHeight > 2 && c.expectedHeight < 300)
            EXPECT_TRUE(near(at(*canvas, 199, c.expectedHeight - 1), {0, 0, 0}, 0)) << c.rule;
        if (c.expectedHeight == 300)
            EXPECT_TRUE(near(at(*canvas, 199, c.expectedHeight - 1), {0, 0, 0}, 0)) << c.rule;
    }
}

// The clip runs from x -50 to 150 and from y 250 to 350; cut to the 300 × 300 canvas it keeps x 0
// to 149 and y 250 to 299. Red must fill that region and stop at x 150 and above y 250.
TEST_F(DocumentRendererTest, AClipRegionPartlyOutsideTheCanvasIsCutToTheCanvas)
{
    // A clipping box reaching 50 pixels past the left edge and 50 below the bottom, holding a larger red box.
    const std::optional<DocumentCanvas> canvas = renderBody(
        "<div style=\"position: absolute; left: -50px; top: 250px; width: 200px; height: 100px; overflow: hidden\">"
        "<div style=\"width: 400px; height: 300px; background-color: red\"></div></div>",
        300, 300);
    ASSERT_TRUE(canvas);
    ASSERT_EQ(canvas->height, 300);
    EXPECT_TRUE(near(at(*canvas, 0, 250), {255, 0, 0}, 0));
    EXPECT_TRUE(near(at(*canvas, 149, 299), {255, 0, 0}, 0));
    EXPECT_TRUE(near(at(*canvas, 150, 260), {255, 255, 255}, 0)) << "the inner box spills past its clip";
    EXPECT_TRUE(near(at(*canvas, 10, 249), {255, 255, 255}, 0));

    // The same arithmetic, nested, on the container.
    DocumentImages images;
    // Fonts made from no files give a context, which is all the container needs for clip
    // arithmetic.
    DocumentFonts fonts({});
    DocumentContainer container(fonts.context(), images);
    container.setCanvasSize(300, 300);
    const litehtml::border_radiuses square;
    // Clips stack up, and each one is intersected with the canvas and with the clips under it:
    // (-50, 250, 200, 100) on 300 × 300 gives (0, 250, 150, 50).
    container.set_clip(litehtml::position(-50, 250, 200, 100), square, true, true);
    EXPECT_EQ(box(container.clipRect()), (Box{0, 250, 150, 50}));
    // x 100 to 600 against 0 to 150 leaves 100 to 150; y 0 to 270 against 250 to 300 leaves 250 to
    // 270; so the clip is (100, 250, 50, 20).
    container.set_clip(litehtml::position(100, 0, 500, 270), square, true, true);
    EXPECT_EQ(box(container.clipRect()), (Box{100, 250, 50, 20}));
    // With x not valid, only y 0 to 10 applies; against 250 to 270 nothing is left, so the height
    // becomes 0 and x keeps 100 and 50.
    container.set_clip(litehtml::position(400, 0, 10, 10), square, false, true);
    EXPECT_EQ(box(container.clipRect()), (Box{100, 250, 50, 0})) << "only its height limits a clip without x";
    // Two removals undo the last two clips and bring back the first.
    container.del_clip();
    container.del_clip();
    EXPECT_EQ(box(container.clipRect()), (Box{0, 250, 150, 50}));
    // The fourth removal has no clip left to take, and the clip is again the whole canvas.
    container.del_clip();
    container.del_clip();
    EXPECT_EQ(box(container.clipRect()), (Box{0, 0, 300, 300}));
}

// Expected values come from colour × alpha + under × (1 − alpha): 0.5 red over white gives 127.5 →
// 128 for green and blue; 0.25 black over white gives 191.25 → 191.
TEST_F(DocumentRendererTest, TranslucentColourIsBlendedOncePerPixelAlsoWhereShapesMeet)
{
    const struct {
        const char* colour;
        Rgb under;
        Rgb expected;
    } blends[] = {
        {"rgba(255, 0, 0, 0.5)", {255, 255, 255}, {255, 128, 128}},
        {"rgba(0, 0, 0, 0.25)", {255, 255, 255}, {191, 191, 191}},
        {"rgba(255, 255, 255, 0.5)", {0, 0, 0}, {128, 128, 128}},
        {"rgb(10, 200, 30)", {0, 0, 0}, {10, 200, 30}},
    };
    for (const auto& b : blends) {
        const std::string under = "rgb(" + std::to_string(b.under[0]) + "," + std::to_string(b.under[1]) + "," +
                                  std::to_string(b.under[2]) + ")";
        // Two boxes side by side and a translucent border around a third: seams and corners show double blending.
        const std::optional<DocumentCanvas> canvas = renderBody(
            "<div style=\"background-color: " + under + "; height: 200px\">"
            "<div style=\"float: left; width: 50px; height: 40px; background-color: " + b.colour + "\"></div>"
            "<div style=\"float: left; width: 50px; height: 40px; background-color: " + b.colour + "\"></div>"
            "<div style=\"clear: both; width: 80px; height: 80px; border: 10px solid " + b.colour + "\"></div></div>",
            200, 200);
        ASSERT_TRUE(canvas) << b.colour;
        // Row 20 crosses both floated boxes from x 0 to 99, including the seam at x 49/50, where a
        // second blend would show a darker or lighter pixel.
        for (int x = 0; x < 100; ++x)
            ASSERT_TRUE(near(at(*canvas, x, 20), b.expected, 1)) << b.colour << " at x " << x;
        // The floats end at x 99, so x 100 must show the colour underneath, exactly.
        EXPECT_TRUE(near(at(*canvas, 100, 20), b.under, 0)) << b.colour;
        // The bordered box starts at y 40 and spans 100 × 100 (80 plus two 10-pixel borders).
        // These are its top-left corner, top edge, left edge, bottom-right corner and right edge.
        for (const auto& [x, y] : {std::pair{2, 42}, std::pair{50, 42}, std::pair{2, 90}, std::pair{97, 137},
                                   std::pair{97, 90}})
            EXPECT_TRUE(near(at(*canvas, x, y), b.expected, 1)) << b.colour << " border at " << x << ", " << y;
        EXPECT_TRUE(near(at(*canvas, 50, 90), b.under, 0)) << b.colour << " inside the border";
    }
}

// The icon's pixel (x, y) over white, from FreeImage's reading of the file: premultiplied colour plus what the
// transparency lets through.
class IconPixels {
public:
    // The copy converted to 32 bits is a new bitmap, so the loaded one is freed and only the copy
    // is kept, which lets texel() read four bytes per pixel.
    IconPixels()
    {
        FIBITMAP* loaded = FreeImage_Load(FIF_PNG, kIcon.c_str(), 0);
        mImage = FreeImage_ConvertTo32Bits(loaded);
        FreeImage_Unload(loaded);
        mWidth = static_cast<int>(FreeImage_GetWidth(mImage));
        mHeight = static_cast<int>(FreeImage_GetHeight(mImage));
    }
    ~IconPixels() { FreeImage_Unload(mImage); }

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Premultiplied R, G, B and alpha of a texel, the edge texel beyond the edge.
    std::array<double, 4> texel(int x, int y) const
    {
        x = std::clamp(x, 0, mWidth - 1);
        y = std::clamp(y, 0, mHeight - 1);
        // FreeImage stores scan lines from the bottom up, so row y from the top is scan line
        // height − 1 − y.
        const BYTE* p = FreeImage_GetScanLine(mImage, mHeight - 1 - y) + x * 4;
        const double a = p[FI_RGBA_ALPHA];
        return {p[FI_RGBA_RED] * a / 255, p[FI_RGBA_GREEN] * a / 255, p[FI_RGBA_BLUE] * a / 255, a};
    }

    // The picture shown `scale` times its size, sampled bilinearly between texel centres, over white.
    Rgb shown(int x, int y, int scale) const
    {
        // Maps the centre of the shown pixel back into texel space. At scale 4, x 0 gives 0.5 / 4
        // − 0.5 = −0.375, so x0 is −1 (clamped to texel 0) and fx is 0.625; edge texels are
        // repeated.
        const double sx = (x + 0.5) / scale - 0.5, sy = (y + 0.5) / scale - 0.5;
        const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
        const double fx = sx - x0, fy = sy - y0;
        std::array<double, 4> mix{};
        for (int k = 0; k < 4; ++k)
            mix[k] = (texel(x0, y0)[k] * (1 - fx) + texel(x0 + 1, y0)[k] * fx) * (1 - fy) +
                     (texel(x0, y0 + 1)[k] * (1 - fx) + texel(x0 + 1, y0 + 1)[k] * fx) * fy;
        // Over white, premultiplied colour plus 255 − alpha is what shows: a texel of alpha 0
        // gives 255.
        return {static_cast<int>(std::lround(mix[0] + 255 - mix[3])),
                static_cast<int>(std::lround(mix[1] + 255 - mix[3])),
                static_cast<int>(std::lround(mix[2] + 255 - mix[3]))};
    }

private:
    FIBITMAP* mImage = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

TEST_F(DocumentRendererTest, PicturesAreDrawnAsTheyAreAndScaledBilinearly)
{
    const IconPixels icon;
    ASSERT_EQ(icon.width(), 48);
    for (const int scale : {1, 4}) {
        const int size = icon.width() * scale;
        // At scale 1 the picture is 48 pixels and at scale 4 it is 192. The black bar below keeps
        // the canvas from being trimmed into the picture when its lower rows match the first
        // pixel's colour.
        const std::optional<DocumentCanvas> canvas =
            renderBody("<img src=\"ZemoraIcon.png\" style=\"width: " + std::to_string(size) + "px; height: " +
                           std::to_string(size) + "px; display: block\"/><div style=\"height: 2px; "
                           "background-color: black\"></div>",
                       400, 400);
        ASSERT_TRUE(canvas);
        int checked = 0;
        // Every fifth column of every third row is checked: 16 × 10 = 160 pixels at scale 1 and 64
        // × 39 = 2496 at scale 4. Scaling is allowed 3 levels of difference and the unscaled
        // picture 1.
        for (int y = 0; y < size; y += 3)
            for (int x = 0; x < size; x += 5, ++checked)
                ASSERT_TRUE(near(at(*canvas, x, y), icon.shown(x, y, scale), scale == 1 ? 1 : 3))
                    << "scale " << scale << " at " << x << ", " << y;
        EXPECT_GT(checked, 100);
    }
}

// A flat 8 x 8 PNG of one colour.
void writeFlatPng(const std::string& path, uint8_t r, uint8_t g, uint8_t b)
{
    FIBITMAP* bitmap = FreeImage_Allocate(8, 8, 24);
    // The initialiser gives blue first, following the member order of RGBQUAD; the last member is
    // unused in a 24-bit image.
    RGBQUAD colour{b, g, r, 0};
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x)
            FreeImage_SetPixelColor(bitmap, x, y, &colour);
    // A failed save ends only this helper; the test goes on and fails at its pixel checks.
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0));
    FreeImage_Unload(bitmap);
}

TEST_F(DocumentRendererTest, PicturesAreKeptBetweenRenderingsUntilTheirFileChanges)
{
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test runs running at the same time out of each
    // other's files.
    const fs::path folder = fs::temp_directory_path() / ("zemora-document-pictures-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string picture = (folder / "flat.png").string();
    // Pictures resolve against the temporary folder, and the trailing slash lets "flat.png" be
    // joined to it.
    const auto show = [&] {
        return mRenderer.render("<rml><head><style>body { margin: 0; }</style></head><body><img src=\"flat.png\" "
                                "style=\"width: 40px; height: 40px; display: block\"/></body></rml>",
                                100, 100, folder.string() + "/", false);
    };
    writeFlatPng(picture, 255, 0, 0);
    std::optional<DocumentCanvas> canvas = show();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(near(at(*canvas, 20, 20), {255, 0, 0}, 2)) << "the picture as first read";

    // The same file once more: the kept picture; then the file is replaced, with a later time of change.
    canvas = show();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(near(at(*canvas, 20, 20), {255, 0, 0}, 2));
    writeFlatPng(picture, 0, 0, 255);
    // The new file's time is pushed 2 seconds later, so it cannot carry the same time of change as
    // the first write.
    fs::last_write_time(picture, fs::last_write_time(picture) + std::chrono::seconds(2));
    canvas = show();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(near(at(*canvas, 20, 20), {0, 0, 255}, 2)) << "a picture changed on disk is read again";

    // A picture that went missing is not shown from memory.
    fs::remove(picture);
    canvas = show();
    ASSERT_TRUE(canvas);
    // With the file gone, the box shows the white page at (20, 20).
    EXPECT_TRUE(near(at(*canvas, 20, 20), {255, 255, 255}, 2)) << "a removed picture is no longer shown";
    fs::remove_all(folder);
}

TEST_F(DocumentRendererTest, AMissingPictureIsLoggedAndTheRestIsShown)
{
    const struct {
        const char* src;
        const char* logged;
    } cases[] = {
        {"missing.png", "/content/media/icons/missing.png\" cannot be read"},
        {"../../../CMakeLists.txt", "/CMakeLists.txt\" cannot be read"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const std::optional<DocumentCanvas> canvas = renderBody(
            std::string("<img src=\"") + c.src + "\"/><div style=\"height: 20px; background-color: black\"></div>",
            100, 100);
        ASSERT_TRUE(canvas) << c.src;
        EXPECT_TRUE(log.contains(c.logged)) << c.src;
        // The 20-pixel black bar is still drawn after the failed picture, and trimming ends the
        // canvas at its bottom row.
        EXPECT_GE(canvas->height, 20) << c.src;
        EXPECT_TRUE(near(at(*canvas, 50, canvas->height - 1), {0, 0, 0}, 0)) << c.src;
    }
}

TEST_F(DocumentRendererTest, BadDocumentsYieldNothingOrWhatTheyCanWithALogLine)
{
    // Opens 100000 divs and never closes them; the renderer still shows it and logs that it was
    // flattened.
    std::string deep = "<rml><body>";
    for (int i = 0; i < 100000; ++i)
        deep += "<div style=\"padding-left: 1px\">";
    deep += "x</body></rml>";
    const struct {
        const char* fault;
        std::string document;
        int width;
        bool shown;
        const char* logged;
    } cases[] = {
        {"a file that is not a document", ZEMORA_SOURCE_DIR "/CMakeLists.txt", 100, false,
         "does not begin with <rml>"},
        {"text not beginning with <rml> is a file name", "<html><body>a</body></html>", 100, false,
         "cannot be read"},
        {"a file that does not exist", "/nonexistent/notes_a.rml", 100, false, "cannot be read"},
        {"a folder", ZEMORA_SOURCE_DIR, 100, false, "cannot be read"},
        {"no width", "<rml><body>a</body></rml>", 0, false, "cannot be rendered at 0 x 100"},
        {"an element left open", "<rml><body><f6 style=\"height: 10px; background-color: red\">a", 100, true,
         "<f6> is never closed"},
        {"a cut tag", "<rml><body><p>a</p><img src=\"x", 100, true, "is never closed"},
        {"invalid UTF-8", "<rml><body>\xff\xfe\xc3(a\xe2\x82</body></rml>", 100, true,
         "5 bytes that are not UTF-8"},
        {"nesting deeper than any document", deep, 100, true, "flattened"},
        {"an absurd font size", "<rml><body><p style=\"font-size: 100000000px\">big</p></body></rml>", 100, true,
         nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // Text that does not start with <rml> is taken as a file name: the CMakeLists path is read
        // and rejected for its content, while "<html>…" and the folder cannot be read at all. A
        // width of 0 gives no canvas. Where logged is nullptr, only the outcome is checked.
        const std::optional<DocumentCanvas> canvas = mRenderer.render(c.document, c.width, 100, "", false);
        EXPECT_EQ(canvas.has_value(), c.shown) << c.fault;
        if (c.logged)
            EXPECT_TRUE(log.contains(c.logged)) << c.fault;
    }
}

TEST_F(DocumentRendererTest, CustomElementsAreBlocksOrInlineBlocksWithoutAStyleSheet)
{
    // Line height and font size 0 leave no line space, so the inline blocks fill rows 40 to 59
    // exactly.
    const std::optional<DocumentCanvas> canvas =
        renderBody("<f6 style=\"height: 20px; background-color: #00ff00\"></f6>"
                   "<ans_row style=\"height: 20px; background-color: #0000ff\"></ans_row>"
                   "<topic1 style=\"width: 100px; height: 20px; background-color: #ff0000\"></topic1>"
                   "<detail style=\"width: 100px; height: 20px; background-color: #000000\"></detail>",
                   300, 300, "body { line-height: 0; font-size: 0; }");
    ASSERT_TRUE(canvas);
    // Blocks run the whole width, one below the other; inline blocks sit side by side.
    EXPECT_TRUE(near(at(*canvas, 299, 10), {0, 255, 0}, 0));
    EXPECT_TRUE(near(at(*canvas, 299, 30), {0, 0, 255}, 0));
    EXPECT_TRUE(near(at(*canvas, 50, 50), {255, 0, 0}, 0));
    EXPECT_TRUE(near(at(*canvas, 150, 50), {0, 0, 0}, 0));
    EXPECT_TRUE(near(at(*canvas, 250, 50), {255, 255, 255}, 0));
}

TEST_F(DocumentRendererTest, TheTranslatedTextIsWhatIsLaidOut)
{
    // The table turns one short word into a long text, so the translated rendering is plainly
    // taller.
    mText.mTable = {{"Scoring", "Scoring scoring scoring scoring scoring scoring scoring scoring scoring"}};
    const std::string body = "<p style=\"font-size: 20px\">Scoring</p>";
    const std::optional<DocumentCanvas> untranslated =
        mRenderer.render("<rml><body>" + body + "</body></rml>", 200, 400, "", false);
    // The untranslated rendering is recorded as "disabled" and then "prepare".
    ASSERT_EQ(mText.mCalls, (std::vector<std::string>{"disabled", "prepare"}));
    const std::optional<DocumentCanvas> translated =
        mRenderer.render("<rml><body>" + body + "</body></rml>", 200, 400, "", true);
    ASSERT_TRUE(untranslated && translated);
    // Both renderings hand the source word "Scoring" to the text object, once each.
    EXPECT_EQ(mText.mTexts, (std::vector<std::string>{"Scoring", "Scoring"}));
    // The translation wraps to several lines at 200 pixels; the English word fits on one.
    EXPECT_GT(translated->height, untranslated->height * 3);
}

TEST(DocumentFonts, ChineseTextHasGlyphsAndAMissingFontFallsBackWithALogLine)
{
    const struct {
        std::vector<std::string> files;
        const char* logged;
    } cases[] = {
        {{kFontRegular, kFontBold}, nullptr},
        {{"/nonexistent/NotoSansCJKsc-Regular.otf"},
         "document font \"/nonexistent/NotoSansCJKsc-Regular.otf\" is missing"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const DocumentFonts fonts(c.files);
        // The message is built only when the expectation fails, when lines() is not empty, so
        // front() always has a line to give.
        if (c.logged)
            EXPECT_TRUE(log.contains(c.logged));
        else
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        PangoLayout* layout = pango_layout_new(fonts.context());
        PangoFontDescription* description = pango_font_description_from_string(kDocumentFontFamily);
        // Pango sizes are in Pango units, so 18 pixels is 18 × PANGO_SCALE.
        pango_font_description_set_absolute_size(description, 18 * PANGO_SCALE);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_text(layout, "气道内的定位 Orientation", -1);
        // Even with the font file missing, every character, Chinese included, must have a glyph
        // and the line must be more than 150 pixels of ink.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout, &ink, nullptr);
        EXPECT_GT(ink.width, 150);
        pango_font_description_free(description);
        g_object_unref(layout);
    }
}

TEST(DocumentLineBreaks, TextWithoutSpacesBreaksBetweenCharactersButNotBeforeClosingPunctuation)
{
    const struct {
        const char* text;
        // Chinese text breaks between characters. Closing marks such as 。, ） and ” stay with the
        // character before them, opening marks such as （ and “ stay with the one after, and "90%"
        // stays whole. The zero-width space splits "long" from "word" without giving a space
        // piece.
        std::vector<std::string> pieces; // words, and " " for a space
    } cases[] = {
        {"two words", {"two", " ", "words"}},
        {"气道内", {"气", "道", "内"}},
        {"主隆突。您", {"主", "隆", "突。", "您"}},
        {"向上（向前）弯曲", {"向", "上", "（向", "前）", "弯", "曲"}},
        {"以“未完成”结束", {"以", "“未", "完", "成”", "结", "束"}},
        {"低于90%时", {"低", "于", "90%", "时"}},
        {"V字形", {"V", "字", "形"}},
        {"long\xE2\x80\x8Bword", {"long", "word"}},
    };
    DocumentImages images;
    DocumentFonts fonts({});
    // A container on a font context made from no files is enough for splitting text.
    DocumentContainer container(fonts.context(), images);
    for (const auto& c : cases) {
        std::vector<std::string> pieces;
        container.split_text(
            c.text, [&](const char* word) { pieces.push_back(word); },
            [&](const char* space) { pieces.push_back(space); });
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

} // namespace
} // namespace zemora
