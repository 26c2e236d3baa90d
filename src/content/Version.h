// A release version "major.minor.patch.build" with an optional text suffix after the build number.
#pragma once

#include <string>

namespace zemora {

struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;
    int build = 0;
    std::string suffix;
};

// Reads "1.2.3.4rc": at most four dot-separated parts, each an integer; text after the fourth part's digits is the
// suffix. Missing parts stay 0.
Version parseVersion(const std::string& text);

}  // namespace zemora
