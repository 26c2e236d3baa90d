// Re-translating the whole loaded window tree after a language change: the staged root layout with its schemes
// and fonts on the GUI library's null renderer, the German and English tables of the staged installation, and
// one switch of the table followed by the tree translation per run (alternately to German and back).
#include "BenchFigure.h"
#include "ui/WindowTranslation.h"
#include "ui/localization/Translate.h"
#include "ui/localization/TranslationLoader.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

#include <cstdio>
#include <cstdlib>

namespace zemora::bench {
namespace {

const std::string kMedia = ZEMORA_STAGE_DIR "/media/";

CEGUI::Window* loadLayout()
{
    // The library's log would otherwise be written into the working folder.
    (new CEGUI::DefaultLogger())->setLogFilename("/dev/null");
    // The layout's pictures include a PPM, which the library's default codec cannot read.
    CEGUI::System::setDefaultImageCodecName("FreeImageImageCodec");
    CEGUI::NullRenderer::bootstrapSystem();
    auto* resources = static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
    resources->setResourceGroupDirectory("gui", kMedia + "gui/");
    CEGUI::ImageManager::setImagesetDefaultResourceGroup("gui");
    CEGUI::Font::setDefaultResourceGroup("gui");
    CEGUI::Scheme::setDefaultResourceGroup("gui");
    CEGUI::WidgetLookManager::setDefaultResourceGroup("gui");
    CEGUI::WindowManager::setDefaultResourceGroup("gui");
    for (const char* scheme : {"Velmor.scheme", "TaharezLookSkin.scheme", "Square.scheme"})
        CEGUI::SchemeManager::getSingleton().createFromFile(scheme);
    CEGUI::FontManager::getSingleton().createFromFile("bodyFontC.font");
    CEGUI::System::getSingleton().getDefaultGUIContext().setDefaultFont("bodyFontC");
    CEGUI::Window* root = CEGUI::WindowManager::getSingleton().loadLayoutFromFile("Velmor.layout");
    CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(root);
    return root;
}

const bool tree = registerBenchFigure("translate_tree_ms", "ms", [] {
    CEGUI::Window* root = nullptr;
    try {
        root = loadLayout();
    } catch (const CEGUI::Exception& e) {
        std::fprintf(stderr, "the staged layout cannot be loaded: %s\n", e.getMessage().c_str());
        std::exit(1);
    }
    const TranslationTable german = loadTranslationTable(kMedia + "translation/", "de", "DE");
    const TranslationTable english = loadTranslationTable(kMedia + "translation/", "en", "GB");
    if (german.empty()) {
        std::fprintf(stderr, "no German translations are staged\n");
        std::exit(1);
    }
    bool toGerman = true;
    const double ms = medianMilliseconds(41, [&] {
        setTranslations(toGerman ? german : english);
        translateAll(root);
        toGerman = !toGerman;
    });
    CEGUI::NullRenderer::destroySystem();
    delete CEGUI::Logger::getSingletonPtr();
    return ms;
});

} // namespace
} // namespace zemora::bench
