#include "ui/localization/DocumentTranslation.h"

#include "platform/DebugOutput.h"
#include "ui/localization/Utf8.h"

#include <cstdio>

namespace zemora {

namespace {

const std::string kLockOut = "[LOCALIZATION_LOCKOUT]";
const std::string kNormal = "[LOCALIZATION_NORMAL]";

void replaceAll(std::string& text, std::string_view from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

DocumentTranslation::DocumentTranslation(Translator translator) : mTranslator(std::move(translator)) {}

std::string DocumentTranslation::prepareDocument(const std::string& rml)
{
    static const std::string open = "<TRANSLATE>";
    static const std::string close = "</TRANSLATE>";
    std::string text = rml;
    size_t from = 0;
    for (;;) {
        const size_t start = text.find(open, from);
        if (start == std::string::npos)
            break;
        const size_t end = text.find(close, start + open.size());
        if (end == std::string::npos)
            break;
        const std::string inner = text.substr(start + open.size(), end - start - open.size());
        const std::string section = "<b>" + kLockOut + "</b>" + (mTranslateEnabled ? mTranslator(inner) : inner)
                                    + "<b>" + kNormal + "</b>";
        text.replace(start, end + close.size() - start, section);
        // Searching on after the section keeps a translation that itself holds the tag from being expanded again.
        from = start + section.size();
    }
    return text;
}

std::string DocumentTranslation::translateDocumentText(const std::string& text)
{
    for (std::uint32_t codePoint : decodeUtf8(text))
        if (codePoint > 31 && codePoint <= 0xFFFF)
            mBlocks.insert(codePoint >> 4);
    if (text == kLockOut) {
        mLockedOut = true;
        return {};
    }
    if (text == kNormal) {
        mLockedOut = false;
        return {};
    }
    std::string shown = mTranslateEnabled && !mLockedOut ? mTranslator(text) : text;
    replaceAll(shown, kZeroWidthSpace, "&zwsp;");
    return shown;
}

std::string DocumentTranslation::addFontCharset(const std::string& rml) const
{
    const size_t head = rml.find("</head>");
    if (head == std::string::npos) {
        debugOutput("Unable to find </head>\n");
        return rml;
    }
    std::string list;
    char block[16];
    for (std::uint32_t b : mBlocks) {
        std::snprintf(block, sizeof block, "U+%03x?", static_cast<unsigned>(b));
        list += (list.empty() ? "" : ",") + std::string(block);
    }
    std::string out = rml;
    out.insert(head, "<style>body{font-charset: " + list + ";}</style>");
    return out;
}

} // namespace zemora
