#pragma once
// What the in-session display needs of the GUI beyond windows by path: the toolbar icons it creates and removes,
// label widths fitted to their text, and window rectangles in pixels.
#include "ui/hud/HudPlan.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace zemora {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PixelRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct PixelPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class HudWindows {
public:
    virtual ~HudWindows() = default;

    // Adds the icon window `entry.name` under the toolbar's icon column at row `index`, with its images and
    // tooltip text; a click on it runs the display's tool action.
    virtual void createToolIcon(const ToolEntry& entry, int index, const std::string& tooltip) = 0;
    virtual void destroyToolIcons() = 0;
    // Sets the label's width to its text's rendered width, keeping its right edge or its left edge.
    virtual void fitTextWidth(const std::string& path, bool keepRightEdge) = 0;
    // The window's rectangle on the screen in pixels; empty for a missing window.
    virtual PixelRect screenRect(const std::string& path) const = 0;
    // Places the window on that screen rectangle (converted into its parent's frame).
    virtual void setScreenRect(const std::string& path, const PixelRect& rect) = 0;
    // `clicked` runs with the tab's index (0 scope, 1 orbit, 2 reference) when the trainee toggles a view tab;
    // selections made by the program do not call it.
    virtual void connectViewTabs(std::function<void(int)> clicked) = 0;
    // `clicked` runs with true for the right-hand panel's pull tab, false for the playback bar's.
    virtual void connectPullTabs(std::function<void(bool panel)> clicked) = 0;
    // Lets go of the view tabs and the pull tabs.
    virtual void disconnectControls() = 0;
    // Places the window at its layout area (as it was at the first call) with its edges moved by these pixels;
    // the layout's relative parts stay, so the window still follows the window's size.
    virtual void shiftFromLayout(const std::string& path, int left, int top, int right, int bottom) = 0;
    // Every shifted window back at its layout area.
    virtual void restoreLayoutAreas() = 0;
    // A floating label's window under the labels' overlay, sized to its text in its font (an unknown font: the
    // window's own), its text in the colour "AARRGGBB".
    virtual void createLabelWindow(const std::string& name, const std::string& text, const std::string& font,
                                   const std::string& colour) = 0;
    virtual void destroyLabelWindows() = 0;
    // Centres the label on the point with that alpha; none hides it.
    virtual void placeLabel(const std::string& name, const std::optional<PixelPoint>& centre, float alpha) = 0;
    // Shows the picture file (a path from the program's folder) in the map's image window; its size in pixels,
    // none when it cannot be read.
    virtual std::optional<std::array<int, 2>> loadMapImage(const std::string& imagePath, const std::string& file) = 0;
    // Frees every map picture loaded.
    virtual void unloadMapImages() = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

} // namespace zemora
