// The segment inspection metrics on hand-made camera paths past a row of eighteen orifices: which segments count
// as seen, the progression through the systematic order, revisits, the pace, and the time at mid-lumen. The
// expected figures are worked out by hand from the rules in each case's comment.
#include "GoalFixtures.h"

#include "assessment/AssessmentSession.h"
#include "assessment/CentreLines.h"
#include "assessment/CoverageSetup.h"
#include "assessment/GoalIds.h"
#include "assessment/MetricValues.h"
#include "assessment/RecordingFile.h"
#include "assessment/RecordingTypes.h"
#include "assessment/Scoring.h"
#include "assessment/SegmentCoverage.h"
#include "assessment/VectorMath.h"
#include "assessment/WorldAreas.h"
#include "content/CoverageDefinition.h"
#include "platform/LogCapture.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace zemora;

namespace {

constexpr double kFrame = 1.0 / 20.0;
constexpr float kSpacing = 40.0f;  // between neighbouring orifices: more than the view distance

// Eighteen segments hanging off one straight main bronchus along x at z = 10: segment i leaves it at x = 40 i
// straight down, its orifice 3 below the main bronchus's axis.
struct RowAirway {
    std::vector<PathSegment> path;
    WorldAreas areas;
    CentreLines lines;
    CoverageDefinition definition = readCoverageDefinition(nullptr);

    RowAirway()
    {
        PathSegment main;
        main.id = 1;
        main.name = "Main";
        main.hasStartPoint = true;
        main.start = {-kSpacing, 0, 10};
        main.end = {kSpacing * 18, 0, 10};
        path.push_back(main);
        for (int i = 0; i < 18; ++i) {
            PathSegment s;
            s.id = i + 2;
            s.name = standardSegmentOrder()[size_t(i)];
            s.parent = 0;
            s.parentFraction = float(i + 1) / 19.0f;  // x = -40 + 760 (i + 1) / 19 = 40 i
            s.end = {kSpacing * i, 0, 0};
            path.push_back(s);
            areas.set({s.name, {{{kSpacing * i, 0, 7}, 2.5f}}});
        }
        lines = CentreLines::fromPath(path);
    }
    static Vector3 orifice(int i) { return {kSpacing * i, 0, 7}; }
};

// A camera path fed to the coverage at 20 frames a second.
struct Walk {
    SegmentCoverage& coverage;
    double now = 0.0;

    void frames(double seconds, Vector3 eye, Vector3 view, bool inserted = true)
    {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            now += kFrame;
            coverage.frame({now, inserted, eye, eye, view});
        }
    }
    // On the main bronchus's axis, 3 above the orifice, looking down the segment's axis.
    void lookInto(int i, double seconds = 1.0) { frames(seconds, RowAirway::orifice(i) + Vector3{0, 0, 3}, {0, 0, -1}); }
    // Along the main bronchus 12 before the orifice: it is 14 degrees off the view's axis, well in the middle of
    // the view, but seen edge-on (76 degrees off its own axis).
    void passBy(int i, double seconds = 1.0) { frames(seconds, {kSpacing * i - 12.0f, 0, 10}, {1, 0, 0}); }
    // Between orifices looking up the main bronchus: nothing in view.
    void travel(double seconds = 1.0) { frames(seconds, {0, 0, 10}, {0, 0, 1}); }
};

struct CoverageCase {
    const char* name;
    std::vector<int> looks;  // segments looked into, in order (indices into the standard order)
    int passedBy;            // a segment only passed by, or -1
    int seen;
    int progression;
    int revisited;
};

}  // namespace

TEST(SegmentCoverage, CountsSeenSegmentsProgressionAndRevisitsOnHandMadePaths)
{
    std::vector<int> inOrder;
    for (int i = 0; i < 18; ++i)
        inOrder.push_back(i);
    auto without = [&](int skip) {
        std::vector<int> v;
        for (int i : inOrder)
            if (i != skip)
                v.push_back(i);
        return v;
    };
    std::vector<int> swapped = inOrder;
    std::swap(swapped[1], swapped[2]);
    std::vector<int> revisit = inOrder;
    revisit.insert(revisit.begin() + 3, 1);  // RB1 RB2 RB3 RB2 RB4 ...

    const CoverageCase cases[] = {
        // From the start to RB1 is one point, every later move to the next in order one more: 18.
        {"every segment in order", inOrder, -1, 18, 18, 0},
        // RB3 -> RB5 skips a segment (0): 3 points before it, 13 after (RB6 .. LB10): 16.
        {"RB4 skipped", without(3), -1, 17, 16, 0},
        // RB1 (+1), RB3 (not next, 0), RB2 (back, 0), RB4 (not next after RB2, 0), RB5 .. LB10 (+14): 15.
        {"RB2 and RB3 swapped", swapped, -1, 18, 15, 0},
        // As skipped: RB6 edge-on from the main bronchus is not looked into.
        {"RB6 passed by, not looked into", without(5), 5, 17, 16, 0},
        // RB1 RB2 RB3 (+3), back to RB2 (revisit, 0), RB4 (not next after RB2, 0), RB5 .. LB10 (+14): 17.
        {"RB2 looked at again", revisit, -1, 18, 17, 1},
    };
    for (const CoverageCase& c : cases) {
        SCOPED_TRACE(c.name);
        RowAirway airway;
        SegmentCoverage coverage;
        coverage.configure(airway.definition, coverageTargets(airway.definition.order, airway.areas, airway.lines),
                           airway.lines, 90.0f, nullptr);
        Walk walk{coverage};
        for (int i : c.looks) {
            if (i == c.passedBy + 1 && c.passedBy >= 0)
                walk.passBy(c.passedBy);
            walk.lookInto(i);
            walk.travel();
        }
        EXPECT_EQ(coverage.seenCount(), c.seen);
        EXPECT_EQ(coverage.progression(), c.progression);
        EXPECT_EQ(coverage.revisited(), c.revisited);
        EXPECT_EQ(coverage.looks(), c.looks);
        if (c.passedBy >= 0)
            EXPECT_EQ(coverage.visitRank(c.passedBy), 0);
        // Ranks number the first looks.
        int rank = 0;
        std::vector<bool> counted(18, false);
        for (int i : c.looks)
            if (!counted[size_t(i)]) {
                counted[size_t(i)] = true;
                EXPECT_EQ(coverage.visitRank(i), ++rank) << i;
            }
        // Every frame was inserted: the procedure is the whole walk, spread over the segments seen.
        EXPECT_NEAR(coverage.procedureSeconds(), walk.now - kFrame, 1e-6);
        EXPECT_NEAR(coverage.meanIntersegmentalSeconds(), (walk.now - kFrame) / c.seen, 1e-4);
    }
}

TEST(SegmentCoverage, AnOrificeCountsOnlyWhenLookedIntoLongEnoughFromCloseEnough)
{
    struct Look {
        const char* name;
        Vector3 eye;
        Vector3 view;
        double seconds;
        bool seen;
    };
    const Vector3 o = RowAirway::orifice(0);
    const Look looks[] = {
        {"ten away along the axis for a second", o + Vector3{0, 0, 10}, {0, 0, -1}, 1.0, true},
        {"exactly the minimum time", o + Vector3{0, 0, 10}, {0, 0, -1}, 0.5, true},
        {"a glance shorter than the minimum", o + Vector3{0, 0, 10}, {0, 0, -1}, 0.4, false},
        {"beyond the view distance", o + Vector3{0, 0, 31}, {0, 0, -1}, 1.0, false},
        {"behind the camera", o + Vector3{0, 0, 10}, {0, 0, 1}, 1.0, false},
        // 10 up, looking 35 degrees aside: inside the 45 degree half field of view, outside the middle 30.
        {"at the edge of the view", o + Vector3{0, 0, 10}, normalised({0.7f, 0, -1}), 1.0, false},
        {"in the middle of the view", o + Vector3{0, 0, 10}, normalised({0.45f, 0, -1}), 1.0, true},
        // 10 up and 10 aside: the sight line is 45 degrees off the axis, inside the 60 allowed.
        {"obliquely, within the angle", o + Vector3{10, 0, 10}, normalised({-1, 0, -1}), 1.0, true},
        // 3 up and 10 aside: 73 degrees off the axis.
        {"edge-on", o + Vector3{10, 0, 3}, normalised({-10, 0, -3}), 1.0, false},
        {"at the orifice looking in", o, {0, 0, -1}, 1.0, true},
        {"at the orifice looking across", o, {1, 0, 0}, 1.0, false},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        RowAirway airway;
        SegmentCoverage coverage;
        coverage.configure(airway.definition, coverageTargets({"RB1"}, airway.areas, airway.lines), airway.lines,
                           90.0f, nullptr);
        Walk walk{coverage};
        // The first frame starts the stretch in view; the minimum time is measured from it.
        walk.frames(l.seconds + kFrame, l.eye, l.view);
        EXPECT_EQ(coverage.seenCount(), l.seen ? 1 : 0);
    }
}

TEST(SegmentCoverage, ABrokenLookStartsAgainAndWithdrawnScopeSeesNothing)
{
    RowAirway airway;
    SegmentCoverage coverage;
    coverage.configure(airway.definition, coverageTargets({"RB1"}, airway.areas, airway.lines), airway.lines, 90.0f,
                       nullptr);
    Walk walk{coverage};
    const Vector3 eye = RowAirway::orifice(0) + Vector3{0, 0, 10};
    for (int i = 0; i < 5; ++i) {
        walk.frames(0.3, eye, {0, 0, -1});
        walk.travel(0.1);
    }
    EXPECT_EQ(coverage.seenCount(), 0) << "five glances of 0.3 s never add up to a look";
    walk.frames(2.0, eye, {0, 0, -1}, false);
    EXPECT_EQ(coverage.seenCount(), 0) << "the scope is out: the camera shows no airway";
}

TEST(SegmentCoverage, SegmentsTheSceneLacksAreMissedAndLogged)
{
    RowAirway airway;
    LogCapture log;
    const std::vector<CoverageTarget> targets =
        coverageTargets({"RB1", "RB99", "Main"}, airway.areas, airway.lines);
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_TRUE(targets[0].valid);
    EXPECT_FALSE(targets[1].valid);
    EXPECT_FALSE(targets[2].valid) << "a centre line without an area";
    EXPECT_TRUE(log.contains("\"RB99\" has no area"));
    EXPECT_TRUE(log.contains("\"Main\" has no area"));

    SegmentCoverage coverage;
    coverage.configure(airway.definition, targets, airway.lines, 90.0f, nullptr);
    Walk walk{coverage};
    walk.frames(1.0, {0, 0, 0}, {0, 0, -1});
    EXPECT_EQ(coverage.segmentCount(), 3);
    EXPECT_EQ(coverage.seenCount(), 0);
}

TEST(SegmentCoverage, MidLumenIsTheShareOfInsertedTimeNearTheCentreLine)
{
    RowAirway airway;
    SegmentCoverage coverage;
    coverage.configure(airway.definition, {}, airway.lines, 90.0f, nullptr);
    Walk walk{coverage};
    walk.frames(4.0, {100, 0, 0}, {0, 0, 1}, false);  // before insertion: not counted at all
    walk.frames(6.0, {100, 1.5f, 10}, {1, 0, 0});      // 1.5 from the main bronchus: mid-lumen
    walk.frames(3.0, {100, 2.5f, 10}, {1, 0, 0});      // 2.5 away: off-centre
    walk.frames(1.0, {100, 2.5f, 10}, {1, 0, 0}, false);
    // Each frame's time counts in the state it ends in: 6 s near, 3 s off, 9 s inserted.
    EXPECT_NEAR(coverage.midLumenSeconds(), 6.0, 1e-6);
    EXPECT_NEAR(coverage.insertedSeconds(), 9.0, 1e-6);
    EXPECT_NEAR(coverage.midLumenPercent(), 100.0 * 6.0 / 9.0, 1e-3);
    // The procedure runs from the first insertion to now, withdrawn or not.
    EXPECT_NEAR(coverage.procedureSeconds(), 10.0, 1e-6);
}

TEST(SegmentCoverage, NonFiniteFramesAreIgnored)
{
    RowAirway airway;
    SegmentCoverage coverage;
    coverage.configure(airway.definition, coverageTargets(airway.definition.order, airway.areas, airway.lines),
                       airway.lines, 90.0f, nullptr);
    Walk walk{coverage};
    walk.lookInto(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    coverage.frame({walk.now + 0.05, true, {nan, 0, 0}, {nan, 0, 0}, {0, 0, -1}});
    walk.lookInto(1);
    EXPECT_EQ(coverage.seenCount(), 2);
    EXPECT_TRUE(std::isfinite(coverage.midLumenPercent()));
    EXPECT_TRUE(std::isfinite(coverage.procedureSeconds()));
}

TEST(CentreLines, StartsResolveOnTheParentWhateverTheFileOrder)
{
    PathSegment child;
    child.id = 2;
    child.name = "Child";
    child.parent = 1;  // index of the root in the list below
    child.parentFraction = 0.25f;
    child.end = {4, -10, 0};
    PathSegment root;
    root.id = 1;
    root.name = "Root";
    root.hasStartPoint = true;
    root.start = {0, 0, 0};
    root.end = {0, -20, 0};
    PathSegment orphan;
    orphan.id = 3;
    orphan.name = "Orphan";
    orphan.end = {1, 1, 1};
    LogCapture log;
    // The child before its parent in the list.
    const std::vector<PathSegment> path = {child, root, orphan};
    const CentreLines lines = CentreLines::fromPath(path, [](const Vector3& p) { return p + Vector3{100, 0, 0}; });
    ASSERT_EQ(lines.branches().size(), 2u);
    const CentreLineBranch& c = lines.branches()[size_t(lines.find("Child"))];
    EXPECT_EQ(c.start, (Vector3{100, -5, 0}));  // a quarter down the root, moved with it
    EXPECT_EQ(c.end, (Vector3{104, -10, 0}));
    EXPECT_EQ(lines.branches()[size_t(c.parent)].name, "Root");
    EXPECT_EQ(lines.find("Orphan"), -1);
    EXPECT_TRUE(log.contains("\"Orphan\") has no start"));
    EXPECT_FLOAT_EQ(lines.distanceTo({103, -2, 0}), 3.0f);
}

TEST(CoverageDefinition, ReadsTheLessonsSettingsAndKeepsDefaultsForBadValues)
{
    TiXmlDocument doc;
    doc.Parse("<segment_coverage view_distance=\"25\" minimum_seconds=\"-1\" into_angle=\"abc\" "
              "mid_lumen_distance=\"3\"><segment area=\"LB6\"/><segment area=\"RB1\"/><segment/>"
              "<segment area=\"LB6\"/></segment_coverage>");
    LogCapture log;
    const CoverageDefinition d = readCoverageDefinition(doc.RootElement());
    EXPECT_TRUE(d.present);
    EXPECT_FLOAT_EQ(d.viewDistance, 25.0f);
    EXPECT_FLOAT_EQ(d.minimumSeconds, 0.5f);
    EXPECT_FLOAT_EQ(d.intoAngle, 60.0f);
    EXPECT_FLOAT_EQ(d.midLumenDistance, 3.0f);
    EXPECT_EQ(d.order, (std::vector<std::string>{"LB6", "RB1"}));
    EXPECT_TRUE(log.contains("minimum_seconds is not a positive number"));
    EXPECT_TRUE(log.contains("into_angle is not a positive number"));
    EXPECT_TRUE(log.contains("names no area"));
    EXPECT_TRUE(log.contains("\"LB6\" twice"));

    std::string many = "<segment_coverage>";
    for (int i = 0; i < 20; ++i)
        many += "<segment area=\"S" + std::to_string(i) + "\"/>";
    TiXmlDocument manyDoc;
    manyDoc.Parse((many + "</segment_coverage>").c_str());
    EXPECT_EQ(readCoverageDefinition(manyDoc.RootElement()).order.size(), size_t(kMaxCoverageSegments));
    EXPECT_TRUE(log.contains("\"S18\" is left out"));

    const CoverageDefinition none = readCoverageDefinition(nullptr);
    EXPECT_FALSE(none.present);
    EXPECT_EQ(none.order, standardSegmentOrder());
}

namespace {

// A lesson of the row airway scored with the segment metrics, run through the session as the simulator runs it.
struct CoverageSession {
    RowAirway airway;
    test::RecordingTaskList tasks;
    NullGoalEffects effects;
    struct Results : SessionResultSink {
        void sessionEnded(const SessionResult& r) override { all.push_back(r); }
        std::vector<SessionResult> all;
    } results;
    AssessmentSession session{tasks, effects, results};
    LessonDefinition lesson;
    double now = 0.0;

    CoverageSession()
    {
        lesson.goalRoot = test::makeRoot();
        test::addGoal(*lesson.goalRoot, kFinishingGoalId, kAreaScopeRemoved, 0);
        auto component = [](const char* name, const char* metric, const char* value, float worst, float average,
                            float best) {
            ScoringComponent c;
            c.name = name;
            c.metric = metric;
            c.value = value;
            c.worst = worst;
            c.average = average;
            c.best = best;
            c.weight = 1.0f;
            return c;
        };
        const float fromDefaults = std::numeric_limits<float>::quiet_NaN();
        lesson.scoringComponents = {
            component("Completeness", "SEGMENTS_SEEN", "MV_SC_SEEN", fromDefaults, fromDefaults, fromDefaults),
            component("Progression", "SEGMENT_PROGRESSION", "MV_PG_PROGRESSION", 0, 9, 18),
            component("Pace", "INTERSEGMENT_TIME", "MV_IS_MEAN", 30, 16, 2)};
        session.loadLesson(lesson.goalRoot.get(), GoalRules{}, &airway.areas, &lesson.scoringComponents,
                           parseVersion("2.1.2.0"));
        EXPECT_TRUE(setUpCoverage(session, lesson, &airway.areas, airway.lines, 90.0f, nullptr));
        session.start();
    }
    void frames(double seconds, Vector3 eye, Vector3 view)
    {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            now += kFrame;
            ScopeFrameState scope;
            scope.insertion = 100.0f;
            scope.tipPosition = eye;
            scope.cameraPosition = eye;
            scope.viewDirection = view;
            GoalFrameInputs goals;
            goals.scopeInserted = true;
            goals.tipPosition = eye;
            session.frame(now, scope, goals);
        }
    }
    const Metric& metric(const char* name) { return *session.metrics().findMetric(name); }
};

}  // namespace

TEST(SegmentMetrics, AreSampledScoredAndRecordedLikeTheOthers)
{
    CoverageSession run;
    for (int i : {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {  // RB4, RB5 swapped; LB10 missed
        run.frames(1.0, RowAirway::orifice(i) + Vector3{0, 0, 3}, {0, 0, -1});
        run.frames(0.5, {0, 0, 10}, {0, 0, 1});
    }
    ASSERT_TRUE(run.session.running());
    run.session.metrics().finishMetrics();

    const Metric& seen = run.metric("SEGMENTS_SEEN");
    EXPECT_EQ(seen.valueAt(kValueSegmentsSeen), 17.0f);
    EXPECT_EQ(seen.valueAt(kValueSegmentsMissed), 1.0f);
    EXPECT_EQ(seen.valueAt(kValueSegmentOrderFirst + 4), 4.0f) << "RB5 was the fourth looked into";
    EXPECT_EQ(seen.valueAt(kValueSegmentOrderFirst + 17), 0.0f) << "LB10 never";
    // Sampled every half second like the others: the count rose through the session.
    EXPECT_GT(seen.sampleCount(), 40u);
    EXPECT_LT(seen.valueAt(kValueSegmentsSeen, 5.0), 17.0f);
    // RB1 RB2 RB3 (+3), RB5 (0), RB4 (back, 0), RB6 (0), RB7 .. LB9 (+11): 14.
    EXPECT_EQ(run.metric("SEGMENT_PROGRESSION").valueAt(kValueProgression), 14.0f);
    EXPECT_NEAR(run.metric("INTERSEGMENT_TIME").valueAt(kValueIntersegmentalMean), run.now / 17.0, 0.05);

    std::vector<ComponentResult> components;
    const int final = computeFinalScore(run.lesson.scoringComponents, run.session.metrics(), {},
                                        parseVersion("2.1.2.0"), &components);
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0].text, "17/18");
    EXPECT_EQ(components[1].text, "14/18");
    EXPECT_EQ(components[2].text, "1.5 s");  // 25.5 s over 17 segments
    // The defaults are 0, 9 and 18 (the order's length): linear, 17 of 18 is 94%.
    EXPECT_EQ(components[0].percent, 94);
    EXPECT_LT(final, 100);

    // The recording keeps them by name; read back, they give the same texts.
    RecordingData data;
    data.info.userName = "Ann Example";
    data.info.version = currentRecordingVersion();
    const std::string bytes = serializeRecording(data, run.session.metrics());
    MetricsManager readBack;
    RecordingData dataBack;
    const RecordingReadResult read = parseRecording(bytes.data(), bytes.size(), dataBack, readBack);
    ASSERT_TRUE(read.ok) << read.message;
    std::vector<ComponentResult> again;
    EXPECT_EQ(computeFinalScore(run.lesson.scoringComponents, readBack, {}, parseVersion("2.1.2.0"), &again), final);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].text, "17/18");
    EXPECT_EQ(again[1].text, "14/18");
    EXPECT_EQ(readBack.findMetric("SEGMENTS_SEEN")->valueAt(kValueSegmentOrderFirst + 4), 4.0f);
}

TEST(SegmentMetrics, OnlyLessonsThatJudgeSegmentsCarryThem)
{
    LessonDefinition plain;
    EXPECT_FALSE(lessonUsesCoverage(plain));
    LessonDefinition scored;
    ScoringComponent c;
    c.metric = "MID_LUMEN";
    scored.scoringComponents.push_back(c);
    EXPECT_TRUE(lessonUsesCoverage(scored));
    LessonDefinition declared;
    declared.coverage.present = true;
    EXPECT_TRUE(lessonUsesCoverage(declared));

    test::RecordingTaskList tasks;
    NullGoalEffects effects;
    struct : SessionResultSink {
        void sessionEnded(const SessionResult&) override {}
    } results;
    AssessmentSession session{tasks, effects, results};
    auto root = test::makeRoot();
    session.loadLesson(root.get(), GoalRules{}, nullptr, nullptr, parseVersion("2.1.2.0"));
    LogCapture log;
    EXPECT_FALSE(setUpCoverage(session, plain, nullptr, CentreLines{}, 90.0f, nullptr));
    session.start();
    EXPECT_EQ(session.metrics().findMetric("SEGMENTS_SEEN"), nullptr);
    EXPECT_TRUE(setUpCoverage(session, declared, nullptr, CentreLines{}, 90.0f, nullptr));
    EXPECT_TRUE(log.contains("no areas or centre lines"));
    session.start();
    for (const char* name : {"SEGMENTS_SEEN", "SEGMENT_PROGRESSION", "INTERSEGMENT_TIME", "MID_LUMEN"})
        EXPECT_NE(session.metrics().findMetric(name), nullptr) << name;
}
