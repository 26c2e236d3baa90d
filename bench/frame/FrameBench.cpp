// Renders frames of the application's scene with the scope view off, then on, and prints the median frame time
// of each. Run from anywhere under an X display; it works in a temporary data folder.
#include "app/VelmorApplication.h"
#include "platform/DataFolders.h"
#include "platform/MessageBox.h"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 200;

// Times each frame from one frame start to the next; switches the scope view on halfway.
class FrameClock : public Ogre::FrameListener {
public:
    explicit FrameClock(zemora::VelmorApplication& app) : mApp(app) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        const auto now = std::chrono::steady_clock::now();
        if (mFrame > kWarmUpFrames && mFrame <= kWarmUpFrames + 2 * kMeasuredFrames) {
            const double ms = std::chrono::duration<double, std::milli>(now - mLast).count();
            (mFrame <= kWarmUpFrames + kMeasuredFrames ? scopeOff : scopeOn).push_back(ms);
        }
        mLast = now;
        ++mFrame;
        if (mFrame == kWarmUpFrames + kMeasuredFrames + 1)
            mApp.setScopeWorkspaceEnabled(true);
        if (mFrame > kWarmUpFrames + 2 * kMeasuredFrames)
            mApp.requestQuit();
        return true;
    }

    std::vector<double> scopeOff;
    std::vector<double> scopeOn;

private:
    zemora::VelmorApplication& mApp;
    int mFrame = 0;
    std::chrono::steady_clock::time_point mLast;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "zemora-bench-frame";
    std::filesystem::create_directories(data);
    zemora::setDataRoot(data.string() + "/");
    zemora::setMessageBoxHandler(zemora::loggingMessageBoxHandler());
    if (chdir(ZEMORA_STAGE_DIR "/bin/linux") != 0) {
        std::fprintf(stderr, "cannot enter the stage folder\n");
        return 1;
    }
    double off = 0;
    double on = 0;
    try {
        zemora::VelmorApplication app;
        FrameClock clock(app);
        app.root()->addFrameListener(&clock);
        app.run();
        app.root()->removeFrameListener(&clock);
        off = median(clock.scopeOff);
        on = median(clock.scopeOn);
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "%s\n", e.getFullDescription().c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::printf("frame_ms_median: %.3f ms\n", on);
    std::printf("frame_ms_median_scope_off: %.3f ms\n", off);
    return 0;
}
