#include "ui/ClipboardProvider.h"

#include "platform/Log.h"
#include "ui/localization/Utf8.h"

namespace zemora {

namespace {

const CEGUI::String kPlainText = "text/plain";

} // namespace

void ClipboardProvider::sendToClipboard(const CEGUI::String& mimeType, void* buffer, size_t size)
{
    if (mimeType != kPlainText || (!buffer && size > 0))
        return;
    mClipboard.setText(std::string(static_cast<const char*>(buffer), size));
}

void ClipboardProvider::retrieveFromClipboard(CEGUI::String& mimeType, void*& buffer, size_t& size)
{
    // The GUI library reads the outputs even when there is nothing to paste.
    mimeType.clear();
    buffer = nullptr;
    size = 0;
    const std::optional<std::string> text = mClipboard.text();
    if (!text)
        return;
    // The GUI library decodes pasted bytes without bounds checks.
    if (!isValidUtf8(*text)) {
        logMessage("Warning: the clipboard text is not valid UTF-8 and is not pasted");
        return;
    }
    mBuffer = *text;
    mimeType = kPlainText;
    buffer = mBuffer.data();
    size = mBuffer.size();
}

} // namespace zemora
