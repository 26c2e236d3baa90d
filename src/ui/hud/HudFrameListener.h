#pragma once
// Drives the in-session display from the render loop: sets it up on the first frame of a running session, and
// every frame after that lets the pressure bar fall, slides the map's panels and shows the readings.
#include "ui/hud/FloatingLabels.h"
#include "ui/hud/HudPlan.h"
#include "ui/hud/HudWindows.h"
#include "ui/hud/SessionReadouts.h"

#include <OgreFrameListener.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zemora {

class Hud;

// What the display reads from the running lesson.
struct HudSources {
    // The plan of the loaded lesson once its session runs; none before.
    std::function<std::optional<HudPlan>()> runningLesson;
    std::function<float()> oxygenSaturation;
    // The pressure display's metric reading, 0..1.
    std::function<float()> pressure;
    // The free area between the HUD's bars, whenever the picture was laid out anew (the main camera centres
    // its view in it).
    std::function<void(const PixelRect&)> freeAreaChanged;
    // The session time, metrics and goal totals while a session runs; none otherwise (the read-outs then keep
    // what they showed last).
    std::function<std::optional<SessionReadings>()> sessionReadings;
    // The floating labels' scene while a session runs; null otherwise.
    std::function<const LabelScene*()> labelScene;
    // The view shown: 0 scope, 1 orbit, 4 reference book, others without a view tab.
    std::function<int()> currentView;
    // Posts the view-tab event (from the GUI) with the tab's value.
    std::function<void(int)> postViewTab;
    // Posts the panel event (from the GUI): true to bring the panel back, false to send it away.
    std::function<void(bool)> postPanel;
    // The scope's tip in the local frame of a scene mesh, for the map (Hud::MapTip).
    std::function<std::optional<Vector3>(const std::string& model, const std::string& mesh)> mapTip;
};

class HudFrameListener : public Ogre::FrameListener {
public:
    HudFrameListener(Hud& hud, HudSources sources);
    bool frameStarted(const Ogre::FrameEvent& frame) override;
    // One frame of the display at `tickMs` (also what the benchmark times).
    void update(float frameSeconds, std::int64_t tickMs);
    // Milliseconds since the listener was made: the clock of the display's slides and blinking.
    std::int64_t tickMs() const;

private:
    Hud& mHud;
    HudSources mSources;
    PixelRect mFreeArea;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

} // namespace zemora
