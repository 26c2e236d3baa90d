// The segment inspection against the real walls of the staged demo airway: orifices seen along their own
// bronchus are clear, the left lung's orifices hide behind the main carina when looked for from the trachea, and
// a wall stands between segments of different lobes.
#include "DemoCoverage.h"

#include "assessment/VectorMath.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

using namespace zemora;

namespace {

const DemoCoverage& demo()
{
    static std::unique_ptr<DemoCoverage> coverage = loadDemoCoverage(ZEMORA_STAGE_DIR);
    return *coverage;
}

Vector3 startOf(const DemoCoverage& d, const std::string& branch)
{
    return d.lines.branches()[size_t(d.lines.find(branch))].start;
}

// Which of the standard order's segments a camera held still for a second would count as seen.
std::vector<std::string> seenFrom(const DemoCoverage& d, const CoverageDefinition& definition, Vector3 eye,
                                  Vector3 view, const SightLine* sight)
{
    SegmentCoverage coverage;
    coverage.configure(definition, d.targets, d.lines, 90.0f, sight);
    for (int i = 1; i <= 21; ++i)
        coverage.frame({i * 0.05, true, eye, eye, view});
    std::vector<std::string> seen;
    for (int i = 0; i < coverage.segmentCount(); ++i)
        if (coverage.visitRank(i) > 0)
            seen.push_back(coverage.targets()[size_t(i)].name);
    return seen;
}

}  // namespace

TEST(CoverageAirway, EveryOrificeIsClearFromItsOwnBronchus)
{
    const DemoCoverage& d = demo();
    ASSERT_TRUE(d.error.empty()) << d.error;
    ASSERT_EQ(d.targets.size(), 18u);
    const CoverageDefinition definition;
    for (const CoverageTarget& t : d.targets) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(t.valid);
        // From where the segment leaves its parent's axis, looking down its own axis.
        const Vector3 eye = startOf(d, t.name);
        EXPECT_FALSE(d.sight->blocked(eye, t.orifice));
        const std::vector<std::string> seen = seenFrom(d, definition, eye, t.axis, d.sight.get());
        EXPECT_NE(std::find(seen.begin(), seen.end(), t.name), seen.end());
    }
}

TEST(CoverageAirway, LeftOrificesHideBehindTheCarinaFromTheTrachea)
{
    const DemoCoverage& d = demo();
    ASSERT_TRUE(d.error.empty()) << d.error;
    // Everything in the cone counts except what the walls hide: any distance, any angle to the segment's axis.
    CoverageDefinition anyAngle;
    anyAngle.viewDistance = 500.0f;
    anyAngle.intoAngle = 90.0f;
    const CentreLineBranch& trachea = d.lines.branches()[size_t(d.lines.find("Trachea"))];
    const Vector3 down = normalised(trachea.end - trachea.start);
    const Vector3 eye = trachea.end - down * 20.0f;

    const std::vector<std::string> withoutWalls = seenFrom(d, anyAngle, eye, down, nullptr);
    const std::vector<std::string> withWalls = seenFrom(d, anyAngle, eye, down, d.sight.get());
    auto left = [](const std::vector<std::string>& names) {
        return std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == 'L'; });
    };
    EXPECT_GT(left(withoutWalls), 0) << "the left orifices lie in the camera's cone";
    EXPECT_EQ(left(withWalls), 0) << "but behind the carina and the left main bronchus's wall";
    EXPECT_LT(withWalls.size(), withoutWalls.size());
}

TEST(CoverageAirway, AWallStandsBetweenLobes)
{
    const DemoCoverage& d = demo();
    ASSERT_TRUE(d.error.empty()) << d.error;
    const Vector3 rb1 = startOf(d, "RB1");
    for (const char* other : {"RB10", "LB6", "LB1+2"}) {
        SCOPED_TRACE(other);
        const CoverageTarget& target =
            *std::find_if(d.targets.begin(), d.targets.end(), [&](const CoverageTarget& t) { return t.name == other; });
        EXPECT_TRUE(d.sight->blocked(rb1, target.orifice));
    }
}
