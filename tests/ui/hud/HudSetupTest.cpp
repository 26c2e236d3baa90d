// The display set up for a lesson: the toolbar, what the lesson's options switch on, the goal display or the
// blind-test message, the Info labels, the read-outs driven through the windows, and the tear-down that leaves
// every window as it was.
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "ui/WindowPaths.h"
#include "ui/hud/Hud.h"
#include "ui/hud/HudPlan.h"

#include "support/FakeGui.h"
#include "support/FakeHudWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zemora {
namespace {

// The translation function handed to planHud: it wraps the text in angle brackets, so a test can
// see which texts went through it.
std::string marked(const std::string& text)
{
    return "<" + text + ">";
}

// The toolbar's height is 38 pixels per icon. The Volume entry shows its level image whether or
// not it is disabled. A tooltip puts the title, a newline, then the body in the body font.
TEST(HudToolbar, FiveEntriesInOrderWithImagesAndTooltips)
{
    const std::vector<ToolEntry>& entries = toolbarEntries();
    ASSERT_EQ(entries.size(), 5u);
    const char* names[] = {"Entry", "ScopeInverted", "DeepBreath", "SnapShot", "Volume"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(entries[i].name, names[i]);
    EXPECT_EQ(toolbarHeight(int(entries.size())), 190) << "five 38-pixel icons";
    EXPECT_EQ(toolbarHeight(0), 0);
    EXPECT_EQ(toolIconImage(entries[0], false), "Velmor/mIconEntry_Normal");
    EXPECT_EQ(toolIconImage(entries[0], true), "Velmor/mIconEntry_Disabled");
    EXPECT_EQ(toolIconImage(entries[4], false), "Velmor/mIconVolume_3") << "the volume shows its level either way";
    EXPECT_EQ(toolIconImage(entries[4], true), "Velmor/mIconVolume_3");
    EXPECT_EQ(toolTipText("Snapshot", "Save a photo of the current view"),
              "Snapshot\n[font='bodyFontC']Save a photo of the current view");
}

// Oxygen on puts the pressure bar at y 200, below the oxygen read-out, and oxygen off moves it to
// 40. Goals off means a blind test, which shows a task list only when the lesson asks for one;
// with goals on the task list is shown either way.
TEST(HudPlan, LessonOptionsDecideWhatIsShown)
{
    struct Case {
        const char* rule;
        bool oxygen, goals, taskList;
        int pressureY;
        bool taskListShown;
    };
    const Case cases[] = {
        {"oxygen shown: the pressure bar sits below it", true, true, false, 200, true},
        {"no oxygen: the pressure bar moves up", false, true, false, 40, true},
        {"blind test without a task list shows no task list", true, false, false, 200, false},
        {"blind test with a task list keeps it", true, false, true, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        LessonDefinition lesson;
        lesson.userOptions.oxygenFunctionality.initial = c.oxygen;
        lesson.userOptions.showGoalsReached.initial = c.goals;
        lesson.userOptions.showTaskList.initial = c.taskList;
        // ScopeDefinition is left default here; only the lesson's options vary between cases.
        const HudPlan plan = planHud(lesson, ScopeDefinition{}, marked);
        EXPECT_EQ(plan.oxygenShown, c.oxygen);
        EXPECT_EQ(plan.pressureBarY, c.pressureY);
        EXPECT_EQ(plan.goalsShown, c.goals);
        EXPECT_EQ(plan.taskListShown, c.taskListShown);
    }
}

// The tabs follow the lesson's view presence and its reference-tab option. The blind-test
// instructions, the scope name in the first Info label and both halves of each tooltip all pass
// through the translation function.
TEST(HudPlan, ViewTabsFollowTheLessonsViewsAndTextsAreTranslated)
{
    LessonDefinition lesson;
    lesson.scopeView.present = true;
    lesson.orbitView.present = false;
    lesson.userOptions.referenceTab.initial = false;
    lesson.blindTestInstructions = "Find the carina";
    ScopeDefinition scope;
    scope.name = "Adult scope";
    const HudPlan plan = planHud(lesson, scope, marked);
    EXPECT_TRUE(plan.scopeTab);
    EXPECT_FALSE(plan.orbitTab);
    EXPECT_FALSE(plan.referenceTab);
    EXPECT_EQ(plan.blindTestInstructions, "<Find the carina>");
    EXPECT_EQ(plan.infoLabels[0], "<Adult scope>");
    // Every Info label must get some text, not only the scope name in the first one.
    for (const std::string& label : plan.infoLabels)
        EXPECT_FALSE(label.empty());
    ASSERT_EQ(plan.toolTips.size(), 5u);
    // Index 3 is the SnapShot entry, the fourth of the five toolbar entries.
    EXPECT_EQ(plan.toolTips[3], "<Snapshot>\n[font='bodyFontC']<Save a photo of the current view>");
}

// Every window the display may touch, with what a test compares of it.
std::vector<std::string> observe(const test::FakeGui& gui)
{
    std::vector<std::string> seen;
    // Covers every block the display shows, hides, moves or recolours, so a leftover change in any
    // of them shows up in the comparison.
    const std::vector<std::string> windows = {
        paths::kToolbar, paths::kToolbarTooltip, paths::kScopeTab, paths::kOrbitTab, paths::kReferenceTab,
        paths::kOxygenReadout, paths::kOxygenText, paths::kPressureReadout, paths::kPressureBarLeft,
        paths::kPressureBarCenter, paths::kPressureBarRight, paths::kScoreGoalsPane, paths::kGoalsReachedValue,
        paths::kGoalsPenaltyValue, paths::kBlindTestMessage, paths::kBlindTestInstructions, paths::kTaskListOverlay,
        paths::kInfoScopeNames[0], paths::kInfoScopeNames[3]};
    // Each window gives one line for visibility, text and the disabled state, then one line for
    // each of five properties; two vectors compare equal only if every recorded value matches.
    for (const std::string& w : windows) {
        seen.push_back(w + " visible=" + (gui.isVisible(w) ? "1" : "0") + " text=" + gui.property(w, "Text") +
                       " disabled=" + gui.property(w, "Disabled"));
        for (const char* p : {"Size", "Position", "Colour", "TextColours", "Area"})
            seen.push_back(w + " " + p + "=" + gui.property(w, p));
    }
    return seen;
}

// SetUp gives the fake GUI the layout's values before any lesson; these are what teardown must put
// back. The default lesson has oxygen off, goals off (a blind test) and the task list on.
class HudSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout's state before any lesson.
        for (const char* w : {paths::kOxygenReadout, paths::kPressureReadout, paths::kScoreGoalsPane,
                              paths::kOxygenText, paths::kGoalsReachedValue, paths::kGoalsPenaltyValue})
            gui.visible[w] = true;
        gui.texts[paths::kOxygenText] = "-  -";
        gui.texts[paths::kBlindTestInstructions] = "";
        // 38 by 190, the size of five 38-pixel icons, which the loaded toolbar keeps.
        gui.properties[{paths::kToolbar, "Size"}] = "{{0,38},{0,190}}";
        gui.properties[{paths::kPressureReadout, "Position"}] = "{{0,0},{0,200}}";
        gui.properties[{paths::kOxygenText, "TextColours"}] = "FFFFFF00";
        gui.properties[{paths::kInfoScopeNames[0], "Area"}] = "{{0,4},{0,4},{0.5,-4},{0,24}}";
        for (const char* piece : {paths::kPressureBarLeft, paths::kPressureBarCenter, paths::kPressureBarRight})
            gui.properties[{piece, "Colour"}] = "FFFFCC00";
        // A bar 146 pixels wide, leaving 134 pixels of centre between its caps, as in the
        // pressure-bar shape test.
        hudWindows.rects[paths::kPressureBar] = {1000, 300, 1146, 318};

        lesson.userOptions.oxygenFunctionality.initial = false;
        lesson.userOptions.showGoalsReached.initial = false;
        lesson.userOptions.showTaskList.initial = true;
        lesson.blindTestInstructions = "Name the segments";
        lesson.scopeView.present = true;
    }

    test::FakeGui gui;
    test::FakeHudWindows hudWindows;
    LessonDefinition lesson;
};

TEST_F(HudSetup, LessonLoadedShowsWhatTheLessonAsksFor)
{
    Hud hud(gui, hudWindows);
    // The plan comes from the fixture's lesson, so this load shows the blind-test, no-oxygen
    // set-up.
    hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));

    ASSERT_EQ(hudWindows.icons.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(hudWindows.icons[i].index, int(i));
    // Icon 1 is ScopeInverted; its tooltip text is the translated position title and body.
    EXPECT_EQ(hudWindows.icons[1].tooltip, "<Position>\n[font='bodyFontC']<Alternate between sitting and lying>");
    EXPECT_EQ(gui.property(paths::kToolbar, "Size"), "{{0,38},{0,190}}");

    EXPECT_FALSE(gui.isVisible(paths::kOxygenReadout));
    EXPECT_TRUE(gui.isVisible(paths::kPressureReadout));
    // Oxygen is off, so the pressure read-out moves up from the layout's 200 to 40.
    EXPECT_EQ(gui.property(paths::kPressureReadout, "Position"), "{{0,0},{0,40}}");

    EXPECT_FALSE(gui.isVisible(paths::kScoreGoalsPane));
    EXPECT_FALSE(gui.isVisible(paths::kGoalsReachedValue));
    EXPECT_TRUE(gui.isVisible(paths::kBlindTestMessage));
    EXPECT_EQ(gui.property(paths::kBlindTestInstructions, "Text"), "<Name the segments>");
    EXPECT_TRUE(gui.isVisible(paths::kTaskListOverlay));

    EXPECT_EQ(gui.property(paths::kScopeTab, "Disabled"), "false");
    // The fixture declares only the scope view present, so only the scope tab is enabled.
    EXPECT_EQ(gui.property(paths::kOrbitTab, "Disabled"), "true");

    // One fitted entry per Info label; the second member records whether the label grows to the
    // left, true only for the first and fourth.
    ASSERT_EQ(hudWindows.fitted.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(hudWindows.fitted[i].second, i == 0 || i == 3) << "Name1 and Name4 grow to the left";
}

// Oxygen alarms below 85 here. At tick 100 the 84 % text is red and shown, and at tick 800, past
// 750 ms into the second, it is hidden. A reading of 93 at the same tick is back to steady yellow.
TEST_F(HudSetup, ReadoutsGoThroughTheWindows)
{
    lesson.userOptions.oxygenFunctionality.initial = true;
    lesson.oxygen.lowAlarm = 85;
    Hud hud(gui, hudWindows);
    hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));

    hud.setOxygenSaturation(84.9f, 100);
    EXPECT_EQ(gui.property(paths::kOxygenText, "Text"), "84%");
    EXPECT_EQ(gui.property(paths::kOxygenText, "TextColours"), "FFFF4040");
    EXPECT_TRUE(gui.isVisible(paths::kOxygenText));
    hud.setOxygenSaturation(84.9f, 800);
    EXPECT_FALSE(gui.isVisible(paths::kOxygenText));
    hud.setOxygenSaturation(93.0f, 800);
    EXPECT_TRUE(gui.isVisible(paths::kOxygenText)) << "recovered: steady again";
    EXPECT_EQ(gui.property(paths::kOxygenText, "TextColours"), "FFFFFF00");

    hud.setPressure(1.0f, false);
    EXPECT_EQ(gui.property(paths::kPressureBarCenter, "Colour"), "FFFF0000");
    // The right cap starts after 6 pixels of left cap and 134 pixels of full centre: 140.
    EXPECT_EQ(gui.property(paths::kPressureBarRight, "Position"), "{{0,140},{0,0}}") << "134 pixels full, after the cap";
    EXPECT_EQ(gui.property(paths::kPressureBarCenter, "Size"), "{{0,134.5},{1,0}}");
    // 25 frames of 1/60 s make about 0.42 s, longer than the third of a second a full bar needs to
    // empty. The tick goes up 16 ms per frame.
    for (int frame = 0; frame < 25; ++frame)
        hud.updateHud(1.0f / 60.0f, frame * 16);
    EXPECT_FLOAT_EQ(hud.pressureShown(), 0.0f);
    EXPECT_EQ(gui.property(paths::kPressureBarCenter, "Colour"), "FFFFCC00");
    // Empty: the right cap sits right after the left cap, and the centre keeps only its extra half
    // pixel.
    EXPECT_EQ(gui.property(paths::kPressureBarRight, "Position"), "{{0,6},{0,0}}");
    EXPECT_EQ(gui.property(paths::kPressureBarCenter, "Size"), "{{0,0.5},{1,0}}");
}

// The ASSERT_NE guards against a set-up that changes nothing, which would make the equality after
// teardown prove nothing.
TEST_F(HudSetup, TeardownLeavesEveryWindowAsItWas)
{
    const std::vector<std::string> before = observe(gui);
    {
        Hud hud(gui, hudWindows);
        hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));
        hud.setOxygenSaturation(70.0f, 900);
        hud.setPressure(0.7f, false);
        ASSERT_NE(observe(gui), before) << "the set-up changed nothing: the test would prove nothing";
        hud.teardownHud();
        // Teardown removes the icons it created, not only the property changes.
        EXPECT_TRUE(hudWindows.icons.empty());
        EXPECT_EQ(observe(gui), before);

        // Loaded again (a second lesson in the scene), then torn down by the display's end.
        lesson.userOptions.showGoalsReached.initial = true;
        // The second load turns goals on, so the state to undo differs from the first load's.
        hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));
        // Loading twice without a teardown in between must replace the icons, not add five more.
        hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));
        EXPECT_EQ(hudWindows.icons.size(), 5u) << "a second load replaces the icons";
    }
    // Leaving the block destroys the Hud while it is still loaded; that destruction performs the
    // teardown.
    EXPECT_TRUE(hudWindows.icons.empty());
    EXPECT_EQ(observe(gui), before);
}

// The selected view tabs, in the order scope, orbit, reference.
std::string selectedTabs(const test::FakeGui& gui)
{
    // Builds one character per tab: '1' if the fake GUI holds it as selected, '0' otherwise.
    std::string shown;
    for (const char* tab : {paths::kScopeTab, paths::kOrbitTab, paths::kReferenceTab})
        shown += gui.selected.count(tab) ? "1" : "0";
    return shown;
}

// showView takes the view numbers 0 scope, 1 orbit, 4 book and 2 fly, where fly has no tab. A
// click is reported by tab index, and the value posted differs from that index: the orbit tab
// posts 2, the reference tab 5 and the scope tab 1. A click on the tab of the view already shown
// posts nothing and selects that tab again.
TEST_F(HudSetup, ExactlyOneViewTabShowsSelected)
{
    // The layout's scope tab starts selected, as the scope view does; the camera selects the orbit tab on its own
    // when it changes mode, without deselecting the scope tab.
    gui.selected.insert(paths::kScopeTab);
    std::vector<int> posted;
    Hud hud(gui, hudWindows);
    // Clicks are handed out through this callback instead of changing the view directly; the view
    // changes only when showView is called later.
    hud.setViewTabPost([&posted](int value) { posted.push_back(value); });
    hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));
    ASSERT_TRUE(hudWindows.viewTabClicked) << "the display listens to the tabs while a lesson is loaded";

    struct Step {
        const char* what;
        int view;
        int clickedTab;  // -1: no click
        const char* selected;
        std::vector<int> posted;
    };
    const Step steps[] = {
        {"the scope view", 0, -1, "100", {}},
        {"the camera went to the orbit view and selected its tab", 1, -1, "010", {}},
        {"the book over the orbit view", 4, -1, "001", {}},
        {"the fly camera has no tab: the last one stays", 2, -1, "001", {}},
        {"back to the scope view", 0, -1, "100", {}},
        {"a click on the orbit tab asks for the orbit view; the scope tab shows until it comes", 0, 1, "100", {2}},
        {"a click on the shown view's tab toggled it off: it comes back, nothing is asked", 0, 0, "100", {}},
        {"a click on the reference tab", 0, 2, "100", {5}},
        {"in the orbit view a click on the scope tab", 1, 0, "010", {1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        posted.clear();
        if (step.view == 1)
            gui.selected.insert(paths::kOrbitTab);  // what the camera does on its own
        hud.showView(step.view);
        if (step.clickedTab >= 0) {
            // The toggle button flips its own state before it reports the click.
            const char* tabs[] = {paths::kScopeTab, paths::kOrbitTab, paths::kReferenceTab};
            // erase returns 0 when the tab was not selected; the tab is then inserted, so each
            // click flips the selection.
            if (!gui.selected.erase(tabs[step.clickedTab]))
                gui.selected.insert(tabs[step.clickedTab]);
            hudWindows.viewTabClicked(step.clickedTab);
        }
        EXPECT_EQ(selectedTabs(gui), step.selected);
        EXPECT_EQ(posted, step.posted);
    }

    // After the steps the orbit tab is the selected one; teardown must restore the scope tab the
    // layout started with.
    hud.teardownHud();
    EXPECT_FALSE(hudWindows.viewTabClicked) << "the tabs are let go with the display";
    EXPECT_EQ(selectedTabs(gui), "100") << "the layout's selection is back";
}

// The panel is 330 pixels wide and slides in 200 ms; the playback bar is 60 pixels high and slides
// in 100 ms. Both move linearly in time. The playback bar's right end and the picture area's right
// and bottom edges follow them. A shift is recorded as left, top, right, bottom offsets.
TEST_F(HudSetup, PanelAndPlaybackBarSlideAwayAndBack)
{
    hudWindows.rects[paths::kMain] = {950, 40, 1280, 800};
    hudWindows.rects[paths::kPlaybackBar] = {38, 740, 950, 800};
    hudWindows.rects[paths::kPlaybackPullTab] = {462, 716, 526, 740};
    gui.visible[paths::kPlaybackBar] = true;
    gui.properties[{paths::kMainPullTab, "Image"}] = "Velmor/mPullTabLeft_In";
    std::vector<bool> posted;
    Hud hud(gui, hudWindows);
    hud.setPanelPost([&posted](bool back) { posted.push_back(back); });
    hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));
    ASSERT_TRUE(hudWindows.pullTabClicked);
    // Formats a block's recorded shift as left, top, right and bottom in whole pixels, the form
    // the expectations use.
    const auto shift = [this](const char* path) {
        const PixelRect r = hudWindows.shifts[path];
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    };

    // Sets the display's clock to 1000 ms before the click, so a slide started at this point is
    // timed from 1000.
    hud.updateHud(0.0f, 1000);
    hudWindows.pullTabClicked(true);
    EXPECT_EQ(posted, std::vector<bool>{false}) << "at its place the panel's tab asks it away, through an event";
    EXPECT_EQ(hud.panelState(), Slide::kHome) << "nothing moves before the event is handled";
    hud.movePanel(false);
    hud.updateHud(0.0f, 1100);
    EXPECT_EQ(shift(paths::kMain), "165 0 165 0") << "halfway out after 100 of 200 ms";
    EXPECT_EQ(shift(paths::kPlaybackBar), "0 0 165 0") << "the bar ends where the panel begins";
    EXPECT_EQ(shift(paths::kFullOsd), "0 0 165 -60") << "the picture's area ends at the panel and the bar";
    hud.updateHud(0.0f, 1200);
    EXPECT_EQ(hud.panelState(), Slide::kAway);
    EXPECT_FALSE(hud.isPanelShown());
    EXPECT_EQ(shift(paths::kMain), "330 0 330 0");
    EXPECT_EQ(gui.property(paths::kMainPullTab, "Image"), "Velmor/mPullTabLeft_Out");

    hud.movePanel(false);
    EXPECT_EQ(hud.panelState(), Slide::kAway) << "asked away again: stays away";
    hudWindows.pullTabClicked(true);
    EXPECT_EQ(posted.back(), true) << "away: the tab asks it back";
    hud.movePanel(true);
    hud.updateHud(0.0f, 1250);
    // The return starts at 1200, so at 1250 a quarter of the 330 pixels is back: 330 - 82.5 =
    // 247.5, rounded to 248.
    EXPECT_EQ(shift(paths::kMain), "248 0 248 0") << "82.5 of 330 pixels back after 50 ms, in whole pixels";
    EXPECT_TRUE(hud.isPanelShown()) << "on its way back counts as shown";

    // The playback bar's tab moves it directly: down by its 60-pixel height in 100 ms.
    hudWindows.pullTabClicked(false);
    // The bar's slide began at 1250, so 50 of its 100 ms give 30 of 60 pixels. The panel is 100 ms
    // into its return, 165 pixels out, and the bar's right end follows it.
    hud.updateHud(0.0f, 1300);
    EXPECT_EQ(shift(paths::kPlaybackBar), "0 30 165 30") << "half its height down, beside the panel halfway back";
    hudWindows.pullTabClicked(false);
    EXPECT_EQ(hud.barState(), Slide::kMovingAway) << "a bar on the move ignores the click";
    // At 1400 the bar has had 150 ms, more than its 100, and the panel has had 200 ms, its full
    // slide.
    hud.updateHud(0.0f, 1400);
    EXPECT_EQ(hud.barState(), Slide::kAway);
    EXPECT_EQ(hud.panelState(), Slide::kHome);
    EXPECT_EQ(shift(paths::kPlaybackBar), "0 60 0 60");
    EXPECT_EQ(shift(paths::kFullOsd), "0 0 0 0") << "the bar away: the picture's area reaches the bottom";
    EXPECT_EQ(gui.property(paths::kPlaybackPullTab, "Image"), "Velmor/mPullTabBottom_Out");

    // Teardown must clear every shift, restore the pull tab's image and drop the click callback.
    hud.teardownHud();
    EXPECT_TRUE(hudWindows.shifts.empty()) << "every block back at its layout place";
    EXPECT_EQ(gui.property(paths::kMainPullTab, "Image"), "Velmor/mPullTabLeft_In");
    EXPECT_FALSE(hudWindows.pullTabClicked);
}

// Before onLessonLoaded, the read-out setters, the update and teardown must leave every window as
// it was and create no icons.
TEST_F(HudSetup, NothingHappensBeforeALessonIsLoaded)
{
    Hud hud(gui, hudWindows);
    const std::vector<std::string> before = observe(gui);
    hud.setOxygenSaturation(50.0f, 0);
    hud.setPressure(1.0f, true);
    hud.updateHud(0.1f, 100);
    hud.teardownHud();
    EXPECT_EQ(observe(gui), before);
    EXPECT_TRUE(hudWindows.icons.empty());
}

} // namespace
} // namespace zemora
