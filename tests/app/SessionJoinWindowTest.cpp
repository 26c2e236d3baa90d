// A demo lesson run end to end in the real application: loaded the way the menus load it, driven with scope
// motion events in mouse-and-keyboard mode, the tube advances through the airway on its physics thread, the scope
// camera follows the tip, the goals fill the task list, and the ended session is stored with its recording.
#include <gtest/gtest.h>

#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/session/LessonSession.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/camera/CameraRig.h"
#include "platform/LogCapture.h"
#include "records/UserDatabase.h"
#include "sim/ScopeModel.h"

#include "StagedRun.h"

#include <Ogre.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace zemora {
namespace {

namespace fs = std::filesystem;

struct RunFigures {
    bool started = false;
    double tipTravel = 0.0;        // from the first running frame to the last
    double cameraToTip = 1e9;      // at the end
    float physicsMs = 0.0f;
    float depth = 0.0f;
    bool recording = false;
    int storedSession = 0;
    std::string savedRecording;
};

double distance(const TipPose& a, const TipPose& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

class SessionDriver : public Ogre::FrameListener {
public:
    SessionDriver(VelmorApplication& app, fs::path lesson) : mApp(app), mLesson(std::move(lesson)) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 4000) {
            mApp.requestQuit();
            return true;
        }
        if (mFrames == 1) {
            mApp.setHardwareMode(false);
            mApp.setLesson(1, mLesson.parent_path().string(), mLesson.string());
            mApp.requestLessonLoad();
            return true;
        }
        SetupInfo* setup = mApp.setupInfo();
        if (setup->state() != LessonState::kRunning)
            return true;
        VelmorFrameListener* listener = mApp.frameListener();
        // The listener reads the tip after this driver's frame start: the pose of a few frames in is the entry's.
        figures.started = true;
        if (++mRunning == 5)
            mStart = listener->tipPose();
        // Mouse motion away from the trainee (up the screen), a little each frame, pushes the scope in.
        if (mRunning > 5 && mRunning < 200)
            listener->postEvent(makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{-0.2f, 0.0f, -1}));
        // The solver runs on its own thread: leave it time as a real frame rate would.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (mRunning == 240) {
            LessonSession* session = setup->session();
            figures.tipTravel = distance(mStart, listener->tipPose());
            figures.physicsMs = session->physicsStepMs();
            figures.depth = session->insertionDepth();
            figures.recording = session->isRecording();
            if (CameraRig* rig = listener->cameraRig()) {
                const TipPose& tip = listener->tipPose();
                const Vec3d& camera = rig->cameraPosition();
                figures.cameraToTip = std::hypot(camera.x - tip[0], camera.y - tip[1], camera.z - tip[2]);
            }
            session->endSession();
            session->finishRecording();
            figures.storedSession = session->storedSessionId();
            std::printf("run: depth %.1f, tip travel %.1f, camera to tip %.1f, physics %.2f ms\n", figures.depth,
                        figures.tipTravel, figures.cameraToTip, figures.physicsMs);
            figures.savedRecording = session->lastSave().path;
            mApp.requestQuit();
        }
        return true;
    }

    RunFigures figures;

private:
    VelmorApplication& mApp;
    fs::path mLesson;
    int mFrames = 0;
    int mRunning = 0;
    TipPose mStart{};
};

TEST(SessionJoin, ADemoLessonRunsAndIsStored)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());

    LogCapture log;
    RunFigures figures;
    {
        VelmorApplication app;
        SessionDriver driver(app, staged.demoLesson());
        test::runWithListener(app, driver);
        figures = driver.figures;
    }
    ASSERT_TRUE(figures.started);
    EXPECT_GT(figures.depth, 30.0f) << "the integrator's depth";
    EXPECT_GT(figures.tipTravel, 30.0) << "the tube advanced into the airway";
    EXPECT_GT(figures.physicsMs, 0.0f) << "the physics thread ran";
    EXPECT_LT(figures.cameraToTip, 20.0) << "the scope camera trails the tip";
    EXPECT_TRUE(figures.recording);
    EXPECT_GT(figures.storedSession, 0) << "the ended session is in the user database";
    ASSERT_FALSE(figures.savedRecording.empty());
    EXPECT_TRUE(fs::exists(figures.savedRecording));
    EXPECT_TRUE(log.contains("Info: session ended with score"));

    UserDatabase db;
    std::vector<SessionRow> sessions;
    ASSERT_TRUE(db.selectSessions("", sessions));
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].tutorialID, "lab.bronchoscopy.orientation");
    EXPECT_EQ(fs::path(figures.savedRecording).filename().string(), sessions[0].recording);
}

} // namespace
} // namespace zemora
