#pragma once
// The GUI library's copy and paste on the system clipboard: plain text in UTF-8, any script.
#include "platform/TextClipboard.h"

#include <CEGUI/Clipboard.h>

#include <string>

namespace zemora {

class ClipboardProvider final : public CEGUI::NativeClipboardProvider {
public:
    explicit ClipboardProvider(TextClipboard& clipboard) : mClipboard(clipboard) {}

    void sendToClipboard(const CEGUI::String& mimeType, void* buffer, size_t size) override;
    // The buffer stays valid until the next call.
    void retrieveFromClipboard(CEGUI::String& mimeType, void*& buffer, size_t& size) override;

private:
    TextClipboard& mClipboard;
    std::string mBuffer;
};

} // namespace zemora
