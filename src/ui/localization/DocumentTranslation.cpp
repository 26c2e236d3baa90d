/*
 * Works in two stages. prepareDocument replaces each TRANSLATE section of the raw document with
 * its translation, wrapped in bold lock-out and normal markers. translateDocumentText turns those
 * markers into empty text while flipping mLockedOut, so text between them passes untranslated;
 * this relies on the nodes arriving in document order.
 */
#include "ui/localization/DocumentTranslation.h"

#include "ui/localization/Utf8.h"


namespace zemora {

namespace {

const std::string kLockOut = "[LOCALIZATION_LOCKOUT]";
const std::string kNormal = "[LOCALIZATION_NORMAL]";

void replaceAll(std::string& text, std::string_view from, const std::string& to)
{
    // Searching resumes after the inserted text, so a replacement that itself contains `from` is
    // not replaced again.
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
        // An opening tag without a closing one, and everything after it, stays as written.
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
    // A marker is recognised only as the node's entire text, and it shows as nothing.
    if (text == kLockOut) {
        mLockedOut = true;
        return {};
    }
    if (text == kNormal) {
        mLockedOut = false;
        return {};
    }
    // With translation disabled or locked out the text passes unchanged, but zero-width spaces are
    // still written as the &zwsp; entity.
    std::string shown = mTranslateEnabled && !mLockedOut ? mTranslator(text) : text;
    replaceAll(shown, kZeroWidthSpace, "&zwsp;");
    return shown;
}

} // namespace zemora
