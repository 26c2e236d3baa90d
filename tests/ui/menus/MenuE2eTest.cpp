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

bool visible(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w && w->isEffectiveVisible();
}

std::string picturesFolder()
{
    const char* folder = std::getenv("ZEMORA_PICTURES");
    return folder ? std::string(folder) + "/" : std::string();
}

// One step: wait for the condition, then act (a click, a picture) once.
struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
};

// How a button is pressed: by the real pointer through X, or by the button's own click event (the screens'
// logic without the input path).
enum class Press { XPointer, ClickEvent };

class ClickDriver : public Ogre::FrameListener {
public:
    ClickDriver(VelmorApplication& app, Press press) : mApp(app), mPress(press)
    {
        app.window()->getCustomAttribute("WINDOW", &mWindowId);
        mStepStart = std::chrono::steady_clock::now();
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (mIndex >= mSteps.size()) {
            mApp.requestQuit();
            return true;
        }
        Step& step = mSteps[mIndex];
        if (step.ready()) {
            // A few frames in the new state before acting: the GUI has laid the screen out and drawn it.
            if (++mSettle < 5)
                return true;
            mSettle = 0;
            if (step.act)
                step.act();
            ++mIndex;
            mStepStart = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - mStepStart > std::chrono::seconds(90)) {
            mFailedStep = step.name;
            mApp.requestQuit();
        }
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        if (!mPicture.empty()) {
            mApp.window()->writeContentsToFile(mPicture);
            mPicture.clear();
        }
        return true;
    }

    void setSteps(std::vector<Step> steps) { mSteps = std::move(steps); }

    // Presses the button at `path` in the middle of its screen rectangle.
    void click(const char* path) { clickWindow(getWindow(path)); }
    void clickWindow(CEGUI::Window* w)
    {
        ASSERT_NE(w, nullptr);
        if (mPress == Press::ClickEvent) {
            CEGUI::WindowEventArgs args(w);
            w->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
            return;
        }
        const CEGUI::Rectf r = w->getUnclippedOuterRect().get();
        clickAt(int(r.left() + r.getWidth() / 2), int(r.top() + r.getHeight() / 2));
    }
    void picture(const std::string& name) { mPicture = picturesFolder() + name; }

    const std::string& failedStep() const { return mFailedStep; }
    size_t stepsDone() const { return mIndex; }

private:
    void clickAt(int x, int y)
    {
        // The window must be the active one: the mouse lets go of a window that is not.
        const std::string id = std::to_string(mWindowId);
        const std::string command = "xdotool windowfocus --sync " + id + " mousemove --sync --window " + id + " " +
                                    std::to_string(x) + " " + std::to_string(y) + " click 1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    VelmorApplication& mApp;
    Press mPress;
    std::vector<Step> mSteps;
    size_t mIndex = 0;
    int mSettle = 0;
    unsigned long mWindowId = 0;
    std::chrono::steady_clock::time_point mStepStart;
    std::string mFailedStep;
    std::string mPicture;
};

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
