/*
 * Pairs a checkbox with the window it shows, for the labels overlay and the map. showViewToggle
 * sets both parts of a pair together, and applyLessonViewToggles sets each pair to the lesson's
 * initial choice and enables or disables its checkbox.
 */
#include "interaction/ViewToggles.h"

#include "content/LessonDefinition.h"
#include "ui/WindowPaths.h"

namespace zemora {

const ViewToggle kLabelsToggle{paths::kLabelsCheck, paths::kLabelsOverlay};
const ViewToggle kMapToggle{paths::kMapCheck, paths::kMap};

void showViewToggle(GuiWindows& gui, const ViewToggle& toggle, bool on)
{
    gui.setSelectedMuted(toggle.check, on);
    gui.setVisible(toggle.shown, on);
}

namespace {

void applyLessonOption(GuiWindows& gui, const ViewToggle& toggle, const UserOption& option)
{
    showViewToggle(gui, toggle, option.initial);
    // Disabling affects only the checkbox; the window still follows the lesson's initial value.
    gui.setEnabled(toggle.check, option.enabled);
}

} // namespace

void applyLessonViewToggles(GuiWindows& gui, const UserOptions& options)
{
    applyLessonOption(gui, kLabelsToggle, options.showLabels);
    applyLessonOption(gui, kMapToggle, options.showMap);
}

} // namespace zemora
