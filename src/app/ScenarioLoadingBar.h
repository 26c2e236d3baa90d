#pragma once
// The loading bar of one lesson load: shows the loading window, moves its bar with every step and writes the
// step timings to the debugger output when it is destroyed at session start.
#include "app/LoadingSteps.h"
#include "interaction/LessonState.h"

#include <chrono>

namespace CEGUI {
class Window;
}

namespace zemora {

class ScenarioLoadingBar : public LoadingBar {
public:
    // The window is optional: without the menus' loading window only the timings are kept.
    explicit ScenarioLoadingBar(CEGUI::Window* loadingWindow);
    ~ScenarioLoadingBar() override;
    ScenarioLoadingBar(const ScenarioLoadingBar&) = delete;
    ScenarioLoadingBar& operator=(const ScenarioLoadingBar&) = delete;

    void addStep(const std::string& name, float weight) override { step(weight, name, ""); }
    void step(float weight, const std::string& name, const std::string& detail);
    float progress() const { return mSteps.progress(); }

    // The loading window of the menus, or null when the layout has none.
    static CEGUI::Window* findLoadingWindow();

private:
    double nowMs() const;

    CEGUI::Window* mWindow;
    LoadingSteps mSteps;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

} // namespace zemora
