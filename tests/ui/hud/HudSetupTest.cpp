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

std::string marked(const std::string& text)
{
    return "<" + text + ">";
}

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
        const HudPlan plan = planHud(lesson, ScopeDefinition{}, marked);
        EXPECT_EQ(plan.oxygenShown, c.oxygen);
        EXPECT_EQ(plan.pressureBarY, c.pressureY);
        EXPECT_EQ(plan.goalsShown, c.goals);
        EXPECT_EQ(plan.taskListShown, c.taskListShown);
    }
}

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
    for (const std::string& label : plan.infoLabels)
        EXPECT_FALSE(label.empty());
    ASSERT_EQ(plan.toolTips.size(), 5u);
    EXPECT_EQ(plan.toolTips[3], "<Snapshot>\n[font='bodyFontC']<Save a photo of the current view>");
}

// Every window the display may touch, with what a test compares of it.
std::vector<std::string> observe(const test::FakeGui& gui)
{
    std::vector<std::string> seen;
    const std::vector<std::string> windows = {
        paths::kToolbar, paths::kToolbarTooltip, paths::kScopeTab, paths::kOrbitTab, paths::kReferenceTab,
        paths::kOxygenReadout, paths::kOxygenText, paths::kPressureReadout, paths::kPressureBarLeft,
        paths::kPressureBarCenter, paths::kPressureBarRight, paths::kScoreGoalsPane, paths::kGoalsReachedValue,
        paths::kGoalsPenaltyValue, paths::kBlindTestMessage, paths::kBlindTestInstructions, paths::kTaskListOverlay,
        paths::kInfoScopeNames[0], paths::kInfoScopeNames[3]};
    for (const std::string& w : windows) {
        seen.push_back(w + " visible=" + (gui.isVisible(w) ? "1" : "0") + " text=" + gui.property(w, "Text") +
                       " disabled=" + gui.property(w, "Disabled"));
        for (const char* p : {"Height", "YPosition", "XPosition", "Width", "Colour", "TextColours", "Area"})
            seen.push_back(w + " " + p + "=" + gui.property(w, p));
    }
    return seen;
}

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
        gui.properties[{paths::kToolbar, "Height"}] = "{0,190}";
        gui.properties[{paths::kPressureReadout, "YPosition"}] = "{0,200}";
        gui.properties[{paths::kOxygenText, "TextColours"}] = "FFFFFF00";
        gui.properties[{paths::kInfoScopeNames[0], "Area"}] = "{{0,4},{0,4},{0.5,-4},{0,24}}";
        for (const char* piece : {paths::kPressureBarLeft, paths::kPressureBarCenter, paths::kPressureBarRight})
            gui.properties[{piece, "Colour"}] = "FFFFCC00";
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
    hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));

    ASSERT_EQ(hudWindows.icons.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(hudWindows.icons[i].index, int(i));
    EXPECT_EQ(hudWindows.icons[1].tooltip, "<Position>\n[font='bodyFontC']<Alternate between sitting and lying>");
    EXPECT_EQ(gui.property(paths::kToolbar, "Height"), "{0,190}");

    EXPECT_FALSE(gui.isVisible(paths::kOxygenReadout));
    EXPECT_TRUE(gui.isVisible(paths::kPressureReadout));
    EXPECT_EQ(gui.property(paths::kPressureReadout, "YPosition"), "{0,40}");

    EXPECT_FALSE(gui.isVisible(paths::kScoreGoalsPane));
    EXPECT_FALSE(gui.isVisible(paths::kGoalsReachedValue));
    EXPECT_TRUE(gui.isVisible(paths::kBlindTestMessage));
    EXPECT_EQ(gui.property(paths::kBlindTestInstructions, "Text"), "<Name the segments>");
    EXPECT_TRUE(gui.isVisible(paths::kTaskListOverlay));

    EXPECT_EQ(gui.property(paths::kScopeTab, "Disabled"), "false");
    EXPECT_EQ(gui.property(paths::kOrbitTab, "Disabled"), "true");

    ASSERT_EQ(hudWindows.fitted.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(hudWindows.fitted[i].second, i == 0 || i == 3) << "Name1 and Name4 grow to the left";
}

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
    EXPECT_EQ(gui.property(paths::kPressureBarRight, "XPosition"), "{0,140}") << "134 pixels full, after the cap";
    for (int frame = 0; frame < 25; ++frame)
        hud.updateHud(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(hud.pressureShown(), 0.0f);
    EXPECT_EQ(gui.property(paths::kPressureBarCenter, "Colour"), "FFFFCC00");
    EXPECT_EQ(gui.property(paths::kPressureBarRight, "XPosition"), "{0,6}");
}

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
        EXPECT_TRUE(hudWindows.icons.empty());
        EXPECT_EQ(observe(gui), before);

        // Loaded again (a second lesson in the scene), then torn down by the display's end.
        lesson.userOptions.showGoalsReached.initial = true;
        hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));
        hud.onLessonLoaded(planHud(lesson, ScopeDefinition{}, marked));
        EXPECT_EQ(hudWindows.icons.size(), 5u) << "a second load replaces the icons";
    }
    EXPECT_TRUE(hudWindows.icons.empty());
    EXPECT_EQ(observe(gui), before);
}

TEST_F(HudSetup, NothingHappensBeforeALessonIsLoaded)
{
    Hud hud(gui, hudWindows);
    const std::vector<std::string> before = observe(gui);
    hud.setOxygenSaturation(50.0f, 0);
    hud.setPressure(1.0f, true);
    hud.updateHud(0.1f);
    hud.teardownHud();
    EXPECT_EQ(observe(gui), before);
    EXPECT_TRUE(hudWindows.icons.empty());
}

} // namespace
} // namespace zemora
