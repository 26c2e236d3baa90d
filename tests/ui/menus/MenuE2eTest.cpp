// The menus end to end in the staged program under Xvfb, driven only by real X pointer clicks (xdotool) at the
// windows' on-screen positions: Lab refused to the guest, Freestyle, a course, a lesson, its pop-over with the
// notes, Start, the lesson loads and runs, End, the results document, Menu, and the menus are back after the
// scene rebuild. The user database holds the session afterwards. Each screen is written as a picture on the way
// when ZEMORA_PICTURES names a folder (docs/pictures/README.md has the command).
#include "app/VelmorApplication.h"
#include "records/UserDatabase.h"
#include "ui/GuiShell.h"
#include "ui/menus/GUIGeneral.h"
#include "ui/WindowPaths.h"

#include "../../app/StagedRun.h"
#include "support/ClickDriver.h"

#include <CEGUI/CEGUI.h>
#include <OgreRenderWindow.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace zemora {
namespace {

using test::ClickDriver;
using test::Press;
using test::Step;
using test::visible;

CEGUI::Window* firstTile()
{
    CEGUI::Window* pane = getWindow(paths::kPane);
    for (size_t i = 0; pane && i < pane->getChildCount(); ++i)
        if (pane->getChildAtIdx(i)->getType() == "Velmor/pImageTextButton")
            return pane->getChildAtIdx(i);
    return nullptr;
}

std::string headingText()
{
    const CEGUI::Window* w = getWindow(paths::kCoursesTitle);
    return w ? std::string(w->getText().c_str()) : std::string();
}

// Home → Freestyle → the first course → its first lesson → Start → End → results → Close → Menu → home.
void runFreestyleLesson(Press press)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    VelmorApplication app;
    ClickDriver click(app, press);
    ClickDriver* driver = std::getenv("ZEMORA_PICTURES") ? &click : nullptr;
    const auto picture = [driver](const char* name) {
        if (driver)
            driver->picture(name);
    };
    const auto menusShown = [&app] { return app.appMode() == 0 && app.menus() != nullptr; };
    std::vector<Step> steps = {
        {"home", [&] { return menusShown() && visible(paths::kBodyHome); }, [&] { picture("menu_home.png"); }},
        // The guest cannot enter the lab: a login dialog over the unchanged home screen.
        {"home: lab pressed", [] { return true; }, [&] { click.click(paths::kLabStart); }},
        {"login dialog",
         [&] {
             const CEGUI::Window* title = getWindow("Root/Dialogs/Ok/TITLE");
             return visible("Root/Dialogs/Ok") && visible(paths::kBodyHome) && !visible(paths::kCourses) && title &&
                    title->getText() == "Login Required";
         },
         [&] { click.click("Root/Dialogs/Ok/BUTTONS/OK"); }},
        {"home again", [&] { return !visible("Root/Dialogs/Ok") && visible(paths::kBodyHome); },
         [&] { click.click(paths::kFreestyleStart); }},
        {"course grid", [&] { return visible(paths::kCourses) && firstTile() && headingText().find(':') == std::string::npos; }, [&] { picture("menu_courses.png"); }},
        {"course grid: pressed", [] { return true; }, [&] { click.clickWindow(firstTile()); }},
        {"lesson grid", [&] { return visible(paths::kCourses) && firstTile() && headingText().find(':') != std::string::npos; }, [&] { picture("menu_lessons.png"); }},
        {"lesson grid: pressed", [] { return true; }, [&] { click.clickWindow(firstTile()); }},
        {"lesson pop-over with notes",
         [&] {
             const CEGUI::Window* notes = getWindow(paths::kNotesImageA);
             return visible(paths::kPopOverBody) && notes && !notes->getProperty("Image").empty();
         }, [&] { picture("menu_popover.png"); }},
        {"lesson pop-over with notes: pressed", [] { return true; }, [&] { click.click(paths::kPopOverStart); }},
        {"session running", [&] { return app.appMode() == 1 && visible(paths::kEndButton); },
         [&] { click.click(paths::kEndButton); }},
        {"results shown", [&] { return visible(paths::kSessionResults); }, [&] { picture("menu_results.png"); }},
        {"results shown: pressed", [] { return true; }, [&] { click.click(paths::kResultsClose); }},
        {"session finished", [&] { return visible(paths::kStartButton) && !visible(paths::kSessionResults); },
         [&] { click.click(paths::kOpenMenu); }},
        {"menus back", [&] { return app.scenesDestroyed() >= 1 && menusShown() && visible(paths::kBodyHome); }, {}},
    };
    click.setSteps(std::move(steps));
    test::runWithListener(app, click);

    EXPECT_EQ(click.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(click.stepsDone(), 15u);

    UserDatabase db;
    std::vector<SessionRow> sessions;
    ASSERT_TRUE(db.selectSessions("WHERE tutorialID = 'freestyle.airway.exploration'", sessions));
    EXPECT_EQ(sessions.size(), 1u) << "the ended session is stored once";
}

TEST(MenuScreens, FreestyleLessonThroughTheButtonsClickEvents)
{
    runFreestyleLesson(Press::ClickEvent);
}

TEST(MenuE2e, FreestyleLessonFromTheHomeScreenToItsResultsAndBackByRealClicks)
{
    runFreestyleLesson(Press::XPointer);
}

} // namespace
} // namespace zemora
