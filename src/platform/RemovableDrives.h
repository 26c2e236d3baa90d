#pragma once
// The USB drives a report can be saved on: the mounted file systems whose block device is removable (its
// "removable" attribute is 1) or sits on a hot-pluggable bus (an ancestor device whose "removable" attribute reads
// "removable", as USB ports report). Found from the mount table and sysfs; both roots can be replaced so tests
// run this code on fixture trees.
#include <string>
#include <vector>

namespace zemora {

struct DriveSearchRoots {
    std::string mountInfo = "/proc/self/mountinfo";
    std::string sys = "/sys";
};

// Fills `mountPoints` with the writable removable file systems, each device once (the first place it is
// mounted), in mount-table order. Read-only mounts are left out (a report cannot be written there) with a log
// line. False, with a log line and an empty list, when the mount table cannot be read.
bool listRemovableDrives(std::vector<std::string>& mountPoints, const DriveSearchRoots& roots = {});

} // namespace zemora
