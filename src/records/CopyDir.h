#pragma once
#include <string>

namespace zemora {

// Copies a folder tree into a destination that must not exist yet. Every failure is logged ("ERROR copyDir:
// ...") and gives false; nothing throws.
bool copyDir(const std::string& source, const std::string& destination);

} // namespace zemora
