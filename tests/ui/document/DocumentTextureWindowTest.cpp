// Documents as GUI textures under the real GUI on the real render system: the texture holds the rendered
// document in its colours, trimmed to its content, and keeps its name when the document is rendered again.
#include "ui/document/DocumentText.h"
#include "ui/document/DocumentTextures.h"

#include "platform/LogCapture.h"

#include "../../app/StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Ogre/Texture.h>
#include <Ogre.h>
#include <OgreHardwarePixelBuffer.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zemora {
namespace {

// Three stripes under a white margin: red, green, blue, each 20 pixels high.
const char* const kStripes =
    "<rml><head><style>body { margin: 0; } div { height: 20px; }</style></head><body>"
    "<div style=\"height: 10px\"></div><div style=\"background-color: #ff0000\"></div>"
    "<div style=\"background-color: #00ff00\"></div><div style=\"background-color: #0000ff\"></div></body></rml>";

// The texture's pixels as the render system holds them, read back as bytes in R, G, B order.
class TexturePixels {
public:
    explicit TexturePixels(CEGUI::Texture& texture)
    {
        const Ogre::TexturePtr& ogre = static_cast<CEGUI::OgreTexture&>(texture).getOgreTexture();
        mWidth = static_cast<int>(ogre->getWidth());
        mBytes.resize(static_cast<size_t>(mWidth) * ogre->getHeight() * 3);
        ogre->getBuffer()->blitToMemory(
            Ogre::PixelBox(ogre->getWidth(), ogre->getHeight(), 1, Ogre::PF_BYTE_RGB, mBytes.data()));
    }
    std::array<int, 3> at(int x, int y) const
    {
        const uint8_t* p = mBytes.data() + (static_cast<size_t>(y) * mWidth + x) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    int mWidth = 0;
    std::vector<uint8_t> mBytes;
};

TEST(DocumentTextureWindow, ADocumentBecomesAGuiTextureInItsColours)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    VelmorApplication app;
    CEGUI::Renderer& gui = *CEGUI::System::getSingleton().getRenderer();
    UntranslatedDocumentText text;
    {
        LogCapture log;
        EXPECT_EQ(renderDocument(kStripes, "DocumentTest", 90, 200, "", false), nullptr);
        EXPECT_TRUE(log.contains("the document renderer is not started"));
    }

    startDocumentRenderer(text);
    CEGUI::Texture* texture = renderDocument(kStripes, "DocumentTest", 90, 200, "", false);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(gui.isTextureDefined("DocumentTest"));
    EXPECT_EQ(&gui.getTexture("DocumentTest"), texture);
    EXPECT_EQ(texture->getOriginalDataSize(), CEGUI::Sizef(90, 70));

    const TexturePixels pixels(*texture);
    const std::pair<int, std::array<int, 3>> rows[] = {
        {5, {255, 255, 255}}, {20, {255, 0, 0}}, {40, {0, 255, 0}}, {60, {0, 0, 255}}};
    for (const auto& [y, colour] : rows)
        for (const int x : {0, 45, 89})
            EXPECT_EQ(pixels.at(x, y), colour) << "at " << x << ", " << y;

    // Rendered again under the same name, the texture takes the new picture and size.
    CEGUI::Texture* again = renderDocument(kStripes, "DocumentTest", 40, 30, "", false);
    EXPECT_EQ(again, texture);
    EXPECT_EQ(texture->getOriginalDataSize(), CEGUI::Sizef(40, 30));
    {
        LogCapture log;
        EXPECT_EQ(renderDocument("<rml", "DocumentBroken", 40, 30, "", false), nullptr);
        EXPECT_FALSE(gui.isTextureDefined("DocumentBroken"));
        EXPECT_TRUE(log.contains("does not begin with <rml>") || log.contains("cannot be read"));
    }
    stopDocumentRenderer();
    EXPECT_EQ(renderDocument(kStripes, "DocumentTest", 90, 200, "", false), nullptr);
    gui.destroyTexture("DocumentTest");
}

// Shows the results test document in the program's own results dialog, lets the GUI draw a few frames and reads
// the window back: the document appears as rendered. The window's picture is kept in the build folder
// (tests/ui/document/document_results_window.png).
class ResultsDialogDriver : public Ogre::FrameListener {
public:
    explicit ResultsDialogDriver(VelmorApplication& app) : mApp(app) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames == 2) {
            CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
            CEGUI::Window* dialogs = root->getChild("Dialogs");
            CEGUI::Window* dialog = dialogs->getChild("SessionResults");
            dialogs->show();
            dialog->show();
            dialogs->moveToFront();
            mImageWindow = dialog->getChild("RocketImage");
            mImageWindow->setProperty("Image", "RocketImageSessionResults");
        }
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        if (mFrames == 6) {
            Ogre::RenderWindow& window = *mApp.window();
            width = static_cast<int>(window.getWidth());
            height = static_cast<int>(window.getHeight());
            rgb.resize(static_cast<size_t>(width) * height * 3);
            window.copyContentsToMemory(Ogre::Box(0, 0, width, height),
                                        Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGB, rgb.data()));
            window.writeContentsToFile(ZEMORA_BINARY_DIR "/tests/ui/document/document_results_window.png");
            imageArea = mImageWindow->getUnclippedOuterRect().get();
            visibleArea = mImageWindow->getOuterRectClipper();
            // Messages that stay on top of every dialog (a handset notice, say) cover part of it.
            CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
            for (size_t i = 0; i < root->getChildCount(); ++i) {
                CEGUI::Window* child = root->getChildAtIdx(i);
                if (child->isVisible() && child->isAlwaysOnTop())
                    coveredAreas.push_back(child->getUnclippedOuterRect().get());
            }
            mApp.requestQuit();
        }
        return true;
    }

    std::array<int, 3> at(int x, int y) const
    {
        const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    CEGUI::Rectf imageArea;
    CEGUI::Rectf visibleArea;
    std::vector<CEGUI::Rectf> coveredAreas;

    // The pixel shows the image window: inside its visible part and under no window kept on top.
    bool shows(int x, int y) const
    {
        const CEGUI::Vector2f centre(x + 0.5f, y + 0.5f);
        if (x >= width || y >= height || !visibleArea.isPointInRect(centre))
            return false;
        for (const CEGUI::Rectf& r : coveredAreas)
            if (r.isPointInRect(centre))
                return false;
        return true;
    }

private:
    VelmorApplication& mApp;
    CEGUI::Window* mImageWindow = nullptr;
    int mFrames = 0;
};

TEST(DocumentTextureWindow, TheResultsDialogShowsTheDocumentAsRendered)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    VelmorApplication app;
    UntranslatedDocumentText text;
    startDocumentRenderer(text);
    // The dialog's image area: 900 x 880 less its margins and buttons.
    CEGUI::Texture* texture = renderDocument(ZEMORA_SOURCE_DIR "/tests/ui/document/documents/results_en.rml",
                                             "RocketImageSessionResults", 880, 810, "../../media/", false);
    stopDocumentRenderer();
    ASSERT_NE(texture, nullptr);
    const CEGUI::Sizef size = texture->getOriginalDataSize();
    auto& image = static_cast<CEGUI::BasicImage&>(
        CEGUI::ImageManager::getSingleton().create("BasicImage", "RocketImageSessionResults"));
    image.setTexture(texture);
    image.setArea(CEGUI::Rectf(CEGUI::Vector2f(0, 0), size));

    ResultsDialogDriver driver(app);
    test::runWithListener(app, driver);
    ASSERT_FALSE(driver.rgb.empty());

    // Top aligned and centred in its area, at its own size: every shown pixel is the texture's.
    const TexturePixels pixels(*texture);
    const int left = static_cast<int>(driver.imageArea.left() + (driver.imageArea.getWidth() - size.d_width) / 2);
    const int top = static_cast<int>(driver.imageArea.top());
    int compared = 0, dark = 0;
    for (int y = 0; y < static_cast<int>(size.d_height); y += 7)
        for (int x = 0; x < static_cast<int>(size.d_width); x += 11) {
            if (!driver.shows(left + x, top + y))
                continue;
            const std::array<int, 3> expected = pixels.at(x, y);
            const std::array<int, 3> shown = driver.at(left + x, top + y);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(shown[c], expected[c], 8) << "at " << x << ", " << y;
            ++compared;
            dark += expected[0] < 100;
        }
    EXPECT_GT(compared, 2000);
    EXPECT_GT(dark, 20) << "the compared part of the document holds text";
    CEGUI::ImageManager::getSingleton().destroy("RocketImageSessionResults");
    CEGUI::System::getSingleton().getRenderer()->destroyTexture("RocketImageSessionResults");
}

} // namespace
} // namespace zemora
