#include "app/LoadingSteps.h"

#include <cstdio>

namespace zemora {
namespace {

// The three milliseconds keep the ratios finite when steps share a time stamp.
constexpr double kPaddingMs = 3.0;
constexpr double kDetailedLogAfterMs = 5000.0;

} // namespace

float LoadingSteps::add(double timeMs, float weight, const std::string& name, const std::string& detail)
{
    mSteps.push_back({timeMs, weight, name, detail});
    const float shown = mProgress;
    mProgress = 1.0f - (1.0f - mProgress) * (1.0f - weight);
    return shown;
}

std::vector<std::string> LoadingSteps::timingLog() const
{
    std::vector<std::string> lines;
    if (mSteps.empty())
        return lines;
    const double last = mSteps.back().timeMs;
    const double total = last - mSteps.front().timeMs + kPaddingMs;
    char text[512];
    std::snprintf(text, sizeof text, "LoadingBar took %0.1fs\n", total / 1000.0);
    lines.push_back(text);
    if (total <= kDetailedLogAfterMs || mSteps.size() < 2)
        return lines;
    for (size_t i = 0; i + 1 < mSteps.size(); ++i) {
        const LoadingStep& step = mSteps[i];
        const double duration = mSteps[i + 1].timeMs - step.timeMs;
        std::snprintf(text, sizeof text, "%3dms: %0.4ff, \"%s\" (%s) (%0.4f)\n", static_cast<int>(duration),
                      duration / (last - step.timeMs + kPaddingMs), step.detail.c_str(), step.name.c_str(),
                      step.weight);
        lines.push_back(text);
    }
    return lines;
}

} // namespace zemora
