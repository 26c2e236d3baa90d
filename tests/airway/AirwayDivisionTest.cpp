// How the tubes meet where a branch divides, on a small symmetric tree: only a shallow cap past a dividing
// branch's end, flat starts reaching back inside the parent, round caps kept at the closed ends.
#include <gtest/gtest.h>

#include "AirwayField.h"
#include "AirwayTree.h"

namespace zemora::airway::test {
namespace {

// A root in the upper airway, a stem below it that divides into two branches 30 degrees either side of its axis,
// and a segment (with its two stubs) on the right branch. No jitter, so the layout is exact.
AirwayTree smallTree()
{
    const char* text = "set length_jitter 0\n"
                       "set angle_jitter_degrees 0\n"
                       "branch Root @0,0,0 30 10 10 0 -1 0 upper -\n"
                       "branch Stem Root 30 10 10 0 -1 0 bronchus -\n"
                       "branch Right Stem 20 8 8 -0.57735 -1 0 bronchus -\n"
                       "branch Left Stem 20 8 8 0.57735 -1 0 bronchus -\n"
                       "branch Segment Right 8 5 5 -0.57735 -1 0 segment -\n"
                       "entry E Root\n";
    AirwayParameters parameters;
    std::string error;
    EXPECT_TRUE(parseAirwayParameters(text, parameters, error)) << error;
    return buildAirwayTree(parameters, 1);
}

double lumen(const AirwayTree& tree, const Eigen::Vector3d& p)
{
    double nearest = 1e9;
    for (const Branch& b : tree.mBranches)
        nearest = std::min(nearest, tubeDistance(b, p));
    return nearest;
}

TEST(AirwayDivision, DividingBranchesEndShallowAndBranchesBelowStartFlat)
{
    const AirwayTree tree = smallTree();
    const struct {
        const char* mName;
        bool mFlatStart, mShallowEnd;
    } cases[] = {
        {"Root", false, false},  // the upper airway keeps its caps
        {"Stem", false, true},   {"Right", true, true}, {"Left", true, false},
        {"Segment", true, true}, {"Segmenta", true, false}, {"Segmentb", true, false},
    };
    for (const auto& c : cases) {
        const Branch* b = tree.find(c.mName);
        ASSERT_NE(b, nullptr) << c.mName;
        EXPECT_EQ(b->mFlatStart, c.mFlatStart) << c.mName;
        EXPECT_EQ(b->mShallowEnd, c.mShallowEnd) << c.mName;
    }
}

TEST(AirwayDivision, OnlyAShallowCapPastADividingEndButClosedEndsStayRound)
{
    const AirwayTree tree = smallTree();
    const Branch& stem = *tree.find("Stem");
    const Branch& stub = *tree.find("Segmenta");
    // Nine tenths of a radius past the end on the axis: a round cap would still be lumen there.
    EXPECT_GT(tubeDistance(stem, stem.mEnd + stem.direction() * 0.9 * stem.mEndRadius), 0.0);
    EXPECT_LT(tubeDistance(stub, stub.mEnd + stub.direction() * 0.9 * stub.mEndRadius), 0.0);
    // Just past the end the lumen closes gently instead of stopping at a step.
    EXPECT_LT(tubeDistance(stem, stem.mEnd + stem.direction() * 0.3), 0.0);
}

TEST(AirwayDivision, BranchesBelowReachBackInsideTheirParent)
{
    const AirwayTree tree = smallTree();
    const Branch& stem = *tree.find("Stem");
    for (const char* name : {"Right", "Left"}) {
        const Branch& b = *tree.find(name);
        EXPECT_GT(b.mReachBack, 1.0) << name;
        // The rim of the flat start lies inside the stem's lumen, so it never shows as a lip.
        const Eigen::Vector3d start = b.mStart - b.direction() * b.mReachBack;
        const Eigen::Vector3d u = b.direction().unitOrthogonal(), v = b.direction().cross(u);
        for (int k = 0; k < 16; ++k) {
            const double angle = k * M_PI / 8.0;
            const Eigen::Vector3d rim = start + (u * std::cos(angle) + v * std::sin(angle)) * b.mStartRadius;
            EXPECT_LT(tubeDistance(stem, rim), 0.3) << name << " at " << rim.transpose();
        }
        // Behind its flat start the branch itself is not lumen.
        EXPECT_GT(tubeDistance(b, start - b.direction() * 0.5), 0.0) << name;
    }
}

TEST(AirwayDivision, RidgeFormsWhereTheInnerWallsMeet)
{
    const AirwayTree tree = smallTree();
    const Branch& stem = *tree.find("Stem");
    const Branch& right = *tree.find("Right");
    const Branch& left = *tree.find("Left");
    // The inner walls (radius 4, 30 degrees off the stem's axis) meet 8 mm below the division.
    const struct {
        double mBelow;
        bool mTissueOnStemAxis;
    } cases[] = {{1.0, false}, {5.0, false}, {10.0, true}, {14.0, true}};
    for (const auto& c : cases) {
        const Eigen::Vector3d onAxis = stem.mEnd + stem.direction() * c.mBelow;
        EXPECT_EQ(lumen(tree, onAxis) > 0.0, c.mTissueOnStemAxis) << c.mBelow << " mm below";
        for (const Branch* b : {&right, &left})
            EXPECT_LT(lumen(tree, b->mStart + b->direction() * (c.mBelow / std::cos(M_PI / 6.0))), -3.0)
                << b->mName << " " << c.mBelow << " mm below";
    }
}

}  // namespace
}  // namespace zemora::airway::test
