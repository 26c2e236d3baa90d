#pragma once
// The memory check after every scene teardown: unreferenced meshes and textures are released only once the
// working set has reached the limit, because reloading them costs the next lesson's loading time.
#include <cstdint>
#include <functional>
#include <string>

namespace zemora {

constexpr std::uint64_t kUnloadLimitMb = 900;

struct MemoryCheckHooks {
    std::function<std::uint64_t()> workingSetBytes; // the process's resident set in bytes
    std::function<void()> unloadUnused;             // releases unreferenced meshes and textures
};

// Runs the check, logs its line and returns it.
std::string runMemoryCheck(const MemoryCheckHooks& hooks);

} // namespace zemora
