// A demo lesson run by the steering driver through the real application: the lesson is loaded the way the menus
// load it, and each frame the driver reads the tip pose and posts mouse-mode scope motion and wheel events into the
// frame listener, as a trainee's hand would. The tube goes through the mouth, past the vocal cords and the main
// carina, and follows the centre line down the bronchus intermedius into the right lower lobe's bronchus. A
// question on screen is answered as the trainee would, so the paused scope inputs resume. The goals reached are
// printed with their frame numbers.
#include <gtest/gtest.h>

#include "MouseSteering.h"
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/scene/LessonScene.h"
#include "app/session/LessonSession.h"
#include "assessment/GoalTracker.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "sim/ScopeModel.h"

#include "StagedRun.h"

#include <Ogre.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace zemora {
namespace {

namespace fs = std::filesystem;

// The lobe the run ends in: its bronchus on the centre line, and the lobar area at its mouth.
const char* const kLobeSegment = "RightLowerLobeBronchus";
const char* const kLobeArea = "RLL";
const int kFrameLimit = 9000;

struct RunResult {
    bool started = false;
    bool lineBuilt = false;
    std::map<int, int> achievedFrame;  // goal id -> running frame
    std::map<int, std::string> goalNames;
    double progress = 0.0, lineLength = 0.0, offLine = 1e9;
    double lobeAxisDistance = 1e9, lobeAlong = -1.0, lobeLength = 0.0, lobeRadius = 0.0;
    int frames = 0;
    int drawBacks = 0;
    double requestedDepth = 0.0, controlDepth = 0.0;
};

class LobeDriver : public Ogre::FrameListener {
public:
    LobeDriver(VelmorApplication& app, fs::path lesson)
        : mApp(app), mLesson(std::move(lesson)), mSteering(app, segmentNamed(kLobeSegment))
    {
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames == 1) {
            mApp.setHardwareMode(false);
            mApp.setLesson(1, mLesson.parent_path().string(), mLesson.string());
            mApp.requestLessonLoad();
            return true;
        }
        SetupInfo* setup = mApp.setupInfo();
        if (mFrames > kFrameLimit + 2000 || (mRunning > 0 && setup->state() != LessonState::kRunning)) {
            finish();
            return true;
        }
        if (setup->state() != LessonState::kRunning || !setup->session() || !setup->session()->scopeModel())
            return true;
        if (mRunning++ == 0 && !start(*setup))
            return true;
        LessonSession& session = *setup->session();
        VelmorFrameListener& listener = *mApp.frameListener();
        noteGoals(session);

        GoalTracker& goals = session.assessment().goals();
        if (const GoalDefinition* question = goals.questionGoal()) {
            // The trainee answers with the first correct answer; the scope inputs resume.
            for (const AnswerDefinition& answer : question->answers)
                if (answer.correct) {
                    goals.answerQuestion({answer.id});
                    break;
                }
        }
        mSteering.step();
        const SteeringDriver& driver = mSteering.driver();
        const ScopeRequest& request = mSteering.request();
        if (mRunning % 250 == 0)
            std::printf("frame %5d: depth %.1f (integrated %.1f), centre line %.1f of %.1f, %.2f off it, bend %.0f, "
                        "twist %.0f, %d draw-backs\n",
                        mRunning, request.insertion, listener.scopeControl().insertDepth(), driver.progress(),
                        driver.line().length(), driver.offLine(), request.bend, request.twist, driver.drawBacks());
        std::fflush(stdout);
        // The solver runs on its own thread: leave it time as a real frame rate would.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (driver.arrived() || mRunning >= kFrameLimit)
            finish();
        return true;
    }

    RunResult result;

private:
    bool start(SetupInfo& setup)
    {
        result.started = true;
        const SceneDefinition& scene = setup.lesson().scene;
        const int lobe = findSegment(scene, kLobeSegment);
        if (!mApp.lessonScene() || lobe < 0 || !mSteering.start()) {
            finish();
            return false;
        }
        mLobeStart = mSteering.toWorld()(segmentStart(scene, lobe));
        mLobeEnd = mSteering.toWorld()(scene.segments[lobe].end);
        result.lineBuilt = true;
        result.lobeRadius = lobeRadius(scene);
        for (const auto& [id, goal] : setup.session()->assessment().goals().goals())
            result.goalNames[id] = goal->name;
        return true;
    }

    void noteGoals(LessonSession& session)
    {
        for (const auto& [id, goal] : session.assessment().goals().goals())
            if (goal->achieved && !result.achievedFrame.count(id)) {
                result.achievedFrame[id] = mRunning;
                std::printf("frame %5d: goal %d \"%s\" achieved (depth %.1f, centre line %.1f of %.1f)\n",
                            mRunning, id, goal->name.c_str(), mSteering.request().insertion,
                            mSteering.driver().progress(), mSteering.driver().line().length());
                std::fflush(stdout);
            }
    }

    // The lobar area's sphere radius: the bronchus is at least this wide where the lobe begins.
    static double lobeRadius(const SceneDefinition& scene)
    {
        const auto area = scene.areas.find(kLobeArea);
        return area == scene.areas.end() || area->second.spheres.empty() ? 0.0 : area->second.spheres[0].radius;
    }

    void finish()
    {
        if (mFinished)
            return;
        mFinished = true;
        SetupInfo* setup = mApp.setupInfo();
        LessonSession* session = setup ? setup->session() : nullptr;
        if (session && session->scopeModel() && mSteering.started()) {
            const Vec3d tip = session->scopeModel()->getTipPosition();
            const SteeringDriver& driver = mSteering.driver();
            result.progress = driver.progress();
            result.lineLength = driver.line().length();
            result.offLine = driver.offLine();
            result.drawBacks = driver.drawBacks();
            const Vec3d axis = mLobeEnd - mLobeStart;
            result.lobeLength = length(axis);
            result.lobeAlong = dot(tip - mLobeStart, axis) / (result.lobeLength + 1e-20);
            const double t = std::clamp(result.lobeAlong / result.lobeLength, 0.0, 1.0);
            result.lobeAxisDistance = length(mLobeStart + axis * t - tip);
            result.requestedDepth = mSteering.request().insertion;
            result.controlDepth = mApp.frameListener()->scopeControl().insertDepth();
            std::printf("end after %d running frames: tip %.1f along the lobe's bronchus (%.1f long), %.2f from its "
                        "axis, %s the lobar area; centre line %.1f of %.1f, %.2f off it; %d draw-backs; depth "
                        "requested %.1f, integrated %.1f\n",
                        mRunning, result.lobeAlong, result.lobeLength, result.lobeAxisDistance,
                        insideArea(*mApp.lessonScene(), tip) ? "inside" : "outside", result.progress,
                        result.lineLength, result.offLine, result.drawBacks, result.requestedDepth,
                        result.controlDepth);
        }
        result.frames = mRunning;
        mApp.requestQuit();
    }

    static bool insideArea(const LessonScene& scene, const Vec3d& tip)
    {
        for (const LessonScene::WorldSphere& s : scene.areaSpheres(kLobeArea))
            if (s.centre.distance({float(tip.x), float(tip.y), float(tip.z)}) <= s.radius)
                return true;
        return false;
    }

    VelmorApplication& mApp;
    fs::path mLesson;
    int mFrames = 0;
    int mRunning = 0;
    bool mFinished = false;
    MouseSteering mSteering;
    Vec3d mLobeStart, mLobeEnd;
};

TEST(LobeRun, TheSteeredTubeReachesTheRightLowerLobe)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());

    RunResult run;
    {
        VelmorApplication app;
        LobeDriver driver(app, staged.demoLesson());
        test::runWithListener(app, driver);
        run = driver.result;
    }
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.lineBuilt) << "the lesson's centre line leads to " << kLobeSegment;

    // Goals by name as the lesson defines them, in the order the airway meets them.
    auto frameOf = [&](const std::string& name) {
        for (const auto& [id, goalName] : run.goalNames)
            if (goalName == name && run.achievedFrame.count(id))
                return run.achievedFrame.at(id);
        return -1;
    };
    const int cords = frameOf("Vocal cords"), carina = frameOf("Main carina"),
              intermedius = frameOf("Bronchus intermedius");
    EXPECT_GT(cords, 0) << "the vocal cords were passed";
    EXPECT_GT(carina, cords) << "the main carina after the vocal cords";
    EXPECT_GT(intermedius, carina) << "down the bronchus intermedius after the carina";

    // The tip ends inside the lobe's bronchus: past its start, within its length, near its axis.
    EXPECT_GT(run.lobeAlong, 0.0);
    EXPECT_LT(run.lobeAlong, run.lobeLength + 1.0);
    EXPECT_LT(run.lobeAxisDistance, run.lobeRadius);
    EXPECT_NEAR(run.controlDepth, run.requestedDepth, 1.0) << "the posted events reached the integrator";
}

} // namespace
} // namespace zemora
