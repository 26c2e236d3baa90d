/*
 * Fits the camera picture, at its width-to-height ratio, centred into the screen space left free
 * by the HUD's bars. Four border strips fill the rest of the screen. ScopeViewFrame compares every
 * field, so any change to the bars, screen or ratio shows as inequality.
 */
#include "ui/hud/ScopeViewLayout.h"

#include <algorithm>
#include <cmath>

namespace zemora {

bool ScopeViewFrame::operator==(const ScopeViewFrame& o) const
{
    return toolbar == o.toolbar && topBar == o.topBar && question == o.question &&
           questionVisible == o.questionVisible && main == o.main && statBars == o.statBars &&
           oxygenVisible == o.oxygenVisible && fullOsd == o.fullOsd && screenWidth == o.screenWidth &&
           screenHeight == o.screenHeight && ratio == o.ratio;
}

ScopeViewPlacement placeScopeView(const ScopeViewFrame& frame)
{
    ScopeViewPlacement placed;
    PixelRect& area = placed.freeArea;
    // Free area: right of the toolbar, left of the stat bars (or of the main window without
    // oxygen), below the question (or the top bar) and down to the OSD's bottom.
    area.left = frame.toolbar.right;
    area.right = frame.oxygenVisible ? frame.statBars.left : frame.main.left;
    area.top = frame.questionVisible ? frame.question.bottom : frame.topBar.bottom;
    area.bottom = frame.fullOsd.bottom;
    // An empty free area returns the picture and borders as zero rectangles.
    if (area.empty())
        return placed;

    // A non-finite or non-positive ratio falls back to a square picture.
    const double ratio = std::isfinite(frame.ratio) && frame.ratio > 0.0f ? double(frame.ratio) : 1.0;
    const int freeWidth = area.width();
    const int freeHeight = area.height();
    // For an 800×600 area at ratio 1, width is min(800, 600) = 600 and height is min(600, 800) =
    // 600. The picture's left is then 100 pixels in.
    const int width = std::max(1, std::min(freeWidth, int(std::trunc(freeHeight * ratio))));
    const int height = std::max(1, std::min(freeHeight, int(std::trunc(freeWidth / ratio))));
    PixelRect& picture = placed.picture;
    picture.left = area.left + (freeWidth - width) / 2;
    picture.top = area.top + (freeHeight - height) / 2;
    picture.right = picture.left + width;
    picture.bottom = picture.top + height;

    // The left and right strips span only the picture's rows, while the top and bottom strips span
    // the full width. Together they cover the screen outside the picture without overlapping.
    placed.borderLeft = {0, picture.top, picture.left, picture.bottom};
    placed.borderRight = {picture.right, picture.top, frame.screenWidth, picture.bottom};
    placed.borderTop = {0, 0, frame.screenWidth, picture.top};
    placed.borderBottom = {0, picture.bottom, frame.screenWidth, frame.screenHeight};
    return placed;
}

bool isOverAny(const PixelRect* rects, int count, int x, int y)
{
    // Rectangles are half-open, so a point on a right or bottom edge is outside; a count of 0 or
    // less gives false.
    for (int i = 0; i < count; ++i)
        if (rects[i].contains(x, y))
            return true;
    return false;
}

} // namespace zemora
