// Paints the reference book's pictures from a laid-out lung map: the drawing, its names overlay (leader lines
// from each name to its airway, transparent elsewhere) and the view points' marker.
#pragma once

#include "LungMapLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zemora::lungmap {

// Premultiplied ARGB, one 32-bit word per pixel, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The drawing's height for a width, keeping the frame's proportions.
int drawingHeight(int width);

// The paper colour of the drawing outside the airway.
inline constexpr std::uint32_t kPaper = 0xFFF6F6F6;

Picture paintDrawing(const LungMapLayout& layout, int width);
// The part of the drawing from (frameLeft, frameTop), frameWidth units wide, at width x height pixels, without
// the view points' numbers.
Picture paintDrawingPart(const LungMapLayout& layout, double frameLeft, double frameTop, double frameWidth, int width,
                         int height);
Picture paintNames(const LungMapLayout& layout, int width);
Picture paintMarker(int size);

// False with the reason when the file cannot be written.
bool writePng(const Picture& picture, const std::string& path, std::string& error);

} // namespace zemora::lungmap
