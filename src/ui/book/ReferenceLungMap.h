#pragma once
// The reference book's page: the drawing of the bronchial tree with its fourteen view points and the names of
// its airways. Hovering a view point highlights it; clicking it shows its name as the page's title and its
// reference picture; a click elsewhere on the page clears the choice.
#include "ui/book/BookWindows.h"

#include <functional>
#include <optional>
#include <string>

namespace zemora::book {

// Where a label's window goes in the page's container, for a label at `point` (relative to the drawing) and
// a drawing of `drawing` pixels centred in the container. Horizontally the text starts 5 pixels right of the
// point, ends at it or is centred on it; vertically it is centred on it. Anchored at the container's centre,
// so the label stays on its point when the container changes size.
Placement labelPlacement(RelativePoint point, LabelAlign align, PixelSize drawing);
// A marker of `size` pixels centred on the view point, in the drawing's frame.
Placement markerPlacement(RelativePoint point, int size);

inline constexpr const char* kNoSelectionTitle = "Click a location";

class ReferenceLungMap {
public:
    // Builds the page; `translate` gives the shown text of a label or title.
    ReferenceLungMap(BookWindows& windows, std::function<std::string(const std::string&)> translate);
    ~ReferenceLungMap();
    ReferenceLungMap(const ReferenceLungMap&) = delete;
    ReferenceLungMap& operator=(const ReferenceLungMap&) = delete;

    // The view point of that index (0-based, table order) under the pointer, or left by it.
    void pointerEntered(std::size_t viewPoint);
    void pointerLeft(std::size_t viewPoint);
    void clicked(std::size_t viewPoint);
    // A click on the page outside every marker.
    void pageClicked();
    void setNamesVisible(bool visible);

    std::optional<std::size_t> selected() const { return mSelected; }
    std::optional<std::size_t> hovered() const { return mHovered; }
    bool hasDrawing() const { return mDrawing.has_value(); }
    // The window name of a view point's marker.
    static std::string markerName(std::size_t viewPoint);
    static std::string labelName(std::size_t label);

private:
    void refresh();

    BookWindows& mWindows;
    std::function<std::string(const std::string&)> mTranslate;
    std::optional<PixelSize> mDrawing;
    std::optional<std::size_t> mHovered;
    std::optional<std::size_t> mSelected;
};

} // namespace zemora::book
