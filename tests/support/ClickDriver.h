#pragma once
// Drives the staged program's window from its own frame loop, one step at a time: each step waits (with a bound)
// for its condition, then acts once, usually by a real X pointer click (xdotool) in the middle of a window. A
// step can also ask for a picture of the window, written into the folder ZEMORA_PICTURES names.
#include "app/VelmorApplication.h"
#include "ui/GuiShell.h"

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
    // Types the text as real X key presses into the window's focused widget.
    void typeText(const std::string& text)
    {
        const std::string id = std::to_string(mWindowId);
        const std::string command = "xdotool windowfocus --sync " + id + " type --delay 60 '" + text + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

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

} // namespace zemora::test
