#pragma once
// The simulator's own release number and its text forms.
#include <string>

namespace zemora {

struct VersionRecord {
    int numbers[4];
    std::string suffix;
};

// 2.1.2.220923 with an empty suffix.
const VersionRecord& applicationVersion();

// Formats the first `components` parts (1 to 5; 5 appends the suffix to the four numbers). Values outside 1..5
// are clamped to that range.
std::string formatVersion(const VersionRecord& version, int components);

} // namespace zemora
