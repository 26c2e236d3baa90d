/*
 * Tests the airway parameter text format and what is built from it. Parsing fills AirwayParameters
 * from each statement kind, and malformed lines are rejected with their line number in the error.
 * buildAirwayTree lays branches out from their parents, and buildAirway refuses voxel grids it
 * cannot afford. Every tree or generator test first requires the text to parse, so a failure there
 * points at the parser rather than the builder.
 */
#include <gtest/gtest.h>

#include "AirwayGenerator.h"
#include "AirwayParameters.h"
#include "AirwayTree.h"

namespace zemora::airway {
namespace {

// One statement of each keyword. Mouth starts at an absolute point written "@x,y,z", Trachea hangs
// from Mouth, and RB1 hangs from Trachea halfway along, written "Trachea:0.5". The trailing "# a
// comment" must be ignored, and key=value words after the area are options.
const char* const kMinimal =
    "set voxel_size 0.5\n"
    "branch Mouth @0,0,10 20 10 10 0 0 -1 upper -   # a comment\n"
    "branch Trachea Mouth 40 8 8 0 -1 0 trachea - lateral=1.1 other=0.9\n"
    "branch RB1 Trachea:0.5 10 4 4 -1 0 0 segment RB1 blend=0.8\n"
    "cut Fold 0 -5 0 1 0 0 0 1 0 2 2 2 0.5 1\n"
    "entry Mouth Mouth\n"
    "sphere Carina Trachea:0.9 3\n";

TEST(AirwayParameters, ReadsEveryStatement)
{
    AirwayParameters p;
    std::string error;
    // ASSERT stops the test here, so the indexing below never runs on an empty list; the parser's
    // message is printed on failure.
    ASSERT_TRUE(parseAirwayParameters(kMinimal, p, error)) << error;
    EXPECT_DOUBLE_EQ(p.value("voxel_size", 0), 0.5);
    // A name never set falls back to the given default.
    EXPECT_DOUBLE_EQ(p.value("missing", 7), 7);
    ASSERT_EQ(p.mBranches.size(), 3u);
    EXPECT_EQ(p.mBranches[0].mStart, Eigen::Vector3d(0, 0, 10));
    EXPECT_EQ(p.mBranches[1].mParent, "Mouth");
    EXPECT_DOUBLE_EQ(p.mBranches[1].mLateralScale, 1.1);
    EXPECT_DOUBLE_EQ(p.mBranches[2].mParentFraction, 0.5);
    EXPECT_EQ(p.mBranches[2].mArea, "RB1");
    // Trachea's area word is "-", which must leave the area empty, while RB1's "RB1" is kept.
    EXPECT_TRUE(p.mBranches[1].mArea.empty());
    // RB1's direction is written as -1 0 0; the stored direction must be of unit length.
    EXPECT_NEAR(p.mBranches[2].mDirection.norm(), 1.0, 1e-12);
    ASSERT_EQ(p.mCuts.size(), 1u);
    ASSERT_EQ(p.mEntries.size(), 1u);
    ASSERT_EQ(p.mSpheres.size(), 1u);
    EXPECT_EQ(p.mSpheres[0].mBranch, "Trachea");
}

TEST(AirwayParameters, RejectsMalformedStatementsNamingTheLine)
{
    const std::string head = "branch Mouth @0,0,10 20 10 10 0 0 -1 upper -\nentry Mouth Mouth\n";
    const struct {
        const char* mLine;
        const char* mWhy;
    } cases[] = {
        {"set voxel_size abc", "value not a number"},
        {"set voxel_size 1 2", "trailing word"},
        {"set voxel_size nan", "value not finite"},
        {"branch X Nowhere 10 4 4 0 -1 0 bronchus -", "unknown parent"},
        {"branch Mouth Mouth 10 4 4 0 -1 0 bronchus -", "duplicate name"},
        {"branch X Mouth 10 4 4 0 0 0 bronchus -", "zero direction"},
        {"branch X Mouth -10 4 4 0 -1 0 bronchus -", "negative length"},
        {"branch X Mouth 10 4 4 0 -1 0 lung -", "unknown region"},
        {"branch X Mouth:1.5 10 4 4 0 -1 0 bronchus -", "fraction above 1"},
        {"branch X Mouth 10 4 4 0 -1 0 bronchus - wide=2", "unknown option"},
        {"branch X Mouth 5000 4 4 0 -1 0 bronchus -", "length beyond any airway"},
        {"branch X Mouth 10 400 4 0 -1 0 bronchus -", "diameter beyond any airway"},
        {"branch X @1e9,0,0 10 4 4 0 -1 0 bronchus -", "start far outside the body"},
        {"branch X @1,2 10 4 4 0 -1 0 bronchus -", "start with two coordinates"},
        {"cut C 0 0 0 1 0 0 1 0 0 2 2 2 0.5 1", "parallel axes"},
        {"cut C 0 0 0 1 0 0 0 1 0 2 2 2 3 1", "rounding larger than the box"},
        {"cut C 0 0 0 1 0 0 0 1 0 2 2 900 0.5 1", "cut larger than any airway"},
        {"sphere A Nowhere:0.5 3", "sphere on an unknown branch"},
        {"sphere A Mouth 3", "sphere without a fraction"},
        {"entry Nose Missing", "entry without its branch"},
        {"bogus statement", "unknown keyword"},
    };
    for (const auto& c : cases) {
        AirwayParameters p;
        std::string error;
        EXPECT_FALSE(parseAirwayParameters(head + c.mLine + "\n", p, error)) << c.mWhy;
        // The error must name the offending line, not just refuse the file.
        EXPECT_NE(error.find("line 3"), std::string::npos) << c.mWhy << ": " << error;
    }
}

TEST(AirwayParameters, RejectsFilesWithoutBranchesOrEntries)
{
    AirwayParameters p;
    std::string error;
    // A file with no branch fails, and a branch with no entry fails too.
    EXPECT_FALSE(parseAirwayParameters("set voxel_size 0.3\n", p, error));
    EXPECT_FALSE(parseAirwayParameters("branch Mouth @0,0,10 20 10 10 0 0 -1 upper -\n", p, error));
    EXPECT_FALSE(loadAirwayParameters("/nonexistent/airway.txt", p, error));
    // The same error string is reused, so this checks the message left by the failed load.
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(AirwayTree, LaysOutBranchesFromTheirParents)
{
    AirwayParameters p;
    std::string error;
    ASSERT_TRUE(parseAirwayParameters(kMinimal, p, error)) << error;
    const AirwayTree tree = buildAirwayTree(p, 1);
    const Branch* trachea = tree.find("Trachea");
    const Branch* rb1 = tree.find("RB1");
    ASSERT_TRUE(trachea && rb1);
    // Trachea begins at Mouth's end: (0,0,10) plus 20 along (0,0,-1) gives (0,0,-10).
    EXPECT_TRUE(trachea->mStart.isApprox(Eigen::Vector3d(0, 0, -10)));
    EXPECT_TRUE(rb1->mStart.isApprox(trachea->pointAt(0.5)));
    // Depth is Mouth's length 20 plus half of Trachea's 40, since RB1 leaves at fraction 0.5.
    EXPECT_DOUBLE_EQ(rb1->mStartDepth, 20 + 20);
    // A segmental branch gets two stubs at its end.
    ASSERT_TRUE(tree.find("RB1a") && tree.find("RB1b"));
    EXPECT_TRUE(tree.find("RB1a")->mStart.isApprox(rb1->mEnd));
    // Ids follow declaration order, so the path from the root runs Mouth 0, Trachea 1, RB1 2, then
    // the stub.
    EXPECT_EQ(tree.pathTo(tree.find("RB1a")->mId), (std::vector<int>{0, 1, 2, tree.find("RB1a")->mId}));
    EXPECT_TRUE(tree.mSpheres[0].mCentre.isApprox(trachea->pointAt(0.9)));
    ASSERT_EQ(tree.mEntries.size(), 1u);
    // The entry's inward direction is Mouth's direction (0,0,-1).
    EXPECT_TRUE(tree.mEntries[0].mInward.isApprox(Eigen::Vector3d(0, 0, -1)));
}

TEST(AirwayTree, SeedVariesOnlyTheBronchi)
{
    AirwayParameters p;
    std::string error;
    ASSERT_TRUE(parseAirwayParameters(kMinimal, p, error)) << error;
    // Two trees with the same seed and one with another seed.
    const AirwayTree a = buildAirwayTree(p, 1), again = buildAirwayTree(p, 1), other = buildAirwayTree(p, 2);
    EXPECT_TRUE(a.find("RB1a")->mEnd.isApprox(again.find("RB1a")->mEnd));
    EXPECT_FALSE(a.find("RB1a")->mEnd.isApprox(other.find("RB1a")->mEnd));
    // The trachea is laid out the same whatever the seed.
    EXPECT_TRUE(a.find("Trachea")->mEnd.isApprox(other.find("Trachea")->mEnd));
}

TEST(AirwayGenerator, RefusesGridsItCannotAfford)
{
    const struct {
        const char* mText;
        const char* mMessage;
    } cases[] = {
        {"set voxel_size 0.01\nbranch M @0,0,0 20 10 10 0 0 -1 upper -\nentry M M\n", "voxel_size"},
        {"set voxel_size 2.5\nbranch M @0,0,0 20 10 10 0 0 -1 upper -\nentry M M\n", "voxel_size"},
        {"set voxel_size 0.05\nbranch M @0,0,0 500 100 100 0 0 -1 upper - lateral=5\nentry M M\n", "too large"},
    };
    for (const auto& c : cases) {
        AirwayParameters p;
        std::string error;
        // Each text parses, so the refusal must come from buildAirway and its message must name
        // the cause.
        ASSERT_TRUE(parseAirwayParameters(c.mText, p, error)) << error;
        GeneratorResult result;
        EXPECT_FALSE(buildAirway(p, 1, result, error)) << c.mText;
        EXPECT_NE(error.find(c.mMessage), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zemora::airway
