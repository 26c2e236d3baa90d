#pragma once
// HudWindows that records the icons made and the labels fitted, with window rectangles the test sets.
#include "ui/hud/HudWindows.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zemora::test {

class FakeHudWindows : public HudWindows {
public:
    struct Icon {
        std::string name;
        int index = 0;
        std::string tooltip;
    };
    std::vector<Icon> icons;
    std::vector<std::pair<std::string, bool>> fitted;  // path, keeps its right edge
    std::map<std::string, PixelRect> rects;
    std::function<void(int)> viewTabClicked;  // set while the display listens to the view tabs
    std::function<void(bool)> pullTabClicked;
    std::map<std::string, PixelRect> shifts;
    struct Label {
        std::string text;
        std::string colour;
        std::optional<PixelPoint> centre;  // none: hidden
        float alpha = 0.0f;
    };
    std::map<std::string, Label> labels;  // edge offsets from the layout area, by window (left, top, right, bottom)
    int width = 1280;
    int height = 1024;

    void createToolIcon(const ToolEntry& entry, int index, const std::string& tooltip) override
    {
        icons.push_back({entry.name, index, tooltip});
    }
    void destroyToolIcons() override { icons.clear(); }
    void fitTextWidth(const std::string& path, bool keepRightEdge) override { fitted.emplace_back(path, keepRightEdge); }
    PixelRect screenRect(const std::string& path) const override
    {
        const auto it = rects.find(path);
        return it == rects.end() ? PixelRect{} : it->second;
    }
    void setScreenRect(const std::string& path, const PixelRect& rect) override { rects[path] = rect; }
    void connectViewTabs(std::function<void(int)> clicked) override { viewTabClicked = std::move(clicked); }
    void connectPullTabs(std::function<void(bool)> clicked) override { pullTabClicked = std::move(clicked); }
    void disconnectControls() override
    {
        viewTabClicked = nullptr;
        pullTabClicked = nullptr;
    }
    void shiftFromLayout(const std::string& path, int left, int top, int right, int bottom) override
    {
        shifts[path] = {left, top, right, bottom};
    }
    void restoreLayoutAreas() override { shifts.clear(); }
    void createLabelWindow(const std::string& name, const std::string& text, const std::string&,
                           const std::string& colour) override
    {
        labels[name] = {text, colour, std::nullopt, 0.0f};
    }
    void destroyLabelWindows() override { labels.clear(); }
    void placeLabel(const std::string& name, const std::optional<PixelPoint>& centre, float alpha) override
    {
        labels[name].centre = centre;
        labels[name].alpha = alpha;
    }
    // Map pictures by file name: their sizes; a file not listed cannot be read.
    std::map<std::string, std::array<int, 2>> mapImageFiles;
    std::map<std::string, std::string> mapImagesShown;  // image window, file
    std::optional<std::array<int, 2>> loadMapImage(const std::string& imagePath, const std::string& file) override
    {
        const auto found = mapImageFiles.find(file);
        if (found == mapImageFiles.end())
            return std::nullopt;
        mapImagesShown[imagePath] = file;
        return found->second;
    }
    void unloadMapImages() override { mapImagesShown.clear(); }
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
};

} // namespace zemora::test
