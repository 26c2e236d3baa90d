/*
 * Arithmetic for the tile grid, independent of the GUI: gridLayout fits pages to the viewport,
 * tilePlace puts a tile on its page within the pane, and GridPaging eases the pane's x from the
 * shown page to the target page.
 */
#include "ui/menus/CourseGrid.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

constexpr int kTileStepX = 225;
constexpr int kTileStepY = 170;
constexpr int kSideSpace = 435;
constexpr int kTopSpace = 45;
constexpr int kFadeOverlap = 65;
constexpr int kTileTop = 50;

} // namespace

GridLayout gridLayout(int width, int height, int items)
{
    GridLayout g;
    // Example: a 1280×720 viewport gives (1280−435)/225 = 3 columns and (720−45)/170 = 3 rows, so
    // 9 tiles per page and a page 675 wide; the left margin is (1280−675+65)/2 = 335 and the right
    // margin 1280−675−335+65 = 335. Any count below 2, including zero or less, becomes 1.
    g.columns = (width - kSideSpace) / kTileStepX;
    if (g.columns < 2)
        g.columns = 1;
    g.rows = (height - kTopSpace) / kTileStepY;
    if (g.rows < 2)
        g.rows = 1;
    g.perPage = g.columns * g.rows;
    g.pageWidth = g.columns * kTileStepX;
    g.leftMargin = (width - g.pageWidth + kFadeOverlap) / 2;
    g.rightMargin = width - g.pageWidth - g.leftMargin + kFadeOverlap;
    // This is a ceiling division, so 10 items at 9 per page give 2 pages, and zero items give no
    // pages.
    g.pages = items > 0 ? (items + g.perPage - 1) / g.perPage : 0;
    g.topOffset = (height - kTopSpace - g.rows * kTileStepY) / 2;
    g.paneWidth = g.pages * g.pageWidth + g.leftMargin + g.rightMargin;
    return g;
}

TilePlace tilePlace(const GridLayout& g, int index)
{
    TilePlace p;
    // Tiles fill each page row by row. With 3×3, index 10 lands on page 1 in column 1 of row 0.
    p.x = (index % g.columns) * kTileStepX + (index / g.perPage) * g.pageWidth + g.leftMargin;
    p.y = g.topOffset + ((index % g.perPage) / g.columns) * kTileStepY + kTileTop;
    return p;
}

void GridPaging::reset(int pages, int pageWidth)
{
    mPages = pages;
    mPageWidth = pageWidth;
    mShown = mTarget = 0;
    mMoveTime = -1.0f;
}

void GridPaging::move(int step)
{
    // The target is clamped to the range 0 to pages−1, and with no pages it stays 0. An unchanged
    // target returns early and leaves a running slide's time as it is.
    const int target = std::clamp(mTarget + step, 0, std::max(0, mPages - 1));
    if (target == mTarget)
        return;
    mTarget = target;
    mMoveTime = -1.0f;
}

int GridPaging::animate(float frameSeconds)
{
    if (!moving())
        return -(mShown * mPageWidth);
    // At t = 0, sin(−π/2) gives e = 0; at t = 0.8, 0.8·1.25π − π/2 = π/2, which gives e = 1, so
    // the slide ends exactly on the target.
    mMoveTime = mMoveTime < 0.0f ? 0.0f : mMoveTime + frameSeconds;
    const float t = std::min(mMoveTime, kSlideSeconds);
    const double e = (std::sin(t * 1.25 * M_PI - M_PI / 2.0) + 1.0) / 2.0;
    const int from = -(mShown * mPageWidth);
    const int to = -(mTarget * mPageWidth);
    const int x = from + int(std::lround(e * (to - from)));
    if (mMoveTime >= kSlideSeconds) {
        mShown = mTarget;
        mMoveTime = -1.0f;
    }
    return x;
}

} // namespace zemora
