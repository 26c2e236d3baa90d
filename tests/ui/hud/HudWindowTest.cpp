// The in-session display in the staged program under Xvfb: the sedation lesson loads and runs with its toolbar,
// tabs and read-outs; the pointer moved over an icon by X shows its tooltip; the window resized by X keeps the
// camera picture inside the free area. Pictures of the scope view and the orbit view are written when
// ZEMORA_PICTURES names a folder (docs/pictures/README.md has the command). A display set up and torn down on the
// real window tree leaves every window's visibility, text and area as it found them.
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/session/LessonSession.h"
#include "content/EventCodes.h"
#include "interaction/CeguiWindows.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/control/ScopeControl.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/hud/CeguiHudWindows.h"
#include "ui/hud/Hud.h"
#include "ui/hud/SessionHud.h"

#include "../../app/StagedRun.h"
#include "support/ClickDriver.h"

#include <CEGUI/CEGUI.h>
#include <OgreRenderWindow.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zemora {
namespace {

namespace fs = std::filesystem;

fs::path sedationLesson()
{
    return fs::path(ZEMORA_STAGE_DIR) / "tutorials/lab/Bronchoscopy/03_Sedation";
}

bool shown(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w && w->isEffectiveVisible();
}

CEGUI::Rectf screenRectOf(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? w->getUnclippedOuterRect().get() : CEGUI::Rectf();
}

// The live task entries stand in the list at the bottom of the picture, one 25-pixel line each, after their
// announcement in the middle; the session clock has not started (the scope is not in).
bool taskEntriesListed()
{
    const CEGUI::Window* overlay = getWindow(paths::kTaskListOverlay);
    if (!overlay || overlay->getChildCount() == 0)
        return false;
    const float bottom = overlay->getUnclippedOuterRect().get().bottom();
    for (size_t i = 0; i < overlay->getChildCount(); ++i) {
        const CEGUI::Rectf entry = overlay->getChildAtIdx(i)->getUnclippedOuterRect().get();
        if (entry.getHeight() != 25.0f || entry.bottom() > bottom + 0.5f || entry.top() < bottom - 25.0f * 8)
            return false;
    }
    return true;
}

// The floating labels showing now.
std::vector<const CEGUI::Window*> shownLabels()
{
    std::vector<const CEGUI::Window*> shown;
    const CEGUI::Window* overlay = getWindow(paths::kLabelsOverlay);
    for (size_t i = 0; overlay && overlay->isEffectiveVisible() && i < overlay->getChildCount(); ++i)
        if (overlay->getChildAtIdx(i)->isVisible() && overlay->getChildAtIdx(i)->getAlpha() > 0.0f)
            shown.push_back(overlay->getChildAtIdx(i));
    return shown;
}

float surfaceWidth()
{
    return CEGUI::System::getSingleton().getDefaultGUIContext().getSurfaceSize().d_width;
}

std::string textOf(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? std::string(w->getText().c_str()) : std::string();
}

// The selected view tabs, in the order scope, orbit, reference.
std::string selectedViewTabs()
{
    std::string shown;
    for (const char* path : {paths::kScopeTab, paths::kOrbitTab, paths::kReferenceTab}) {
        const auto* tab = dynamic_cast<const CEGUI::ToggleButton*>(getWindow(path));
        shown += tab && tab->isSelected() ? "1" : "0";
    }
    return shown;
}

// Visibility, text and area of every window under the HUD's blocks, one line each.
std::vector<std::string> hudTreeState()
{
    std::vector<std::string> lines;
    std::function<void(const CEGUI::Window*)> walk = [&](const CEGUI::Window* w) {
        lines.push_back(std::string(w->getNamePath().c_str()) + " visible=" + (w->isVisible() ? "1" : "0") +
                        " disabled=" + (w->isDisabled() ? "1" : "0") + " text=" + w->getText().c_str() +
                        " area=" + CEGUI::PropertyHelper<CEGUI::URect>::toString(w->getArea()).c_str());
        for (size_t i = 0; i < w->getChildCount(); ++i)
            walk(w->getChildAtIdx(i));
    };
    for (const char* block : {paths::kToolbar, paths::kTopBar, paths::kMain, paths::kFullOsd,
                              paths::kScopeViewOverlay, paths::kCameraOsd, paths::kTaskListOverlay})
        if (const CEGUI::Window* w = getWindow(block))
            walk(w);
    return lines;
}

// The picture's rectangle lies inside the free area between the toolbar, the top bar, the read-outs and the
// bottom, and fills it in one direction.
void expectPictureInFreeArea(const char* when)
{
    SCOPED_TRACE(when);
    const CEGUI::Rectf picture = screenRectOf(paths::kScopeOverlayMask);
    const float left = screenRectOf(paths::kToolbar).right();
    const float top = screenRectOf(paths::kTopBar).bottom();
    const float right = shown(paths::kOxygenReadout) ? screenRectOf(paths::kStatBars).left()
                                                     : screenRectOf(paths::kMain).left();
    const float bottom = screenRectOf(paths::kFullOsd).bottom();
    EXPECT_GT(picture.getWidth(), 100.0f);
    EXPECT_GE(picture.left(), left);
    EXPECT_GE(picture.top(), top);
    EXPECT_LE(picture.right(), right);
    EXPECT_LE(picture.bottom(), bottom);
    EXPECT_TRUE(picture.getWidth() >= right - left - 1.0f || picture.getHeight() >= bottom - top - 1.0f)
        << "the picture fills the free area's width or height";
    EXPECT_EQ(screenRectOf(paths::kCameraOsd), picture) << "the window over the picture covers it";
}

TEST(HudWindow, SedationLessonRunsWithItsDisplay)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    ASSERT_TRUE(fs::exists(sedationLesson() / "tutorial.dat"));
    VelmorApplication app;
    test::ClickDriver driver(app, test::Press::XPointer);
    // The solver and deformer run on their own threads: leave them time as a real frame rate would.
    bool pushing = false;
    driver.duringFrame = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (pushing)
            app.frameListener()->postEvent(
                makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{-0.2f, 0.0f, -1}));
    };
    bool loadRequested = false;

    const auto running = [&app] {
        SetupInfo* setup = app.setupInfo();
        return setup && setup->state() == LessonState::kRunning && setup->session();
    };
    const auto iconCount = [] {
        const CEGUI::Window* icons = getWindow(paths::kToolbarIcons);
        return icons ? int(icons->getChildCount()) : 0;
    };
    std::vector<test::Step> steps = {
        {"menus", [&] { return app.menus() != nullptr; },
         [&] {
             app.setHardwareMode(false);
             app.setLesson(1, sedationLesson().parent_path().string(), sedationLesson().string());
             app.requestLessonLoad();
             loadRequested = true;
         }},
        {"session with its display", [&] { return running() && iconCount() == 5; },
         [&] {
             EXPECT_EQ(screenRectOf(paths::kToolbar).getHeight(), 190.0f);
             EXPECT_TRUE(shown(paths::kOxygenReadout));
             EXPECT_TRUE(shown(paths::kPressureReadout));
             EXPECT_EQ(screenRectOf(paths::kPressureReadout).top() - screenRectOf(paths::kStatBars).top(), 200.0f);
             EXPECT_TRUE(shown(paths::kScoreGoalsPane));
             EXPECT_FALSE(shown(paths::kBlindTestMessage));
             EXPECT_FALSE(getWindow(paths::kScopeTab)->isDisabled());
             EXPECT_FALSE(getWindow(paths::kOrbitTab)->isDisabled());
             EXPECT_FALSE(getWindow(paths::kToolbarTooltip)->isVisible());
             EXPECT_EQ(std::string(getWindow(paths::kInfoScopeNames[0])->getText().c_str()).empty(), false);
             expectPictureInFreeArea("as laid out");
         }},
        {"tasks announced, then listed at the bottom", [&] { return taskEntriesListed(); },
         [&] {
             // The real pointer over the snapshot icon.
             const CEGUI::Rectf icon = screenRectOf("Root/Toolbar/Icons/SnapShot");
             driver.xdotool("mousemove --sync --window " + driver.windowId() + " " +
                            std::to_string(int(icon.left() + 19)) + " " + std::to_string(int(icon.top() + 19)));
         }},
        {"tooltip", [&] { return shown(paths::kToolbarTooltip); },
         [&] {
             const std::string text = getWindow(paths::kToolbarTooltipText)->getText().c_str();
             EXPECT_NE(text.find("Snapshot"), std::string::npos) << text;
             EXPECT_NE(text.find("Save a photo"), std::string::npos) << text;
             EXPECT_NEAR(screenRectOf(paths::kToolbarTooltip).top(),
                         screenRectOf("Root/Toolbar/Icons/SnapShot").top(), 1.0f);
             driver.picture("hud_scope_view.png");
             driver.xdotool("mousemove --sync --window " + driver.windowId() + " 600 500");
         }},
        {"tooltip hidden", [&] { return !shown(paths::kToolbarTooltip); },
         [&] { driver.xdotool("windowsize --sync " + driver.windowId() + " 1100 760"); }},
        {"resized",
         [&] { return int(CEGUI::System::getSingleton().getDefaultGUIContext().getSurfaceSize().d_width) == 1100; },
         [&] {
             expectPictureInFreeArea("after the resize");
             EXPECT_EQ(selectedViewTabs(), "100");
             // The view tabs by the real pointer: the click goes through the event queue to the camera.
             driver.click(paths::kOrbitTab);
         }},
        {"orbit view", [&] { return app.frameListener()->cameraMode() == 1; },
         [&] {
             EXPECT_EQ(selectedViewTabs(), "010") << "exactly the orbit tab";
             // The labels switched on: the names of the areas the camera sees float over the picture.
             app.frameListener()->postEvent(makeEvent(event::kLabels, kSourceUser, true));
         }},
        {"floating labels over the orbit view", [&] { return !shownLabels().empty(); },
         [&] {
             EXPECT_EQ(getWindow(paths::kLabelsOverlay)->getChildCount(),
                       app.sessionHud()->hud().floatingLabelCount());
             EXPECT_GT(app.sessionHud()->hud().floatingLabelCount(), 0u);
             const CEGUI::Rectf area = screenRectOf(paths::kFullOsd);
             for (const CEGUI::Window* label : shownLabels()) {
                 const CEGUI::Rectf r = label->getUnclippedOuterRect().get();
                 const float x = (r.left() + r.right()) / 2, y = (r.top() + r.bottom()) / 2;
                 EXPECT_TRUE(x >= area.left() && x <= area.right() && y >= area.top() && y <= area.bottom())
                     << label->getName() << " centred outside the picture's area";
             }
             driver.picture("hud_orbit_view.png");
             driver.click(paths::kScopeTab);
         }},
        {"scope view again", [&] { return app.frameListener()->cameraMode() == 0; },
         [&] {
             EXPECT_EQ(selectedViewTabs(), "100") << "exactly the scope tab";
             // A click on the shown view's tab changes nothing.
             driver.click(paths::kScopeTab);
         }},
        {"scope tab clicked again", [] { return true; },
         [&] {
             EXPECT_EQ(app.frameListener()->cameraMode(), 0);
             EXPECT_EQ(selectedViewTabs(), "100") << "the shown view's tab stays selected";
             pushing = true;
         }},
        // The scope pushed in: the session clock runs and the Score page reads the metrics.
        {"session time and distance read out",
         [&] { return textOf(paths::kSessionTimeText) != "0:00" && textOf(paths::kPerformanceValues[0]) != "0mm"; },
         [&] {
             pushing = false;
             const std::string time = textOf(paths::kSessionTimeText);
             EXPECT_EQ(time.find(':'), time.size() - 3) << time;
             for (const int i : {0, 1})
                 EXPECT_EQ(textOf(paths::kPerformanceValues[i]).substr(textOf(paths::kPerformanceValues[i]).size() - 2),
                           "mm");
             EXPECT_EQ(textOf(paths::kPerformanceValues[5]).find("mm/s") == std::string::npos, false);
             EXPECT_EQ(textOf(paths::kGoalsReachedValue).find('/') == std::string::npos, false);
             // The panel's pull tab by the real pointer: the panel slides out of the screen.
             driver.click(paths::kMainPullTab);
         }},
        {"panel away",
         [&] { return app.sessionHud()->hud().panelState() == Slide::kAway; },
         [&] {
             const float width = surfaceWidth();
             EXPECT_EQ(screenRectOf(paths::kMain).left(), width) << "the panel lies beyond the right edge";
             EXPECT_LE(screenRectOf(paths::kMainPullTab).right(), width) << "its pull tab stays on the screen";
             EXPECT_EQ(screenRectOf(paths::kFullOsd).right(), width - 1.0f);
             expectPictureInFreeArea("with the panel away");
             driver.picture("hud_panel_away.png");
             driver.click(paths::kMainPullTab);
         }},
        {"panel back", [&] { return app.sessionHud()->hud().panelState() == Slide::kHome; },
         [&] {
             EXPECT_EQ(screenRectOf(paths::kMain).right(), surfaceWidth());
             expectPictureInFreeArea("with the panel back");
         }},
        {"done", [] { return true; }, {}},
    };
    for (test::Step& step : steps)
        step.timeoutSeconds = 120;
    driver.setSteps(std::move(steps));
    test::runWithListener(app, driver);

    EXPECT_TRUE(loadRequested);
    EXPECT_EQ(driver.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(driver.stepsDone(), 14u);
}

// What a drag may move: the scope's requested insertion, twist and bend (the scope view), and the main camera's
// position (the orbit view; in the scope view the camera rides the tip, which the breathing moves).
struct Pose {
    float depth = 0, twist = 0, bend = 0;
    Ogre::Vector3 camera;
    bool sameScope(const Pose& o) const { return depth == o.depth && twist == o.twist && bend == o.bend; }
};

Pose poseOf(VelmorApplication& app)
{
    const ScopeControl& scope = app.frameListener()->scopeControl();
    return {scope.insertDepth(), scope.totalTwist(), scope.bendAngle(), app.mainCamera()->getDerivedPosition()};
}

// Moves the real pointer to the point `at` gives.
std::string pointerTo(test::ClickDriver& driver, const std::pair<int, int>& at)
{
    return "mousemove --sync --window " + driver.windowId() + " " + std::to_string(at.first) + " " +
           std::to_string(at.second);
}

// A press, two moves and a release by the real pointer at the point `at` gives, then two turns of the wheel
// towards the picture (zooming in); one step each, so that the frames between them let the input library report
// each on its own.
std::vector<test::Step> dragSteps(test::ClickDriver& driver, const std::string& name,
                                  std::function<std::pair<int, int>()> at)
{
    const auto act = [&driver](std::string action) { return [&driver, action] { driver.xdotool(action); }; };
    const auto always = [] { return true; };
    return {
        {name + ": press", always, [&driver, at] { driver.xdotool(pointerTo(driver, at()) + " mousedown 1"); }},
        {name + ": move", always, act("mousemove_relative --sync 0 40")},
        {name + ": move on", always, act("mousemove_relative --sync 30 40")},
        {name + ": release", always, act("mouseup 1")},
        {name + ": wheel", always, act("click 4")},
        {name + ": wheel again", always, act("click 4")},
    };
}

TEST(HudWindow, MouseOverTheDisplayDoesNotSteer)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    VelmorApplication app;
    test::ClickDriver driver(app, test::Press::XPointer);
    driver.duringFrame = [] { std::this_thread::sleep_for(std::chrono::milliseconds(4)); };

    // Inside the window, a third of the way down: clear of the pull tab and the task list.
    const auto pointIn = [](const char* path) {
        return [path] {
            const CEGUI::Rectf r = screenRectOf(path);
            return std::make_pair(int(r.left() + r.getWidth() / 2), int(r.top() + r.getHeight() / 3));
        };
    };
    Pose before;
    std::vector<test::Step> steps = {
        {"menus", [&] { return app.menus() != nullptr; },
         [&] {
             app.setHardwareMode(false);
             app.setLesson(1, sedationLesson().parent_path().string(), sedationLesson().string());
             app.requestLessonLoad();
         }},
        {"session",
         [&] {
             SetupInfo* setup = app.setupInfo();
             return setup && setup->state() == LessonState::kRunning && app.sessionHud()->hud().isLoaded();
         },
         [&] {
             before = poseOf(app);
             const auto [x, y] = pointIn(paths::kMain)();
             EXPECT_TRUE(app.isOverHud(x, y));
             const auto [px, py] = pointIn(paths::kScopeOverlayMask)();
             EXPECT_FALSE(app.isOverHud(px, py));
         }},
    };
    const auto add = [&steps](std::vector<test::Step> more) {
        for (test::Step& step : more)
            steps.push_back(std::move(step));
    };
    add(dragSteps(driver, "scope view, over the panel", pointIn(paths::kMain)));
    steps.push_back({"scope view, panel dragged", [] { return true; }, [&] {
                         EXPECT_TRUE(poseOf(app).sameScope(before)) << "a drag over the panel steered the scope";
                     }});
    add(dragSteps(driver, "scope view, over the picture", pointIn(paths::kScopeOverlayMask)));
    steps.push_back({"scope view, picture dragged", [] { return true; }, [&] {
                         EXPECT_FALSE(poseOf(app).sameScope(before)) << "the same drag over the picture did not steer";
                         // The scope view keeps the mouse engaged after the release: a click lets it go.
                         const auto [x, y] = pointIn(paths::kScopeOverlayMask)();
                         driver.clickAt(x, y);
                     }});
    steps.push_back({"mouse let go", [] { return true; }, [&] { app.frameListener()->setView(2); }});
    steps.push_back({"orbit view", [&] { return app.frameListener()->cameraMode() == 1; },
                     [&] { before = poseOf(app); }});
    add(dragSteps(driver, "orbit view, over the panel", pointIn(paths::kMain)));
    steps.push_back({"orbit view, panel dragged", [] { return true; }, [&] {
                         EXPECT_EQ(poseOf(app).camera, before.camera)
                             << "a drag or the wheel over the panel moved the camera";
                     }});
    // The wheel alone over the picture zooms: so the panel's wheel above did reach the check.
    steps.push_back({"orbit view, wheel over the picture", [] { return true; }, [&] {
                         driver.xdotool(pointerTo(driver, pointIn(paths::kScopeOverlayMask)()) + " click 4");
                     }});
    steps.push_back({"orbit view, picture wheeled", [] { return true; }, [&] {
                         EXPECT_NE(poseOf(app).camera, before.camera) << "the wheel over the picture did not zoom";
                         before = poseOf(app);
                     }});
    add(dragSteps(driver, "orbit view, over the picture", pointIn(paths::kScopeOverlayMask)));
    steps.push_back({"orbit view, picture dragged", [] { return true; }, [&] {
                         EXPECT_NE(poseOf(app).camera, before.camera)
                             << "the same drag over the picture did not move the camera";
                     }});
    steps.push_back({"done", [] { return true; }, {}});
    const size_t count = steps.size();
    for (test::Step& step : steps)
        step.timeoutSeconds = 120;
    driver.setSteps(std::move(steps));
    test::runWithListener(app, driver);
    EXPECT_EQ(driver.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(driver.stepsDone(), count);
}

TEST(HudWindow, TeardownLeavesTheWindowTreeAsItWas)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    VelmorApplication app;
    ASSERT_NE(getWindow(paths::kToolbar), nullptr);

    LessonDefinition lesson;
    lesson.userOptions.oxygenFunctionality.initial = false;
    lesson.userOptions.showGoalsReached.initial = false;
    lesson.blindTestInstructions = "Name every segment you pass";
    lesson.scopeView.present = true;
    ScopeDefinition scope;
    scope.name = "Test scope";
    scope.borderEnabled = true;
    scope.aspectRatio = 1.3f;

    const std::vector<std::string> before = hudTreeState();
    CeguiWindows windows;
    CeguiHudWindows hudWindows({});
    {
        Hud hud(windows, hudWindows);
        hud.onLessonLoaded(planHud(lesson, scope, {}));
        hud.setOxygenSaturation(80.0f, 100);
        hud.setPressure(0.8f, false);
        const std::vector<std::string> during = hudTreeState();
        EXPECT_NE(during, before) << "the set-up changed nothing: the comparison would prove nothing";
        EXPECT_EQ(getWindow(paths::kToolbarIcons)->getChildCount(), 5u);
        EXPECT_TRUE(getWindow(paths::kBlindTestMessage)->isVisible());
        EXPECT_EQ(std::string(getWindow(paths::kBlindTestInstructions)->getText().c_str()),
                  "Name every segment you pass");
        hud.teardownHud();
        EXPECT_EQ(hudTreeState(), before);

        hud.onLessonLoaded(planHud(lesson, scope, {}));
    }
    EXPECT_EQ(hudTreeState(), before) << "the display's end tears it down";
    EXPECT_EQ(getWindow(paths::kToolbarIcons)->getChildCount(), 0u);
}

} // namespace
} // namespace zemora
