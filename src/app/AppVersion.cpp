#include "app/AppVersion.h"

#include <algorithm>
#include <cstdio>

namespace zemora {

const VersionRecord& applicationVersion()
{
    static const VersionRecord version{{2, 1, 2, 220923}, ""};
    return version;
}

std::string formatVersion(const VersionRecord& v, int components)
{
    char text[128];
    const int* n = v.numbers;
    switch (std::clamp(components, 1, 5)) {
    case 1: std::snprintf(text, sizeof text, "%d", n[0]); break;
    case 2: std::snprintf(text, sizeof text, "%d.%d", n[0], n[1]); break;
    case 3: std::snprintf(text, sizeof text, "%d.%d.%d", n[0], n[1], n[2]); break;
    case 4: std::snprintf(text, sizeof text, "%d.%d.%d.%d", n[0], n[1], n[2], n[3]); break;
    default: std::snprintf(text, sizeof text, "%d.%d.%d.%d%s", n[0], n[1], n[2], n[3], v.suffix.c_str()); break;
    }
    return text;
}

} // namespace zemora
