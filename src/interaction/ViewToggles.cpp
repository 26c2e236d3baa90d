#include "interaction/ViewToggles.h"

#include "content/LessonDefinition.h"

namespace zemora {

const ViewToggle kLabelsToggle{"Root/Main/Tabs/Controls/View/Main/LabelsCheck", "Root/FloatingLabelsOverlay"};
const ViewToggle kMapToggle{"Root/Main/Tabs/Controls/View/Main/MapCheck", "Root/FullOSD/Map"};

void showViewToggle(GuiWindows& gui, const ViewToggle& toggle, bool on)
{
    gui.setSelectedMuted(toggle.check, on);
    gui.setVisible(toggle.shown, on);
}

namespace {

void applyLessonOption(GuiWindows& gui, const ViewToggle& toggle, const UserOption& option)
{
    showViewToggle(gui, toggle, option.initial);
    gui.setEnabled(toggle.check, option.enabled);
}

} // namespace

void applyLessonViewToggles(GuiWindows& gui, const UserOptions& options)
{
    applyLessonOption(gui, kLabelsToggle, options.showLabels);
    applyLessonOption(gui, kMapToggle, options.showMap);
}

} // namespace zemora
