#pragma once
#include <cstdint>

namespace zemora {

// Resident set size of this process in bytes (0 when it cannot be read).
uint64_t residentSetBytes();

} // namespace zemora
