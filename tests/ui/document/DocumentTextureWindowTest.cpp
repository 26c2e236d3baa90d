// Documents as GUI textures under the real GUI on the real render system: the texture holds the rendered
// document in its colours, trimmed to its content, and keeps its name when the document is rendered again.
#include "ui/document/DocumentText.h"
#include "ui/document/DocumentTextures.h"

#include "platform/LogCapture.h"

#include "../../app/StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Ogre/Texture.h>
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

} // namespace
} // namespace zemora
