/*
 * Maps render levels to their work (scope scale and material scheme), to and from quality folder
 * names and letters, and picks a level from measured frame times.
 */
#include "app/RenderLevel.h"

#include <algorithm>
#include <cmath>

namespace zemora {

RenderLevelWork renderLevelWork(int level)
{
    // Clamping first makes -1 act as low and 5 as high. The high level's empty scheme is mapped to
    // the engine default by its callers.
    switch (std::clamp(level, 0, kHighestRenderLevel)) {
    case kLowRenderLevel: return {0.6f, "Low"};
    case kMediumRenderLevel: return {0.8f, "Medium"};
    default: return {1.0f, ""};
    }
}

int renderLevelForFolder(const std::string& folder)
{
    if (folder == "Low")
        return kLowRenderLevel;
    if (folder == "Medium")
        return kMediumRenderLevel;
    return kHighRenderLevel;
}

const char* renderLevelLetter(int level)
{
    switch (std::clamp(level, 0, kHighestRenderLevel)) {
    case kLowRenderLevel: return "L";
    case kMediumRenderLevel: return "M";
    default: return "H";
    }
}

int chooseRenderLevel(const double (&frameMs)[kRenderLevelCount], double budgetMs)
{
    // Levels are tried from high down to 1. Level 0 is never tested because it is the answer when
    // none fits: times {9, 18, 25} with a budget of 20 give medium, and {30, NaN, 0} give low.
    for (int level = kHighestRenderLevel; level > 0; --level) {
        const double ms = frameMs[level];
        if (std::isfinite(ms) && ms > 0.0 && ms <= budgetMs)
            return level;
    }
    return kLowRenderLevel;
}

} // namespace zemora
