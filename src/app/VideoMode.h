#pragma once
// A render system's video mode text, such as "1366 x 768 @ 32-bit colour" or "1280 x 1024": width, height and
// colour depth are the first three numbers in it.
#include <string>

namespace zemora {

struct VideoMode {
    long width = 0;
    long height = 0;
    long depth = 32;  // a mode that names no depth counts as 32 bits
};

// False for a text without two numbers, or with a number too long to be a screen size.
bool parseVideoMode(const std::string& text, VideoMode& mode);

} // namespace zemora
