#pragma once
// GuiWindows that passes every change on and remembers, for each window and attribute, the value it had before
// the first change; `restore` puts those values back (last changed first), so whoever drew through the journal
// leaves the window tree as it found it.
#include "interaction/GuiWindows.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zemora {

class WindowJournal : public GuiWindows {
public:
    explicit WindowJournal(GuiWindows& windows) : mWindows(windows) {}

    // Remembers the attribute's current value (a property name, or "Visible", "Disabled", "Selected", "Text",
    // "Alpha") unless it already is.
    void remember(const std::string& path, const std::string& attribute);
    void restore();
    bool empty() const { return mEntries.empty(); }

    bool exists(const std::string& path) const override { return mWindows.exists(path); }
    bool isVisible(const std::string& path) const override { return mWindows.isVisible(path); }
    void setVisible(const std::string& path, bool visible) override;
    void setEnabled(const std::string& path, bool enabled) override;
    void setText(const std::string& path, const std::string& text) override;
    void setAlpha(const std::string& path, float alpha) override;
    std::string property(const std::string& path, const std::string& name) const override
    {
        return mWindows.property(path, name);
    }
    void setProperty(const std::string& path, const std::string& name, const std::string& value) override;
    void setSelectedMuted(const std::string& path, bool selected) override;
    void selectTab(const std::string& tabControlPath, const std::string& tabName) override
    {
        mWindows.selectTab(tabControlPath, tabName);
    }
    void setAlwaysOnTop(const std::string& path, bool onTop) override { mWindows.setAlwaysOnTop(path, onTop); }
    void hideRootChildren() override { mWindows.hideRootChildren(); }
    void moveToFront(const std::string& path) override { mWindows.moveToFront(path); }
    void moveToBack(const std::string& path) override { mWindows.moveToBack(path); }

private:
    struct Entry {
        std::string path;
        std::string attribute;
        std::string value;
    };

    GuiWindows& mWindows;
    std::vector<Entry> mEntries;
    std::set<std::pair<std::string, std::string>> mKnown;
};

} // namespace zemora
