#include "app/WindowSettings.h"

#include "app/VideoMode.h"
#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace zemora {
namespace {

const ConfigOptionInfo* findOption(const RenderSystemInfo& system, const char* name)
{
    for (const ConfigOptionInfo& option : system.options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// The render systems write "Yes" and "No"; the file may say "true" or "1" as the rendering library accepts.
bool readYes(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "yes" || text == "true" || text == "1";
}

struct OfferedMode {
    VideoMode mode;
    const std::string* text;
};

std::vector<OfferedMode> offeredModes(const ConfigOptionInfo* option)
{
    std::vector<OfferedMode> result;
    if (option)
        for (const std::string& text : option->possibleValues) {
            VideoMode mode;
            if (parseVideoMode(text, mode) && mode.width > 0 && mode.height > 0)
                result.push_back({mode, &text});
        }
    return result;
}

// The offered mode closest in width plus height; the earlier one on a tie.
const OfferedMode& nearestMode(const std::vector<OfferedMode>& offered, const VideoMode& wanted)
{
    const OfferedMode* best = &offered.front();
    long bestDistance = -1;
    for (const OfferedMode& candidate : offered) {
        const long distance =
            std::labs(candidate.mode.width - wanted.width) + std::labs(candidate.mode.height - wanted.height);
        if (bestDistance < 0 || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    return *best;
}

bool fitsWindowed(const std::vector<OfferedMode>& offered, const VideoMode& wanted)
{
    if (wanted.width < kSmallestWindowWidth || wanted.height < kSmallestWindowHeight)
        return false;
    for (const OfferedMode& candidate : offered)
        if (wanted.width <= candidate.mode.width && wanted.height <= candidate.mode.height)
            return true;
    return false;
}

bool isOffered(const std::vector<OfferedMode>& offered, const VideoMode& wanted)
{
    for (const OfferedMode& candidate : offered)
        if (candidate.mode.width == wanted.width && candidate.mode.height == wanted.height)
            return true;
    return false;
}

void chooseSize(const RenderSystemInfo& system, WindowSettings& settings)
{
    const ConfigOptionInfo* modeOption = findOption(system, "Video Mode");
    const std::string requested = modeOption ? modeOption->currentValue : std::string();
    const std::vector<OfferedMode> offered = offeredModes(modeOption);
    if (offered.empty()) {
        logFormat("Warning: the render system \"%s\" offers no video modes; the window opens at %u x %u, windowed",
                  system.name.c_str(), kDefaultWindowWidth, kDefaultWindowHeight);
        settings.fullScreen = false;
        return;
    }
    VideoMode wanted;
    const bool readable = parseVideoMode(requested, wanted);
    const bool fits = readable && (settings.fullScreen ? isOffered(offered, wanted) : fitsWindowed(offered, wanted));
    if (!fits) {
        const OfferedMode& nearest = nearestMode(offered, readable ? wanted : VideoMode{kDefaultWindowWidth,
                                                                                       kDefaultWindowHeight});
        logFormat("Warning: the display does not offer the video mode \"%s\"%s; using the nearest offered mode "
                  "\"%s\"",
                  requested.c_str(), settings.fullScreen ? " in full screen" : " for a window",
                  nearest.text->c_str());
        wanted = nearest.mode;
    }
    settings.width = static_cast<unsigned int>(wanted.width);
    settings.height = static_cast<unsigned int>(wanted.height);
}

void chooseFsaa(const RenderSystemInfo& system, WindowSettings& settings)
{
    const ConfigOptionInfo* option = findOption(system, "FSAA");
    if (!option)
        return;
    settings.fsaa = option->currentValue;
    const std::vector<std::string>& levels = option->possibleValues;
    if (levels.empty() || std::find(levels.begin(), levels.end(), settings.fsaa) != levels.end())
        return;
    // Levels are numbers, perhaps followed by a quality word; the highest one not above the wish, else the lowest.
    const long wanted = std::atol(settings.fsaa.c_str());
    const std::string* best = nullptr;
    const std::string* lowest = &levels.front();
    for (const std::string& level : levels) {
        const long samples = std::atol(level.c_str());
        if (samples < std::atol(lowest->c_str()))
            lowest = &level;
        if (samples <= wanted && (!best || samples > std::atol(best->c_str())))
            best = &level;
    }
    if (!best)
        best = lowest;
    logFormat("Warning: the render system \"%s\" offers no FSAA level \"%s\"; using \"%s\"", system.name.c_str(),
              settings.fsaa.c_str(), best->c_str());
    settings.fsaa = *best;
}

} // namespace

void settleWindowOptions(RenderSystemCatalog& catalog, const std::string& renderSystem,
                         const std::string& requestedMode)
{
    for (RenderSystemInfo& system : catalog.renderSystems()) {
        if (system.name != renderSystem)
            continue;
        for (ConfigOptionInfo& option : system.options)
            if (option.name == "Video Mode") {
                // Without offered modes the file's mode stands; the window step opens the default window.
                if (option.possibleValues.empty())
                    return;
                option.currentValue = requestedMode;
            }
        const WindowSettings settings = chooseWindowSettings(system);
        const VideoMode chosen{settings.width, settings.height};
        std::string mode = requestedMode;
        VideoMode requested;
        if (!parseVideoMode(requestedMode, requested) || requested.width != chosen.width ||
            requested.height != chosen.height) {
            // The offered mode's own text, as the render system compares texts.
            for (const OfferedMode& offered : offeredModes(findOption(system, "Video Mode")))
                if (offered.mode.width == chosen.width && offered.mode.height == chosen.height) {
                    mode = *offered.text;
                    break;
                }
        }
        catalog.setOption(system.name, "Video Mode", mode);
        if (!settings.fsaa.empty())
            catalog.setOption(system.name, "FSAA", settings.fsaa);
        return;
    }
}

WindowSettings chooseWindowSettings(const RenderSystemInfo& system)
{
    WindowSettings settings;
    const ConfigOptionInfo* fullScreen = findOption(system, "Full Screen");
    settings.fullScreen = fullScreen && readYes(fullScreen->currentValue);
    chooseSize(system, settings);
    chooseFsaa(system, settings);
    return settings;
}

} // namespace zemora
