#pragma once
// The command line of zemora-shot: LESSON_FOLDER OUT.png [--area NAME | --entry NAME | --look EYE,TARGET]
// [--size WxH] [--level L|M|H].
#include "app/RenderLevel.h"

#include <array>
#include <string>
#include <vector>

namespace zemora {

struct ShotOptions {
    std::string lessonFolder;
    std::string output;
    std::string area;   // look into this area
    std::string entry;  // stand at this entry point
    unsigned width = 730;
    unsigned height = 694;
    int renderLevel = kHighestRenderLevel;  // the full picture unless a lower level is asked for
    // Stand at the eye looking at the target, six numbers "EX,EY,EZ,TX,TY,TZ" in the first model's space.
    std::array<float, 6> look{};
    bool hasLook = false;
};

// False with the reason in `error` for a malformed command line.
bool parseShotOptions(const std::vector<std::string>& args, ShotOptions& options, std::string& error);

} // namespace zemora
