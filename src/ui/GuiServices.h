#pragma once
// What the GUI offers for as long as the GUI system lives: copy and paste on the system clipboard (installed in
// the GUI system), and the trainee's language for the windows of the loaded layout, its selector and documents. Made after the root
// layout is set and destroyed before the GUI system.
#include "platform/TextClipboard.h"
#include "ui/CeguiLanguageView.h"
#include "ui/ClipboardProvider.h"
#include "ui/localization/DocumentTranslation.h"
#include "ui/localization/Localization.h"

#include <memory>

namespace zemora {

class GuiServices {
public:
    // `programDisplay` is the Xlib display of the program's window (null: the default display).
    GuiServices(void* programDisplay, Localization::StoreChoice storeChoice);
    ~GuiServices();
    GuiServices(const GuiServices&) = delete;
    GuiServices& operator=(const GuiServices&) = delete;

    Localization& localization() { return mLocalization; }
    TextClipboard& clipboard() { return *mClipboard; }
    // The language of documents (lesson notes, results) rendered for the GUI.
    DocumentTranslation& documentText() { return mDocumentText; }

private:
    std::unique_ptr<TextClipboard> mClipboard;
    ClipboardProvider mProvider;
    CeguiLanguageView mLanguageView;
    Localization mLocalization;
    DocumentTranslation mDocumentText;
};

} // namespace zemora
