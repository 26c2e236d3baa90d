// The in-session map in the staged program under Xvfb: the orientation lesson's map element loads its three
// panels; with the map switched on and the scope pushed down the trachea, the centre panel slides in, fully
// opened it shows the tip's marker on its picture, and the map stands at the bottom of the picture's area. The
// picture of the map shown is written when ZEMORA_PICTURES names a folder (docs/pictures/README.md has the
// command).
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/control/ScopeControl.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/hud/SessionHud.h"

#include "../../app/StagedRun.h"
#include "support/ClickDriver.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zemora {
namespace {

CEGUI::Rectf screenRectOf(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? w->getUnclippedOuterRect().get() : CEGUI::Rectf();
}

TEST(MapWindow, CentrePanelOpensDownTheTrachea)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    VelmorApplication app;
    test::ClickDriver driver(app, test::Press::XPointer);
    bool pushing = false;
    driver.duringFrame = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (pushing)
            app.frameListener()->postEvent(
                makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{-1.0f, 0.0f, -1}));
    };
    const auto hud = [&app]() -> Hud& { return app.sessionHud()->hud(); };
    const std::size_t centre = std::size_t(MapPanelKind::Center);

    std::vector<test::Step> steps = {
        {"menus", [&] { return app.menus() != nullptr; },
         [&] {
             app.setHardwareMode(false);
             const auto lesson = test::StagedRun::demoLesson();
             app.setLesson(1, lesson.parent_path().string(), lesson.string());
             app.requestLessonLoad();
         }},
        {"session",
         [&] {
             SetupInfo* setup = app.setupInfo();
             return setup && setup->state() == LessonState::kRunning && app.sessionHud() && hud().isLoaded();
         },
         [&] {
             for (const auto kind : {MapPanelKind::Center, MapPanelKind::LeftPanelRightLung,
                                     MapPanelKind::RightPanelLeftLung})
                 EXPECT_TRUE(hud().isMapPanelEnabled(kind)) << "panel " << int(kind);
             EXPECT_EQ(hud().mapReveal(MapPanelKind::Center), 0.0f) << "closed while the tip is in the mouth";
             EXPECT_EQ(screenRectOf(paths::kMapPanels[centre]).getWidth(), 0.0f);
             // The map switched on, as the Controls page's check box does.
             app.frameListener()->postEvent(makeEvent(event::kMap, kSourceUser, true));
             pushing = true;
         }},
        {"centre panel open", [&] { return hud().mapReveal(MapPanelKind::Center) == 1.0f; },
         [&] {
             pushing = false;
             EXPECT_TRUE(test::visible(paths::kMap));
             const CEGUI::Rectf panel = screenRectOf(paths::kMapPanels[centre]);
             const CEGUI::Rectf marker = screenRectOf(paths::kMapMarkers[centre]);
             EXPECT_EQ(panel.getWidth(), 180.0f) << "as wide as its picture";
             EXPECT_EQ(getWindow(paths::kMapMarkers[centre])->getEffectiveAlpha(), 1.0f);
             const float x = (marker.left() + marker.right()) / 2, y = (marker.top() + marker.bottom()) / 2;
             EXPECT_TRUE(x >= panel.left() && x <= panel.right() && y >= panel.top() && y <= panel.bottom())
                 << "the tip's marker lies on the panel's picture";
             EXPECT_NEAR(screenRectOf(paths::kMap).bottom(), screenRectOf(paths::kFullOsd).bottom(), 1.0f);
             driver.picture("hud_map.png");
         }},
        {"done", [] { return true; }, {}},
    };
    for (test::Step& step : steps)
        step.timeoutSeconds = 300;
    driver.setSteps(std::move(steps));
    test::runWithListener(app, driver);
    EXPECT_EQ(driver.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(driver.stepsDone(), 4u);
}

} // namespace
} // namespace zemora
