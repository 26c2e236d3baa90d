/*
 * Keeps each setter's value in a map or set keyed by window path. The getters read those maps
 * back, and property() answers "Text", "Disabled" and "Selected" from the same maps that setText,
 * setEnabled and setSelectedMuted fill, so a value written one way reads back the other way. Any
 * other property name goes to a separate map keyed by path and name. Calls with nothing to check,
 * such as always-on-top and hiding the root's children, do nothing, while moves to front and back
 * are logged in order.
 */
#pragma once
// GuiWindows that remembers what was done to each window path, for tests of code that drives the GUI by path.
// Every path exists unless listed in `missing`.
#include "interaction/GuiWindows.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zemora::test {

class FakeGui : public GuiWindows {
public:
    std::map<std::string, bool> visible;
    std::map<std::string, bool> enabled;
    std::map<std::string, std::string> texts;
    std::map<std::string, float> alphas;
    std::map<std::pair<std::string, std::string>, std::string> properties;
    std::set<std::string> selected;
    std::map<std::string, std::string> tabs;
    std::set<std::string> missing;
    // "front:<path>", "back:<path>" in call order.
    std::vector<std::string> moves;

    bool exists(const std::string& path) const override { return !missing.count(path); }
    bool isVisible(const std::string& path) const override
    {
        // A path whose visibility was never set reads as hidden.
        const auto it = visible.find(path);
        return it != visible.end() && it->second;
    }
    void setVisible(const std::string& path, bool v) override { visible[path] = v; }
    void setEnabled(const std::string& path, bool e) override { enabled[path] = e; }
    void setText(const std::string& path, const std::string& text) override { texts[path] = text; }
    void setAlpha(const std::string& path, float alpha) override { alphas[path] = alpha; }
    // "Text", "Disabled" and "Selected" are the window's text and states, as in the GUI library.
    std::string property(const std::string& path, const std::string& name) const override
    {
        if (name == "Text") {
            const auto text = texts.find(path);
            return text == texts.end() ? std::string() : text->second;
        }
        if (name == "Disabled") {
            // A path never enabled or disabled reads "false", so windows count as enabled until
            // setEnabled(path, false).
            const auto e = enabled.find(path);
            return e != enabled.end() && !e->second ? "true" : "false";
        }
        if (name == "Selected")
            return selected.count(path) ? "true" : "false";
        // An unknown property, or one never set, reads as an empty string.
        const auto it = properties.find({path, name});
        return it == properties.end() ? std::string() : it->second;
    }
    void setProperty(const std::string& path, const std::string& name, const std::string& value) override
    {
        // "Disabled" is stored inverted in `enabled`: only the exact value "true" disables, and
        // any other value enables.
        if (name == "Text")
            texts[path] = value;
        else if (name == "Disabled")
            enabled[path] = value != "true";
        else
            properties[{path, name}] = value;
    }
    void setSelectedMuted(const std::string& path, bool s) override
    {
        // A set, so selecting a path twice leaves a single entry, and one erase deselects it.
        if (s)
            selected.insert(path);
        else
            selected.erase(path);
    }
    void selectTab(const std::string& tabControl, const std::string& tab) override { tabs[tabControl] = tab; }
    void setAlwaysOnTop(const std::string&, bool) override {}
    void hideRootChildren() override {}
    // Moves go into one list, so a test can check the order of fronts and backs across paths.
    void moveToFront(const std::string& path) override { moves.push_back("front:" + path); }
    void moveToBack(const std::string& path) override { moves.push_back("back:" + path); }
};

} // namespace zemora::test
