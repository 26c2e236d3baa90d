// The in-session display's share of one frame of a running demo session (the sedation lesson in the real
// application, its floating labels shown): the pressure bar's fall, the oxygen read-out with its blinking, the
// pressure reading, the session read-outs from the metrics, the view tabs, the in-session map's three panels
// (the tip's place in the airway mesh, their reveal), the floating labels and the picture's layout check, as the
// display's frame listener runs them. Prints the median over many frames.
// Run from anywhere under an X display; it works in a temporary data folder.
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "ui/hud/SessionHud.h"

#include "../support/Median.h"
#include "../support/StagedProgram.h"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 400;
constexpr int kCallsPerFrame = 10;
constexpr int kLoadFrameLimit = 100000;
const char* const kLesson = ZEMORA_STAGE_DIR "/tutorials/lab/Bronchoscopy/03_Sedation";

class HudClock : public Ogre::FrameListener {
public:
    explicit HudClock(zemora::VelmorApplication& app) : mApp(app) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames == 1) {
            mApp.setHardwareMode(false);
            mApp.setLesson(1, std::filesystem::path(kLesson).parent_path().string(), kLesson);
            mApp.requestLessonLoad();
            return true;
        }
        if (mFrames > kLoadFrameLimit) {
            failed = true;
            mApp.requestQuit();
            return true;
        }
        zemora::SessionHud* hud = mApp.sessionHud();
        if (mApp.setupInfo()->state() != zemora::LessonState::kRunning || !hud || !hud->hud().isLoaded())
            return true;
        // The labels on, as a trainee who shows them: every frame then places the lesson's floating labels.
        if (++mRunning == 1)
            mApp.frameListener()->postEvent(
                zemora::makeEvent(zemora::event::kLabels, zemora::kSourceUser, true));
        if (mRunning <= kWarmUpFrames)
            return true;
        labels = hud->hud().floatingLabelCount();
        mapPanels = 0;
        for (const auto kind : {zemora::MapPanelKind::Center, zemora::MapPanelKind::LeftPanelRightLung,
                                zemora::MapPanelKind::RightPanelLeftLung})
            mapPanels += hud->hud().isMapPanelEnabled(kind);
        // A pressure peak every few frames keeps the bar moving, and the tick crosses the blink edge.
        for (int i = 0; i < kCallsPerFrame; ++i) {
            if (i % 4 == 0)
                hud->hud().setPressure(1.0f, true);
            mTick += 97;
            const auto start = std::chrono::steady_clock::now();
            hud->frames().update(1.0f / 60.0f, mTick);
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        if (mRunning >= kWarmUpFrames + kMeasuredFrames)
            mApp.requestQuit();
        return true;
    }

    std::vector<double> us;
    std::size_t labels = 0;
    int mapPanels = 0;
    bool failed = false;

private:
    zemora::VelmorApplication& mApp;
    int mFrames = 0;
    int mRunning = 0;
    std::int64_t mTick = 0;
};

} // namespace

int main()
{
    const std::string dataRoot = zemora::bench::enterStagedProgram("hud");
    if (dataRoot.empty())
        return 1;
    std::vector<double> us;
    std::size_t labels = 0;
    int mapPanels = 0;
    try {
        zemora::VelmorApplication app;
        HudClock clock(app);
        app.root()->addFrameListener(&clock);
        app.run();
        app.root()->removeFrameListener(&clock);
        if (clock.failed || clock.us.empty()) {
            std::fprintf(stderr, "the lesson did not reach its session start\n");
            return 1;
        }
        us = clock.us;
        labels = clock.labels;
        mapPanels = clock.mapPanels;
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "%s\n", e.getFullDescription().c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataRoot, ec);
    std::printf("hud_frame_us: %.1f us\n", zemora::bench::median(us));
    std::sort(us.begin(), us.end());
    std::printf("hud_frame_us_p99: %.1f us\n", us[us.size() * 99 / 100]);
    std::printf("hud_floating_labels: %zu count\n", labels);
    std::printf("hud_map_panels: %d count\n", mapPanels);
    return 0;
}
