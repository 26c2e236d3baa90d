#include "ui/GuiServices.h"

#include "platform/X11Clipboard.h"
#include "ui/document/DocumentTextures.h"
#include "ui/localization/Translate.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

std::unique_ptr<TextClipboard> systemClipboard(void* programDisplay)
{
    if (std::unique_ptr<X11Clipboard> x11 = X11Clipboard::open(programDisplay))
        return x11;
    return std::make_unique<MemoryClipboard>();
}

} // namespace

GuiServices::GuiServices(void* programDisplay, Localization::StoreChoice storeChoice)
    : mClipboard(systemClipboard(programDisplay)), mProvider(*mClipboard),
      mLocalization(kTranslationFolder, mLanguageView, std::move(storeChoice)),
      mDocumentText([](const std::string& text) { return translate(text); })
{
    CEGUI::System::getSingleton().getClipboard()->setNativeProvider(&mProvider);
    mLanguageView.connect(mLocalization);
    mLocalization.loadTranslations("en", "GB");
    mLocalization.loadLanguageList();
    // The document fonts load once here, not when the first notes or results are shown.
    prepareDocumentRenderer(mDocumentText);
}

GuiServices::~GuiServices()
{
    releaseDocumentRenderer();
    if (CEGUI::System* system = CEGUI::System::getSingletonPtr())
        system->getClipboard()->setNativeProvider(nullptr);
}

} // namespace zemora
