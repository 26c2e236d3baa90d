#pragma once
// The GUI windows the frame listener reaches by path ("Root/FullOSD/FPSText"). Windows that the current layout
// does not provide are skipped silently: the layout decides which ones exist.
#include <string>

namespace zemora {

class GuiWindows {
public:
    virtual ~GuiWindows() = default;

    virtual bool exists(const std::string& path) const = 0;
    virtual bool isVisible(const std::string& path) const = 0;
    virtual void setVisible(const std::string& path, bool visible) = 0;
    virtual void setEnabled(const std::string& path, bool enabled) = 0;
    virtual void setText(const std::string& path, const std::string& text) = 0;
    virtual void setAlpha(const std::string& path, float alpha) = 0;
    virtual std::string property(const std::string& path, const std::string& name) const = 0;
    virtual void setProperty(const std::string& path, const std::string& name, const std::string& value) = 0;
    // Selects a toggle button without firing its selection-changed event.
    virtual void setSelectedMuted(const std::string& path, bool selected) = 0;
    virtual void selectTab(const std::string& tabControlPath, const std::string& tabName) = 0;
    virtual void setAlwaysOnTop(const std::string& path, bool onTop) = 0;
    virtual void hideRootChildren() = 0;
    virtual void moveToFront(const std::string& path) {}
    virtual void moveToBack(const std::string& path) {}
};

} // namespace zemora
