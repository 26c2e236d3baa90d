#pragma once
#include <string>

namespace zemora {

// The debugger output channel: standard error, written in one call so lines from threads do not interleave.
void debugOutput(const std::string& text);

} // namespace zemora
