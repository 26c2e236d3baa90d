// Feeds arbitrary bytes to the parameter parser and lays out whatever it accepts: neither may crash, and an
// accepted file must give a tree whose entries name root branches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AirwayParameters.h"
#include "AirwayTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zemora::airway::AirwayParameters parameters;
    std::string error;
    if (!zemora::airway::parseAirwayParameters(std::string(reinterpret_cast<const char*>(data), size), parameters,
                                               error))
        return 0;
    const zemora::airway::AirwayTree tree = zemora::airway::buildAirwayTree(parameters, 1);
    for (const zemora::airway::EntryPoint& entry : tree.mEntries)
        if (tree.mBranches[entry.mBranch].mParent >= 0)
            std::abort();
    return 0;
}
