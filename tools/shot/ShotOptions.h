#pragma once
// The command line of zemora-shot: LESSON_FOLDER OUT.png [--area NAME | --entry NAME] [--size WxH] [--level L|M|H].
#include "app/RenderLevel.h"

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
};

// False with the reason in `error` for a malformed command line.
bool parseShotOptions(const std::vector<std::string>& args, ShotOptions& options, std::string& error);

} // namespace zemora
