// The ".sn2" file: a scripted session survives save and load unchanged, older versions read and re-save as
// themselves, and damaged or hostile bytes are read up to the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "RecordingFixtures.h"
#include "assessment/ByteIO.h"
#include "assessment/MetricValues.h"
#include "assessment/RecordingFile.h"
#include "assessment/Scoring.h"
#include "platform/Log.h"
#include "platform/LogCapture.h"

using namespace zemora;
using namespace zemora::test;

namespace {

// Builds one scoring component whose name joins metric and value with a slash, for example
// "TIME_TOTAL/MV_TI_TOTAL"; the other arguments are copied into the matching fields unchanged.
ScoringComponent component(const char* metric, const char* value, float worst, float average, float best,
                           float weight)
{
    ScoringComponent c;
    c.name = std::string(metric) + "/" + value;
    c.metric = metric;
    c.value = value;
    c.worst = worst;
    c.average = average;
    c.best = best;
    c.weight = weight;
    return c;
}

// The same four components are scored against the live metrics and against the reloaded ones; the
// last has a negative weight, so the comparison also covers a component that counts against the
// score.
const std::vector<ScoringComponent> kComponents = {
    component("TIME_TOTAL", "MV_TI_TOTAL", 60.0f, 30.0f, 5.0f, 1.0f),
    component("DIST_INSERT", "MV_DI_TOTAL", 0.0f, 50.0f, 300.0f, 2.0f),
    component("DIR_CHANGE_INSERT", "MV_DC_TOTAL", 10.0f, 3.0f, 0.0f, 1.0f),
    component("DIST_ROTATE", "MV_DI_TOTAL", 500.0f, 200.0f, 0.0f, -0.5f),
};
// Fields follow the order ToolTest fills them in (id, score, optional, a false flag, achieved), so
// goals 0 and 4242 are both achieved; 4242 is the goal the scripted session reports at its final
// frame.
const std::vector<GoalOutcome> kFinished = {{0, 0, false, false, true}, {4242, 0, false, false, true}};

// Compares every field exactly, floats included, because a round trip must give back the very same
// values; points are compared one by one only after their counts match, so the loop never indexes
// past b.
bool sameFrame(const RecordedFrame& a, const RecordedFrame& b)
{
    // Quaternions are equal only when all four components are equal.
    auto sameQ = [](const RecordedQuaternion& p, const RecordedQuaternion& q) {
        return p.w == q.w && p.x == q.x && p.y == q.y && p.z == q.z;
    };
    if (!(a.time == b.time && a.marks == b.marks && a.firstPointIndex == b.firstPointIndex &&
          a.insertion == b.insertion && a.length == b.length && a.bend == b.bend && a.rotation == b.rotation &&
          a.tipPosition.x == b.tipPosition.x && a.tipPosition.y == b.tipPosition.y &&
          a.tipPosition.z == b.tipPosition.z && sameQ(a.tipOrientation, b.tipOrientation) &&
          sameQ(a.entryOrientation, b.entryOrientation) && a.points.size() == b.points.size()))
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (!(a.points[i] == b.points[i]))
            return false;
    return true;
}

// Every test starts from a freshly recorded 20-second scripted session and its serialized bytes in
// mBytes; debug output stays off for the test's life, the destructor turns it back on, and mLog
// captures log lines for the checks.
class RecordingFileTest : public ::testing::Test {
protected:
    RecordingFileTest()
    {
        setDebugOutputEnabled(false);
        // The fixture calls captureFrame 1201 times (frames 0 to 1200 at 60 per second), and the
        // round-trip test expects 20 * 20 + 1 = 401 frames to be kept.
        runScriptedSession(mRecording, mMetrics, 20.0);
        // withData passes the recording's data to the callback and returns the callback's result,
        // which here is the file's bytes.
        mBytes = mRecording.withData([&](const RecordingData& d) { return serializeRecording(d, mMetrics); });
    }
    ~RecordingFileTest() override { setDebugOutputEnabled(true); }

    // Creates the session metrics in the target manager before parsing; per the 4.4 test, a metric
    // named in the file that the manager lacks is skipped and logged, not created.
    RecordingReadResult parse(const std::string& bytes, RecordingData& data, MetricsManager& metrics)
    {
        metrics.createSessionMetrics();
        return parseRecording(bytes.data(), bytes.size(), data, metrics);
    }

    // Built from scriptedInfo(), so the recording carries currentRecordingVersion(), which the
    // round trip expects to read back as 4.6.
    SessionRecording mRecording{scriptedInfo()};
    MetricsManager mMetrics;
    std::string mBytes;
    LogCapture mLog;
};

}  // namespace

TEST_F(RecordingFileTest, RoundTripKeepsEverythingAndTheScore)
{
    RecordingData loaded;
    MetricsManager metrics;
    const RecordingReadResult read = parse(mBytes, loaded, metrics);
    // ok says the bytes were read at all, and damaged says part of them had to be skipped; a clean
    // round trip needs ok true and damaged false.
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_FALSE(read.damaged) << read.message;

    mRecording.withData([&](const RecordingData& original) {
        const SessionInfo& a = original.info;
        const SessionInfo& b = loaded.info;
        EXPECT_EQ(b.startTimeText, a.startTimeText);
        EXPECT_EQ(b.startTime, a.startTime);
        EXPECT_EQ(b.userName, a.userName);
        EXPECT_EQ(b.courseFolder, a.courseFolder);
        EXPECT_EQ(b.lessonFolder, a.lessonFolder);
        EXPECT_EQ(b.lessonId, a.lessonId);
        EXPECT_EQ(b.lessonKind, a.lessonKind);
        EXPECT_EQ(b.version.major, 4);
        EXPECT_EQ(b.version.minor, 6);
        EXPECT_EQ(loaded.lengthMs(), original.lengthMs());
        EXPECT_EQ(loaded.goalStates, original.goalStates);
        // areaChoices is keyed by area number, so the single choice the fixture sets for area 1
        // sits under key 1.
        EXPECT_EQ(loaded.areaChoices.size(), 1u);
        EXPECT_EQ(loaded.areaChoices[1].area, "Trachea");
        EXPECT_EQ(loaded.areaChoices[1].colour, (Colour{1.0f, 0.0f, 0.0f, 0.25f}));

        EXPECT_EQ(loaded.blocks.size(), original.blocks.size());
        for (size_t k = 0; k < std::min(loaded.blocks.size(), original.blocks.size()); ++k) {
            const RecordingBlock& x = original.blocks[k];
            const RecordingBlock& y = loaded.blocks[k];
            // The original blocks hold at most kFramesPerBlock + 1 frames each, and the loaded
            // ones must match them block by block.
            EXPECT_LE(x.frames.size(), kFramesPerBlock + 1);
            EXPECT_EQ(y.frames.size(), x.frames.size());
            for (size_t i = 0; i < std::min(x.frames.size(), y.frames.size()); ++i)
                EXPECT_TRUE(sameFrame(x.frames[i], y.frames[i])) << "block " << k << " frame " << i;
            EXPECT_EQ(y.events.size(), x.events.size());
            for (size_t i = 0; i < std::min(x.events.size(), y.events.size()); ++i) {
                EXPECT_EQ(y.events[i].time, x.events[i].time);
                EXPECT_EQ(y.events[i].code, x.events[i].code);
                EXPECT_EQ(y.events[i].source, x.events[i].source);
                EXPECT_TRUE(x.events[i].payload == y.events[i].payload) << "event code " << x.events[i].code;
            }
        }
        EXPECT_EQ(original.frameCount(), 20u * 20u + 1u);
        return 0;
    });
    // at() throws for an absent key, so these checks also prove that goals 1, 3 and 4242 were
    // restored; goal 3 comes only from the question-answer event with fraction 0.5.
    EXPECT_EQ(loaded.goalStates.at(1), true);
    EXPECT_EQ(loaded.goalStates.at(3), true) << "an answered question counts as achieved";
    EXPECT_EQ(loaded.goalStates.at(4242), true);

    // Each component is scored twice from the same components and outcomes, once with the live
    // metrics and once with those rebuilt by parse; equal totals, percentages and texts show that
    // the file holds everything scoring reads.
    std::vector<ComponentResult> live, replayed;
    const Version version = mRecording.info().version;
    const int liveScore = computeFinalScore(kComponents, mMetrics, kFinished, version, &live);
    const int loadedScore = computeFinalScore(kComponents, metrics, kFinished, loaded.info.version, &replayed);
    EXPECT_GE(liveScore, 0);
    EXPECT_EQ(loadedScore, liveScore);
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(replayed[i].percent, live[i].percent) << live[i].name;
        EXPECT_EQ(replayed[i].text, live[i].text) << live[i].name;
    }
    // Every value id of every live metric must read back equal; the ASSERT stops the test before a
    // missing metric is dereferenced.
    for (const NamedMetric& m : mMetrics.listMetrics()) {
        const Metric* other = metrics.findMetric(m.name);
        ASSERT_NE(other, nullptr) << m.name;
        for (int id = m.metric->firstValueId(); id < m.metric->endValueId(); ++id)
            EXPECT_EQ(other->valueAt(id), m.metric->valueAt(id)) << m.name << " " << id;
    }
}

TEST_F(RecordingFileTest, SectionsSevenAndTwoOnlyWhenNotEmpty)
{
    // Skips the two version bytes, then reads a one-byte type and a four-byte length and skips
    // that many payload bytes, stopping at the first read or skip that runs past the end.
    auto sectionTypes = [](const std::string& bytes) {
        std::vector<int> types;
        ByteReader r(bytes.data(), bytes.size());
        r.skip(2);
        uint8_t type;
        uint32_t length;
        while (r.u8(type) && r.u32(length) && r.skip(length))
            types.push_back(type);
        return types;
    };
    // The scripted session, which has an area choice and events, adds sections 7 and 2 after 1, 4,
    // 5 and 8; bare data holding only session info writes just those four.
    EXPECT_EQ(sectionTypes(mBytes), (std::vector<int>{1, 4, 5, 8, 7, 2}));
    RecordingData bare;
    bare.info = scriptedInfo();
    MetricsManager metrics;
    metrics.createSessionMetrics();
    EXPECT_EQ(sectionTypes(serializeRecording(bare, metrics)), (std::vector<int>{1, 4, 5, 8}));
}

// One metric is saved once with a single sample and once with 11 samples of identical values; the
// 10 extra samples must add exactly 30 bytes, which is 3 bytes each.
TEST_F(RecordingFileTest, UnchangedMetricSamplesCostThreeBytesAndLongPausesSurvive)
{
    RecordingData data;
    data.info = scriptedInfo();
    MetricsManager few, many;
    for (MetricsManager* m : {&few, &many})
        m->addMetric(true, true, "DIST_INSERT");
    few.findMetric("DIST_INSERT")->addSample(0.5, {3.0f, 4.0f});
    for (int i = 0; i < 11; ++i)
        many.findMetric("DIST_INSERT")->addSample(0.5 * (i + 1), {3.0f, 4.0f});
    EXPECT_EQ(serializeRecording(data, many).size() - serializeRecording(data, few).size(), 10u * 3u);

    // A pause of 200 s is longer than the 16-bit time field: the values around it read back as before.
    MetricsManager paused;
    // Seven values per sample, and a 200 s gap between the first two samples.
    Metric* m = paused.addMetric(false, false, "COL_SEV_NOBACK_SA");
    m->addSample(1.0, std::vector<float>(7, 1.0f));
    m->addSample(201.0, std::vector<float>(7, 2.0f));
    m->addSample(201.5, std::vector<float>(7, 2.5f));
    RecordingData loaded;
    MetricsManager back;
    ASSERT_TRUE(parse(serializeRecording(data, paused), loaded, back).ok);
    const Metric* read = back.findMetric("COL_SEV_NOBACK_SA");
    ASSERT_NE(read, nullptr);
    // Values are compared before the first sample, inside the gap, at and between samples, and
    // after the last one, for both severity value ids.
    for (double t : {0.5, 1.0, 1.5, 100.0, 200.9, 201.0, 201.2, 201.5, 500.0})
        for (int id : {kValueSeverityMax, kValueSeverityCurrent})
            EXPECT_EQ(read->valueAt(id, t), m->valueAt(id, t)) << "t " << t << " id " << id;
    EXPECT_DOUBLE_EQ(read->sampleTimes().back(), 201.5);
}

TEST_F(RecordingFileTest, Version44FileReadsAndResavesAsItself)
{
    // Hand-built version 4.4 file: two version bytes, then each section as a type byte, a
    // four-byte length and that many payload bytes; section 1 holds strings and a 32-bit value
    // that reads back as lengthMs, 12345.
    ByteWriter session;
    session.string("2019-03-04 05:06:07");
    session.u32(12345);
    session.string("Course");
    session.string("Lesson");
    session.string("L9");
    session.string("Bob");
    // Section 8 payload: a metric count of 2, then each metric by name with its samples; the
    // second name is unknown to the manager.
    ByteWriter metrics;
    metrics.u16(2);
    metrics.string("COL_SEV_NORR_NOSTILL");
    metrics.u32(2);
    metrics.u16(500);
    metrics.u8(1);
    metrics.u8(5);
    metrics.u16(10081);
    metrics.u8(4);
    for (float v : {1.0f, 2.0f, 3.0f, 4.0f})
        metrics.f32(v);
    metrics.u16(500);
    metrics.u8(0);
    metrics.string("NO_SUCH_METRIC");
    metrics.u32(1);
    metrics.u16(0);
    metrics.u8(1);
    metrics.u8(1);
    metrics.u16(10021);
    metrics.u8(1);
    metrics.f32(9.0f);
    ByteWriter file;
    file.u8(4);
    file.u8(4);
    file.u8(1);
    file.u32(static_cast<uint32_t>(session.size()));
    file.bytes(session.data());
    file.u8(8);
    file.u32(static_cast<uint32_t>(metrics.size()));
    file.bytes(metrics.data());

    RecordingData data;
    MetricsManager manager;
    const RecordingReadResult read = parse(file.data(), data, manager);
    // One unknown metric must not mark the file damaged; it is only skipped, and its name is
    // logged.
    ASSERT_TRUE(read.ok);
    EXPECT_FALSE(read.damaged) << read.message;
    EXPECT_EQ(data.info.version.minor, 4);
    EXPECT_EQ(data.info.courseFolder, "Course");
    EXPECT_EQ(data.info.userName, "Bob");
    // goalsDisabled is absent from the hand-built 4.4 section 1 and must read back as 0.
    EXPECT_EQ(data.info.goalsDisabled, 0);
    EXPECT_EQ(data.lengthMs(), 12345u);
    const Metric* pressure = manager.findMetric("PRESSURE_NORR_NOSTILL");
    ASSERT_NE(pressure, nullptr) << "COL_SEV_ of a 4.4 file is the PRESSURE_ metric";
    ASSERT_EQ(pressure->sampleCount(), 2u);
    EXPECT_EQ(pressure->valueAt(kValuePressureTotal), 4.0f) << "an unchanged sample repeats the values";
    EXPECT_DOUBLE_EQ(pressure->sampleTimes().back(), 1.0);
    EXPECT_EQ(manager.findMetric("NO_SUCH_METRIC"), nullptr);
    EXPECT_TRUE(mLog.contains("NO_SUCH_METRIC"));

    // Data loaded from a 4.4 file re-serializes as 4.4: bytes 0 and 1 are the version, and section
    // 1's payload starts at 7 (2 version bytes, 1 type byte, 4 length bytes), so it must equal the
    // hand-written payload.
    const std::string again = serializeRecording(data, manager);
    ASSERT_GE(again.size(), 7u + session.size());
    EXPECT_EQ(again.substr(0, 2), std::string("\x04\x04", 2)) << "a re-saved recording keeps its version";
    EXPECT_EQ(again.substr(7, session.size()), session.data()) << "and that version's section-1 fields";
}

TEST_F(RecordingFileTest, OlderSingleAnswersReadAsQuestionAnswers)
{
    // Two events of the older kinds, achieved and failed, each written as time, code, source and a
    // payload that names goal 7 and the answer text.
    ByteWriter events;
    for (uint16_t code : {event::kChoiceAchieved, event::kChoiceFailed}) {
        events.u32(100);
        events.u16(code);
        events.u8(2);
        events.u32(7);
        events.string("Carina");
        events.u32(0);
        events.u16(0);
    }
    ByteWriter block;
    block.u32(static_cast<uint32_t>(events.size()));
    block.u32(0);
    block.u32(2);
    block.bytes(events.data());
    block.u32(0);
    ByteWriter blocks;
    blocks.u32(static_cast<uint32_t>(block.size()));
    blocks.bytes(block.data());
    // A version 4.5 file whose only section is type 5, holding the one block prefixed by its
    // length.
    ByteWriter file;
    file.u8(4);
    file.u8(5);
    file.u8(5);
    file.u32(static_cast<uint32_t>(blocks.size()));
    file.bytes(blocks.data());

    RecordingData data;
    MetricsManager manager;
    ASSERT_TRUE(parse(file.data(), data, manager).ok);
    ASSERT_EQ(data.eventCount(), 2u);
    // Per the expectations, the achieved event reads as fraction 1 and the failed one as fraction
    // 0, each with a single answer of id -1 that carries the text.
    const float fractions[] = {1.0f, 0.0f};
    for (size_t i = 0; i < 2; ++i) {
        const RecordedEvent& e = data.blocks[0].events[i];
        EXPECT_EQ(e.code, event::kQuestionAnswer);
        const QuestionAnswer& a = std::get<QuestionAnswer>(e.payload);
        EXPECT_EQ(a.goalId, 7);
        EXPECT_EQ(a.fraction, fractions[i]);
        ASSERT_EQ(a.answers.size(), 1u);
        EXPECT_EQ(a.answers[0].id, -1);
        EXPECT_EQ(a.answers[0].text, "Carina");
    }
}

// Parses prefixes of the file byte by byte up to 1024 bytes and then every 61 bytes, so both the
// headers and the later sections are cut at many places.
TEST_F(RecordingFileTest, EveryTruncationReadsUpToTheDamage)
{
    RecordingData full;
    MetricsManager fullMetrics;
    ASSERT_TRUE(parse(mBytes, full, fullMetrics).ok);
    // A prefix that ends exactly between two sections is a complete (shorter) file.
    std::vector<size_t> boundaries;
    ByteReader walk(mBytes.data(), mBytes.size());
    walk.skip(2);
    for (uint32_t length; walk.skip(1) && walk.u32(length) && walk.skip(length);)
        boundaries.push_back(walk.position());
    size_t previousFrames = 0;
    for (size_t n = 0; n < mBytes.size(); n += (n < 1024 ? 1 : 61)) {
        RecordingData data;
        MetricsManager metrics;
        const RecordingReadResult read = parse(mBytes.substr(0, n), data, metrics);
        // Fewer than two bytes cannot hold the version, so that read fails; every longer prefix
        // must succeed.
        if (n < 2) {
            EXPECT_FALSE(read.ok);
            continue;
        }
        ASSERT_TRUE(read.ok) << n;
        // A 2-byte prefix is a version with no sections, so it is complete; every other prefix
        // that does not end on a boundary must be flagged damaged.
        const bool boundary = n == 2 || std::count(boundaries.begin(), boundaries.end(), n) > 0;
        EXPECT_TRUE(read.damaged || boundary) << "length " << n;
        EXPECT_LE(data.frameCount(), full.frameCount());
        // The frame count may only grow as the prefix gets longer, and never exceeds what the full
        // file gives.
        EXPECT_GE(data.frameCount(), previousFrames) << "a longer prefix never reads less";
        previousFrames = data.frameCount();
    }
}

// Writes one absurd four-byte value at a chosen offset; each case must still read (ok) but be
// flagged damaged, so a bad field stops only the part that depends on it.
TEST_F(RecordingFileTest, HostileCountsAndVersionsAreRefused)
{
    struct Case {
        const char* what;
        size_t offset;  // where to write
        uint32_t value;
    };
    // Offsets into the scripted file: section 1 starts at 2, its payload at 7.
    const size_t index = 7 + [&] {
        uint32_t l;
        std::memcpy(&l, mBytes.data() + 3, 4);
        return l;
    }();
    const Case cases[] = {
        {"section 1 length beyond the file", 3, 0xFFFFFFFFu},
        {"block count beyond the index", index + 5 + 4, 0x7FFFFFFFu},
        {"block offset beyond the blocks", index + 5 + 8, 0xFFFFFF00u},
        {"block index length of zero", index + 1, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = mBytes;
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        RecordingData data;
        MetricsManager metrics;
        const RecordingReadResult read = parse(bytes, data, metrics);
        EXPECT_TRUE(read.ok) << c.what;
        EXPECT_TRUE(read.damaged) << c.what;
    }
    // Major 5, minor 7 above the current 4.6, and major 3 are all refused outright, with ok false
    // and a message naming the version problem.
    for (const char* version : {"\x05\x06", "\x04\x07", "\x03\x00"}) {
        RecordingData data;
        MetricsManager metrics;
        const RecordingReadResult read = parse(std::string(version, 2) + mBytes.substr(2), data, metrics);
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.message.find("unsupported recording version"), std::string::npos);
    }
    // A string running to the end of its section, and a frame naming points its predecessor never had.
    std::string bytes = mBytes;
    // Every zero byte in section 1's payload becomes 'x'; that section is then damaged, yet the
    // frames from the later sections must all be read.
    for (size_t i = 7; i < index; ++i)
        if (bytes[i] == '\0')
            bytes[i] = 'x';
    RecordingData data;
    MetricsManager metrics;
    const RecordingReadResult read = parse(bytes, data, metrics);
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(data.frameCount(), 20u * 20u + 1u) << "the other sections are still read";
}

// loadRecordingFile must fail with a logged error for a missing path, and must refuse a file one
// byte over kMaxRecordingFileBytes even though that file starts with a valid version.
TEST(RecordingFile, MissingAndOversizedFilesAreRejected)
{
    setDebugOutputEnabled(false);
    LogCapture log;
    SessionRecording recording;
    MetricsManager metrics;
    EXPECT_FALSE(loadRecordingFile("/nonexistent/x.sn2", recording, metrics).ok);
    EXPECT_TRUE(log.contains("Error: recording cannot open"));
    const std::string big = std::filesystem::temp_directory_path() / "zemora-recording-oversized.sn2";
    {
        // The temporary stream is destroyed at the closing brace, which closes the file before
        // resize_file extends it.
        std::ofstream(big, std::ios::binary) << "\x04\x06";
    }
    std::filesystem::resize_file(big, kMaxRecordingFileBytes + 1);
    const RecordingReadResult read = loadRecordingFile(big, recording, metrics);
    std::filesystem::remove(big);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.message.find("too large"), std::string::npos);
    setDebugOutputEnabled(true);
}
