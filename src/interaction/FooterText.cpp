/*
 * Builds the footer line by putting the version at the translation's first "%s" and adding the
 * handset text.
 */
#include "interaction/FooterText.h"

namespace zemora {

std::string footerVersionText(const ContentServices& services, const std::string& version,
                              const std::string& handsetText)
{
    std::string text = services.translate("Version %s");
    const std::size_t at = text.find("%s");
    // A translation without "%s" shows no version.
    if (at != std::string::npos)
        text.replace(at, 2, version);
    return text + handsetText;
}

} // namespace zemora
