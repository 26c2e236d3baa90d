/*
 * Trims rows whose colour matches the background off the bottom of a rendered canvas, measuring
 * each row against the top-left pixel.
 */
#include "ui/document/DocumentCanvas.h"

#include <cstdlib>

namespace zemora {
namespace {

bool rowMatches(const DocumentCanvas& canvas, int y, const uint8_t* reference)
{
    // Every pixel of the row must pass. For example, a pixel (250, 250, 247) against the reference
    // (255, 255, 255) has a distance of 5 + 5 + 8 = 18 and stops the trim.
    for (int x = 0; x < canvas.width; ++x) {
        const uint8_t* p = canvas.pixel(x, y);
        const int distance = std::abs(p[0] - reference[0]) + std::abs(p[1] - reference[1]) +
                             std::abs(p[2] - reference[2]);
        if (distance > 6)
            return false;
    }
    return true;
}

} // namespace

void trimCanvasBottom(DocumentCanvas& canvas)
{
    if (canvas.width <= 0 || canvas.height <= 0)
        return;
    // The reference colour is copied out first because rgb is resized afterwards.
    const uint8_t reference[3] = {canvas.rgb[0], canvas.rgb[1], canvas.rgb[2]};
    while (canvas.height > 2 && rowMatches(canvas, canvas.height - 1, reference))
        --canvas.height;
    // Rows are stored top to bottom, so truncating the buffer to width × height × 3 bytes drops
    // exactly the removed bottom rows.
    canvas.rgb.resize(static_cast<size_t>(canvas.width) * canvas.height * 3);
}

} // namespace zemora
