#pragma once
// The in-session display: set up when a lesson has loaded, updated every frame while the session is shown, and
// torn down with the scene, leaving every window it touched as it found it. Windows are reached by path through
// GuiWindows and HudWindows, so the whole display runs headless in tests.
#include "ui/hud/HudPlan.h"
#include "ui/hud/PressureBar.h"
#include "ui/hud/ScopeViewLayout.h"
#include "ui/hud/WindowJournal.h"

#include <cstdint>

namespace zemora {

class GuiWindows;
class HudWindows;

class Hud {
public:
    Hud(GuiWindows& windows, HudWindows& hudWindows);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    void onLessonLoaded(const HudPlan& plan);
    // Per frame while a session is shown: the pressure bar falls.
    void updateHud(float frameSeconds);
    // The read-out at percent (0: no reading); `tickMs` drives the alarm's blinking.
    void setOxygenSaturation(float percent, std::int64_t tickMs);
    // The bar shows peaks: a lower reading changes nothing unless forced.
    void setPressure(float pressure, bool force);
    void teardownHud();
    // Fits the camera picture into the free area when the HUD's layout or the window's size changed since the
    // last call; the picture's rectangle in screen pixels (empty before a lesson is loaded).
    const ScopeViewPlacement& layoutScopeView();
    // True over the right-hand panel, the toolbar, the playback bar or their pull tabs: the mouse there does not
    // steer the scope.
    bool isOverHud(int x, int y) const;

    bool isLoaded() const { return mLoaded; }
    const HudPlan& plan() const { return mPlan; }
    float pressureShown() const { return mPressure.shown(); }

private:
    void buildToolbar();
    void showGoalDisplay();
    void fillInfoLabels();

    WindowJournal mWindows;
    HudWindows& mHudWindows;
    HudPlan mPlan;
    PressureBar mPressure;
    bool mLoaded = false;
    std::string mOxygenText;
    std::string mOxygenColour;
    bool mOxygenVisible = true;
    ScopeViewFrame mFrame;
    ScopeViewPlacement mPlacement;
    bool mLaidOut = false;
};

} // namespace zemora
