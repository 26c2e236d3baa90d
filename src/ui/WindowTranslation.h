#pragma once
// Window texts in the trainee's language. A window remembers its English text in the user string
// "OriginalString", so the whole tree can be translated again after a language change; "Exempt" marks a text
// shown as written (names, numbers), "DeveloperText" a window that is never translated.
#include <string>

namespace CEGUI {
class Window;
} // namespace CEGUI

namespace zemora {

void setTextTranslated(CEGUI::Window* window, const std::string& text);
void setTextExempt(CEGUI::Window* window, const std::string& text);
// Through "TextOverride" when the window has it; only when the text differs.
void setShownText(CEGUI::Window* window, const std::string& text);
// Children first; combo boxes and tab buttons with their children are left to their owners.
void translateAll(CEGUI::Window* window);

} // namespace zemora
