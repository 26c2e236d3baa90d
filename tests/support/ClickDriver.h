#pragma once
// Drives the staged program's window as a person would, for end-to-end tests under Xvfb: a list of steps, each
// waiting (with a bound) for the screen it needs and then acting once by real X input through xdotool (pointer
// clicks at the windows' on-screen positions, typed text, keys), or writing the window as a picture into the
// folder ZEMORA_PICTURES names.
#include "app/VelmorApplication.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "MenuWindows.h"

#include <CEGUI/CEGUI.h>
#include <OgreFrameListener.h>
#include <OgreRenderWindow.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace zemora::test {

inline bool visible(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w && w->isEffectiveVisible();
}

inline std::string picturesFolder()
{
    const char* folder = std::getenv("ZEMORA_PICTURES");
    return folder ? std::string(folder) + "/" : std::string();
}

// One step: wait for the condition, then act (a click, a picture) once.
struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
    int timeoutSeconds = 90;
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
        if (duringFrame)
            duringFrame();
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
        } else if (std::chrono::steady_clock::now() - mStepStart > std::chrono::seconds(step.timeoutSeconds)) {
            mFailedStep = step.name;
            // What the screen showed instead, for the one reading the failure.
            if (!picturesFolder().empty())
                mPicture = picturesFolder() + "failed.png";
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
    // Written only when ZEMORA_PICTURES names a folder.
    void picture(const std::string& name)
    {
        if (!picturesFolder().empty())
            mPicture = picturesFolder() + name;
    }

    // Types the text with real key presses into the window, as a person at the keyboard would.
    void type(const std::string& text) { xdotool("type --delay 40 '" + text + "'"); }
    // Presses keys by their X names, e.g. "Return" or "ctrl+v".
    void key(const std::string& keys) { xdotool("key --delay 40 " + keys); }

    // Runs every frame before the current step is looked at (driving the scope, say).
    std::function<void()> duringFrame;

    const std::string& failedStep() const { return mFailedStep; }
    size_t stepsDone() const { return mIndex; }

    // Presses the left button at a point of the window.
    void clickAt(int x, int y)
    {
        const std::string id = std::to_string(mWindowId);
        xdotool("mousemove --sync --window " + id + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }

    // Runs an xdotool action on the window (pointer moves, window size), the window made the active one first.
    void xdotool(const std::string& action)
    {
        // The window must be the active one: the mouse lets go of a window that is not, and keys go to it.
        const std::string command = "xdotool windowfocus --sync " + std::to_string(mWindowId) + " " + action;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::string windowId() const { return std::to_string(mWindowId); }

private:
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

// The first tile of the course and lesson grid.
inline CEGUI::Window* firstTile() { return tileAt(0); }

// The grid's heading; a course's lessons add ":" and the course's name.
inline std::string headingText()
{
    const CEGUI::Window* w = getWindow(paths::kCoursesTitle);
    return w ? std::string(w->getText().c_str()) : std::string();
}

} // namespace zemora::test
