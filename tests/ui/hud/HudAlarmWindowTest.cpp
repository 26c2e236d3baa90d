// The sedation lesson's oxygen alarm in the staged program under Xvfb: the scope pushed in past the entry's oxygen
// depth obstructs breathing, the saturation falls below the lesson's low alarm (88 %) and the read-out turns red
// and blinks. Minutes long (the saturation follows its store with a 20 s time constant and a 10 s oximeter
// delay), so labelled "long". Writes "hud_oxygen_alarm.png" when ZEMORA_PICTURES names a folder.
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/control/ScopeControl.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/hud/OxygenReadout.h"

#include "../../app/StagedRun.h"
#include "support/ClickDriver.h"

#include <CEGUI/CEGUI.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace zemora {
namespace {

namespace fs = std::filesystem;

std::string oxygenProperty(const char* name)
{
    const CEGUI::Window* w = getWindow(paths::kOxygenText);
    return w ? std::string(w->getProperty(name).c_str()) : std::string();
}

TEST(HudAlarmWindow, SaturationBelowTheLowAlarmTurnsTheReadoutRed)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    const fs::path lesson = fs::path(ZEMORA_STAGE_DIR) / "tutorials/lab/Bronchoscopy/03_Sedation";
    VelmorApplication app;
    test::ClickDriver driver(app, test::Press::XPointer);
    bool pushing = false;
    driver.duringFrame = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (pushing)
            app.frameListener()->postEvent(
                makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{-1.0f, 0.0f, -1}));
    };
    const auto depth = [&app] { return app.frameListener()->scopeControl().insertDepth(); };
    std::vector<test::Step> steps = {
        {"menus", [&] { return app.menus() != nullptr; },
         [&] {
             app.setHardwareMode(false);
             app.setLesson(1, lesson.parent_path().string(), lesson.string());
             app.requestLessonLoad();
         }},
        {"session",
         [&] {
             SetupInfo* setup = app.setupInfo();
             return setup && setup->state() == LessonState::kRunning && setup->session();
         },
         [&] {
             EXPECT_EQ(oxygenProperty("TextColours").find("FFFFFF00") == std::string::npos, false);
             pushing = true;
         }},
        // The mouth entry restricts breathing beyond 145 units.
        {"scope past the oxygen depth", [&] { return depth() > 160.0f; }, [&] { pushing = false; }},
        {"alarm", [&] { return oxygenProperty("TextColours").find("FFFF4040") != std::string::npos; },
         [&] {
             const std::string text = getWindow(paths::kOxygenText)->getText().c_str();
             EXPECT_LE(std::stoi(text), 88) << text;
         }},
        // The text blinks: a picture while it shows.
        {"alarm text shown", [] { return getWindow(paths::kOxygenText)->isVisible(); },
         [&] { driver.picture("hud_oxygen_alarm.png"); }},
        {"blinks", [] { return !getWindow(paths::kOxygenText)->isVisible(); }, {}},
        {"done", [] { return true; }, {}},
    };
    for (test::Step& step : steps)
        step.timeoutSeconds = 300;
    driver.setSteps(std::move(steps));
    test::runWithListener(app, driver);
    EXPECT_EQ(driver.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(driver.stepsDone(), 7u);
}

} // namespace
} // namespace zemora
