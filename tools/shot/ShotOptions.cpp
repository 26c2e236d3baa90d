/*
 * Turns the tool's argument list into a ShotOptions, or fails with a message in `error` naming the
 * argument that broke it. parseShotOptions reads the arguments once, from left to right. Each
 * known option takes the next argument as its value, and --size and --look go through the two
 * local parsers. Other words starting with "--" are refused, and everything else is kept as a
 * positional. The count of positionals and the choice of a single camera option are checked only
 * after that pass, so fields already filled can remain set in `options` when it returns false.
 */
#include "ShotOptions.h"

#include <cmath>
#include <cstdlib>

namespace zemora {

namespace {

bool parseSize(const std::string& text, unsigned& width, unsigned& height)
{
    // Splits at the first 'x': "730x694" gives w "730" and h "694". A second 'x' ends up in h and
    // fails the digit test.
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size())
        return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    // Allowing only digits rules out signs and spaces. The five-digit limit caps each value at
    // 99999 before the range test.
    if (w.find_first_not_of("0123456789") != std::string::npos || h.find_first_not_of("0123456789") != std::string::npos ||
        w.size() > 5 || h.size() > 5)
        return false;
    // Both numbers are stored before the range test, so a refused size still leaves them in the
    // output fields.
    width = static_cast<unsigned>(std::strtoul(w.c_str(), nullptr, 10));
    height = static_cast<unsigned>(std::strtoul(h.c_str(), nullptr, 10));
    // Larger pictures than a GL texture may hold are refused rather than failing inside the renderer.
    return width >= 1 && height >= 1 && width <= 8192 && height <= 8192;
}

// Needs six strtof numbers with one comma between each, such as "0,1.5,-2,0,0,10". Infinities and
// NaN are refused.
bool parseLook(const std::string& text, std::array<float, 6>& look)
{
    const char* at = text.c_str();
    for (std::size_t i = 0; i < look.size(); ++i) {
        char* end = nullptr;
        look[i] = std::strtof(at, &end);
        // Every number except the sixth must end at a comma, and the sixth must end the string, so
        // "1,2,3,4,5,6," fails.
        if (end == at || !std::isfinite(look[i]) || *end != (i + 1 < look.size() ? ',' : '\0'))
            return false;
        at = end + (i + 1 < look.size() ? 1 : 0);
    }
    return true;
}

} // namespace

bool parseShotOptions(const std::vector<std::string>& args, ShotOptions& options, std::string& error)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--area" || arg == "--entry" || arg == "--size" || arg == "--level" || arg == "--look") {
            // A missing value at the end of the list and an empty value are both refused, so a
            // mode set here is never an empty string.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            // Consuming the value with ++i keeps it out of the positionals even when it looks like
            // an option: "--area --size" names the area "--size".
            const std::string& value = args[++i];
            if (arg == "--area")
                options.area = value;
            else if (arg == "--look") {
                if (!parseLook(value, options.look)) {
                    error = "--look takes six numbers EX,EY,EZ,TX,TY,TZ, not \"" + value + "\"";
                    return false;
                }
                options.hasLook = true;
            }
            else if (arg == "--entry")
                options.entry = value;
            else if (arg == "--level") {
                // Only the single upper-case letters are accepted.
                if (value == "L")
                    options.renderLevel = kLowRenderLevel;
                else if (value == "M")
                    options.renderLevel = kMediumRenderLevel;
                else if (value == "H")
                    options.renderLevel = kHighRenderLevel;
                else {
                    error = "--level takes L, M or H, not \"" + value + "\"";
                    return false;
                }
            }
            else if (!parseSize(value, options.width, options.height)) {
                error = "--size takes WIDTHxHEIGHT between 1 and 8192, not \"" + value + "\"";
                return false;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        error = "expected LESSON_FOLDER and OUT.png";
        return false;
    }
    // Counts how many of the three camera modes were given. Two or more is an error, and none
    // leaves the defaults in place.
    if (int(!options.area.empty()) + int(!options.entry.empty()) + int(options.hasLook) > 1) {
        error = "--area, --entry and --look exclude each other";
        return false;
    }
    options.lessonFolder = positional[0];
    options.output = positional[1];
    return true;
}

} // namespace zemora
