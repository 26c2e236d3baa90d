// Median frame times of the real application: in its menu scene with the scope view off and on, then with the
// free-exploration demo lesson loaded and its session running in scope mode, the scope steered by the mouse's
// input path down the trachea towards the right lower lobe, the way a trainee sees it. The lesson is measured at
// the render level the program's own measurement chooses and at the highest one, with the scope view's render
// statistics (triangles and batches of the scope picture) and CPU seconds per frame, which a loaded machine
// disturbs less than wall time: the rendering's (the main thread and the software renderer's threads) and the
// physics thread's. Run from anywhere under an X display; it works in a temporary data folder.
#include "MouseSteering.h"
#include "app/RenderLevel.h"
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/scene/LessonScene.h"
#include "app/session/LessonSession.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/Log.h"

#include "../support/Median.h"
#include "../support/StagedProgram.h"

#include <Ogre.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 200;
constexpr int kLoadFrameLimit = 5000;
// Frames of steering before the measurement: the tip is then well down the trachea.
constexpr int kSteeringFrames = 300;
const char* const kLesson = ZEMORA_STAGE_DIR "/tutorials/freestyle/Airway/FreeExploration";
const char* const kTargetSegment = "RightLowerLobeBronchus";

// CPU seconds of this process's threads so far: those that render (the main thread and the software renderer's
// "llvmpipe-N" threads) and the physics thread.
struct CpuTimes {
    double render = 0.0, physics = 0.0;
};

CpuTimes cpuSeconds()
{
    CpuTimes times;
    const double tick = double(sysconf(_SC_CLK_TCK));
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream file(task.path() / "stat");
        std::string line;
        std::getline(file, line);
        const std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        unsigned long long user = 0, system = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                user = std::stoull(field);
            else if (i == 15)
                system = std::stoull(field);
        }
        const double seconds = double(user + system) / tick;
        if (name == "PhysicsThread")
            times.physics += seconds;
        else if (name == "Render Thread" || name.rfind("llvmpipe", 0) == 0)
            times.render += seconds;
    }
    return times;
}

// One measured phase: warm-up frames, then frame-start to frame-start times, CPU time and the scope view's
// render statistics of the measured frames.
struct Phase {
    std::vector<double> ms;
    int frames = 0;
    CpuTimes cpuStart, cpu;
    std::vector<double> triangles, batches;

    double renderCpuPerFrame() const { return ms.empty() ? 0.0 : cpu.render / double(ms.size()); }
    double physicsCpuPerFrame() const { return ms.empty() ? 0.0 : cpu.physics / double(ms.size()); }
};

class FrameClock : public Ogre::FrameListener {
public:
    explicit FrameClock(zemora::VelmorApplication& app)
        : mApp(app), mSteering(app, zemora::segmentNamed(kTargetSegment))
    {
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - mLast).count();
        mLast = now;
        if (mPhase == kLoading)
            return load();
        if (mPhase >= kSteering) {
            mSteering.step();
            // The solver runs on its own thread: leave it time as a real frame rate would while steering.
            if (mPhase == kSteering) {
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                if (++mSteeringFrames >= kSteeringFrames)
                    enter(kLessonChosen);
                return true;
            }
        }
        Phase& phase = phases[mPhase];
        if (phase.frames == kWarmUpFrames)
            phase.cpuStart = cpuSeconds();
        if (++phase.frames > kWarmUpFrames) {
            phase.ms.push_back(ms);
            if (mPhase >= kLessonChosen) {
                const Ogre::RenderTarget::FrameStats& stats = mApp.scopeTarget()->getStatistics();
                phase.triangles.push_back(double(stats.triangleCount));
                phase.batches.push_back(double(stats.batchCount));
            }
        }
        if (phase.frames < kWarmUpFrames + kMeasuredFrames)
            return true;
        const CpuTimes end = cpuSeconds();
        phase.cpu.render = end.render - phase.cpuStart.render;
        phase.cpu.physics = end.physics - phase.cpuStart.physics;
        switch (mPhase) {
        case kMenuScopeOff:
            mApp.setScopeWorkspaceEnabled(true);
            enter(kMenuScopeOn);
            break;
        case kMenuScopeOn:
            mApp.setScopeWorkspaceEnabled(false);
            mApp.setHardwareMode(false);
            mApp.setLesson(0, std::filesystem::path(kLesson).parent_path().string(), kLesson);
            mApp.requestLessonLoad();
            enter(kLoading);
            break;
        case kLessonChosen:
            mApp.setRenderLevel(zemora::kHighestRenderLevel);
            enter(kLessonHigh);
            break;
        default:
            mApp.setRenderLevel(chosenLevel);
            depth = mApp.frameListener()->scopeControl().insertDepth();
            mApp.requestQuit();
            break;
        }
        return true;
    }

    enum { kMenuScopeOff, kMenuScopeOn, kLoading, kSteering, kLessonChosen, kLessonHigh, kPhaseCount };
    Phase phases[kPhaseCount];
    bool failed = false;
    int chosenLevel = 0;
    float depth = 0.0f;
    int airwayTriangles = 0;

private:
    bool load()
    {
        if (++mLoadFrames > kLoadFrameLimit) {
            failed = true;
            mApp.requestQuit();
            return true;
        }
        zemora::SetupInfo* setup = mApp.setupInfo();
        if (setup->state() != zemora::LessonState::kRunning || !mApp.lessonScene() || !setup->session() ||
            !setup->session()->scopeModel())
            return true;
        // A lesson that did not load (an unsigned or missing file) runs a session without an airway; its figures
        // would be those of an empty scene.
        airwayTriangles = 0;
        for (Ogre::Entity* entity : mApp.lessonScene()->visibleEntities())
            for (const Ogre::SubMesh* sub : entity->getMesh()->getSubMeshes())
                airwayTriangles += int(sub->indexData->indexCount / 3);
        if (airwayTriangles == 0 || !mSteering.start()) {
            failed = true;
            mApp.requestQuit();
            return true;
        }
        // The level a first start would choose on this machine, by the program's own measurement.
        chosenLevel = mApp.measureRenderLevel();
        enter(kSteering);
        return true;
    }

    void enter(int phase) { mPhase = phase; }

    zemora::VelmorApplication& mApp;
    zemora::MouseSteering mSteering;
    int mPhase = kMenuScopeOff;
    int mLoadFrames = 0;
    int mSteeringFrames = 0;
    std::chrono::steady_clock::time_point mLast = std::chrono::steady_clock::now();
};

} // namespace

int main()
{
    const std::string dataRoot = zemora::bench::enterStagedProgram("frame");
    if (dataRoot.empty())
        return 1;
    double medians[FrameClock::kPhaseCount] = {};
    double renderCpu[FrameClock::kPhaseCount] = {}, physicsCpu[FrameClock::kPhaseCount] = {};
    double triangles = 0.0, batches = 0.0, trianglesHigh = 0.0, airwayTriangles = 0.0;
    int chosenLevel = 0;
    float depth = 0.0f;
    try {
        zemora::VelmorApplication app;
        FrameClock clock(app);
        app.root()->addFrameListener(&clock);
        app.run();
        app.root()->removeFrameListener(&clock);
        if (clock.failed) {
            std::fprintf(stderr, "the lesson did not reach its session start, has no airway or no way to its target\n");
            return 1;
        }
        for (int p = 0; p < FrameClock::kPhaseCount; ++p) {
            medians[p] = zemora::bench::median(clock.phases[p].ms);
            renderCpu[p] = clock.phases[p].renderCpuPerFrame();
            physicsCpu[p] = clock.phases[p].physicsCpuPerFrame();
        }
        triangles = zemora::bench::median(clock.phases[FrameClock::kLessonChosen].triangles);
        batches = zemora::bench::median(clock.phases[FrameClock::kLessonChosen].batches);
        trianglesHigh = zemora::bench::median(clock.phases[FrameClock::kLessonHigh].triangles);
        airwayTriangles = clock.airwayTriangles;
        chosenLevel = clock.chosenLevel;
        depth = clock.depth;
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "%s\n", e.getFullDescription().c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataRoot, ec);
    std::printf("frame_ms_median: %.3f ms\n", medians[FrameClock::kLessonChosen]);
    std::printf("frame_ms_median_high: %.3f ms\n", medians[FrameClock::kLessonHigh]);
    std::printf("render_cpu_ms_per_frame: %.3f ms\n", 1000.0 * renderCpu[FrameClock::kLessonChosen]);
    std::printf("render_cpu_ms_per_frame_high: %.3f ms\n", 1000.0 * renderCpu[FrameClock::kLessonHigh]);
    std::printf("physics_cpu_ms_per_frame: %.3f ms\n", 1000.0 * physicsCpu[FrameClock::kLessonChosen]);
    std::printf("physics_cpu_ms_per_frame_high: %.3f ms\n", 1000.0 * physicsCpu[FrameClock::kLessonHigh]);
    std::printf("triangles_per_frame: %.0f triangles\n", triangles);
    std::printf("triangles_per_frame_high: %.0f triangles\n", trianglesHigh);
    std::printf("batches_per_frame: %.0f batches\n", batches);
    std::printf("airway_triangles: %.0f triangles\n", airwayTriangles);
    std::printf("render_level: %d level\n", chosenLevel);
    std::printf("insertion_depth: %.1f units\n", depth);
    std::printf("frame_ms_median_menu: %.3f ms\n", medians[FrameClock::kMenuScopeOn]);
    std::printf("frame_ms_median_menu_scope_off: %.3f ms\n", medians[FrameClock::kMenuScopeOff]);
    return 0;
}
