// The results pictures: the frontal projection of the bronchial tree, the segment marks read from the session's
// metrics, and the colours the segments picture is drawn in, read back from the PNG file.
#include "assessment/BronchialTreeProjection.h"
#include "assessment/MetricValues.h"
#include "assessment/SegmentCoverage.h"
#include "assessment/SessionPictures.h"
#include "ui/menus/SessionResultsDocument.h"
#include "platform/LogCapture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace zemora;

namespace {

// A trachea 100 long coming down the y axis, two main bronchi and one segment on each side.
CentreLines smallTree()
{
    // Only the trachea has its own start point; each other branch starts on its parent (an index
    // into this list), and a fraction of 1 puts that start at the parent's end.
    std::vector<PathSegment> path(5);
    const char* names[] = {"Trachea", "RightMain", "LeftMain", "RB1", "LB1+2"};
    for (int i = 0; i < 5; ++i) {
        path[size_t(i)].id = i + 1;
        path[size_t(i)].name = names[i];
    }
    // The trachea runs from y = 100 down to the origin, so the tree below it spans x from -40 to
    // 40 (80 wide) and y from 0 to -60 (60 high), the figures the projection test works from.
    path[0].hasStartPoint = true;
    path[0].start = {0, 100, 0};
    path[0].end = {0, 0, 0};
    path[1].parent = 0;
    path[1].parentFraction = 1.0f;
    path[1].end = {-30, -30, 0};
    path[2].parent = 0;
    path[2].parentFraction = 1.0f;
    path[2].end = {30, -30, 0};
    path[3].parent = 1;
    path[3].parentFraction = 1.0f;
    path[3].end = {-40, -60, 0};
    path[4].parent = 2;
    path[4].parentFraction = 1.0f;
    path[4].end = {40, -60, 0};
    return CentreLines::fromPath(path);
}

// Returns the first projected branch with the given name; the tests ask only for names that
// smallTree builds.
const ProjectedBranch& branch(const BronchialTreeProjection& p, const std::string& name)
{
    return *std::find_if(p.branches().begin(), p.branches().end(),
                         [&](const ProjectedBranch& b) { return b.name == name; });
}

// Pixels of exactly the colour in the PNG file.
int countColour(const std::string& path, const PictureColour& c)
{
    // The PNG is read back into a cairo image surface, whose pixels are 32-bit words with red in
    // bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int n = 0;
    // If the file could not be read the data pointer is null, so no rows are scanned and the count
    // is 0, after the check above has already failed.
    for (int y = 0; data && y < cairo_image_surface_get_height(s); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
            const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            // Alpha is ignored: a word 0xFF112233 matches a colour of red 0x11, green 0x22 and
            // blue 0x33 exactly, and any other shade does not count.
            n += ((p >> 16) & 0xFF) == c.r && ((p >> 8) & 0xFF) == c.g && (p & 0xFF) == c.b;
        }
    cairo_surface_destroy(s);
    return n;
}

std::string tempPath(const std::string& name)
{
    // The process id in the name keeps separate runs of the test binary from writing the same
    // file.
    return testing::TempDir() + "pictures_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace

TEST(BronchialTreeProjection, FrontalViewFitsTheTreeBelowTheTracheaIntoTheBox)
{
    const CentreLines lines = smallTree();
    // The box is 400 by 300 with a margin of 20, which leaves the 260 of height the scale below is
    // worked from.
    const BronchialTreeProjection p(lines, "Trachea", 400, 300, 20);
    ASSERT_EQ(p.branches().size(), 5u);
    const ProjectedBranch& right = branch(p, "RB1");
    const ProjectedBranch& left = branch(p, "LB1+2");
    EXPECT_LT(right.line.back().x, left.line.back().x) << "the patient's right on the viewer's left";
    EXPECT_GT(right.line.back().y, branch(p, "Trachea").line.back().y) << "the head at the top";
    EXPECT_EQ(branch(p, "Trachea").depth, 0);
    EXPECT_EQ(right.depth, 2);
    // The tree below the trachea (80 wide, 60 high) fills the height: 260 / 60 per unit, centred across.
    const float scale = 260.0f / 60.0f;
    EXPECT_NEAR(left.line.back().x - right.line.back().x, 80.0f * scale, 1e-3);
    // The lowest point, y = -60, lands on the bottom margin at 300 - 20 = 280, and the trachea's
    // end at y = 0 on the top margin at 20.
    EXPECT_NEAR(right.line.back().y, 280.0f, 1e-3);
    EXPECT_NEAR(branch(p, "Trachea").line.back().y, 20.0f, 1e-3);
    // Centred across: the two ends sit symmetrically about x = 200, 346.7 apart (80 × 260 / 60).
    EXPECT_NEAR(right.line.back().x + left.line.back().x, 400.0f, 1e-3);
    // The trachea's upper part lies above the box: it is cut at the top edge.
    EXPECT_NEAR(branch(p, "Trachea").line.front().y, 0.0f, 1e-3);
    // Labels go on past the branch's end.
    Point2 at;
    ASSERT_TRUE(p.labelPosition("RB1", at, 10.0f));
    // The label lies 10 past the branch's second point, along the unit direction from its first
    // point to its second.
    const float dx = right.line[1].x - right.line[0].x, dy = right.line[1].y - right.line[0].y;
    const float n = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(at.x, right.line[1].x + dx / n * 10.0f, 1e-3);
    EXPECT_NEAR(at.y, right.line[1].y + dy / n * 10.0f, 1e-3);
    // RB2 is not in the tree, so it has no label position, and a root name the tree lacks gives an
    // empty projection.
    EXPECT_FALSE(p.labelPosition("RB2", at, 10.0f));
    EXPECT_TRUE(BronchialTreeProjection(lines, "NoSuchBranch", 400, 300, 20).empty());
}

TEST(SessionPictures, SegmentsPictureShowsSeenAndMissedSegmentsInTheirColours)
{
    const CentreLines lines = smallTree();
    struct Case {
        const char* name;
        // A rank of 0 means the segment was never seen; 1 and up give the order in which segments
        // were first seen.
        std::vector<int> ranks;  // RB1, LB1+2
        bool anySeen, anyMissed;
    } cases[] = {
        {"one seen, one missed", {1, 0}, true, true},
        {"both seen", {2, 1}, true, false},
        {"none seen", {0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tempPath("segments.png");
        ASSERT_TRUE(drawCoveragePicture(lines, {{"RB1", "LB1+2"}, c.ranks}, path));
        // More than 100 pixels of the exact colour counts as segments drawn in it.
        EXPECT_EQ(countColour(path, kSeenColour) > 100, c.anySeen);
        EXPECT_EQ(countColour(path, kMissedColour) > 100, c.anyMissed);
        std::remove(path.c_str());
    }
    LogCapture log;
    // A folder that does not exist makes the write fail; the picture is reported as not drawn and
    // the failure is logged.
    EXPECT_FALSE(drawCoveragePicture(lines, {{"RB1"}, {1}}, "/nonexistent-folder/segments.png"));
    EXPECT_TRUE(log.contains("cannot be written"));
}

TEST(SessionPictures, MarksAndTraceComeFromTheRecordedMetrics)
{
    MetricsManager metrics;
    EXPECT_TRUE(drawSessionPictures(metrics, smallTree(), {"RB1", "LB1+2"}, "COL_SEV_NOBACK_SA", tempPath("x"))
                    .empty())
        << "a session without segment metrics has no pictures";

    Metric* seen = metrics.addMetric(true, true, "SEGMENTS_SEEN");
    Metric* depth = metrics.addMetric(true, true, "DIST_INSERT");
    Metric* pressure = metrics.addMetric(false, false, "COL_SEV_NOBACK_SA");
    // The values run from firstValueId as the seen count, the missed count, then one rank for each
    // segment of the order, so with the order RB1, LB1+2 the ranks sit at 2 and 3.
    std::vector<float> ranks(size_t(seen->endValueId() - seen->firstValueId()), 0.0f);
    ranks[0] = 1;  // seen
    ranks[1] = 1;  // missed
    ranks[3] = 1;  // LB1+2 (second in the order) first seen
    seen->addSample(1.0, ranks);
    // Each DIST_INSERT sample holds two values; the trace takes the second, the current insertion.
    depth->addSample(0.5, {10.0f, 40.0f});
    depth->addSample(1.0, {20.0f, 50.0f});
    depth->addSample(1.5, {30.0f, 60.0f});
    std::vector<float> severity(7, 0.0f);
    severity[4] = 0.7f;  // current
    pressure->addSample(1.0, severity);

    CoverageMarks marks;
    ASSERT_TRUE(coverageMarksOf(metrics, {"RB1", "LB1+2"}, marks));
    EXPECT_EQ(marks.ranks, (std::vector<int>{0, 1}));

    const SessionTrace trace = sessionTraceOf(metrics, "COL_SEV_NOBACK_SA");
    // The trace's times come from the depth samples, and the single pressure sample, taken at 1.0,
    // turns up at the matching second position.
    EXPECT_EQ(trace.times, (std::vector<double>{0.5, 1.0, 1.5}));
    EXPECT_EQ(trace.depth, (std::vector<float>{40.0f, 50.0f, 60.0f}));  // the current insertion, not the distance
    ASSERT_EQ(trace.pressure.size(), 3u);
    EXPECT_FLOAT_EQ(trace.pressure[1], 0.7f);

    const std::string stem = tempPath("session");
    const std::vector<SessionPicture> pictures =
        drawSessionPictures(metrics, smallTree(), {"RB1", "LB1+2"}, "COL_SEV_NOBACK_SA", stem);
    // The segments picture comes first and the trace second, each named from the stem with its own
    // suffix.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].path, stem + "_segments.png");
    EXPECT_EQ(pictures[1].path, stem + "_trace.png");
    EXPECT_GT(countColour(pictures[1].path, kDepthColour), 100);
    EXPECT_GT(countColour(pictures[1].path, kPressureColour), 100);
    for (const SessionPicture& p : pictures)
        std::remove(p.path.c_str());
}

TEST(SessionPictures, ResultsDocumentShowsEachPictureUnderItsHeading)
{
    SessionResult result;
    result.finalScore = 100;
    ComponentResult seen;
    seen.name = "Segments seen";
    seen.text = "18/18";
    seen.percent = 100;
    result.components.push_back(seen);
    ResultsHeader header{"Ann", "Course", "Lesson", "2026-12-13 10:00:00", {}};
    const std::string plain = sessionResultsDocument(header, result);
    // With no pictures in the header, no picture element is written.
    EXPECT_EQ(plain.find("class=\"picture\""), std::string::npos);

    // The first path holds a quote and angle brackets, to show they are escaped inside the src
    // attribute.
    header.pictures = {{"Segments inspected", "/tmp/a\"b<c>.png"}, {"Insertion depth", "/tmp/trace.png"}};
    const std::string doc = sessionResultsDocument(header, result);
    const size_t first = doc.find("<h2>Segments inspected</h2>");
    const size_t second = doc.find("<h2>Insertion depth</h2>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(doc.find("Final Score"), first) << "after the scoring";
    EXPECT_LT(first, second);
    // A path is text of the document's attribute: quotes and brackets cannot end it.
    EXPECT_NE(doc.find("src=\"/tmp/a&quot;b&lt;c&gt;.png\""), std::string::npos);
    EXPECT_NE(doc.find("src=\"/tmp/trace.png\""), std::string::npos);
}
