#pragma once
// What the in-session display shows for one lesson, decided without the GUI library: the toolbar's entries,
// which view tabs, read-outs and goal displays the lesson's options switch on, and the Info page's scope labels.
#include "ui/hud/MapPanels.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zemora {

struct LessonDefinition;
struct ScopeDefinition;

// One toolbar icon: its window name, the label and tooltip (untranslated) and, when set, the one image it shows
// whether enabled or not.
struct ToolEntry {
    std::string name;
    std::string label;
    std::string tooltip;
    std::string icon;
};

constexpr int kToolIconSize = 38;

// The five toolbar entries, in their order from the top.
const std::vector<ToolEntry>& toolbarEntries();
// The toolbar's height in pixels with `count` icons.
int toolbarHeight(int count);
// "Velmor/mIcon<name>_Normal" / "_Disabled", or "Velmor/mIcon<icon>" for both when the entry names one.
std::string toolIconImage(const ToolEntry& entry, bool disabled);
// The tooltip box text: the label, a line break, then the tooltip in the body font.
std::string toolTipText(const std::string& label, const std::string& tooltip);

// A name floating over the picture beside the area it names.
struct FloatingLabelPlan {
    std::string name;  // "LABEL%d", counted in creation order from 1
    std::string text;  // translated
    std::string area;
    bool shownNear = true;
    bool shownFar = true;
    std::string font;
    std::string colour;  // "AARRGGBB"
    float toggleDistance = 80.0f;
    float absMaxDistance = 0.0f;  // 0: no limit
};

using TranslateFn = std::function<std::string(const std::string&)>;

struct HudPlan {
    bool scopeTab = false;
    bool orbitTab = false;
    bool referenceTab = false;
    bool oxygenShown = false;
    bool pressureShown = false;
    int pressureBarY = 40;  // pixels from the top of the read-out column
    bool goalsShown = true;
    bool taskListShown = true;
    int volume = 3; // the volume icon shows the trainee's level, 0..3
    std::string blindTestInstructions;  // translated
    int oxygenLowAlarm = 85;
    std::string pressureSource;  // the metric the pressure bar reads
    float objectivesPossible = 0.0f;  // the goal score the lesson's goals make possible
    // The camera picture: width / height, and whether the scope frames it with borders.
    float pictureRatio = 1.0f;
    bool pictureBorders = false;
    // The tooltip box text of each toolbar entry, in the entries' order, translated.
    std::vector<std::string> toolTips;
    // The lesson's floating labels whose areas the scene has (filled by whoever knows the scene).
    std::vector<FloatingLabelPlan> labels;
    // Name1 .. Name5 of the Info page's scope picture, translated.
    std::array<std::string, 5> infoLabels;
    // The in-session map's panels as the lesson configures them.
    std::array<MapPanelDefinition, kMapPanelCount> map;
};

HudPlan planHud(const LessonDefinition& lesson, const ScopeDefinition& scope, const TranslateFn& translate);

} // namespace zemora
