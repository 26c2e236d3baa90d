#pragma once
// The view tab's two check boxes, labels and map, and the windows they show. A lesson says how each starts and
// whether the trainee may change it.
#include "interaction/GuiWindows.h"

namespace zemora {

struct UserOption;
struct UserOptions;

struct ViewToggle {
    const char* check;  // the check box
    const char* shown;  // the window it shows
};

extern const ViewToggle kLabelsToggle;
extern const ViewToggle kMapToggle;

// Selects the check box without posting its event, and shows or hides its window.
void showViewToggle(GuiWindows& gui, const ViewToggle& toggle, bool on);

// Both toggles as the lesson starts them: selected and shown by its defaults, enabled as it allows.
void applyLessonViewToggles(GuiWindows& gui, const UserOptions& options);

} // namespace zemora
