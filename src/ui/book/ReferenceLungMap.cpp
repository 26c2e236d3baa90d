/*
 * Lays out and drives the reference page through the BookWindows interface. The constructor asks
 * for the drawing's pixel size and, if a drawing loaded, creates every marker and label at
 * positions scaled from frame units. Pointer events update the hovered and selected indices, and
 * each one ends in refresh, which rewrites the title, the snapshot and the marker alphas.
 */
#include "ui/book/ReferenceLungMap.h"

namespace zemora::book {

// Worked example: a label at (0.25, 0.5) aligned Right on a 1000 × 800 drawing gives an x offset
// of (0.25 − 0.5) × 1000 − 1005 = −1255 and a y offset of 0 − 50 = −50 from the container's
// centre. The −50 is half the window height.
Placement labelPlacement(RelativePoint point, LabelAlign align, PixelSize drawing)
{
    // The label windows are 1000 x 100 pixels; the text is formatted within them by the alignment.
    float left = 5.0f;
    if (align == LabelAlign::Right)
        left = -1005.0f;
    else if (align == LabelAlign::Centre)
        left = -500.0f;
    return {0.5f, 0.5f, (point.x - 0.5f) * float(drawing.width) + left, (point.y - 0.5f) * float(drawing.height) - 50.0f};
}

Placement markerPlacement(RelativePoint point, int size)
{
    // The half size uses integer division, so a 25-pixel marker is shifted back by 12 pixels, not
    // 12.5.
    const float half = float(size / 2);
    return {point.x, point.y, -half, -half};
}

ReferenceLungMap::ReferenceLungMap(BookWindows& windows, std::function<std::string(const std::string&)> translate)
    : mWindows(windows)
    , mTranslate(std::move(translate))
{
    // The drawing's size must be known before any label can be placed, because label offsets are
    // in pixels of the drawing.
    mDrawing = mWindows.loadDrawings();
    // Without the drawing the page keeps its title and picture; markers and names would float on nothing.
    if (mDrawing) {
        const int size = mWindows.markerImageWidth();
        for (std::size_t i = 0; i < kViewPointCount; ++i) {
            const ViewPoint& point = viewPoints()[i];
            mWindows.createMarker(markerName(i), markerPlacement(relativeOf(point.x, point.y), size), size);
        }
        for (std::size_t i = 0; i < kLabelCount; ++i) {
            const Label& label = labels()[i];
            mWindows.createLabel(labelName(i), mTranslate(label.text), label.style, label.align,
                                 labelPlacement(relativeOf(label.x, label.y), label.align, *mDrawing));
        }
    }
    // This runs even without a drawing, so the page still gets its "no selection" title and an
    // empty picture.
    refresh();
}

ReferenceLungMap::~ReferenceLungMap()
{
    mWindows.destroyAll();
}

std::string ReferenceLungMap::markerName(std::size_t viewPoint)
{
    return viewPoints()[viewPoint].name;
}

std::string ReferenceLungMap::labelName(std::size_t label)
{
    return std::string("LungLabel_") + labels()[label].text;
}

void ReferenceLungMap::pointerEntered(std::size_t viewPoint)
{
    // Out-of-range indices from the window side are ignored rather than stored, since refresh
    // indexes viewPoints() with them.
    if (viewPoint >= kViewPointCount)
        return;
    mHovered = viewPoint;
    refresh();
}

void ReferenceLungMap::pointerLeft(std::size_t viewPoint)
{
    // A late leave of a marker the pointer already left for another keeps the other highlighted.
    if (mHovered == viewPoint)
        mHovered.reset();
    // This refreshes even when nothing changed; refresh only rewrites the same title, picture and
    // alphas.
    refresh();
}

void ReferenceLungMap::clicked(std::size_t viewPoint)
{
    if (viewPoint >= kViewPointCount)
        return;
    mSelected = viewPoint;
    // The clicked marker also counts as hovered, so after a page click clears the selection it
    // stays highlighted while the pointer is still over it.
    mHovered = viewPoint;
    refresh();
}

void ReferenceLungMap::pageClicked()
{
    // The hover state is kept: only the chosen point is cleared.
    mSelected.reset();
    refresh();
}

void ReferenceLungMap::setNamesVisible(bool visible)
{
    mWindows.setNamesVisible(visible);
}

void ReferenceLungMap::refresh()
{
    if (mSelected) {
        const ViewPoint& point = viewPoints()[*mSelected];
        mWindows.setTitle(mTranslate(point.name));
        mWindows.setSnapshot(snapshotImageName(point.number));
    } else {
        mWindows.setTitle(mTranslate(kNoSelectionTitle));
        mWindows.setSnapshot("");
    }
    // Without a drawing no markers were created, so there are no alphas to set.
    if (!mDrawing)
        return;
    for (std::size_t i = 0; i < kViewPointCount; ++i)
        mWindows.setMarkerAlpha(markerName(i), mSelected == i ? 1.0f : mHovered == i ? 0.75f : 0.25f);
}

} // namespace zemora::book
