#pragma once
// What the quality rules need to know about the installed render systems, and how they change them. The real
// catalogue wraps the rendering root; tests use a table of render systems instead.
#include <string>
#include <vector>

namespace zemora {

struct ConfigOptionInfo {
    std::string name;
    std::string currentValue;
    std::vector<std::string> possibleValues;
};

struct RenderSystemInfo {
    std::string name;
    std::vector<ConfigOptionInfo> options;
};

class RenderSystemCatalog {
public:
    virtual ~RenderSystemCatalog() = default;

    // The installed render systems with their options in the library's order.
    virtual std::vector<RenderSystemInfo> renderSystems() const = 0;
    // False (with a log line) when the render system or option is unknown or the value is refused.
    virtual bool setOption(const std::string& renderSystem, const std::string& option, const std::string& value) = 0;
    // Makes the render system the one the window is created with; false when it is not installed.
    virtual bool select(const std::string& renderSystem) = 0;
    // The selected render system's name, "" when none is selected yet.
    virtual std::string selected() const = 0;
};

} // namespace zemora
