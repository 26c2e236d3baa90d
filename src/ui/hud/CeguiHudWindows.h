/*
 * Declares the CEGUI implementation of HudWindows. It owns what it creates: icon and label
 * windows, event connections whose handlers capture this, loaded map images and the areas saved
 * before layout shifts. The destructor releases them, and copying is deleted so two objects never
 * free the same windows.
 */
#pragma once
// HudWindows on the default CEGUI context: toolbar icons with their shared tooltip box, label widths from the
// fonts, rectangles in screen pixels.
#include "ui/hud/HudWindows.h"

#include <CEGUI/Event.h>
#include <CEGUI/Rect.h>
#include <CEGUI/UDim.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CEGUI {
class Image;
class Window;
} // namespace CEGUI

namespace zemora {

class CeguiHudWindows : public HudWindows {
public:
    // `toolAction` runs with the entry's name when an icon is clicked.
    explicit CeguiHudWindows(std::function<void(const std::string&)> toolAction);
    ~CeguiHudWindows() override;
    CeguiHudWindows(const CeguiHudWindows&) = delete;
    CeguiHudWindows& operator=(const CeguiHudWindows&) = delete;

    void createToolIcon(const ToolEntry& entry, int index, const std::string& tooltip) override;
    void destroyToolIcons() override;
    void fitTextWidth(const std::string& path, bool keepRightEdge) override;
    PixelRect screenRect(const std::string& path) const override;
    void setScreenRect(const std::string& path, const PixelRect& rect) override;
    void connectViewTabs(std::function<void(int)> clicked) override;
    void connectPullTabs(std::function<void(bool panel)> clicked) override;
    void disconnectControls() override;
    void shiftFromLayout(const std::string& path, int left, int top, int right, int bottom) override;
    void restoreLayoutAreas() override;
    void createLabelWindow(const std::string& name, const std::string& text, const std::string& font,
                           const std::string& colour) override;
    void destroyLabelWindows() override;
    void placeLabel(const std::string& name, const std::optional<PixelPoint>& centre, float alpha) override;
    std::optional<std::array<int, 2>> loadMapImage(const std::string& imagePath, const std::string& file) override;
    void unloadMapImages() override;
    int screenWidth() const override;
    int screenHeight() const override;

private:
    void showTooltip(const std::string& text, int index);

    // Called with the icon's name on each click; may be empty, in which case clicks do nothing.
    std::function<void(const std::string&)> mToolAction;
    // Icons in creation order, destroyed together by destroyToolIcons.
    std::vector<CEGUI::Window*> mIcons;
    // Click and hover handlers of the icons.
    std::vector<CEGUI::Event::Connection> mConnections;
    // Handlers of the view and pull tabs, released by disconnectControls.
    std::vector<CEGUI::Event::Connection> mTabConnections;
    // Each shifted window's area before its first shift, keyed by path.
    std::map<std::string, CEGUI::URect> mLayoutAreas;
    // Labels keyed by the caller's name, not the window name, which carries a prefix.
    std::map<std::string, CEGUI::Window*> mLabels;
    // Images loaded by loadMapImage, unloaded together.
    std::vector<CEGUI::Image*> mMapImages;
};

} // namespace zemora
