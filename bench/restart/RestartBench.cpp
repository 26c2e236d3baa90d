// Fifty scene rebuilds through the frame listener's restart flag, the way the menus return from a lesson.
// Prints the resident set before and after and the leftover named nodes. Needs an X display (Xvfb).
#include "app/NamedNodes.h"
#include "app/VelmorApplication.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/Log.h"
#include "platform/LogCapture.h"
#include "platform/ResidentSet.h"

#include "../support/StagedProgram.h"

#include <Ogre.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kRebuilds = 50;
constexpr int kFramesPerScene = 3;

// Requests a restart after a few frames of every scene, and the quit after the last rebuild.
class RestartDriver : public Ogre::FrameListener {
public:
    explicit RestartDriver(zemora::VelmorApplication& app)
        : mApp(app)
    {
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        zemora::VelmorFrameListener* listener = mApp.frameListener();
        if (listener != mScene) {
            mScene = listener;
            mFrames = 0;
        }
        if (++mFrames < kFramesPerScene)
            return true;
        if (mApp.scenesDestroyed() == 0 && mBeforeBytes == 0)
            mBeforeBytes = zemora::residentSetBytes();
        if (mApp.scenesDestroyed() >= kRebuilds) {
            mAfterBytes = zemora::residentSetBytes();
            mApp.requestQuit();
        } else {
            listener->requestRestart();
        }
        return true;
    }

    std::uint64_t beforeBytes() const { return mBeforeBytes; }
    std::uint64_t afterBytes() const { return mAfterBytes; }

private:
    zemora::VelmorApplication& mApp;
    zemora::VelmorFrameListener* mScene = nullptr;
    int mFrames = 0;
    std::uint64_t mBeforeBytes = 0;
    std::uint64_t mAfterBytes = 0;
};

} // namespace

int main()
{
    const std::string dataRoot = zemora::bench::enterStagedProgram("restart");
    if (dataRoot.empty())
        return 1;

    int status = 0;
    try {
        zemora::LogCapture log;
        zemora::VelmorApplication app;
        RestartDriver driver(app);
        app.root()->addFrameListener(&driver);
        app.run();
        app.root()->removeFrameListener(&driver);

        int dangling = 0;
        for (const std::string& line : log.lines())
            dangling += line.find("Dangling pointer") != std::string::npos;
        const double before = double(driver.beforeBytes()) / (1 << 20);
        const double after = double(driver.afterBytes()) / (1 << 20);
        std::printf("scene_rebuilds: %d count\n", app.scenesDestroyed() - 1);
        std::printf("rss_before_mb: %.2f MB\n", before);
        std::printf("rss_after_mb: %.2f MB\n", after);
        std::printf("rss_growth_mb: %.2f MB\n", after - before);
        std::printf("dangling_nodes: %d count\n", dangling);
        std::printf("named_nodes_left: %zu count\n", zemora::namedNodeCount());
        if (dangling != 0 || zemora::namedNodeCount() != 0)
            status = 1;
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "%s\n", e.getFullDescription().c_str());
        status = 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataRoot, ec);
    return status;
}
