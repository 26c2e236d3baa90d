/*
 * Each setter first calls remember, which snapshots an attribute once per window and attribute
 * pair in the order of change, and then forwards the change. restore walks the snapshots
 * backwards, rewrites each through the matching call on the wrapped windows, and then forgets them
 * so the journal can be reused.
 */
#include "ui/hud/WindowJournal.h"

namespace zemora {

void WindowJournal::remember(const std::string& path, const std::string& attribute)
{
    // Windows that do not exist are not recorded, and the set makes later changes to a pair
    // already recorded keep the first, oldest value.
    if (!mWindows.exists(path) || !mKnown.insert({path, attribute}).second)
        return;
    // Visibility is read through isVisible and stored as "true" or "false"; every other attribute,
    // including Disabled, Selected, Text and Alpha, is read as a property string.
    const std::string value =
        attribute == "Visible" ? (mWindows.isVisible(path) ? "true" : "false") : mWindows.property(path, attribute);
    mEntries.push_back({path, attribute, value});
}

void WindowJournal::restore()
{
    // Restoring writes to the wrapped windows, not through this journal's setters, so it records
    // no new entries.
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        // Windows destroyed since they were recorded are skipped.
        if (!mWindows.exists(it->path))
            continue;
        if (it->attribute == "Visible")
            mWindows.setVisible(it->path, it->value == "true");
        else if (it->attribute == "Disabled")
            mWindows.setEnabled(it->path, it->value != "true");
        else if (it->attribute == "Selected")
            mWindows.setSelectedMuted(it->path, it->value == "true");
        else
            mWindows.setProperty(it->path, it->attribute, it->value);
    }
    mEntries.clear();
    mKnown.clear();
}

void WindowJournal::setVisible(const std::string& path, bool visible)
{
    remember(path, "Visible");
    mWindows.setVisible(path, visible);
}

void WindowJournal::setEnabled(const std::string& path, bool enabled)
{
    remember(path, "Disabled");
    mWindows.setEnabled(path, enabled);
}

void WindowJournal::setText(const std::string& path, const std::string& text)
{
    remember(path, "Text");
    mWindows.setText(path, text);
}

void WindowJournal::setAlpha(const std::string& path, float alpha)
{
    remember(path, "Alpha");
    mWindows.setAlpha(path, alpha);
}

void WindowJournal::setProperty(const std::string& path, const std::string& name, const std::string& value)
{
    remember(path, name);
    mWindows.setProperty(path, name, value);
}

void WindowJournal::setSelectedMuted(const std::string& path, bool selected)
{
    remember(path, "Selected");
    mWindows.setSelectedMuted(path, selected);
}

} // namespace zemora
