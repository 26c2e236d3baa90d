#pragma once
// The in-session display: set up when a lesson has loaded, updated every frame while the session is shown, and
// torn down with the scene, leaving every window it touched as it found it. Windows are reached by path through
// GuiWindows and HudWindows, so the whole display runs headless in tests.
#include "ui/hud/FloatingLabels.h"
#include "ui/hud/HudPlan.h"
#include "ui/hud/PressureBar.h"
#include "ui/hud/ScopeViewLayout.h"
#include "ui/hud/SessionReadouts.h"
#include "ui/hud/Slide.h"
#include "ui/hud/WindowJournal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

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
    // Per frame while a session is shown at `tickMs` (milliseconds of a steady clock): the pressure bar falls,
    // the panel and the playback bar slide.
    void updateHud(float frameSeconds, std::int64_t tickMs);
    // The read-out at percent (0: no reading); `tickMs` drives the alarm's blinking.
    void setOxygenSaturation(float percent, std::int64_t tickMs);
    // The bar shows peaks: a lower reading changes nothing unless forced.
    void setPressure(float pressure, bool force);
    // Every frame of a running session: the session time, the Score page's values and the goal totals.
    void updateSessionReadouts(const SessionReadings& readings);
    // Every frame of a running session while the labels' overlay shows.
    void updateFloatingLabels(const LabelScene& scene, std::int64_t tickMs);
    // The scope's tip in the local frame of the lesson's mesh `mesh` of model `model` (an empty model: any);
    // none when the scene has no such mesh, (0, 0, 0) without a scope.
    using MapTip = std::function<std::optional<Vector3>(const std::string& model, const std::string& mesh)>;
    void setMapTip(MapTip tip) { mMapTip = std::move(tip); }
    // Every frame while a session is shown: the map's panels slide in and out by the tip's position.
    void updateMap(float frameSeconds);
    float mapReveal(MapPanelKind kind) const { return mMapPanels[std::size_t(kind)].reveal; }
    bool isMapPanelEnabled(MapPanelKind kind) const { return mMapPanels[std::size_t(kind)].enabled; }
    std::size_t floatingLabelCount() const { return mLabels.size(); }
    void teardownHud();
    // Fits the camera picture into the free area when the HUD's layout or the window's size changed since the
    // last call; the picture's rectangle in screen pixels (empty before a lesson is loaded).
    const ScopeViewPlacement& layoutScopeView();
    // True over the right-hand panel, the toolbar, the playback bar or their pull tabs: the mouse there does not
    // steer the scope.
    bool isOverHud(int x, int y) const;
    // The view shown now (0 scope, 1 orbit, 4 reference book, others without a tab): its tab alone shows
    // selected. Cheap when the view did not change.
    void showView(int view);
    // A click on a view tab that is not the current view posts the view-tab event with this value.
    void setViewTabPost(std::function<void(int)> post) { mPostViewTab = std::move(post); }
    // A click on the panel's pull tab posts the panel event with this value: true to bring the panel back.
    void setPanelPost(std::function<void(bool)> post) { mPostPanel = std::move(post); }
    // The panel event's handling: the panel slides back into the screen, or out of it.
    void movePanel(bool back);
    // The panel is at its place or on its way back.
    bool isPanelShown() const { return !mPanel.awayOrLeaving(); }
    Slide::State panelState() const { return mPanel.state(); }
    Slide::State barState() const { return mBar.state(); }

    bool isLoaded() const { return mLoaded; }
    const HudPlan& plan() const { return mPlan; }
    float pressureShown() const { return mPressure.shown(); }

private:
    void buildToolbar();
    void showGoalDisplay();
    void fillInfoLabels();
    void selectViewTab(int tab);
    // Writes the text only when it changed: a text set every frame re-renders its window every frame.
    void showText(const char* path, const std::string& text);
    void viewTabClicked(int tab);
    void pullTabClicked(bool panel);
    void advanceSlides();
    void loadMap();
    void showMapPanel(std::size_t index, const Vector3& tip);
    void placeSlidBlocks();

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
    std::function<void(int)> mPostViewTab;
    std::map<std::string, std::string> mShownTexts;
    std::function<void(bool)> mPostPanel;
    // The panel covers its width in 200 ms, the bar its height in 100 ms.
    FloatingLabels mLabels{mHudWindows};
    Slide mPanel{0.005};
    Slide mBar{0.01};
    int mPanelOffset = 0;  // pixels to the right of the layout place
    int mBarOffset = 0;    // pixels below the layout place
    std::int64_t mTickMs = 0;
    int mView = -1;
    struct MapPanel {
        bool enabled = false;
        int width = 0;
        int height = 0;
        float reveal = 0.0f;
        bool drawn = false;  // its windows show `shown`
        MapPanelView shown;
    };
    std::array<MapPanel, kMapPanelCount> mMapPanels;
    MapTip mMapTip;
    int mShownTab = -1;  // the tab shown selected, -1 before the first view
};

} // namespace zemora
