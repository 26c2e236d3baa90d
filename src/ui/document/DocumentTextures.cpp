/*
 * Keeps one process-wide document renderer and turns its canvases into CEGUI textures and images.
 * prepare builds the renderer for a DocumentText, reusing it for the same object, and warms its
 * fonts. start also marks it usable, stop marks it unusable without freeing it, and release frees
 * it. renderDocument renders only while started, into a texture of the caller's name that it
 * creates or reuses. showDocument wraps that texture in a BasicImage of the same name and sets it
 * on a window.
 */
#include "ui/document/DocumentTextures.h"

#include "platform/Log.h"
#include "ui/document/DocumentFonts.h"
#include "ui/document/DocumentRenderer.h"

#include <CEGUI/BasicImage.h>
#include <CEGUI/Exceptions.h>
#include <CEGUI/ImageManager.h>
#include <CEGUI/Window.h>
#include <CEGUI/Renderer.h>
#include <CEGUI/System.h>
#include <CEGUI/Texture.h>

#include <memory>

namespace zemora {

namespace {

// Documents are rendered on the GUI's thread only, between start and stop.
struct KeptRenderer {
    std::unique_ptr<DocumentRenderer> renderer;
    // Compared by address only, to tell whether the kept renderer was built for the same object.
    const DocumentText* text = nullptr;
    bool started = false;
};

KeptRenderer& kept()
{
    // Built on first use and lives until the program ends.
    static KeptRenderer instance;
    return instance;
}

DocumentRenderer* renderer()
{
    return kept().started ? kept().renderer.get() : nullptr;
}

} // namespace

void prepareDocumentRenderer(DocumentText& text)
{
    KeptRenderer& k = kept();
    // A different DocumentText object replaces the renderer, and with it every kept picture and
    // surface.
    if (k.renderer && k.text == &text)
        return;
    k.renderer = std::make_unique<DocumentRenderer>(text, std::vector<std::string>{kDocumentFontRegular,
                                                                                   kDocumentFontBold});
    k.text = &text;
    // The fonts' files are opened at their first use: a line in both weights opens them now.
    k.renderer->render("<rml><body><p>Aa <b>Aa</b></p></body></rml>", 64, 64, "", false);
}

void startDocumentRenderer(DocumentText& text)
{
    prepareDocumentRenderer(text);
    kept().started = true;
}

void stopDocumentRenderer()
{
    // The renderer is kept, so a later start with the same text reuses it without warming the
    // fonts again.
    kept().started = false;
}

void releaseDocumentRenderer()
{
    KeptRenderer& k = kept();
    k.renderer.reset();
    k.text = nullptr;
    k.started = false;
}

CEGUI::Texture* renderDocument(const std::string& document, const std::string& textureName, int width, int height,
                               const std::string& baseUrl, bool translate)
{
    if (!renderer()) {
        logFormat("Error: the document renderer is not started; \"%s\" is not rendered", textureName.c_str());
        return nullptr;
    }
    const std::optional<DocumentCanvas> canvas = renderer()->render(document, width, height, baseUrl, translate);
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    // Without a canvas or a GUI renderer, no texture is created or changed.
    if (!canvas || !system || !system->getRenderer())
        return nullptr;
    try {
        CEGUI::Renderer& gui = *system->getRenderer();
        // A texture already defined under the name is overwritten, so everything holding it sees
        // the new picture.
        CEGUI::Texture& texture = gui.isTextureDefined(textureName) ? gui.getTexture(textureName)
                                                                    : gui.createTexture(textureName);
        // The size is the canvas's trimmed height, which may be less than the height asked for.
        texture.loadFromMemory(canvas->rgb.data(), CEGUI::Sizef(canvas->width, canvas->height),
                               CEGUI::Texture::PF_RGB);
        return &texture;
    } catch (const CEGUI::Exception& e) {
        logFormat("Error: the document texture \"%s\" cannot be made: %s", textureName.c_str(),
                  e.getMessage().c_str());
        return nullptr;
    }
}

bool showDocument(CEGUI::Window* window, const std::string& document, const std::string& textureName, int width,
                  int height, const std::string& baseUrl, bool translate)
{
    if (!window)
        return false;
    CEGUI::Texture* texture = renderDocument(document, textureName, width, height, baseUrl, translate);
    if (!texture) {
        // On failure the window's picture is cleared, so an earlier document does not stay on
        // screen.
        window->setProperty("Image", "");
        return false;
    }
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    auto& image = static_cast<CEGUI::BasicImage&>(images.isDefined(textureName) ? images.get(textureName)
                                                                                 : images.create("BasicImage", textureName));
    image.setTexture(texture);
    // The image area spans the whole texture at its original pixel size, with no scaling.
    image.setArea(CEGUI::Rectf(CEGUI::Vector2f(0, 0), texture->getOriginalDataSize()));
    image.setAutoScaled(CEGUI::ASM_Disabled);
    // The same image name with a new picture: set it again so the window redraws.
    window->setProperty("Image", "");
    window->setProperty("Image", textureName);
    return true;
}

} // namespace zemora
