/*
 * Runs the in-session HUD. onLessonLoaded first tears down any earlier lesson, then stores the
 * plan and builds the toolbar, tabs, read-outs, goal display, info labels, floating labels and
 * map. The per-frame methods then update the pressure bar, the panel and bar slides, the map
 * panels, the oxygen read-out, the session texts and the floating labels, mostly writing a window
 * only when its value changed. Nearly every public method returns early until a lesson is loaded.
 * Tab and pull-tab clicks leave through the posting callbacks and come back as showView and
 * movePanel calls. teardownHud undoes the setup.
 */
#include "ui/hud/Hud.h"

#include "platform/Log.h"
#include "ui/WindowPaths.h"
#include "ui/hud/HudWindows.h"
#include "ui/hud/OxygenReadout.h"
#include "ui/hud/ViewTabs.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace zemora {

namespace {

// Indexed by tab number: 0 scope, 1 orbit, 2 reference.
const char* const kViewTabPaths[kViewTabCount] = {paths::kScopeTab, paths::kOrbitTab, paths::kReferenceTab};

} // namespace

Hud::Hud(GuiWindows& windows, HudWindows& hudWindows)
    : mWindows(windows)
    , mHudWindows(hudWindows)
{
}

Hud::~Hud()
{
    // teardownHud does nothing when no lesson is loaded.
    teardownHud();
}

void Hud::onLessonLoaded(const HudPlan& plan)
{
    // A second load in the same scene starts from the layout, not from the previous lesson's display.
    teardownHud();
    mPlan = plan;
    // Must be set before the calls below: setOxygenSaturation, setPressure and layoutScopeView
    // return early while it is false.
    mLoaded = true;
    buildToolbar();

    mWindows.setEnabled(paths::kScopeTab, plan.scopeTab);
    mWindows.setEnabled(paths::kOrbitTab, plan.orbitTab);
    mWindows.setEnabled(paths::kReferenceTab, plan.referenceTab);
    mHudWindows.connectViewTabs([this](int tab) { viewTabClicked(tab); });
    mHudWindows.connectPullTabs([this](bool panel) { pullTabClicked(panel); });

    mWindows.setVisible(paths::kOxygenReadout, plan.oxygenShown);
    mWindows.setVisible(paths::kPressureReadout, plan.pressureShown);
    // Its x stays as laid out.
    // The layout places the read-out at its column's left edge. (The GUI library has no single-coordinate
    // properties: a position or size is written whole.)
    mWindows.setProperty(paths::kPressureReadout, "Position", "{{0,0},{0," + std::to_string(plan.pressureBarY) + "}}");
    showGoalDisplay();
    fillInfoLabels();
    mLabels.create(plan.labels);
    loadMap();

    // The caches are reset so that the next read-out is compared with empty values.
    mOxygenText.clear();
    mOxygenColour.clear();
    mOxygenVisible = true;
    setOxygenSaturation(0.0f, 0);
    // Forced, because the bar otherwise ignores a reading lower than the one it shows.
    setPressure(0.0f, true);
    layoutScopeView();
}

void Hud::buildToolbar()
{
    const std::vector<ToolEntry>& entries = toolbarEntries();
    // The toolbar is one icon wide and as tall as toolbarHeight gives for the entry count.
    mWindows.setProperty(paths::kToolbar, "Size",
                         "{{0," + std::to_string(kToolIconSize) + "},{0," +
                             std::to_string(toolbarHeight(int(entries.size()))) + "}}");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ToolEntry entry = entries[i];
        if (entry.name == "Volume")
            entry.icon = "Volume_" + std::to_string(mPlan.volume);
        // Each tooltip comes from the plan by index, falling back to the entry's own label when
        // the plan has fewer tips.
        mHudWindows.createToolIcon(entry, int(i), i < mPlan.toolTips.size() ? mPlan.toolTips[i] : entry.label);
    }
    mWindows.setVisible(paths::kToolbarTooltip, false);
}

void Hud::showGoalDisplay()
{
    const bool goals = mPlan.goalsShown;
    for (const char* path : {paths::kScoreGoalsPane, paths::kGoalsReachedValue, paths::kGoalsPenaltyValue})
        mWindows.setVisible(path, goals);
    // The blind test message and instructions show exactly when the goals do not.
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
        // Info label windows absent from the layout are skipped.
        if (!mWindows.exists(path))
            continue;
        mWindows.setText(path, mPlan.infoLabels[std::size_t(i)]);
        // The area is recorded before fitTextWidth may change it.
        mWindows.remember(path, "Area");
        // The left-hand labels grow to the left, away from the picture's centre.
        mHudWindows.fitTextWidth(path, i == 0 || i == 3);
    }
}

void Hud::loadMap()
{
    for (std::size_t i = 0; i < kMapPanelCount; ++i) {
        const MapPanelDefinition& definition = mPlan.map[i];
        MapPanel& panel = mMapPanels[i];
        // Each panel is reset. Panels not present, or with no mesh the map tip resolves, stay
        // disabled; a failed image load leaves the panel disabled without a warning.
        panel = MapPanel();
        if (!definition.present)
            continue;
        // Without a map tip callback, every present panel logs this warning.
        if (!definition.meshNamed || !mMapTip || !mMapTip(definition.model, definition.mesh)) {
            logFormat("Warning: the map's panel %zu names no mesh of the scene; it stays hidden", i);
            continue;
        }
        mWindows.remember(paths::kMapImages[i], "Image");
        const std::optional<std::array<int, 2>> size = mHudWindows.loadMapImage(paths::kMapImages[i], definition.file);
        if (!size)
            continue;
        panel.enabled = true;
        panel.width = (*size)[0];
        panel.height = (*size)[1];
        // The picture keeps its size while its panel opens over it.
        mWindows.setProperty(paths::kMapImages[i], "Area", "{{0,0},{0,0},{0," + std::to_string(panel.width) + "},{1,0}}");
        // The first draw, at reveal 0 with the tip at the origin.
        showMapPanel(i, Vector3{});
    }
}

void Hud::updateMap(float frameSeconds)
{
    if (!mLoaded)
        return;
    for (std::size_t i = 0; i < kMapPanelCount; ++i) {
        MapPanel& panel = mMapPanels[i];
        if (!panel.enabled)
            continue;
        // Once loaded, a mesh the scene no longer has counts as the origin.
        const Vector3 tip = mMapTip ? mMapTip(mPlan.map[i].model, mPlan.map[i].mesh).value_or(Vector3{}) : Vector3{};
        panel.reveal = nextReveal(panel.reveal, outsideDistance(mPlan.map[i].bounds, tip), frameSeconds);
        showMapPanel(i, tip);
    }
}

void Hud::showMapPanel(std::size_t index, const Vector3& tip)
{
    MapPanel& panel = mMapPanels[index];
    const MapPanelView view = mapPanelView(mPlan.map[index], panel.reveal, panel.width, tip);
    const bool first = !panel.drawn;
    panel.drawn = true;
    // Written only on change: a property set every frame re-renders the map every frame.
    if (view.panelWidth != panel.shown.panelWidth || first) {
        // The rightmost panel hangs from the map's right edge, each other one from the left edge of the one
        // before it.
        const std::string edge = index == 0 ? "1" : "0";
        mWindows.setProperty(paths::kMapPanels[index], "Area",
                             "{{" + edge + "," + std::to_string(view.panelX) + "},{0,0},{" + edge + "," +
                                 std::to_string(view.panelX + view.panelWidth) + "},{1,0}}");
        // The map is as tall as its tallest enabled panel: panels 120 and 90 pixels tall give a
        // map area offset of -120.
        int height = 0;
        for (const MapPanel& p : mMapPanels)
            height = std::max(height, p.enabled ? p.height : 0);
        mWindows.setProperty(paths::kMap, "Area", "{{0,0},{1," + std::to_string(-height) + "},{1,0},{1,0}}");
    }
    if (view.imageAlpha != panel.shown.imageAlpha || first)
        mWindows.setAlpha(paths::kMapImages[index], view.imageAlpha);
    if (view.markerAlpha != panel.shown.markerAlpha || first)
        mWindows.setAlpha(paths::kMapMarkers[index], view.markerAlpha);
    // The marker is written only when the view has a position that differs from the last one
    // written.
    if (view.marker && view.marker != panel.shown.marker) {
        // Centred on the tip's place on the picture.
        const int x = (*view.marker)[0], y = (*view.marker)[1];
        mWindows.setProperty(paths::kMapMarkers[index], "Area",
                             "{{0," + std::to_string(x - 4) + "},{0," + std::to_string(y - 4) + "},{0," +
                                 std::to_string(x + 4) + "},{0," + std::to_string(y + 4) + "}}");
    }
    panel.shown = view;
}

void Hud::updateHud(float frameSeconds, std::int64_t tickMs)
{
    if (!mLoaded)
        return;
    // The tick is kept for the slides and for the pull-tab handlers, which have no tick of their
    // own.
    mTickMs = tickMs;
    // While the bar falls, each step is drawn with force, since the falling value is lower than
    // the one shown.
    if (mPressure.fall(frameSeconds))
        setPressure(mPressure.shown(), true);
    advanceSlides();
}

void Hud::pullTabClicked(bool panel)
{
    if (panel) {
        // Through the event queue, so that the move is recorded and played back.
        if (mPostPanel)
            mPostPanel(mPanel.awayOrLeaving());
    } else {
        // The bar toggles directly at the last tick, without posting an event.
        mBar.toggle(mTickMs);
    }
}

void Hud::movePanel(bool back)
{
    // A panel already there or on its way there stays on its course (a Score key press asks for the panel
    // while it is shown).
    if (mLoaded && back == mPanel.awayOrLeaving())
        mPanel.start(back ? Slide::kMovingBack : Slide::kMovingAway, mTickMs);
}

void Hud::advanceSlides()
{
    bool moved = false;
    if (mPanel.moving()) {
        // The panel slides across the main panel's width. The bar slides across its own height,
        // plus its pull tab's height in the with-tab states.
        const Slide::Frame frame = mPanel.advance(mTickMs, mHudWindows.screenRect(paths::kMain).width());
        mPanelOffset = frame.offset;
        moved = true;
        if (frame.landed)
            mWindows.setProperty(paths::kMainPullTab, "Image",
                                 mPanel.state() == Slide::kAway ? "Velmor/mPullTabLeft_Out" : "Velmor/mPullTabLeft_In");
    }
    if (mBar.moving()) {
        const bool withTab = mBar.state() == Slide::kMovingBackWithTab || mBar.state() == Slide::kMovingAwayWithTab;
        const int span = mHudWindows.screenRect(paths::kPlaybackBar).height() +
                         (withTab ? mHudWindows.screenRect(paths::kPlaybackPullTab).height() : 0);
        const Slide::Frame frame = mBar.advance(mTickMs, span);
        mBarOffset = frame.offset;
        moved = true;
        if (frame.landed)
            mWindows.setProperty(paths::kPlaybackPullTab, "Image",
                                 mBar.awayOrLeaving() ? "Velmor/mPullTabBottom_Out" : "Velmor/mPullTabBottom_In");
    }
    if (moved)
        placeSlidBlocks();
}

void Hud::placeSlidBlocks()
{
    // Areas are recorded before shiftFromLayout moves them.
    for (const char* path : {paths::kMain, paths::kPlaybackBar, paths::kFullOsd})
        mWindows.remember(path, "Area");
    mHudWindows.shiftFromLayout(paths::kMain, mPanelOffset, 0, mPanelOffset, 0);
    // The bar ends where the panel begins, and the area over the picture 1 pixel before it and at the bar's top
    // while the bar shows (the layout places them so).
    mHudWindows.shiftFromLayout(paths::kPlaybackBar, 0, mBarOffset, mPanelOffset, mBarOffset);
    // With a 40-pixel bar at offset 0, barTop is -40 and the OSD's bottom rises by 40. Fully slid
    // away, at offset 40, it is 0.
    const int barTop =
        mWindows.isVisible(paths::kPlaybackBar) ? mBarOffset - mHudWindows.screenRect(paths::kPlaybackBar).height() : 0;
    mHudWindows.shiftFromLayout(paths::kFullOsd, 0, 0, mPanelOffset, std::min(barTop, 0));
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
    // setPressure does nothing when PressureBar rejects the reading.
    if (!mLoaded || !mPressure.setPressure(pressure, force))
        return;
    const PressureBarShape shape = pressureBarShape(mPressure.shown(), mHudWindows.screenRect(paths::kPressureBar).width());
    for (const char* piece : {paths::kPressureBarLeft, paths::kPressureBarRight, paths::kPressureBarCenter})
        mWindows.setProperty(piece, "Colour", shape.colour);
    // The pieces span the bar's height.
    std::ostringstream centre;
    centre << "{{0," << shape.centreWidth << "},{1,0}}";
    mWindows.setProperty(paths::kPressureBarCenter, "Size", centre.str());
    mWindows.setProperty(paths::kPressureBarRight, "Position", "{{0," + std::to_string(shape.rightX) + "},{0,0}}");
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
    // An unchanged frame returns the cached placement without touching any window.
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
        // A border shows only when the plan asks for borders and both the picture and that border
        // are non-empty.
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
    // At most five windows are collected, matching the array's size.
    for (const char* path : {paths::kMain, paths::kMainPullTab, paths::kToolbar, paths::kPlaybackBar,
                             paths::kPlaybackPullTab})
        if (mWindows.isVisible(path))
            blocks[count++] = mHudWindows.screenRect(path);
    return isOverAny(blocks, count, x, y);
}

void Hud::updateSessionReadouts(const SessionReadings& readings)
{
    if (!mLoaded)
        return;
    const SessionReadoutTexts texts = sessionReadoutTexts(readings, mPlan.objectivesPossible);
    showText(paths::kSessionTimeText, texts.time);
    for (std::size_t i = 0; i < kPerformanceValueCount; ++i)
        showText(paths::kPerformanceValues[i], texts.performance[i]);
    showText(paths::kGoalsReachedValue, texts.reached);
    showText(paths::kGoalsPenaltyValue, texts.penalty);
}

void Hud::updateFloatingLabels(const LabelScene& scene, std::int64_t tickMs)
{
    if (mLoaded && mLabels.size() > 0 && mWindows.isVisible(paths::kLabelsOverlay))
        mLabels.update(scene, tickMs, {0, 0, mHudWindows.screenWidth(), mHudWindows.screenHeight()},
                       mPlacement.freeArea);
}

void Hud::showText(const char* path, const std::string& text)
{
    // A path seen for the first time gets an empty entry, so empty text is written on every call.
    std::string& shown = mShownTexts[path];
    if (shown == text && !shown.empty())
        return;
    shown = text;
    mWindows.setText(path, text);
}

void Hud::showView(int view)
{
    // The view is stored even before a lesson is loaded. Views without a tab (tab -1) leave the
    // selection unchanged.
    mView = view;
    const int tab = viewTabOfView(view);
    if (mLoaded && tab >= 0 && tab != mShownTab)
        selectViewTab(tab);
}

void Hud::selectViewTab(int tab)
{
    for (int i = 0; i < kViewTabCount; ++i)
        mWindows.setSelectedMuted(kViewTabPaths[i], i == tab);
    mShownTab = tab;
}

void Hud::viewTabClicked(int tab)
{
    // The toggle changed its own state; the tabs keep showing the current view until the event has changed it.
    selectViewTab(mShownTab);
    // Clicking the current view's tab posts nothing.
    if (viewOfViewTab(tab) != mView && mPostViewTab)
        mPostViewTab(viewTabEventValue(tab));
}

void Hud::teardownHud()
{
    // Returns at once when not loaded, so a second call does nothing.
    if (!mLoaded)
        return;
    mHudWindows.disconnectControls();
    mHudWindows.restoreLayoutAreas();
    mLabels.clear();
    mShownTab = -1;
    // The slide rates are reset to the same values the member initializers use.
    mPanel = Slide(0.005);
    mBar = Slide(0.01);
    mPanelOffset = mBarOffset = 0;
    mShownTexts.clear();
    mLaidOut = false;
    mPlacement = {};
    mHudWindows.destroyToolIcons();
    mWindows.restore();
    mHudWindows.unloadMapImages();
    mMapPanels = {};
    mLoaded = false;
}

} // namespace zemora
