/*
 * Tests LessonSession by driving it the way the main thread would: beginFrame with a
 * SessionFrameContext, setScopeInput, updateScene, and then applying what the session posted
 * through its postEvent callback, recording each event before applying it. The scope solver runs
 * on its own thread, so the tests sleep between frames and poll until it catches up. GoalLesson
 * builds a lesson with one area goal down a straight pipe, and runLiveSession plays it through to
 * a saved recording. The playback tests then load that file and replay it into a fresh session.
 */
#include "app/session/LessonSession.h"

#include "../platform/TempFolder.h"
#include "../records/RecordsFixture.h"
#include "../tissue/TissueFixtures.h"
#include "assessment/GoalIds.h"
#include "assessment/GoalTracker.h"
#include "assessment/MetricsManager.h"
#include "assessment/RecordingFile.h"
#include "assessment/SessionRecording.h"
#include "assessment/WorldAreas.h"
#include "content/EventCodes.h"
#include "support/FakeGui.h"
#include "interaction/GuiWindows.h"
#include "interaction/ScopeViewControls.h"
#include "sim/MeshCollisionWorld.h"
#include "sim/ScopeModel.h"
#include "sim/SyntheticAirways.h"
#include "sim/tissue/TissueWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <thread>

namespace zemora {
namespace {

// Uses the standard scope and sets only channel 1, breathing, with magnitude 1 and a 4 s cycle.
// Channel 0 keeps its defaults, which the physiology test reads as a heartbeat with no magnitude.
LessonDefinition scopeLesson()
{
    LessonDefinition lesson;
    lesson.scopeName = "standard";
    lesson.channels[1].name = "Breathing";
    lesson.channels[1].magnitude = 1.0f;
    lesson.channels[1].cycleSeconds = 4.0f;
    return lesson;
}

// The setup keeps a pointer to the lesson, so the lesson must outlive every session built from it.
// The identity entry orientation is what makes the tip look along -Z in these tests.
SessionSetup setupFor(const LessonDefinition& lesson)
{
    SessionSetup setup;
    setup.lesson = &lesson;
    setup.scope.fullTubeLength = 400.0f;
    setup.scope.radius = 2.0f;
    setup.entryOrientation = Quatd{};
    return setup;
}

// Frames of the main thread: the scope input, then the scene update, at 60 frames a second.
void runFrames(LessonSession& session, int count, float depthPerFrame, float& depth)
{
    // depth is the total insertion, not a step: each frame adds depthPerFrame and passes the sum,
    // so 120 frames at 0.5 request 60.
    for (int i = 0; i < count; ++i) {
        depth += depthPerFrame;
        session.setScopeInput(1.0f / 60.0f, depth, 0.0f, 0.0f);
        session.updateScene(1.0f / 60.0f, true);
        // The short sleep lets the solver thread run between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(LessonSession, InsertionMovesTheTipAlongTheEntryDirection)
{
    const LessonDefinition lesson = scopeLesson();
    MeshCollisionWorld pipe;
    pipe.addMesh(makeStraightPipe(6.0, 300.0, 20.0));
    SessionSetup setup = setupFor(lesson);
    setup.walls = &pipe;
    LessonSession session(std::move(setup));
    ASSERT_TRUE(session.hasScope());
    TipPose start{};
    ASSERT_TRUE(session.tipPose(start));

    float depth = 0.0f;
    // 120 frames of 0.5 ask for 60 mm of insertion.
    runFrames(session, 120, 0.5f, depth);
    // The solver works on its own thread: give it time to catch up with the last input.
    for (int i = 0; i < 200; ++i) {
        // Only the input is repeated, with no scene update, so the solver keeps seeing the same
        // target while it finishes.
        session.setScopeInput(1.0f / 60.0f, depth, 0.0f, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    TipPose end{};
    ASSERT_TRUE(session.tipPose(end));
    const double moved = std::hypot(end[0] - start[0], end[1] - start[1], end[2] - start[2]);
    // The 40 to 70 range allows the tube to lag behind or overshoot the requested 60.
    EXPECT_GT(moved, 40.0) << "60 mm inserted";
    EXPECT_LT(moved, 70.0);
    EXPECT_LT(end[2], start[2]) << "the pipe runs along -Z";
    for (float v : end)
        EXPECT_TRUE(std::isfinite(v));
}

TEST(LessonSession, UnusableInputLeavesTheScopeAlone)
{
    const LessonDefinition lesson = scopeLesson();
    LessonSession session(setupFor(lesson));
    // The first input is valid and sets depth 10. A zero time step, a NaN depth, a NaN second
    // value and a negative time step each follow and must all be ignored, so the depth is still
    // 10.
    session.setScopeInput(1.0f / 60.0f, 10.0f, 0.0f, 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    session.setScopeInput(0.0f, 50.0f, 0.0f, 0.0f);
    session.setScopeInput(1.0f / 60.0f, nan, 0.0f, 0.0f);
    session.setScopeInput(1.0f / 60.0f, 50.0f, nan, 0.0f);
    session.setScopeInput(-1.0f, 50.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(session.insertionDepth(), 10.0f);
}

TEST(LessonSession, PhysiologyDrivesThePosesAndDeepBreathEvents)
{
    const LessonDefinition lesson = scopeLesson();
    SessionSetup setup = setupFor(lesson);
    std::array<float, 3> lastWeights{};
    int pushes = 0;
    // The callback runs once per updateScene, so 240 frames give 240 pushes. Index 1 carries
    // breathing and index 0 the heartbeat.
    setup.setPoseWeights = [&](const std::array<float, 3>& w) {
        lastWeights = w;
        ++pushes;
    };
    LessonSession session(std::move(setup));
    session.sessionStarted();
    float peak = 0.0f;
    SessionFrameContext context;
    for (int i = 1; i <= 240; ++i) {
        // 16667 µs is about a sixtieth of a second, so 240 frames cover about four seconds, one
        // whole 4 s breathing cycle.
        context.sessionMicroseconds = std::int64_t(i) * 16667;
        context.sessionClockZero = false;
        session.beginFrame(context);
        session.updateScene(1.0f / 60.0f, true);
        peak = std::max(peak, lastWeights[1]);
    }
    EXPECT_EQ(pushes, 240);
    EXPECT_GT(peak, 0.1f) << "breathing moves the airway";
    EXPECT_FLOAT_EQ(lastWeights[0], 0.0f) << "no heartbeat magnitude";

    QueuedEvent deepBreath{event::kDeepBreath, kSourceUser, {}};
    // A user request only raises the request flag here; the breath itself starts through a posted
    // event, as the next test shows.
    session.applyEvent(deepBreath);
    EXPECT_TRUE(session.physiology().deepBreathRequested());
}

// The deep breath's button stays down from the request until the breath is over and the regular cycle is at rest.
TEST(LessonSession, TheDeepBreathButtonIsReleasedWhenTheBreathIsOver)
{
    const LessonDefinition lesson = scopeLesson();
    test::FakeGui gui;
    std::vector<EventPtr> posted;
    SessionSetup setup = setupFor(lesson);
    setup.gui = &gui;
    setup.postEvent = [&posted](EventPtr e) { posted.push_back(std::move(e)); };
    LessonSession session(std::move(setup));
    session.sessionStarted();
    // FakeGui keeps properties as strings: "1" for held down, "0" for released.
    const auto button = [&gui] { return gui.property("Root/Toolbar/Icons/DeepBreath", "HeldDown"); };

    QueuedEvent deepBreath{event::kDeepBreath, kSourceUser, {}};
    session.applyEvent(deepBreath);
    EXPECT_EQ(button(), "1");
    SessionFrameContext context;
    context.sessionClockZero = false;
    bool started = false;
    int frame = 1;
    // The loop runs at most 30 seconds of frames and stops as soon as the button is up, leaving
    // frame one past the releasing frame.
    for (; frame <= 60 * 30 && button() == "1"; ++frame) {
        context.sessionMicroseconds = std::int64_t(frame) * 16667;
        session.beginFrame(context);
        session.updateScene(1.0f / 60.0f, true);
        // The queue applies what the session posted at the next frame.
        for (EventPtr& e : posted)
            if (e->code == event::kDeepBreathStart) {
                started = true;
                session.applyEvent(*e);
                // A second request while the breath runs changes nothing.
                session.applyEvent(deepBreath);
            }
        posted.clear();
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(button(), "0") << "still down after " << frame << " frames";
    // Over 360 frames means the button stayed down for more than six seconds at 60 frames a
    // second.
    EXPECT_GT(frame, 6 * 60) << "the breath lasts six seconds";
    EXPECT_FALSE(session.physiology().deepBreathRunning());
}

// A blood or saliva contact shows where on the lens it lies in the developer text.
TEST(LessonSession, AFluidContactShowsInTheDeveloperText)
{
    const LessonDefinition lesson = scopeLesson();
    LessonSession session(setupFor(lesson));
    session.sessionStarted();
    EXPECT_EQ(session.developerText(), "");
    // The tip looks along -Z from the entry orientation of this lesson: a wall above it (+Y) is at 90 + 90 degrees.
    QueuedEvent blood{event::kBloodCollision, kSourceSimulation, EventVector3{0.0f, 0.5f, 0.0f}};
    session.applyEvent(blood);
    EXPECT_EQ(session.developerText().rfind("Fluid Collision: angle=", 0), 0u) << session.developerText();
    EXPECT_NE(session.developerText().find("depth=0.50000"), std::string::npos) << session.developerText();
    // A fluid contact with a zero vector puts the text back to zero angle, edge amount and depth.
    QueuedEvent none{event::kFluidContact, kSourceSimulation, EventVector3{}};
    session.applyEvent(none);
    EXPECT_EQ(session.developerText(), "Fluid Collision: angle=0 edgeAmount=0.00 depth=0.00000");
}

TEST(LessonSession, ALessonWithoutScopeHasNoTip)
{
    // A default LessonDefinition names no scope, so there is no tip. Input and updates are still
    // accepted, and the physics step time stays at 0.
    LessonDefinition lesson;
    LessonSession session(setupFor(lesson));
    EXPECT_FALSE(session.hasScope());
    TipPose pose{};
    EXPECT_FALSE(session.tipPose(pose));
    session.setScopeInput(1.0f / 60.0f, 10.0f, 0.0f, 0.0f);
    session.updateScene(1.0f / 60.0f, true);
    EXPECT_FLOAT_EQ(session.physicsStepMs(), 0.0f);
}

} // namespace
} // namespace zemora

namespace zemora {
namespace {

// A lesson with one area goal a little way down the pipe and the finishing goal.
struct GoalLesson {
    // GoalLesson owns everything setup() points at, namely lesson, areas, pipe and folder, so it
    // must outlive every session built from it.
    LessonDefinition lesson = scopeLesson();
    WorldAreas areas;
    MeshCollisionWorld pipe;
    std::vector<EventPtr> posted;
    test::TempFolder sessions;
    // With no store the session writes no database row; the store test sets one.
    SessionStore* store = nullptr;
    int userId = 0;

    GoalLesson()
    {
        // The root goal's area is kAreaScopeRemoved and it is a start point, so a scope starting
        // outside reaches it and activates the child goal.
        lesson.goalRoot = std::make_unique<GoalDefinition>();
        lesson.goalRoot->id = kRootGoalId;
        lesson.goalRoot->area = kAreaScopeRemoved;
        lesson.goalRoot->startPoint = true;
        auto goal = std::make_unique<GoalDefinition>();
        goal->id = 7;
        goal->name = "Ahead";
        goal->area = "Ahead";
        goal->score = 1;
        goal->parent = lesson.goalRoot.get();
        lesson.goalRoot->children.push_back(std::move(goal));
        // The area is one entry centred 30 along -Z with 6 as its size, inside the pipe, so 30 or
        // more of insertion reaches it.
        areas.set({"Ahead", {{{0.0f, 0.0f, -30.0f}, 6.0f}}});
        pipe.addMesh(makeStraightPipe(6.0, 300.0, 20.0));
    }

    SessionSetup setup()
    {
        SessionSetup s = setupFor(lesson);
        s.walls = &pipe;
        s.areas = &areas;
        // The callback captures this, so a GoalLesson must not be copied or moved while a session
        // built from it is alive.
        s.postEvent = [this](EventPtr e) { posted.push_back(std::move(e)); };
        s.recording.userName = "Ann";
        s.recording.lessonId = "L7";
        s.recording.coursePath = "lab/Bronchoscopy";
        s.recording.lessonPath = "lab/Bronchoscopy/01_Orientation";
        s.recording.sessionsFolder = sessions.str();
        s.recording.userId = userId;
        s.recording.store = store;
        return s;
    }

    // What the frame listener does with the queue: record, then apply.
    void processQueue(LessonSession& session)
    {
        std::vector<EventPtr> batch;
        // The swap empties posted first, so anything posted while this batch is applied waits for
        // the next call rather than growing this loop.
        batch.swap(posted);
        for (EventPtr& e : batch) {
            session.recordEvent(*e);
            session.applyEvent(*e);
        }
    }
};

// A live session that drives the scope into the goal area and ends; returns the saved recording's path.
std::string runLiveSession(GoalLesson& g, std::set<int>& codes)
{
    LessonSession session(g.setup());
    SessionFrameContext context;
    // A frame is begun with the zero context before sessionStarted, as the other tests also do.
    session.beginFrame(context);
    session.sessionStarted();
    EXPECT_TRUE(session.isRecording());

    float depth = 0.0f;
    // Stops when goal 7 is achieved or after 600 frames. After frame 10, depth grows by 0.5 a
    // frame up to 45, so it passes 30 about 60 frames later.
    for (int frame = 1; frame <= 600 && !session.assessment().goals().findGoal(7)->achieved; ++frame) {
        context.sessionMicroseconds = std::int64_t(frame) * 16667;
        context.sessionClockZero = false;
        session.beginFrame(context);
        // The first frames start with the scope out, which reaches the start point and activates the goals.
        if (frame > 10)
            depth = std::min(depth + 0.5f, 45.0f);
        session.setScopeInput(1.0f / 60.0f, depth, 0.0f, 0.0f);
        session.updateScene(1.0f / 60.0f, true);
        // The codes are read before processQueue empties posted.
        for (const EventPtr& e : g.posted)
            codes.insert(e->code);
        g.processQueue(session);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(session.assessment().goals().findGoal(7)->achieved);
    session.endSession();
    EXPECT_FALSE(session.isRecording());
    // The menus save the recording once the recorder has caught up with the ended session: it captures the
    // session's last moment after the end.
    EXPECT_FALSE(session.lastSave().saved) << "saved before the recorder caught up";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls until the recorder has caught up, with a 10 s deadline so a stuck recorder fails the
    // check below instead of hanging the test.
    while (session.recorderBehindMicros() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(session.recorderBehindMicros(), 0);
    // The last captured frame must lie within one capture interval of the session's final time.
    EXPECT_GT(session.recording()->lastFrameMicros(),
              context.sessionMicroseconds - SessionRecording::kCaptureIntervalMicros);
    session.finishRecording();
    EXPECT_EQ(session.recorderBehindMicros(), 0) << "a finished recording is not waited for";
    const RecordingSaveResult& saved = session.lastSave();
    EXPECT_TRUE(saved.saved) << saved.error;
    return saved.path;
}

// The metrics see the motion the tube made: a push of 200 in one frame moves the tube at most a few millimetres
// per frame, and the metrics follow the tube, never the hand.
TEST(LessonSession, MetricsMeasureTheTubesMotionNotTheRequest)
{
    GoalLesson g;
    LessonSession session(g.setup());
    SessionFrameContext context;
    session.beginFrame(context);
    session.sessionStarted();
    const ScopeFrameState& measured = session.assessment().metrics().inputs().scope;
    float beyondTheTube = 0.0f;
    for (int frame = 1; frame <= 240; ++frame) {
        context.sessionMicroseconds = std::int64_t(frame) * 16667;
        context.sessionClockZero = false;
        session.beginFrame(context);
        // Every frame asks for 200 of insertion, a rotation of 90 and a third value of 30, far
        // more insertion than the tube can make in one frame.
        session.setScopeInput(1.0f / 60.0f, 200.0f, 90.0f, 30.0f);
        session.updateScene(1.0f / 60.0f, true);
        // The tube advances by at most 4 per frame, so after n frames it is in by at most 4 n.
        beyondTheTube = std::max(beyondTheTube, measured.insertion - 4.0f * frame);
        g.processQueue(session);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LE(beyondTheTube, 1e-3f) << "the metrics saw insertion the tube never made";
    EXPECT_GT(measured.insertion, 20.0f) << "the tube went in";
    EXPECT_FLOAT_EQ(measured.rotation, 90.0f) << "the tube turns as asked once it is in";
}

using LessonSessionStore = test::RecordsFixture;

TEST_F(LessonSessionStore, ReachingAnAreaAchievesItsGoalAndTheSessionIsStoredAndSavedAtTheEnd)
{
    // The user is added through a database closed at the end of this block, before the session
    // runs, so the session's row refers to an existing user.
    int userId = 0;
    {
        UserDatabase db;
        ASSERT_TRUE(db.migrate());
        userId = db.addUser("Ann");
        ASSERT_GT(userId, 0);
    }
    UserDatabaseStore store;
    GoalLesson g;
    g.store = &store;
    g.userId = userId;
    std::set<int> codes;
    const std::string path = runLiveSession(g, codes);
    EXPECT_TRUE(codes.count(event::kAreaEntered));
    EXPECT_TRUE(codes.count(event::kGoalAchieved));

    SessionRecording loaded;
    MetricsManager metrics;
    // The metrics are created before loading because loadRecordingFile fills them from the file.
    metrics.createSessionMetrics();
    ASSERT_TRUE(loadRecordingFile(path, loaded, metrics).ok);
    EXPECT_EQ(loaded.info().userName, "Ann");
    EXPECT_EQ(loaded.info().lessonId, "L7");
    // goalStates is indexed by goal id, and 7 is the area goal.
    EXPECT_TRUE(loaded.goalStates()[7]) << "the achieved goal is in the file";
    loaded.withData([](const RecordingData& data) {
        EXPECT_GT(data.frameCount(), 0u) << "the serializer captured the scope";
        EXPECT_GE(data.eventCount(), 2u);
        return 0;
    });

    UserDatabase db;
    std::vector<SessionRow> sessions;
    ASSERT_TRUE(db.selectSessions("", sessions));
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].userID, userId);
    EXPECT_EQ(sessions[0].tutorialID, "L7");
    EXPECT_GT(sessions[0].duration, 0.1);
    // The saved path ends with the name the row stores, so the row identifies this recording.
    EXPECT_EQ(path.substr(path.size() - sessions[0].recording.size()), sessions[0].recording)
        << "the row names the saved recording";
}

TEST(LessonSession, PlaybackFollowsTheRecordedScopeAndReplaysTheGoals)
{
    GoalLesson g;
    std::set<int> codes;
    const std::string path = runLiveSession(g, codes);
    SessionRecording recorded;
    MetricsManager recordedMetrics;
    recordedMetrics.createSessionMetrics();
    ASSERT_TRUE(loadRecordingFile(path, recorded, recordedMetrics).ok);
    // Playback steps 17 ms at a time until 100 ms past the last recorded frame, so the final
    // frames and events are reached.
    const std::int64_t lengthMs = recorded.lastFrameMicros() / 1000;

    LessonSession playback(g.setup());
    playback.setPlaybackFile(path);
    SessionFrameContext context;
    // playback is set in the context, and the file is given before sessionStarted, so the session
    // starts as a replay and does not record.
    context.playback = true;
    playback.beginFrame(context);
    playback.sessionStarted();
    EXPECT_FALSE(playback.isRecording());
    for (std::int64_t ms = 0; ms <= lengthMs + 100; ms += 17) {
        context.sessionMicroseconds = ms * 1000;
        context.sessionClockZero = ms == 0;
        playback.beginFrame(context);
        // Recorded events up to ms are applied. Posted events are discarded, so the goal can only
        // be achieved from what the file holds.
        playback.applyRecordedEvents(ms);
        playback.updateScene(1.0f / 60.0f, true);
        g.posted.clear();
    }
    EXPECT_TRUE(playback.assessment().goals().findGoal(7)->achieved) << "replayed goal events";
    TipPose tip{};
    ASSERT_TRUE(playback.tipPose(tip));
    EXPECT_LT(tip[2], -20.0f) << "the scope shows the recorded insertion";
    playback.endSession();
    playback.finishRecording();
    EXPECT_FALSE(playback.lastSave().saved) << "a played-back session is not saved again";
}

// The goal's area drawn from a set of eight (one place, eight names and colours), a score from the goals and the
// time: a played-back session ends with the recorded area and colour, the same achieved goals and the same score.
TEST(LessonSession, PlaybackKeepsTheRecordedAreaChoicesAndScore)
{
    GoalLesson g;
    GoalDefinition& goal = *g.lesson.goalRoot->children[0];
    // Clearing the fixed area and naming a random set makes the goal draw its area from that set.
    goal.area.clear();
    goal.randomAreaSet = "Ahead";
    std::vector<RandomAreaChoice>& set = g.lesson.randomAreaSets["Ahead"];
    for (int i = 0; i < 8; ++i) {
        const std::string name = "Ahead" + std::to_string(i);
        // Area i gets red i/8, blue 1 - i/8 and alpha 0.3. All eight sit at the same place, so
        // whichever is drawn is reached at the same depth.
        set.push_back({name, Colour{i / 8.0f, 0.5f, 1.0f - i / 8.0f, 0.3f}});
        g.areas.set({name, {{{0.0f, 0.0f, -30.0f}, 6.0f}}});
    }
    g.lesson.scoringComponents = {{"Goals", "GOALS", "MV_GO_OBJECTIVES", 0.0f, 1.0f, 0.5f, 3.0f},
                                  {"Time", "TIME_TOTAL", "MV_TI_TOTAL", 60.0f, 0.0f, 30.0f, 1.0f}};
    struct Results : SessionResultSink {
        std::vector<SessionResult> ended;
        void sessionEnded(const SessionResult& result) override { ended.push_back(result); }
    } results;

    std::set<int> codes;
    std::string path;
    {
        SessionSetup setup = g.setup();
        setup.results = &results;
        // The live run records goalsDisabled, which the loaded file must carry as 1.
        setup.recording.goalsDisabled = true;
        LessonSession live(std::move(setup));
        SessionFrameContext context;
        live.beginFrame(context);
        live.sessionStarted();
        float depth = 0.0f;
        for (int frame = 1; frame <= 600 && !live.assessment().goals().findGoal(7)->achieved; ++frame) {
            context.sessionMicroseconds = std::int64_t(frame) * 16667;
            context.sessionClockZero = false;
            live.beginFrame(context);
            if (frame > 10)
                depth = std::min(depth + 0.5f, 45.0f);
            live.setScopeInput(1.0f / 60.0f, depth, 0.0f, 0.0f);
            live.updateScene(1.0f / 60.0f, true);
            g.processQueue(live);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(live.assessment().goals().findGoal(7)->achieved);
        live.endSession();
        live.finishRecording();
        path = live.lastSave().path;
    }
    ASSERT_EQ(results.ended.size(), 1u);
    SessionRecording recorded;
    MetricsManager recordedMetrics;
    recordedMetrics.createSessionMetrics();
    ASSERT_TRUE(loadRecordingFile(path, recorded, recordedMetrics).ok);
    EXPECT_EQ(recorded.info().goalsDisabled, 1);
    ASSERT_EQ(recorded.areaChoices().count(7), 1u);
    const AreaChoice choice = recorded.areaChoices().at(7);
    // Names are "Ahead" plus a digit, so skipping five characters leaves the index: "Ahead3" gives
    // 3 and red 3/8 = 0.375.
    const int chosen = std::stoi(choice.area.substr(5));
    EXPECT_FLOAT_EQ(choice.colour.r, chosen / 8.0f) << "the chosen area's colour is recorded";
    EXPECT_FLOAT_EQ(choice.colour.a, 0.3f);

    // Three playbacks: a fresh random choice would match the recorded one by chance once in 512 runs.
    const std::int64_t lengthMs = recorded.lastFrameMicros() / 1000;
    for (int run = 0; run < 3; ++run) {
        SessionSetup setup = g.setup();
        setup.results = &results;
        LessonSession playback(std::move(setup));
        playback.setPlaybackFile(path);
        SessionFrameContext context;
        context.playback = true;
        playback.beginFrame(context);
        playback.sessionStarted();
        // The area is already the recorded one right after sessionStarted, before any frame is
        // replayed.
        EXPECT_EQ(playback.assessment().goals().findGoal(7)->area, choice.area) << "run " << run;
        for (std::int64_t ms = 0; ms <= lengthMs + 100; ms += 17) {
            context.sessionMicroseconds = ms * 1000;
            context.sessionClockZero = ms == 0;
            playback.beginFrame(context);
            playback.applyRecordedEvents(ms);
            playback.updateScene(1.0f / 60.0f, true);
            g.posted.clear();
        }
        EXPECT_TRUE(playback.assessment().goals().findGoal(7)->achieved) << "run " << run;
        playback.endSession();
        // results collects the live session's result and one per playback, so after run r there
        // are 2 + r.
        ASSERT_EQ(results.ended.size(), 2u + run);
        EXPECT_EQ(results.ended.back().finalScore, results.ended.front().finalScore) << "run " << run;
        EXPECT_EQ(results.ended.back().stars, results.ended.front().stars) << "run " << run;
    }
}

} // namespace
} // namespace zemora

namespace zemora {
namespace {

// A tissue pipe closed by a cap whose walls carry blood: the tip reaching the cap posts blood contacts.
TEST(LessonSession, TheTipInAWetPipeFindsBlood)
{
    TissueWorld world;
    std::vector<VertexCacheSource> parts;
    // Soft enough that the tip presses into the cap and the probe, which looks just past the tip, meets it.
    SquishArea soft;
    soft.defaultValue = 4.0f;
    // A soft default squish of 4 lets the tip press into the cap far enough for the blood probe to
    // reach its wall.
    parts.push_back(test::makeSource(test::fromTriangleMesh(makeEndCapPipe(4.0, 40.0, 20.0)), &soft, 2.0));
    const int entity = world.addEntity("Airway", "pipe.mesh", 1, std::move(parts));
    ASSERT_GE(entity, 0);
    // Entities are built asynchronously, so the test waits until the world reports everything
    // ready before a session uses it.
    while (!world.allReady())
        std::this_thread::yield();

    const LessonDefinition lesson = scopeLesson();
    std::vector<int> codes;
    SessionSetup setup = setupFor(lesson);
    setup.tissue = &world;
    setup.fluidEntities.push_back({entity, true, false});
    setup.postEvent = [&codes](EventPtr e) { codes.push_back(e->code); };
    LessonSession session(std::move(setup));
    SessionFrameContext context;
    session.beginFrame(context);
    session.sessionStarted();
    float depth = 0.0f;
    // 80 frames at 0.5 bring the scope 40 in, short of the cap.
    runFrames(session, 80, 0.5f, depth);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), event::kBloodCollision), 0) << "the cap is still far ahead";
    // Up to 400 more single frames, advancing 0.5 a frame until 60 and then holding, stopping at
    // the first blood contact.
    for (int i = 0; i < 400 && std::count(codes.begin(), codes.end(), event::kBloodCollision) == 0; ++i)
        runFrames(session, 1, depth < 60.0f ? 0.5f : 0.0f, depth);
    EXPECT_NE(std::count(codes.begin(), codes.end(), event::kBloodCollision), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), event::kFluidContact), 0) << "no saliva on these walls";
}

} // namespace
} // namespace zemora

namespace zemora {
namespace {

// The spray shows over the scope picture only in frames whose scope view rendered, and fades away.
TEST(LessonSession, LidocaineSprayShowsOverTheScopeViewOnly)
{
    const LessonDefinition lesson = scopeLesson();
    test::FakeGui gui;
    SessionSetup setup = setupFor(lesson);
    setup.gui = &gui;
    LessonSession session(std::move(setup));
    SessionFrameContext context;
    // The session clock starts at one second, and the spray is applied at that time.
    context.sessionMicroseconds = 1000000;
    context.sessionClockZero = false;
    session.beginFrame(context);
    session.sessionStarted();
    QueuedEvent spray{event::kLidocaine, kSourceUser, std::string("LIDOCAINE:2%:2cc")};
    session.applyEvent(spray);

    context.sessionMicroseconds += 100000;
    session.beginFrame(context);
    // Only a frame in which noteScopeViewRendered came before viewsRendered shows the spray, and
    // it shows faded in with a position set.
    session.noteScopeViewRendered();
    session.viewsRendered();
    EXPECT_TRUE(gui.visible["Root/Lidocaine"]);
    EXPECT_GT(gui.alphas["Root/Lidocaine"], 0.0f);
    EXPECT_FALSE(gui.property("Root/Lidocaine", "Position").empty());

    // A second viewsRendered in the same frame without the note hides the overlay again.
    session.viewsRendered();  // the orbit view only: the scope view did not render
    EXPECT_FALSE(gui.visible["Root/Lidocaine"]);

    // Five seconds later is well past the 900 ms the spray lasts, so even a rendered scope view no
    // longer shows it.
    context.sessionMicroseconds += 5000000;
    session.beginFrame(context);
    session.noteScopeViewRendered();
    session.viewsRendered();
    EXPECT_FALSE(gui.visible["Root/Lidocaine"]) << "the spray is over after 900 ms";
}

} // namespace
} // namespace zemora
