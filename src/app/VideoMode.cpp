#include "app/VideoMode.h"

#include <cstdlib>
#include <regex>

namespace zemora {
namespace {

// Digits beyond what a screen size can be would overflow; such a mode simply does not count.
bool readDimension(const std::string& digits, long& value)
{
    if (digits.size() > 6)
        return false;
    value = std::strtol(digits.c_str(), nullptr, 10);
    return true;
}

} // namespace

bool parseVideoMode(const std::string& text, VideoMode& mode)
{
    static const std::regex withDepth("[^0-9]*([0-9]+)[^0-9]+([0-9]+)[^0-9]+([0-9]+)[^0-9]*");
    static const std::regex withoutDepth("[^0-9]*([0-9]+)[^0-9]+([0-9]+)[^0-9]*");
    std::smatch match;
    if (std::regex_match(text, match, withDepth))
        return readDimension(match[1], mode.width) && readDimension(match[2], mode.height) &&
               readDimension(match[3], mode.depth);
    if (std::regex_match(text, match, withoutDepth)) {
        mode.depth = 32;
        return readDimension(match[1], mode.width) && readDimension(match[2], mode.height);
    }
    return false;
}

} // namespace zemora
