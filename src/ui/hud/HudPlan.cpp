/*
 * Turns a lesson and its scope into a HudPlan, with every text passed through the optional
 * translate function. The plan records which view tabs, read-outs and goal displays the lesson's
 * options switch on, the toolbar's tooltip texts and the Info page's scope labels. The toolbar
 * entries live in one static list that toolIconImage and planHud both read, so its order is the
 * toolbar's order from the top.
 */
#include "ui/hud/HudPlan.h"

#include "assessment/GoalTotals.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"

#include <cstdio>

namespace zemora {

namespace {

// Writes one number into a 64-character buffer; snprintf truncates longer output instead of
// overrunning it. For example, " %.1f mm" with 5.0 gives " 5.0 mm".
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

const std::vector<ToolEntry>& toolbarEntries()
{
    // Built on the first call only; the returned reference stays valid for the rest of the
    // program.
    static const std::vector<ToolEntry> entries{
        {"Entry", "Entry Point", "Select the entry location for the scope", ""},
        {"ScopeInverted", "Position", "Alternate between sitting and lying", ""},
        {"DeepBreath", "Deep Breath", "Ask the patient to take a deep breath", ""},
        {"SnapShot", "Snapshot", "Save a photo of the current view", ""},
        {"Volume", "Volume", "Change the simulator volume", "Volume_3"},
    };
    return entries;
}

int toolbarHeight(int count)
{
    // A negative count gives 0; five icons give 5 × 38 = 190 pixels.
    return count < 0 ? 0 : count * kToolIconSize;
}

std::string toolIconImage(const ToolEntry& entry, bool disabled)
{
    // Only the Volume entry names its own image here, so it shows "Volume_3" whether enabled or
    // disabled.
    if (!entry.icon.empty())
        return "Velmor/mIcon" + entry.icon;
    return "Velmor/mIcon" + entry.name + (disabled ? "_Disabled" : "_Normal");
}

std::string toolTipText(const std::string& label, const std::string& tooltip)
{
    return label + "\n[font='bodyFontC']" + tooltip;
}

HudPlan planHud(const LessonDefinition& lesson, const ScopeDefinition& scope, const TranslateFn& translate)
{
    // With a null translate function every text stays as written.
    const auto tr = [&translate](const std::string& text) { return translate ? translate(text) : text; };
    const UserOptions& options = lesson.userOptions;
    HudPlan plan;
    plan.map = readMapDefinition(lesson.map.get());
    plan.scopeTab = lesson.scopeView.present;
    plan.orbitTab = lesson.orbitView.present;
    plan.referenceTab = options.referenceTab.initial;
    plan.oxygenShown = options.oxygenFunctionality.initial;
    plan.pressureShown = options.pressureDisplay.initial;
    plan.pressureBarY = plan.oxygenShown ? 200 : 40;
    plan.goalsShown = options.showGoalsReached.initial;
    // Showing the goals reached also forces the task list on.
    plan.taskListShown = plan.goalsShown || options.showTaskList.initial;
    plan.blindTestInstructions = tr(lesson.blindTestInstructions);
    plan.oxygenLowAlarm = lesson.oxygen.lowAlarm;
    plan.pressureSource = options.pressureDisplaySource;
    // A lesson without a goal tree keeps objectivesPossible at 0.
    if (lesson.goalRoot)
        plan.objectivesPossible = computeGoalPossibles(*lesson.goalRoot).objectives;
    plan.pictureRatio = scope.aspectRatio;
    plan.pictureBorders = scope.borderEnabled;
    // Tooltips are pushed in toolbarEntries order, so tooltip i belongs to entry i.
    for (const ToolEntry& entry : toolbarEntries())
        plan.toolTips.push_back(toolTipText(tr(entry.label), tr(entry.tooltip)));
    // Around the scope's picture: its name and what a trainee handles it by (length, width, bending, view).
    plan.infoLabels = {
        tr(scope.name),
        tr("Field of view") + format(" %.0f", scope.fieldOfView),
        tr("Diameter") + format(" %.1f mm", scope.diameter),
        tr("Length") + format(" %.0f mm", scope.fullTubeLength),
        tr("Bend") + format(" %.0f", scope.maxBendUp) + format("/%.0f", scope.maxBendDown),
    };
    // The Bend label joins both limits: up 180 and down 130 give "Bend 180/130" after the
    // translated word.
    return plan;
}

} // namespace zemora
