/*
 * Turns plain resource records into the listing's text: for each manager a header, one
 * tab-separated line per resource, then the manager's total in megabytes.
 */
#include "interaction/tools/ResourceUsage.h"

#include "device/Format.h"

namespace zemora {

const char* resourceStateText(int state)
{
    static const char* const kStates[] = {"Unloaded ", " Loading ", " LOADED  ", "Unloading", "Prepared ",
                                          "Preparing"};
    // Any index outside 0 to 5 gets the nine-character placeholder, so the columns stay aligned.
    return state >= 0 && state < 6 ? kStates[state] : "    ?    ";
}

std::string resourceUsageText(const std::vector<ResourceManagerRecord>& managers)
{
    std::string text;
    for (const ResourceManagerRecord& manager : managers) {
        text += formatText("\n\n%s\n----------\n", manager.type.c_str());
        double total = 0.0;
        for (const ResourceRecord& r : manager.resources) {
            text += formatText("%10lld\t(%s)\t%s\t%s\t%s\n", static_cast<long long>(r.bytes),
                               resourceStateText(r.state), r.name.c_str(), r.group.c_str(), r.origin.c_str());
            total += double(r.bytes);
        }
        // The byte total is divided by 1048576 (2^20); for example 3145728 bytes prints "3.0Mb".
        text += formatText("----------\n%.1fMb\n", total / 1048576.0);
    }
    return text;
}

} // namespace zemora
