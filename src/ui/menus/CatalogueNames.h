#pragma once
// The name a course or lesson folder is shown under: its last path element without the ordering number in
// front ("01_Orientation" → "Orientation") and with underscores as blanks.
#include <string>

namespace zemora {

std::string catalogueDisplayName(const std::string& folder);

} // namespace zemora
