#pragma once
// The listing of every loaded resource that Ctrl+Shift+R writes to "ResourceUsage.log": per resource manager its
// resources with size, state, name, group and origin, and the manager's total in megabytes.
#include <cstddef>
#include <string>
#include <vector>

namespace zemora {

struct ResourceRecord {
    std::size_t bytes = 0;
    int state = 0;  // the rendering library's loading state, 0 unloaded to 5 preparing
    std::string name;
    std::string group;
    std::string origin;
};

struct ResourceManagerRecord {
    std::string type;
    std::vector<ResourceRecord> resources;
};

// Nine characters each: "Unloaded ", " Loading ", " LOADED  ", "Unloading", "Prepared ", "Preparing"; an unknown
// state is "    ?    ".
const char* resourceStateText(int state);

std::string resourceUsageText(const std::vector<ResourceManagerRecord>& managers);

// The rendering library's managers as they stand now (thin layer).
std::vector<ResourceManagerRecord> currentResourceUsage();

// Writes the listing of the current resources to `path`; false, with a log line, when it cannot be written.
bool writeResourceUsage(const std::string& path);

} // namespace zemora
