#pragma once
// What the reference book's page needs of the GUI: its two drawings, the markers and labels it creates, the
// title and picture it shows. The page's rules live in ReferenceLungMap, which tests drive headless.
#include "ui/book/ReferenceFrame.h"

#include <optional>
#include <string>

namespace zemora::book {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// A position as the GUI places windows: a fraction of the parent's size plus pixels.
struct Placement {
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // Where that puts the point in a parent of this size.
    float resolvedX(float parentWidth) const { return scaleX * parentWidth + offsetX; }
    float resolvedY(float parentHeight) const { return scaleY * parentHeight + offsetY; }
};

class BookWindows {
public:
    virtual ~BookWindows() = default;
    // Loads the drawing and its names overlay and sizes the drawing's windows to the drawing; its whole-pixel
    // size, or none when either image is missing (the page then shows no drawing).
    virtual std::optional<PixelSize> loadDrawings() = 0;
    // The marker image's width in whole pixels (0 when the scheme lacks it).
    virtual int markerImageWidth() const = 0;
    // A marker window in the drawing's view-point layer, `size` pixels square, its top-left corner there.
    virtual void createMarker(const std::string& name, const Placement& topLeft, int size) = 0;
    // A label window in the page's container, 1000 x 100 pixels, its top-left corner there.
    virtual void createLabel(const std::string& name, const std::string& text, LabelStyle style, LabelAlign align,
                             const Placement& topLeft) = 0;
    virtual void setTitle(const std::string& text) = 0;
    // The picture by its image name; empty shows none.
    virtual void setSnapshot(const std::string& image) = 0;
    virtual void setMarkerAlpha(const std::string& name, float alpha) = 0;
    // The names overlay and every label window.
    virtual void setNamesVisible(bool visible) = 0;
    // Destroys the markers, the labels and the two drawings.
    virtual void destroyAll() = 0;
};

} // namespace zemora::book
