#pragma once
// GuiWindows on the default CEGUI context's window tree, plus the frame's GUI calls (time pulse, drawing,
// display size).
#include "interaction/GuiWindows.h"

namespace CEGUI {
class Window;
} // namespace CEGUI

namespace zemora {

class CeguiWindows : public GuiWindows {
public:
    bool exists(const std::string& path) const override;
    bool isVisible(const std::string& path) const override;
    void setVisible(const std::string& path, bool visible) override;
    void setEnabled(const std::string& path, bool enabled) override;
    void setText(const std::string& path, const std::string& text) override;
    void setAlpha(const std::string& path, float alpha) override;
    std::string property(const std::string& path, const std::string& name) const override;
    void setProperty(const std::string& path, const std::string& name, const std::string& value) override;
    void setSelectedMuted(const std::string& path, bool selected) override;
    void selectTab(const std::string& tabControlPath, const std::string& tabName) override;
    void setAlwaysOnTop(const std::string& path, bool onTop) override;
    void hideRootChildren() override;
    void moveToFront(const std::string& path) override;
    void moveToBack(const std::string& path) override;

    static void injectTimePulse(float seconds);
    // Draws the default context into the current frame and destroys windows queued for destruction.
    static void draw();
    static void setDisplaySize(int width, int height);

    // The window at "Root/..." or null.
    static CEGUI::Window* find(const std::string& path);
};

} // namespace zemora
