/*
 * Keeps each window's source text in a user string and shows its translation, writing to
 * TextOverride instead of the window text when the window has that property. setTextTranslated
 * stores the source and clears the exempt mark; setTextExempt only sets the mark. translateAll
 * walks the tree, takes a window's current text as its source the first time it meets the window,
 * and translates each window that is not marked.
 */
#include "ui/WindowTranslation.h"

#include "ui/localization/Translate.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {

const CEGUI::String kOriginal = "OriginalString";
const CEGUI::String kExempt = "Exempt";
const CEGUI::String kDeveloperText = "DeveloperText";
const CEGUI::String kTextOverride = "TextOverride";

CEGUI::String guiText(const std::string& text)
{
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
}

bool userFlag(const CEGUI::Window* window, const CEGUI::String& name)
{
    // A flag counts as set only when the user string exists and reads exactly "true"; the "false"
    // that setTextTranslated writes leaves it clear.
    return window->isUserStringDefined(name) && window->getUserString(name) == "true";
}

} // namespace

void setShownText(CEGUI::Window* window, const std::string& text)
{
    if (!window)
        return;
    const CEGUI::String shown = guiText(text);
    if (window->isPropertyPresent(kTextOverride)) {
        if (window->getProperty(kTextOverride) != shown)
            window->setProperty(kTextOverride, shown);
    } else if (window->getText() != shown) {
        window->setText(shown);
    }
}

void setTextTranslated(CEGUI::Window* window, const std::string& text)
{
    if (!window)
        return;
    window->setUserString(kExempt, "false");
    window->setUserString(kOriginal, guiText(text));
    setShownText(window, translate(text));
}

void setTextExempt(CEGUI::Window* window, const std::string& text)
{
    if (!window)
        return;
    window->setUserString(kExempt, "true");
    setShownText(window, text);
}

void translateAll(CEGUI::Window* window)
{
    if (!window || dynamic_cast<CEGUI::Combobox*>(window) || dynamic_cast<CEGUI::TabButton*>(window))
        return;
    for (size_t i = 0; i < window->getChildCount(); ++i)
        translateAll(window->getChildAtIdx(i));
    if (userFlag(window, kExempt) || userFlag(window, kDeveloperText))
        return;
    // The source is captured only once, so later passes start from the stored source rather than
    // from the translation now shown.
    if (!window->isUserStringDefined(kOriginal))
        window->setUserString(kOriginal, window->isPropertyPresent(kTextOverride) ? window->getProperty(kTextOverride)
                                                                                  : window->getText());
    setTextTranslated(window, window->getUserString(kOriginal).c_str());
}

} // namespace zemora
