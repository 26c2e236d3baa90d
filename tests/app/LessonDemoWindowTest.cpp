// The demo lesson in the real application, then its recording played back. The live run sprays lidocaine and
// gives oxygen through the action table the way the handset's buttons do, pushes the scope in with mouse
// motion, and is ended by the trainee; the saved recording is then loaded the way the session list loads it.
// The played-back session ends with the same random-area choice, the same achieved goals and the same score.
// The session start also shows the scope's field of view and the lesson's label and map options.
#include <gtest/gtest.h>

#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/session/LessonSession.h"
#include "assessment/SessionRecording.h"
#include "assessment/GoalTracker.h"
#include "interaction/ActionTable.h"
#include "interaction/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/LogCapture.h"

#include "StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

namespace zemora {
namespace {

namespace fs = std::filesystem;

// The lesson's action goals and its random-area goal.
constexpr int kLidocaineGoal = 10, kOxygenGoal = 60, kUpperLobeGoal = 40;

struct DemoRun {
    bool started = false;
    bool playback = false;
    std::set<int> achieved;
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

class DemoDriver : public Ogre::FrameListener {
public:
    DemoDriver(VelmorApplication& app, fs::path lesson, std::string playback, std::int64_t playbackMs)
        : mApp(app), mLesson(std::move(lesson)), mPlayback(std::move(playback)), mPlaybackMs(playbackMs)
    {
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 6000) {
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
        if (mPlayback.empty())
            driveLive(listener);
        // The solver runs on its own thread: leave it time as a real frame rate would.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        const bool over = mPlayback.empty() ? mRunning >= 260
                                            : listener.sessionClock().elapsedMilliseconds() > mPlaybackMs + 500;
        if (over)
            finish(*session);
        return true;
    }

    DemoRun run;

private:
    void driveLive(VelmorFrameListener& listener)
    {
        if (mRunning == 20)
            listener.postEvent(makeActionEvent("LIDOCAINE", nullptr, kSourceHandset));
        if (mRunning == 40)
            listener.postEvent(makeActionEvent("OXYGEN_ON", nullptr, kSourceHandset));
        if (mRunning > 60 && mRunning < 200)
            listener.postEvent(makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{-0.2f, 0.0f, -1}));
    }

    void finish(LessonSession& session)
    {
        mDone = true;
        GoalTracker& goals = session.assessment().goals();
        for (const auto& [id, goal] : goals.goals())
            if (goal->achieved)
                run.achieved.insert(id);
        if (const GoalDefinition* lobe = goals.findGoal(kUpperLobeGoal))
            run.upperLobeArea = lobe->area;
        session.endSession();
        run.savedRecording = session.lastSave().path;
        if (session.recording())
            run.lengthMs = session.recording()->lastFrameMicros() / 1000;
        mApp.requestQuit();
    }

    VelmorApplication& mApp;
    fs::path mLesson;
    std::string mPlayback;
    std::int64_t mPlaybackMs = 0;
    int mFrames = 0;
    int mRunning = 0;
    bool mDone = false;
};

// The score the session logged when it ended.
int loggedScore(const LogCapture& log)
{
    int score = -1, stars = 0;
    for (const std::string& line : log.lines())
        std::sscanf(line.c_str(), "Info: session ended with score %d and %d stars", &score, &stars);
    return score;
}

DemoRun runDemo(const fs::path& lesson, const std::string& playback, std::int64_t playbackMs)
{
    LogCapture log;
    DemoRun run;
    {
        VelmorApplication app;
        DemoDriver driver(app, lesson, playback, playbackMs);
        test::runWithListener(app, driver);
        run = driver.run;
    }
    run.score = loggedScore(log);
    return run;
}

TEST(LessonDemo, ActionGoalsAreReachedAndThePlaybackEndsTheSame)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());

    const DemoRun live = runDemo(staged.demoLesson(), "", 0);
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
    EXPECT_GE(live.score, 0);
    ASSERT_FALSE(live.savedRecording.empty());
    ASSERT_TRUE(fs::exists(live.savedRecording));
    std::printf("live: %zu goals achieved, upper lobe %s, score %d, %lld ms recorded\n", live.achieved.size(),
                live.upperLobeArea.c_str(), live.score, static_cast<long long>(live.lengthMs));

    const DemoRun played = runDemo(staged.demoLesson(), live.savedRecording, live.lengthMs);
    ASSERT_TRUE(played.started);
    EXPECT_TRUE(played.playback) << "the recording path makes the lesson a playback";
    EXPECT_EQ(played.achieved, live.achieved);
    EXPECT_EQ(played.upperLobeArea, live.upperLobeArea);
    EXPECT_EQ(played.score, live.score);
}

} // namespace
} // namespace zemora
