// Median frame times of the real application: in its menu scene with the scope view off and on, then with the
// free-exploration demo lesson loaded and its session running, the scope camera at the lesson's first entry
// point, with the scope view on and off. Run from anywhere under an X display; it works in a temporary data
// folder.
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/scene/LessonScene.h"
#include "platform/Log.h"

#include "../support/Median.h"
#include "../support/StagedProgram.h"

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kMeasuredFrames = 200;
constexpr int kLoadFrameLimit = 100000;
const char* const kLesson = ZEMORA_STAGE_DIR "/tutorials/freestyle/Airway/FreeExploration";

// One measured phase: warm-up frames, then frame-start to frame-start times.
struct Phase {
    std::vector<double> ms;
    int frames = 0;
};

// Menu scope off, menu scope on, then the lesson load, lesson scope on, lesson scope off.
class FrameClock : public Ogre::FrameListener {
public:
    explicit FrameClock(zemora::VelmorApplication& app) : mApp(app) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - mLast).count();
        mLast = now;
        if (mPhase == kLoading) {
            if (++mLoadFrames > kLoadFrameLimit) {
                failed = true;
                mApp.requestQuit();
            } else if (mApp.setupInfo()->state() == zemora::LessonState::kRunning && mApp.lessonScene()) {
                placeScopeCamera();
                mApp.setScopeWorkspaceEnabled(true);
                mPhase = kLessonScopeOn;
            }
            return true;
        }
        Phase& phase = phases[mPhase];
        if (++phase.frames > kWarmUpFrames)
            phase.ms.push_back(ms);
        if (phase.frames < kWarmUpFrames + kMeasuredFrames)
            return true;
        switch (mPhase) {
        case kMenuScopeOff: mApp.setScopeWorkspaceEnabled(true); break;
        case kMenuScopeOn:
            mApp.setScopeWorkspaceEnabled(false);
            mApp.setLesson(0, std::filesystem::path(kLesson).parent_path().string(), kLesson);
            mApp.requestLessonLoad();
            break;
        case kLessonScopeOn: mApp.setScopeWorkspaceEnabled(false); break;
        default: mApp.requestQuit(); return true;
        }
        ++mPhase;
        return true;
    }

    enum { kMenuScopeOff, kMenuScopeOn, kLoading, kLessonScopeOn, kLessonScopeOff, kPhaseCount };
    Phase phases[kPhaseCount];
    bool failed = false;

private:
    // The session's camera control comes with the scope model; until then the bench stands at the first entry.
    void placeScopeCamera()
    {
        const zemora::LessonDefinition& lesson = mApp.setupInfo()->lesson();
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
        if (lesson.scene.entryPoints.empty() ||
            !mApp.lessonScene()->entryPoint(lesson.scene.entryPoints.front().name, position, orientation))
            return;
        Ogre::Camera* camera = mApp.scopeCamera();
        if (camera->getParentSceneNode())
            camera->getParentSceneNode()->detachObject(camera);
        Ogre::SceneNode* node = mApp.sceneManager()->getRootSceneNode()->createChildSceneNode(position, orientation);
        node->attachObject(camera);
        Ogre::Light* light = mApp.sceneManager()->createLight();
        light->setAttenuation(500.0f, 1.0f, 0.02f, 0.0f);
        node->attachObject(light);
    }

    zemora::VelmorApplication& mApp;
    int mPhase = kMenuScopeOff;
    int mLoadFrames = 0;
    std::chrono::steady_clock::time_point mLast = std::chrono::steady_clock::now();
};

} // namespace

int main()
{
    const std::string dataRoot = zemora::bench::enterStagedProgram("frame");
    if (dataRoot.empty())
        return 1;
    double medians[FrameClock::kPhaseCount] = {};
    try {
        zemora::VelmorApplication app;
        FrameClock clock(app);
        app.root()->addFrameListener(&clock);
        app.run();
        app.root()->removeFrameListener(&clock);
        if (clock.failed) {
            std::fprintf(stderr, "the lesson did not reach its session start\n");
            return 1;
        }
        for (int p = 0; p < FrameClock::kPhaseCount; ++p)
            medians[p] = zemora::bench::median(clock.phases[p].ms);
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "%s\n", e.getFullDescription().c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataRoot, ec);
    std::printf("frame_ms_median: %.3f ms\n", medians[FrameClock::kLessonScopeOn]);
    std::printf("frame_ms_median_scope_off: %.3f ms\n", medians[FrameClock::kLessonScopeOff]);
    std::printf("frame_ms_median_menu: %.3f ms\n", medians[FrameClock::kMenuScopeOn]);
    std::printf("frame_ms_median_menu_scope_off: %.3f ms\n", medians[FrameClock::kMenuScopeOff]);
    return 0;
}
