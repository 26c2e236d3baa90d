// The demo lesson in the real application, then its recording played back the way the session list plays it.
// The short run sprays lidocaine and gives oxygen through the action table the way the handset's buttons do,
// pushes the scope in with mouse motion and is ended by the trainee. The full drive (labelled "long") steers the
// tube with mouse-mode scope events through the mouth, past the vocal cords to the main carina, answers the
// question there, goes on into the upper lobe bronchus the lesson chose at random, and withdraws the scope, so
// the steps were taken in order and the goals finish the session with a score. Either way the played-back session
// ends with the same random-area choice, the same achieved goals and the same score. The session start also shows
// the scope's field of view and the lesson's label and map options.
#include <gtest/gtest.h>

#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/session/LessonSession.h"
#include "assessment/SessionRecording.h"
#include "assessment/GoalTracker.h"
#include "interaction/ActionTable.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/LogCapture.h"
#include "sim/ScopeModel.h"

#include "StagedRun.h"
#include "MouseSteering.h"
#include "support/LoggedScores.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace zemora {
namespace {

namespace fs = std::filesystem;

// The lesson's action goals, its random-area goal, the goals on the way to it and the order judged at the end.
constexpr int kLidocaineGoal = 10, kVocalCordsGoal = 20, kCarinaGoal = 30, kQuestionGoal = 31, kUpperLobeGoal = 40,
              kOxygenGoal = 60, kOrderGoal = 80, kFinishGoal = 4242;

enum class Drive { Short, Full };

struct DemoRun {
    bool started = false;
    bool playback = false;
    std::set<int> achieved;
    // The scored goals in the order they were reached, and whether every goal reached earned its whole score (an
    // order judged wrong is reached too, with nothing earned).
    std::vector<int> achievedOrder;
    bool wholeScores = false;
    std::string upperLobeArea;
    int score = -1;
    std::string savedRecording;
    std::int64_t lengthMs = 0;
    // At the session start: the scope camera's field of view and the view tab's toggles.
    float scopeFieldOfView = 0.0f;
    bool labelsSelected = true, mapSelected = false, mapShown = false;
};

// A toggle button of the GUI by its path below "Root"; false when the layout has none.
bool toggleSelected(const char* path)
{
    CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    auto* toggle = root && root->isChild(path) ? dynamic_cast<CEGUI::ToggleButton*>(root->getChild(path)) : nullptr;
    return toggle && toggle->isSelected();
}

bool windowShown(const char* path)
{
    CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    return root && root->isChild(path) && root->getChild(path)->isVisible();
}

// The centre line leads to the upper lobe the lesson chose at random for this session.
int upperLobeOfTheSession(const SetupInfo& setup, LessonSession& session)
{
    const GoalDefinition* lobe = session.assessment().goals().findGoal(kUpperLobeGoal);
    return lobe ? segmentNearestArea(setup.lesson().scene, lobe->area) : -1;
}

class DemoDriver : public Ogre::FrameListener {
public:
    DemoDriver(VelmorApplication& app, fs::path lesson, Drive drive, std::string playback, std::int64_t playbackMs)
        : mApp(app), mLesson(std::move(lesson)), mDrive(drive), mSteering(app, upperLobeOfTheSession),
          mPlayback(std::move(playback)), mPlaybackMs(playbackMs)
    {
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 15000) {
            if (LessonSession* session = mApp.setupInfo()->session(); session && !mDone)
                finish(*session);
            mApp.requestQuit();
            return true;
        }
        if (mFrames == 1) {
            mApp.setHardwareMode(false);
            mApp.setLesson(1, mLesson.parent_path().string(), mLesson.string());
            mApp.setRecordingPath(mPlayback);
            mApp.requestLessonLoad();
            return true;
        }
        SetupInfo* setup = mApp.setupInfo();
        LessonSession* session = setup->session();
        if (setup->state() != LessonState::kRunning || !session || mDone)
            return true;
        VelmorFrameListener& listener = *mApp.frameListener();
        run.started = true;
        run.playback = setup->isPlayback();
        if (++mRunning == 1) {
            run.scopeFieldOfView = mApp.scopeCamera()->getFOVy().valueDegrees();
            run.labelsSelected = toggleSelected("Main/Tabs/Controls/View/Main/LabelsCheck");
            run.mapSelected = toggleSelected("Main/Tabs/Controls/View/Main/MapCheck");
            run.mapShown = windowShown("FullOSD/Map");
        }
        bool over = false;
        if (!mPlayback.empty())
            over = listener.sessionClock().elapsedMilliseconds() > mPlaybackMs + 500;
        else if (mDrive == Drive::Short)
            over = driveShort(listener);
        else
            over = driveFull(*session, listener);
        // The solver runs on its own thread: leave it time as a real frame rate would.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (over)
            finish(*session);
        return true;
    }

    DemoRun run;

private:
    void postActions(VelmorFrameListener& listener)
    {
        if (mRunning == 5)
            listener.postEvent(makeActionEvent("LIDOCAINE", nullptr, kSourceHandset));
        if (mRunning == 10)
            listener.postEvent(makeActionEvent("OXYGEN_ON", nullptr, kSourceHandset));
    }

    // True once the trainee ends the session.
    bool driveShort(VelmorFrameListener& listener)
    {
        postActions(listener);
        if (mRunning > 15 && mRunning < 90)
            listener.postEvent(makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{-0.2f, 0.0f, -1}));
        return mRunning >= 120;
    }

    // True once the goals have ended the session (or the drive gives up).
    bool driveFull(LessonSession& session, VelmorFrameListener& listener)
    {
        if (!mSteering.start())
            return mSteering.failed();
        postActions(listener);
        GoalTracker& goals = session.assessment().goals();
        if (!session.assessment().running())
            return true;
        if (const GoalDefinition* question = goals.questionGoal()) {
            // The trainee answers with the first correct answer; the scope inputs resume.
            for (const AnswerDefinition& answer : question->answers)
                if (answer.correct) {
                    goals.answerQuestion({answer.id});
                    break;
                }
        }
        if (listener.scopeControl().inputsPaused())
            return false;
        const GoalDefinition* lobe = goals.findGoal(kUpperLobeGoal);
        if (lobe && lobe->achieved && mRunning > 60) {
            // Out again: the scope drawn back until it leaves the patient, which finishes the lesson.
            const ScopeRequest& request = mSteering.request();
            if (listener.scopeControl().insertDepth() > 0.0f)
                mSteering.post({std::max(0.0, request.insertion - 2.0), request.twist, 0.0});
            return mRunning > 14000;
        }
        mSteering.step();
        if (mRunning % 500 == 0) {
            std::printf("frame %5d: depth %.1f, centre line %.1f of %.1f\n", mRunning, mSteering.request().insertion,
                        mSteering.driver().progress(), mSteering.driver().line().length());
            std::fflush(stdout);
        }
        return mRunning > 12000;
    }

    void finish(LessonSession& session)
    {
        mDone = true;
        GoalTracker& goals = session.assessment().goals();
        float whole = 0.0f;
        for (const auto& [id, goal] : goals.goals())
            if (goal->achieved) {
                run.achieved.insert(id);
                whole += static_cast<float>(std::max(goal->score, 0));
            }
        run.achievedOrder = goals.achievedOrder();
        run.wholeScores = goals.totals().goalEarned == whole;
        if (const GoalDefinition* lobe = goals.findGoal(kUpperLobeGoal))
            run.upperLobeArea = lobe->area;
        // A session the goals have not finished is ended by the trainee.
        session.endSession();
        session.finishRecording();
        run.savedRecording = session.lastSave().path;
        if (session.recording())
            run.lengthMs = session.recording()->lastFrameMicros() / 1000;
        mApp.requestQuit();
    }

    VelmorApplication& mApp;
    fs::path mLesson;
    Drive mDrive;
    MouseSteering mSteering;
    std::string mPlayback;
    std::int64_t mPlaybackMs = 0;
    int mFrames = 0;
    int mRunning = 0;
    bool mDone = false;
};

DemoRun runDemo(const fs::path& lesson, Drive drive, const std::string& playback, std::int64_t playbackMs)
{
    LogCapture log;
    DemoRun run;
    {
        VelmorApplication app;
        DemoDriver driver(app, lesson, drive, playback, playbackMs);
        test::runWithListener(app, driver);
        run = driver.run;
    }
    const std::vector<int> scores = test::loggedScores(log);
    run.score = scores.empty() ? -1 : scores.back();
    return run;
}

TEST(LessonDemo, ActionGoalsAreReachedAndThePlaybackEndsTheSame)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());

    const DemoRun live = runDemo(staged.demoLesson(), Drive::Short, "", 0);
    ASSERT_TRUE(live.started);
    EXPECT_FALSE(live.playback);
    // The lesson's scope ("standard_5mm.xml") sees 120 degrees; its options hide the labels and show the map.
    EXPECT_NEAR(live.scopeFieldOfView, 120.0f, 1e-3f);
    EXPECT_FALSE(live.labelsSelected);
    EXPECT_TRUE(live.mapSelected);
    EXPECT_TRUE(live.mapShown);
    EXPECT_TRUE(live.achieved.count(kLidocaineGoal)) << "the lidocaine action reached its goal";
    EXPECT_TRUE(live.achieved.count(kOxygenGoal)) << "the oxygen action reached its goal";
    EXPECT_TRUE(live.upperLobeArea == "RUL" || live.upperLobeArea == "LUL") << live.upperLobeArea;
    ASSERT_FALSE(live.savedRecording.empty());
    ASSERT_TRUE(fs::exists(live.savedRecording));
    std::printf("live: %zu goals achieved, upper lobe %s, score %d, %lld ms recorded\n", live.achieved.size(),
                live.upperLobeArea.c_str(), live.score, static_cast<long long>(live.lengthMs));

    const DemoRun played = runDemo(staged.demoLesson(), Drive::Short, live.savedRecording, live.lengthMs);
    ASSERT_TRUE(played.started);
    EXPECT_TRUE(played.playback) << "the recording path makes the lesson a playback";
    EXPECT_EQ(played.achieved, live.achieved);
    EXPECT_EQ(played.upperLobeArea, live.upperLobeArea);
    EXPECT_EQ(played.score, live.score);
}

TEST(LessonDemo, FullDriveFinishesTheLessonAndThePlaybackEndsTheSame)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());

    const DemoRun live = runDemo(staged.demoLesson(), Drive::Full, "", 0);
    ASSERT_TRUE(live.started);
    // Every kind of goal: actions, areas, a question, a random area, the order of the steps and the finish.
    for (int goal : {kLidocaineGoal, kVocalCordsGoal, kCarinaGoal, kQuestionGoal, kUpperLobeGoal, kOxygenGoal,
                     kOrderGoal, kFinishGoal})
        EXPECT_TRUE(live.achieved.count(goal)) << "goal " << goal;
    EXPECT_GE(live.score, 0) << "the finished lesson is scored";
    // Lidocaine, the cords, the carina, its question, the upper lobe: the order goal earned its score.
    EXPECT_TRUE(std::is_sorted(live.achievedOrder.begin(), live.achievedOrder.end()));
    EXPECT_GE(live.achievedOrder.size(), 5u);
    EXPECT_TRUE(live.wholeScores);
    ASSERT_FALSE(live.savedRecording.empty());
    std::printf("live: %zu goals achieved, upper lobe %s, score %d, %lld ms recorded\n", live.achieved.size(),
                live.upperLobeArea.c_str(), live.score, static_cast<long long>(live.lengthMs));

    const DemoRun played = runDemo(staged.demoLesson(), Drive::Full, live.savedRecording, live.lengthMs);
    ASSERT_TRUE(played.started);
    EXPECT_TRUE(played.playback);
    EXPECT_EQ(played.achieved, live.achieved);
    EXPECT_EQ(played.achievedOrder, live.achievedOrder);
    EXPECT_EQ(played.wholeScores, live.wholeScores);
    EXPECT_EQ(played.upperLobeArea, live.upperLobeArea);
    EXPECT_EQ(played.score, live.score);
}

} // namespace
} // namespace zemora
