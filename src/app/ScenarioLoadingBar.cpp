/*
 * Drives the menus' loading bar for one lesson load. Each step passes a timestamp and weight to
 * LoadingSteps, logs the step and resizes the bar to the fraction LoadingSteps returns. The
 * constructor opens with a 0.1 step. The destructor closes with a 1.0 step, sends the timing lines
 * to the debugger output and hides the window.
 */
#include "app/ScenarioLoadingBar.h"

#include "platform/DebugOutput.h"
#include "platform/Log.h"

#include <CEGUI/CEGUI.h>

namespace zemora {

namespace {
const char* const kLoadingWindowPath = "Menu3/BodyPopOver/PopOver/LoadProgress";
}

ScenarioLoadingBar::ScenarioLoadingBar(CEGUI::Window* loadingWindow)
    : mWindow(loadingWindow)
{
    if (mWindow) {
        mWindow->show();
        mWindow->moveToFront();
    }
    step(0.1f, "::ScenarioLoadingBar", "");
}

ScenarioLoadingBar::~ScenarioLoadingBar()
{
    step(1.0f, "ScenarioLoadingBar::~ScenarioLoadingBar", "");
    for (const std::string& line : mSteps.timingLog())
        debugOutput(line);
    if (mWindow)
        mWindow->hide();
}

void ScenarioLoadingBar::step(float weight, const std::string& name, const std::string& detail)
{
    const float shown = mSteps.add(nowMs(), weight, name, detail);
    // The application log keeps the load's course for support; the timings go to the debugger output.
    logFormat("Info: loading step %s (%.4f, progress %.4f)", name.c_str(), weight, mSteps.progress());
    // The bar is the window's first child; its width is a relative scale, so a shown value of 0.4
    // fills 40% of the loading window.
    if (mWindow && mWindow->getChildCount() > 0)
        mWindow->getChildAtIdx(0)->setWidth(CEGUI::UDim(shown, 0));
}

double ScenarioLoadingBar::nowMs() const
{
    // Steady clock, so changes to the wall clock do not distort step timings.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart).count();
}

CEGUI::Window* ScenarioLoadingBar::findLoadingWindow()
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    CEGUI::Window* root = system ? system->getDefaultGUIContext().getRootWindow() : nullptr;
    // getChild is only reached after isChild confirms the path, so a layout without the window
    // yields null rather than a CEGUI exception.
    return root && root->isChild(kLoadingWindowPath) ? root->getChild(kLoadingWindowPath) : nullptr;
}

} // namespace zemora
