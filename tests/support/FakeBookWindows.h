/*
 * Stands in for the book windows by storing each call's arguments in public members that a test
 * reads back: markers and labels keyed by name, the last title and snapshot, whether names are
 * shown, and how many times everything was destroyed. loadDrawings hands back whatever `drawing`
 * holds, so a test resets it to take the path where the drawing fails to load.
 */
#pragma once
// BookWindows that records the page's markers, labels, title and picture, with a drawing of the size the test
// gives (none: the drawing's images are missing).
#include "ui/book/BookWindows.h"

#include <map>
#include <optional>
#include <string>

namespace zemora::test {

class FakeBookWindows : public book::BookWindows {
public:
    struct Marker {
        book::Placement topLeft;
        int size = 0;
        float alpha = -1.0f;  // never set
    };
    struct Label {
        std::string text;
        book::LabelStyle style = book::LabelStyle::Plain;
        book::LabelAlign align = book::LabelAlign::Left;
        book::Placement topLeft;
    };

    std::optional<book::PixelSize> drawing = book::PixelSize{601, 624};
    int markerWidth = 16;
    std::map<std::string, Marker> markers;
    std::map<std::string, Label> labels;
    std::string title;
    std::string snapshot;
    bool namesVisible = true;
    int destroyCalls = 0;

    std::optional<book::PixelSize> loadDrawings() override { return drawing; }
    int markerImageWidth() const override { return markerWidth; }
    void createMarker(const std::string& name, const book::Placement& topLeft, int size) override
    {
        // Creating a marker again under the same name replaces it and puts its alpha back to
        // unset.
        markers[name] = {topLeft, size, -1.0f};
    }
    void createLabel(const std::string& name, const std::string& text, book::LabelStyle style, book::LabelAlign align,
                     const book::Placement& topLeft) override
    {
        labels[name] = {text, style, align, topLeft};
    }
    void setTitle(const std::string& text) override { title = text; }
    void setSnapshot(const std::string& image) override { snapshot = image; }
    // Uses at(), so setting the alpha of a marker that was never created throws std::out_of_range
    // and the test fails.
    void setMarkerAlpha(const std::string& name, float alpha) override { markers.at(name).alpha = alpha; }
    void setNamesVisible(bool visible) override { namesVisible = visible; }
    void destroyAll() override
    {
        ++destroyCalls;
        // Only markers and labels are cleared; the title, snapshot and name visibility keep their
        // last values.
        markers.clear();
        labels.clear();
    }
};

} // namespace zemora::test
