// The menu footer's version line: the translated "Version %s" with the program's version, then the handset's
// versions while it is connected.
#pragma once

#include <string>

#include "content/ContentServices.h"

namespace zemora {

// The translation is text from a file, never a format string: only its first "%s" is replaced, so a translation
// with other or missing conversions cannot read past the arguments.
std::string footerVersionText(const ContentServices& services, const std::string& version,
                              const std::string& handsetText);

} // namespace zemora
