// Playback and capture: frames at recorded times come back exactly, poses between them are interpolated, the
// replay filter and the handset flag, the capture interval, the serializer thread, saving and file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "../platform/TempFolder.h"
#include "RecordingFixtures.h"
#include "assessment/EventReplay.h"
#include "assessment/FrameInterpolation.h"
#include "assessment/RecordingFile.h"
#include "assessment/RecordingStore.h"
#include "assessment/Scoring.h"
#include "assessment/SerializerThread.h"
#include "platform/Log.h"
#include "platform/LogCapture.h"

using namespace zemora;
using namespace zemora::test;

namespace {

// Keeps each replayed event's code and its handset-reset flag, in replay order.
struct CollectingSink : RecordedEventSink {
    std::vector<int> codes;
    std::vector<bool> mayReset;
    void applyReplayedEvent(const ReplayedEvent& e) override
    {
        codes.push_back(e.event.code);
        mayReset.push_back(e.mayResetHandset());
    }
};

// Fixture that turns debug output off for each test and back on afterwards. It captures log lines
// in mLog for checks.
class QuietTest : public ::testing::Test {
protected:
    QuietTest() { setDebugOutputEnabled(false); }
    ~QuietTest() override { setDebugOutputEnabled(true); }
    LogCapture mLog;
};

}  // namespace

using PlaybackTest = QuietTest;

TEST_F(PlaybackTest, RecordedTimesExactlyAndInterpolationBetween)
{
    SessionRecording recording(scriptedInfo());
    MetricsManager metrics;
    // Five seconds of the scripted session give 5 * 20 + 1 = 101 frames, one every 50 ms from 0 to
    // 5000 ms inclusive.
    runScriptedSession(recording, metrics, 5.0);
    const std::vector<RecordedFrame> frames = recording.withData([](const RecordingData& data) {
        std::vector<RecordedFrame> all;
        for (const RecordingBlock& b : data.blocks)
            all.insert(all.end(), b.frames.begin(), b.frames.end());
        return all;
    });
    ASSERT_EQ(frames.size(), 5u * 20u + 1u);
    for (const RecordedFrame& f : frames) {
        // Asking for a frame's own time must return that frame unchanged, not an interpolation.
        const auto got = recording.frameAt(f.time);
        EXPECT_TRUE(got && got->time == f.time && got->insertion == f.insertion &&
                    got->tipPosition.x == f.tipPosition.x && got->points == f.points &&
                    got->tipOrientation.y == f.tipOrientation.y)
            << "frame at " << f.time;
    }
    // Times here are in milliseconds. -1 lies before the first frame at 0, and 1e9 lies after the
    // last frame at 5000.
    EXPECT_FALSE(recording.frameAt(-1.0)) << "nothing before the first frame";
    const auto last = recording.frameAt(1e9);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->time, 5000u) << "after the last frame its pose holds";

    RecordedFrame a, b;
    a.time = 100;
    b.time = 200;
    a.insertion = 10.0f;
    b.insertion = 20.0f;
    a.tipPosition = {0, 0, 0};
    b.tipPosition = {2, 4, 6};
    // With a at its default orientation, the halfway pose is a quarter turn about y, so w and y
    // each come out as sqrt(0.5).
    b.tipOrientation = {0.0, 0.0, 1.0, 0.0};  // half a turn about y
    a.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    b.points = {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {3, 2, 0}, {4, 2, 0}};
    // 150 is halfway between 100 and 200, so insertion is (10 + 20) / 2 = 15 and tip z is (0 + 6)
    // / 2 = 3.
    const RecordedFrame mid = interpolateFrames(a, b, 150.0);
    EXPECT_FLOAT_EQ(mid.insertion, 15.0f);
    EXPECT_DOUBLE_EQ(mid.tipPosition.z, 3.0);
    EXPECT_NEAR(mid.tipOrientation.w, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(mid.tipOrientation.y, std::sqrt(0.5), 1e-12);
    ASSERT_EQ(mid.points.size(), 5u);
    // a has three points on y = 0 and b has five. a's line is extended to x = 3 and x = 4 before
    // blending, so point 4 blends (4, 0) with (4, 2) into (4, 1).
    EXPECT_FLOAT_EQ(mid.points[4].x, 4.0f) << "a's missing points continue its line";
    EXPECT_FLOAT_EQ(mid.points[4].y, 1.0f);

    std::vector<Vector3> two = {{0, 0, 0}, {1, 1, 1}};
    // Two points give no direction to follow, so the last one is repeated until there are four.
    extendPoints(two, 4);
    EXPECT_EQ(two[3], (Vector3{1, 1, 1})) << "fewer than three known points are copied";
}

TEST_F(PlaybackTest, StatelessFramesAndTheCaptureInterval)
{
    SessionRecording recording(scriptedInfo());
    ScriptedScope scope;
    struct Step {
        int64_t micros;
        bool clockStarted;
        bool captured;
    };
    // Times are in microseconds. A frame is taken at least 50 ms after the last capture, or, while
    // the clock holds no start, whenever time moved. A frame is never taken when no time passed.
    const Step steps[] = {
        {0, true, true},          // the first frame, with no block yet
        {40000, true, false},     // closer than 50 ms
        {50000, true, true},
        {60000, false, true},     // time moved while the clock holds no start
        {60000, false, false},    // no time passed
        {110000, true, true},
    };
    for (const Step& s : steps)
        EXPECT_EQ(recording.captureFrame(scope, s.micros, s.clockStarted), s.captured) << s.micros;
    EXPECT_EQ(recording.lastFrameMicros(), 110000);
    // Without scope state a frame is still captured at 200 ms. After it frameAt gives no pose,
    // while times before it still return the frame from 110 ms.
    scope.present = false;
    EXPECT_TRUE(recording.captureFrame(scope, 200000, true));
    EXPECT_FALSE(recording.frameAt(250.0)) << "no scope state, no pose";
    EXPECT_TRUE(recording.frameAt(110.0)) << "the last frame with state stands until a frame without";
}

TEST_F(PlaybackTest, ReplayFilterCursorAndHandsetFlag)
{
    SessionRecording recording;
    // Fourteen events: 4001 at time 0, the other thirteen at 100, then 3001 at 500.
    for (int code : {4001, 10001, 1002, 1003, 1005, 2001, 10002, 10003, 10004, 10007, 10008, 1004, 1006, 4004})
        recording.recordEvent(recordedEvent(static_cast<uint32_t>(code == 4001 ? 0 : 100), static_cast<uint16_t>(code), 1));
    recording.recordEvent(recordedEvent(500, 3001, 2, uint16_t{2}));
    CollectingSink sink;
    PlaybackCursor cursor;
    // Advancing to 100 replays only the eight codes the replay filter passes, in recorded order.
    EXPECT_EQ(cursor.advance(recording, 100, sink), 8u);
    EXPECT_EQ(sink.codes, (std::vector<int>{4001, 2001, 10003, 10007, 10008, 1004, 1006, 4004}));
    for (bool mayReset : sink.mayReset)
        EXPECT_FALSE(mayReset) << "a replayed 10007 sends no reset request to the handset";
    // The cursor remembers its position, so advancing to the same time again replays nothing.
    EXPECT_EQ(cursor.advance(recording, 100, sink), 0u);
    cursor.seek(0);
    // After seeking to 0, the event at time 0 is not replayed again, so advancing to 1000 gives
    // the seven filtered events at 100 plus 3001 at 500.
    EXPECT_EQ(cursor.advance(recording, 50, sink), 0u) << "a seek back replays nothing before the new position";
    EXPECT_EQ(cursor.advance(recording, 1000, sink), 8u) << "the seven at time 100 again, then 3001 at 500";
}

TEST_F(PlaybackTest, GoalStatesFollowGoalEvents)
{
    SessionRecording recording;
    // Goal 5 is achieved at time 1 and failed at time 4 and ends false. The question answer with
    // id 7 enters the map as true.
    recording.recordEvent(recordedEvent(1, event::kGoalAchieved, 3, uint32_t{5}));
    recording.recordEvent(recordedEvent(2, event::kGoalFailed, 3, uint32_t{6}));
    recording.recordEvent(recordedEvent(3, event::kQuestionAnswer, 2, QuestionAnswer{7, 0.0f, {}}));
    recording.recordEvent(recordedEvent(4, event::kGoalFailed, 3, uint32_t{5}));
    EXPECT_EQ(recording.goalStates(), (std::map<int, bool>{{5, false}, {6, false}, {7, true}}));
}

TEST_F(PlaybackTest, MetricWithoutSamplesMakesTheScoreIncomplete)
{
    MetricsManager metrics;
    metrics.createSessionMetrics();
    ScoringComponent c;
    c.metric = "DIST_INSERT";
    c.value = "MV_DI_TOTAL";
    c.worst = 0.0f;
    c.average = 5.0f;
    c.best = 10.0f;
    c.weight = 1.0f;
    const std::vector<GoalOutcome> finished = {{4242, 0, false, false, true}};
    // DIST_INSERT has no samples yet, so no score can be computed and kIncompleteScore comes back.
    EXPECT_EQ(computeFinalScore({c}, metrics, finished, currentRecordingVersion()), kIncompleteScore);
    metrics.findMetric("DIST_INSERT")->addSample(1.0, {5.0f, 0.0f});
    // One sample of 5 sits exactly at the average on the 0 to 10 scale, and with the single weight
    // of 1 it scores 50.
    EXPECT_EQ(computeFinalScore({c}, metrics, finished, currentRecordingVersion()), 50);
}

TEST_F(PlaybackTest, SerializerThreadCapturesAndLetsGoOfItsRecording)
{
    ScriptedScope scope;
    PublishedSessionTime time;
    SessionRecording recording;
    SerializerThread thread(scope, time);
    // The time is published before start, so the thread has a session time for its first capture.
    thread.setRecording(&recording);
    time.publish(1000000, true);
    thread.start();
    // Wait for the first capture (bounded; the thread takes one within milliseconds).
    for (int i = 0; i < 5000 && thread.captureCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(thread.captureCount(), 1u);
    // The main thread records events under the same lock while the serializer keeps capturing.
    for (uint32_t i = 0; i < 200; ++i) {
        // Each step publishes 10 ms more and records an event at the matching millisecond, while
        // the thread may capture frames into the same recording.
        time.publish(1000000 + i * 10000, true);
        recording.recordEvent(recordedEvent(1000 + i * 10, 5001, 2, 0.5f));
    }
    // The recording is detached before 9 s is published and playback is switched on. The frozen
    // last-frame time then shows the thread no longer writes to it.
    thread.setRecording(nullptr);
    const int64_t frozen = recording.lastFrameMicros();
    time.publish(9000000, true);
    thread.setPlayback(true);
    thread.stopAndJoin();
    EXPECT_FALSE(thread.running());
    EXPECT_EQ(recording.lastFrameMicros(), frozen) << "no capture after the recording was taken away";
    EXPECT_GE(recording.lastFrameMicros(), 1000000);
    // All 200 events survive alongside the concurrent captures.
    EXPECT_EQ(recording.withData([](const RecordingData& d) { return d.eventCount(); }), 200u);
}

using RecordingStoreTest = QuietTest;

TEST_F(RecordingStoreTest, FileNamesCarryLessonAndUser)
{
    SessionInfo info = scriptedInfo();
    // A blank, a tilde, a percent sign and a slash in the user name must survive the round trip,
    // while the file name holds no slash. The rejected names below show that tilde separates
    // fields and percent starts an escape.
    info.userName = "Zoë ~ 100%/x";
    const std::string name = recordingFileName(info, "");
    EXPECT_EQ(name.find('/'), std::string::npos);
    const auto parsed = parseRecordingFileName(name);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->label, startTimeLabel(info.startTime)) << "an empty name gives the start time";
    EXPECT_EQ(parsed->lessonKind, 1);
    EXPECT_EQ(parsed->courseFolder, "Basics");
    EXPECT_EQ(parsed->lessonFolder, "Trachea~1");
    EXPECT_EQ(parsed->lessonId, "L01");
    EXPECT_EQ(parsed->userName, info.userName);
    EXPECT_EQ(parseRecordingFileName(recordingFileName(info, "  mine  "))->label, "mine");
    // Rejected names: a single field, a wrong extension, a second field other than lab, an escape
    // with a non-hex digit, and an escape cut short.
    for (const char* bad :
         {"x.sn2", "a~lab~b~c~d~e.txt", "a~other~b~c~d~e.sn2", "a~lab~b~c~d~%G1.sn2", "a~lab~b~c~d~%4.sn2"})
        EXPECT_FALSE(parseRecordingFileName(bad)) << bad;
}

TEST_F(RecordingStoreTest, LiveSessionHeaderTakesFolderNames)
{
    // The course and lesson folders are the last names of the given paths, with or without a
    // trailing slash. The last argument is the start time in seconds, which parseStartTime reads
    // back from startTimeText.
    const SessionInfo info = liveSessionInfo("Ann", 0, "../../tutorials/freestyle/Course/",
                                             "../../tutorials/freestyle/Course/Lesson", "L1", true, 1765548659);
    EXPECT_EQ(info.courseFolder, "Course");
    EXPECT_EQ(info.lessonFolder, "Lesson");
    EXPECT_EQ(info.lessonKind, 0);
    EXPECT_EQ(info.goalsDisabled, 1);
    EXPECT_EQ(info.name, "Current Session");
    EXPECT_EQ(info.version.minor, 6);
    std::time_t back = 0;
    ASSERT_TRUE(parseStartTime(info.startTimeText, back));
    EXPECT_EQ(back, 1765548659);
    EXPECT_FALSE(parseStartTime("2019-03-04 05:06", back));
    // A lesson path with no slash is its own folder name.
    EXPECT_EQ(liveSessionInfo("", 1, "", "Lesson", "", false, 0).lessonFolder, "Lesson");
}

namespace {

// At registration time, checks that the final file exists and its .tmp companion does not. This
// shows registration happens only after the file is fully written and renamed.
struct CheckingRegistrar : RecordingRegistrar {
    std::string folder;
    std::vector<std::string> names;
    bool fileWasComplete = false;
    bool registerRecording(const std::string& fileName) override
    {
        names.push_back(fileName);
        fileWasComplete =
            std::filesystem::exists(folder + fileName) && !std::filesystem::exists(folder + fileName + ".tmp");
        return true;
    }
};

}  // namespace

TEST_F(RecordingStoreTest, SaveRegistersOnlyACompleteFileAndReportsFailure)
{
    TempFolder folder;
    SessionRecording recording(scriptedInfo());
    MetricsManager metrics;
    runScriptedSession(recording, metrics, 2.0);
    CheckingRegistrar registrar;
    registrar.folder = folder.str() + "sessions/";
    // The sessions folder does not exist yet and is created by the save. The empty label makes the
    // file name the session's own name.
    const RecordingSaveResult saved = saveRecording(recording, metrics, registrar.folder, "", &registrar);
    ASSERT_TRUE(saved.saved) << saved.error;
    EXPECT_TRUE(saved.registered);
    EXPECT_TRUE(registrar.fileWasComplete);
    EXPECT_EQ(registrar.names, std::vector<std::string>{saved.fileName});
    EXPECT_EQ(recording.info().name + ".sn2", saved.fileName);
    // Exactly one entry remains, so the temporary file was renamed rather than left beside the
    // recording.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(registrar.folder), {}), 1) << "no temporary left";
    // findRecordings matches the lesson id and the user name, and an empty user name matches any
    // user. A missing folder gives no results.
    EXPECT_EQ(findRecordings(registrar.folder, "L01", "Ann Example"), std::vector<std::string>{saved.path});
    EXPECT_EQ(findRecordings(registrar.folder, "L01", ""), std::vector<std::string>{saved.path});
    EXPECT_TRUE(findRecordings(registrar.folder, "L02", "").empty());
    EXPECT_TRUE(findRecordings(registrar.folder, "L01", "Bob").empty());
    EXPECT_TRUE(findRecordings(folder.str() + "missing", "L01", "").empty());

    SessionRecording loaded;
    MetricsManager back;
    back.createSessionMetrics();
    ASSERT_TRUE(loadRecordingFile(saved.path, loaded, back).ok);
    EXPECT_EQ(loaded.info().userName, "Ann Example");

    // The sessions "folder" is a file: nothing is written, nothing registered, the failure is logged.
    std::ofstream(folder.str() + "blocked") << "x";
    CheckingRegistrar none;
    // A regular file in place of the sessions folder makes the save fail with an error text, no
    // registration and a log line.
    const RecordingSaveResult failed = saveRecording(recording, metrics, folder.str() + "blocked", "", &none);
    EXPECT_FALSE(failed.saved);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_TRUE(none.names.empty());
    EXPECT_TRUE(mLog.contains("was not saved"));
}
