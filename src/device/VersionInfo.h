#pragma once
#include <string>
#include <tuple>

namespace zemora {

// A firmware or hardware version; compared by (major, minor, patch, build), the suffix is display only.
struct VersionInfo {
    int major = 0, minor = 0, patch = 0, build = 0;
    std::string suffix;

    bool operator==(const VersionInfo& o) const { return key() == o.key(); }
    bool operator!=(const VersionInfo& o) const { return !(*this == o); }
    bool operator<(const VersionInfo& o) const { return key() < o.key(); }

private:
    std::tuple<int, int, int, int> key() const { return {major, minor, patch, build}; }
};

// The only firmware whose optical sensor needs the tuning at connect.
inline const VersionInfo kTuningFirmware{1, 2, 0, 12551, ""};

} // namespace zemora
