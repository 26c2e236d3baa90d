#pragma once
// printf-style formatting into a std::string, for the device layer's many fixed message formats.
#include <string>

namespace zemora {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace zemora
