#include "ui/document/DocumentTextures.h"

#include "platform/Log.h"
#include "ui/document/DocumentFonts.h"
#include "ui/document/DocumentRenderer.h"

#include <CEGUI/Exceptions.h>
#include <CEGUI/Renderer.h>
#include <CEGUI/System.h>
#include <CEGUI/Texture.h>

#include <memory>

namespace zemora {

namespace {

// Documents are rendered on the GUI's thread only, between start and stop.
std::unique_ptr<DocumentRenderer>& renderer()
{
    static std::unique_ptr<DocumentRenderer> instance;
    return instance;
}

} // namespace

void startDocumentRenderer(DocumentText& text)
{
    renderer() = std::make_unique<DocumentRenderer>(text, std::vector<std::string>{kDocumentFontRegular,
                                                                                   kDocumentFontBold});
}

void stopDocumentRenderer()
{
    renderer().reset();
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
    if (!canvas || !system || !system->getRenderer())
        return nullptr;
    try {
        CEGUI::Renderer& gui = *system->getRenderer();
        CEGUI::Texture& texture = gui.isTextureDefined(textureName) ? gui.getTexture(textureName)
                                                                    : gui.createTexture(textureName);
        texture.loadFromMemory(canvas->rgb.data(), CEGUI::Sizef(canvas->width, canvas->height),
                               CEGUI::Texture::PF_RGB);
        return &texture;
    } catch (const CEGUI::Exception& e) {
        logFormat("Error: the document texture \"%s\" cannot be made: %s", textureName.c_str(),
                  e.getMessage().c_str());
        return nullptr;
    }
}

} // namespace zemora
