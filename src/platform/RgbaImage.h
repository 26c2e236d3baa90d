// A picture file decoded to straight (not premultiplied) RGBA rows from the top, for the code that draws or samples
// pictures itself instead of handing them to the renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zemora {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    bool empty() const { return pixels.empty(); }
};

// Empty when the file is missing, of an unknown format or cannot be decoded; the caller logs in its own terms.
RgbaImage readRgbaImage(const std::string& path);

// The image library keeps global plugin tables that are set up once per process before its first use.
void ensureFreeImage();

} // namespace zemora
