#pragma once
// Render levels: how much work the picture through the scope costs. The highest level is the full picture; the
// lower ones draw the scope view into less of its texture and shade the tissue in a cheaper form (no normal or
// detail maps, a simpler tone curve), so a machine without graphics hardware still shows a smooth picture. The
// level comes from the `materials` level letter of "Quality.dat"; the file generated at a first start gets the
// letter of the level a short measurement chose.
#include <string>

namespace zemora {

enum RenderLevel { kLowRenderLevel = 0, kMediumRenderLevel = 1, kHighRenderLevel = 2 };
constexpr int kRenderLevelCount = 3;
constexpr int kHighestRenderLevel = kHighRenderLevel;

struct RenderLevelWork {
    // Share of the scope texture's width and height the scope view draws into.
    float scopeScale = 1.0f;
    // The material scheme whose tissue techniques the views use; the engine's default one at the highest level.
    std::string materialScheme;
};

// Levels outside the table are clamped into it.
RenderLevelWork renderLevelWork(int level);
// The level of the materials quality folder: "Low", "Medium"; "High", "Ultra", "Future" and anything else high.
int renderLevelForFolder(const std::string& folder);
// The materials level letter of "Quality.dat" that selects the level.
const char* renderLevelLetter(int level);

// Frame time the scope picture alone may take at the chosen level, in milliseconds: a 30 frames per second
// frame leaves the rest to the GUI, the simulation's main-thread work and the window's own pass.
constexpr double kRenderLevelBudgetMs = 20.0;

// The highest level whose measured frame time (milliseconds, one per level, lowest first) stays within the
// budget; the lowest when none does. A time that is not a positive finite number counts as too slow.
int chooseRenderLevel(const double (&frameMs)[kRenderLevelCount], double budgetMs);

} // namespace zemora
