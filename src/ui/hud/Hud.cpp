#include "ui/hud/Hud.h"

#include "ui/WindowPaths.h"
#include "ui/hud/HudWindows.h"
#include "ui/hud/OxygenReadout.h"

#include <string>

namespace zemora {

Hud::Hud(GuiWindows& windows, HudWindows& hudWindows)
    : mWindows(windows)
    , mHudWindows(hudWindows)
{
}

Hud::~Hud()
{
    teardownHud();
}

void Hud::onLessonLoaded(const HudPlan& plan)
{
    // A second load in the same scene starts from the layout, not from the previous lesson's display.
    teardownHud();
    mPlan = plan;
    mLoaded = true;
    buildToolbar();

    mWindows.setEnabled(paths::kScopeTab, plan.scopeTab);
    mWindows.setEnabled(paths::kOrbitTab, plan.orbitTab);
    mWindows.setEnabled(paths::kReferenceTab, plan.referenceTab);

    mWindows.setVisible(paths::kOxygenReadout, plan.oxygenShown);
    mWindows.setVisible(paths::kPressureReadout, plan.pressureShown);
    // Its x stays as laid out.
    mWindows.setProperty(paths::kPressureReadout, "YPosition", "{0," + std::to_string(plan.pressureBarY) + "}");
    showGoalDisplay();
    fillInfoLabels();

    mOxygenText.clear();
    mOxygenColour.clear();
    mOxygenVisible = true;
    setOxygenSaturation(0.0f, 0);
    setPressure(0.0f, true);
    layoutScopeView();
}

void Hud::buildToolbar()
{
    const std::vector<ToolEntry>& entries = toolbarEntries();
    mWindows.setProperty(paths::kToolbar, "Height", "{0," + std::to_string(toolbarHeight(int(entries.size()))) + "}");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ToolEntry entry = entries[i];
        if (entry.name == "Volume")
            entry.icon = "Volume_" + std::to_string(mPlan.volume);
        mHudWindows.createToolIcon(entry, int(i), i < mPlan.toolTips.size() ? mPlan.toolTips[i] : entry.label);
    }
    mWindows.setVisible(paths::kToolbarTooltip, false);
}

void Hud::showGoalDisplay()
{
    const bool goals = mPlan.goalsShown;
    for (const char* path : {paths::kScoreGoalsPane, paths::kGoalsReachedValue, paths::kGoalsPenaltyValue})
        mWindows.setVisible(path, goals);
    mWindows.setVisible(paths::kBlindTestMessage, !goals);
    mWindows.setVisible(paths::kBlindTestInstructions, !goals);
    if (!goals)
        mWindows.setText(paths::kBlindTestInstructions, mPlan.blindTestInstructions);
    mWindows.setVisible(paths::kTaskListOverlay, mPlan.taskListShown);
}

void Hud::fillInfoLabels()
{
    for (int i = 0; i < 5; ++i) {
        const char* path = paths::kInfoScopeNames[i];
        if (!mWindows.exists(path))
            continue;
        mWindows.setText(path, mPlan.infoLabels[std::size_t(i)]);
        mWindows.remember(path, "Area");
        // The left-hand labels grow to the left, away from the picture's centre.
        mHudWindows.fitTextWidth(path, i == 0 || i == 3);
    }
}

void Hud::updateHud(float frameSeconds)
{
    if (!mLoaded)
        return;
    if (mPressure.fall(frameSeconds))
        setPressure(mPressure.shown(), true);
}

void Hud::setOxygenSaturation(float percent, std::int64_t tickMs)
{
    if (!mLoaded)
        return;
    const OxygenDisplay shown = oxygenDisplay(percent, mPlan.oxygenLowAlarm, tickMs);
    // Written only on change: a text or colour set every frame would re-render the read-out every frame.
    if (shown.text != mOxygenText) {
        mOxygenText = shown.text;
        mWindows.setText(paths::kOxygenText, shown.text);
    }
    if (shown.colour != mOxygenColour) {
        mOxygenColour = shown.colour;
        mWindows.setProperty(paths::kOxygenText, "TextColours", shown.colour);
    }
    if (shown.visible != mOxygenVisible) {
        mOxygenVisible = shown.visible;
        mWindows.setVisible(paths::kOxygenText, shown.visible);
    }
}

void Hud::setPressure(float pressure, bool force)
{
    if (!mLoaded || !mPressure.setPressure(pressure, force))
        return;
    const PressureBarShape shape = pressureBarShape(mPressure.shown(), mHudWindows.screenRect(paths::kPressureBar).width());
    for (const char* piece : {paths::kPressureBarLeft, paths::kPressureBarRight, paths::kPressureBarCenter})
        mWindows.setProperty(piece, "Colour", shape.colour);
    mWindows.setProperty(paths::kPressureBarCenter, "Width", "{0," + std::to_string(shape.centreWidth) + "}");
    mWindows.setProperty(paths::kPressureBarRight, "XPosition", "{0," + std::to_string(shape.rightX) + "}");
}

const ScopeViewPlacement& Hud::layoutScopeView()
{
    if (!mLoaded)
        return mPlacement;
    ScopeViewFrame frame;
    frame.toolbar = mHudWindows.screenRect(paths::kToolbar);
    frame.topBar = mHudWindows.screenRect(paths::kTopBar);
    frame.questionVisible = mWindows.isVisible(paths::kQuestionContainer);
    frame.question = mHudWindows.screenRect(paths::kQuestionContainer);
    frame.main = mHudWindows.screenRect(paths::kMain);
    frame.oxygenVisible = mWindows.isVisible(paths::kOxygenReadout);
    frame.statBars = mHudWindows.screenRect(paths::kStatBars);
    frame.fullOsd = mHudWindows.screenRect(paths::kFullOsd);
    frame.screenWidth = mHudWindows.screenWidth();
    frame.screenHeight = mHudWindows.screenHeight();
    frame.ratio = mPlan.pictureRatio;
    if (mLaidOut && frame == mFrame)
        return mPlacement;
    mFrame = frame;
    mLaidOut = true;
    mPlacement = placeScopeView(frame);

    const PixelRect& picture = mPlacement.picture;
    for (const char* path : {paths::kScopeOverlayMask, paths::kCameraOsd}) {
        mWindows.remember(path, "Area");
        mHudWindows.setScreenRect(path, picture);
    }
    const std::pair<const char*, const PixelRect*> borders[] = {{paths::kBorderTop, &mPlacement.borderTop},
                                                                {paths::kBorderBottom, &mPlacement.borderBottom},
                                                                {paths::kBorderLeft, &mPlacement.borderLeft},
                                                                {paths::kBorderRight, &mPlacement.borderRight}};
    for (const auto& [path, rect] : borders) {
        const bool shown = mPlan.pictureBorders && !picture.empty() && !rect->empty();
        mWindows.setVisible(path, shown);
        if (shown) {
            mWindows.remember(path, "Area");
            mHudWindows.setScreenRect(path, *rect);
        }
    }
    return mPlacement;
}

bool Hud::isOverHud(int x, int y) const
{
    if (!mLoaded)
        return false;
    PixelRect blocks[5];
    int count = 0;
    for (const char* path : {paths::kMain, paths::kMainPullTab, paths::kToolbar, paths::kPlaybackBar,
                             paths::kPlaybackPullTab})
        if (mWindows.isVisible(path))
            blocks[count++] = mHudWindows.screenRect(path);
    return isOverAny(blocks, count, x, y);
}

void Hud::teardownHud()
{
    if (!mLoaded)
        return;
    mLaidOut = false;
    mPlacement = {};
    mHudWindows.destroyToolIcons();
    mWindows.restore();
    mLoaded = false;
}

} // namespace zemora
