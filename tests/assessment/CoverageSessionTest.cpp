// The segment inspection in the simulator's own session: a lesson that judges its segments gets the segment
// metrics, which follow the scope camera of each frame, and its recording keeps them.
#include "app/session/LessonSession.h"

#include "../platform/TempFolder.h"
#include "assessment/GoalIds.h"
#include "assessment/MetricValues.h"
#include "assessment/RecordingFile.h"
#include "assessment/SessionRecording.h"
#include "assessment/WorldAreas.h"
#include "platform/LogCapture.h"
#include "sim/MeshCollisionWorld.h"
#include "sim/SyntheticAirways.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace zemora;

namespace {

// A straight pipe down -z from the entry with one "segment" whose orifice lies 30 down it.
struct PipeLesson {
    LessonDefinition lesson;
    WorldAreas areas;
    MeshCollisionWorld pipe;
    test::TempFolder sessions;

    PipeLesson()
    {
        lesson.scopeName = "standard";
        lesson.goalRoot = std::make_unique<GoalDefinition>();
        lesson.goalRoot->id = kRootGoalId;
        lesson.goalRoot->area = kAreaScopeRemoved;
        lesson.goalRoot->startPoint = true;
        lesson.coverage.present = true;
        lesson.coverage.order = {"Deep"};
        areas.set({"Deep", {{{0.0f, 0.0f, -30.0f}, 3.0f}}});
        pipe.addMesh(makeStraightPipe(6.0, 300.0, 20.0));
    }
    SessionSetup setup()
    {
        SessionSetup s;
        s.lesson = &lesson;
        s.scope.fullTubeLength = 400.0f;
        s.scope.radius = 2.0f;
        s.entryOrientation = Quatd{};
        s.walls = &pipe;
        s.areas = &areas;
        PathSegment pipeAxis;
        pipeAxis.id = 2;
        pipeAxis.name = "Pipe";
        pipeAxis.hasStartPoint = true;
        pipeAxis.start = {0, 0, 20};
        pipeAxis.end = {0, 0, -280};
        PathSegment deep;
        deep.id = 1;
        deep.name = "Deep";
        deep.hasStartPoint = true;
        deep.start = {0, 0, -27};
        deep.end = {0, 0, -40};
        s.centreLines = CentreLines::fromPath({pipeAxis, deep});
        s.recording.userName = "Ann";
        s.recording.sessionsFolder = sessions.str();
        return s;
    }
};

}  // namespace

TEST(CoverageSession, TheScopeCameraLooksIntoTheSegmentAndTheRecordingKeepsIt)
{
    PipeLesson p;
    LogCapture log;
    LessonSession session(p.setup());
    EXPECT_TRUE(log.contains("without walls to hide them")) << "the test's pipe is no tissue: nothing hides";
    SessionFrameContext context;
    session.beginFrame(context);
    session.sessionStarted();
    float depth = 0.0f;
    for (int frame = 1; frame <= 240; ++frame) {
        context.sessionMicroseconds = std::int64_t(frame) * 16667;
        context.sessionClockZero = false;
        // The scope camera rides on the tip looking down the pipe, as the camera rig puts it.
        TipPose tip;
        if (session.tipPose(tip))
            context.cameraPosition = {tip[0], tip[1], tip[2]};
        context.viewDirection = {0.0, 0.0, -1.0};
        session.beginFrame(context);
        if (frame > 10)
            depth = std::min(depth + 0.5f, 20.0f);
        session.setScopeInput(1.0f / 60.0f, depth, 0.0f, 0.0f);
        session.updateScene(1.0f / 60.0f, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const SegmentCoverage* coverage = session.assessment().coverage();
    ASSERT_NE(coverage, nullptr);
    EXPECT_EQ(coverage->seenCount(), 1) << "the tip is 10 from the orifice, looking straight at it";
    EXPECT_GT(coverage->midLumenPercent(), 90.0f) << "a straight pipe keeps the tube on its axis";
    // Ended, the recording is saved once the recorder has caught up, as the menus save it.
    session.endSession();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (session.recorderBehindMicros() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    session.finishRecording();
    const RecordingSaveResult& saved = session.lastSave();
    ASSERT_TRUE(saved.saved) << saved.error;

    SessionRecording loaded;
    MetricsManager metrics;
    ASSERT_TRUE(loadRecordingFile(saved.path, loaded, metrics).ok);
    const Metric* seen = metrics.findMetric("SEGMENTS_SEEN");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->valueAt(kValueSegmentsSeen), 1.0f);
    EXPECT_EQ(seen->valueAt(kValueSegmentOrderFirst), 1.0f);
    ASSERT_NE(metrics.findMetric("MID_LUMEN"), nullptr);
}
