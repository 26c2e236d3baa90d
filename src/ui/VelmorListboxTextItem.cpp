/*
 * Builds a CEGUI list entry whose shown text is translated when asked, or always when it is the
 * guest user's name, while the untranslated text stays readable through originalText.
 */
#include "ui/VelmorListboxTextItem.h"

#include "records/Users.h"
#include "ui/localization/Translate.h"

namespace zemora {

namespace {

CEGUI::String shownText(const std::string& text, bool translated)
{
    const std::string shown = translated || text == kGuestUserName ? translate(text) : text;
    // The cast hands the bytes to CEGUI as UTF-8, so translated text outside ASCII stays intact.
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(shown.c_str()));
}

} // namespace

VelmorListboxTextItem::VelmorListboxTextItem(const std::string& text, int id, bool translated)
    : CEGUI::ListboxTextItem(shownText(text, translated), static_cast<CEGUI::uint>(id)), mOriginalText(text)
{
    setTextColours(CEGUI::Colour(1.0f, 1.0f, 1.0f, 1.0f));
    setSelectionColours(CEGUI::Colour(0.25f, 0.27f, 0.29f, 1.0f));
}

VelmorListboxTextItem::~VelmorListboxTextItem() = default;

} // namespace zemora
