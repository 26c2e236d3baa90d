#pragma once
// A rendered document: 3 bytes per pixel (R, G, B), rows top to bottom, width × height.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zemora {

struct DocumentCanvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* pixel(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// Drops bottom rows while more than two remain and every pixel of the bottom row is within a distance of 6 of
// the canvas's first pixel (sum of the channels' absolute differences): a document on a uniform background
// becomes as tall as its content.
void trimCanvasBottom(DocumentCanvas& canvas);

} // namespace zemora
