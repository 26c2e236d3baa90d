#include "app/MemoryCheck.h"

#include "platform/Log.h"

namespace zemora {

std::string runMemoryCheck(const MemoryCheckHooks& hooks)
{
    const std::uint64_t before = hooks.workingSetBytes() >> 20;
    std::string line;
    if (before >= kUnloadLimitMb) {
        hooks.unloadUnused();
        const std::uint64_t after = hooks.workingSetBytes() >> 20;
        line = "Unload, was " + std::to_string(before) + "MB, now " + std::to_string(after) + "MB";
    } else {
        line = "Skipping unload..." + std::to_string(before) + "MB used";
    }
    logMessage(line);
    return line;
}

} // namespace zemora
