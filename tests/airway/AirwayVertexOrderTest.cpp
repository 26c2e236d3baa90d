// The order of the visual mesh's vertices: grouped along the centre line for the deformer's upload blocks, with
// the triangles, normals, texture coordinates and pose offsets following the vertices they belong to.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "AirwayField.h"
#include "AirwayPoses.h"
#include "GeneratedAirway.h"

namespace zemora::airway::test {
namespace {

constexpr std::size_t kBlock = 1024;  // vertices per upload block of the deformer

using Corner = std::array<float, 3>;

Corner cornerOf(const Eigen::Vector3f& p)
{
    return {p.x(), p.y(), p.z()};
}

const ModelMesh& visualModel()
{
    static const ModelMesh model =
        buildModelMesh(generatedAirway().mResult.mVisual, generatedAirway().mResult.mTree, true);
    return model;
}

TEST(AirwayVertexOrder, LocalDentsTouchFewUploadBlocks)
{
    // A dent: the 1000 vertices nearest to a wall vertex, as a pressing tube would move them.
    std::vector<std::size_t> blocksTouched;
    for (const SubMeshData& sub : visualModel().mSubMeshes) {
        ASSERT_GT(sub.mPositions.size(), 10 * kBlock) << sub.mName;
        for (std::size_t seed = 17; seed < sub.mPositions.size(); seed += sub.mPositions.size() / 40) {
            std::vector<std::pair<float, std::uint32_t>> byDistance;
            for (std::uint32_t v = 0; v < sub.mPositions.size(); ++v)
                byDistance.emplace_back((sub.mPositions[v] - sub.mPositions[seed]).squaredNorm(), v);
            std::nth_element(byDistance.begin(), byDistance.begin() + 1000, byDistance.end());
            std::set<std::size_t> blocks;
            for (std::size_t i = 0; i < 1000; ++i)
                blocks.insert(byDistance[i].second / kBlock);
            blocksTouched.push_back(blocks.size());
        }
    }
    std::sort(blocksTouched.begin(), blocksTouched.end());
    const std::size_t median = blocksTouched[blocksTouched.size() / 2];
    const std::size_t ninetieth = blocksTouched[blocksTouched.size() * 9 / 10];
    std::printf("dent of 1000 vertices: median %zu, 90th percentile %zu, largest %zu upload blocks\n", median,
                ninetieth, blocksTouched.back());
    // A round patch as large as a block overlaps about four blocks of any fixed tiling; in the narrower branches a
    // dent wraps the whole ring and touches two.
    EXPECT_LE(median, 4u);
    EXPECT_LE(ninetieth, 6u);
}

TEST(AirwayVertexOrder, TrianglesNormalsTexturesAndPosesFollowTheirVertices)
{
    const GeneratedAirway& airway = generatedAirway();
    const SurfaceMesh& wall = airway.mResult.mVisual;
    const AirwayTree& tree = airway.mResult.mTree;
    // The wall's triangles by their corner positions in winding order, starting at the smallest corner.
    auto key = [](Corner a, Corner b, Corner c) {
        while (!(a <= b && a <= c)) {
            std::swap(a, b);
            std::swap(b, c);
        }
        return std::array<Corner, 3>{a, b, c};
    };
    std::set<std::array<Corner, 3>> wallTriangles;
    std::map<Corner, Eigen::Vector3f> wallNormals;
    for (std::size_t i = 0; i < wall.mIndices.size(); i += 3)
        wallTriangles.insert(key(cornerOf(wall.mPositions[wall.mIndices[i]]),
                                 cornerOf(wall.mPositions[wall.mIndices[i + 1]]),
                                 cornerOf(wall.mPositions[wall.mIndices[i + 2]])));
    for (std::size_t v = 0; v < wall.mPositions.size(); ++v)
        wallNormals[cornerOf(wall.mPositions[v])] = wall.mNormals[v];

    std::size_t triangles = 0;
    for (const SubMeshData& sub : visualModel().mSubMeshes) {
        for (std::size_t i = 0; i < sub.mIndices.size(); i += 3, ++triangles)
            ASSERT_TRUE(wallTriangles.count(key(cornerOf(sub.mPositions[sub.mIndices[i]]),
                                                cornerOf(sub.mPositions[sub.mIndices[i + 1]]),
                                                cornerOf(sub.mPositions[sub.mIndices[i + 2]]))))
                << sub.mName << " triangle " << i / 3 << " is not a wall triangle";
        for (std::size_t v = 0; v < sub.mPositions.size(); v += 97) {
            const Eigen::Vector3f& p = sub.mPositions[v];
            ASSERT_TRUE(sub.mNormals[v].isApprox(wallNormals.at(cornerOf(p)))) << sub.mName << " vertex " << v;
            const Branch& nearest = nearestBranch(tree, p);
            EXPECT_TRUE(sub.mTexCoords[v].isApprox(airwayTexCoord(tree, nearest, p))) << sub.mName << " vertex " << v;
            const auto offsets = poseOffsets(tree, nearest, p.cast<double>(), sub.mNormals[v].cast<double>());
            for (int c = 0; c < PoseChannelCount; ++c)
                EXPECT_LT((sub.mPoseOffsets[c][v] - offsets[c].cast<float>()).norm(), 1e-4f)
                    << sub.mName << " vertex " << v << " channel " << c;
        }
    }
    EXPECT_EQ(triangles, wall.triangleCount());
}

TEST(AirwayVertexOrder, TextureSeamsAreMarkedOnTheVerticesAroundThem)
{
    // Around a branch, u changes by far less than 0.3 over one triangle; a triangle whose corners differ by more
    // takes them from two branches, or lies where u turns around an axis, and the shader must fade the colour
    // map there. Checked below the larynx, where the scope meets the divisions: the pharynx's wide, flat walls
    // are meshed with triangles large enough to span that much of u on their own.
    std::size_t seamTriangles = 0, vertices = 0, clear = 0;
    for (const SubMeshData& sub : visualModel().mSubMeshes) {
        ASSERT_EQ(sub.mSeams.size(), sub.mPositions.size()) << sub.mName;
        for (std::size_t i = 0; i < sub.mIndices.size() && sub.mName != "Pharynx"; i += 3) {
            const std::uint32_t a = sub.mIndices[i], b = sub.mIndices[i + 1], c = sub.mIndices[i + 2];
            const float low = std::min({sub.mTexCoords[a].x(), sub.mTexCoords[b].x(), sub.mTexCoords[c].x()});
            const float high = std::max({sub.mTexCoords[a].x(), sub.mTexCoords[b].x(), sub.mTexCoords[c].x()});
            if (high - low <= 0.3f)
                continue;
            ++seamTriangles;
            for (std::uint32_t v : {a, b, c})
                EXPECT_GE(sub.mSeams[v], 0.4f) << sub.mName << " vertex " << v << " of a triangle across a seam";
        }
        for (float seam : sub.mSeams) {
            EXPECT_GE(seam, 0.0f);
            EXPECT_LE(seam, 1.0f);
            ++vertices;
            clear += seam == 0.0f ? 1 : 0;
        }
    }
    EXPECT_GT(seamTriangles, 100u) << "the divisions have seams to mark";
    EXPECT_GT(clear, vertices / 2) << "most of the wall shows the colour map in full";
}

TEST(AirwayVertexOrder, TheVocalFoldsAreMarkedAndNothingElse)
{
    const AirwayTree& tree = generatedAirway().mResult.mTree;
    std::vector<const CutSpec*> folds;
    for (const CutSpec& cut : tree.mCuts)
        if (isVocalFold(cut))
            folds.push_back(&cut);
    ASSERT_EQ(folds.size(), 2u);
    std::size_t left = 0, right = 0;
    for (const SubMeshData& sub : visualModel().mSubMeshes) {
        ASSERT_EQ(sub.mFolds.size(), sub.mPositions.size()) << sub.mName;
        for (std::size_t v = 0; v < sub.mPositions.size(); ++v) {
            if (sub.mFolds[v] == 0.0f)
                continue;
            const Eigen::Vector3d p = sub.mPositions[v].cast<double>();
            double away = std::numeric_limits<double>::max();
            for (const CutSpec* fold : folds)
                away = std::min(away, std::abs(cutDistance(*fold, p)));
            EXPECT_LT(away, 1.3) << sub.mName << " vertex " << v << " is marked as vocal fold";
            if (sub.mFolds[v] == 1.0f)
                ++(p.x() > 0 ? left : right);
        }
    }
    // x points to the patient's left.
    EXPECT_GT(left, 100u) << "the left fold's surface";
    EXPECT_GT(right, 100u) << "the right fold's surface";
}

TEST(AirwayVertexOrder, TheTracheasLiningBeginsUnderTheVocalFolds)
{
    // The folds' lower faces; the larynx runs down the y axis.
    double foldsLow = std::numeric_limits<double>::max();
    for (const CutSpec& cut : generatedAirway().mResult.mTree.mCuts)
        if (isVocalFold(cut))
            foldsLow = std::min(foldsLow, cut.mCentre.y() - cut.mHalfSize.y());
    ASSERT_LT(foldsLow, 1e9);
    double pharynxLowest = std::numeric_limits<double>::max(), tracheaHighest = -pharynxLowest;
    for (const SubMeshData& sub : visualModel().mSubMeshes)
        for (const Eigen::Vector3f& p : sub.mPositions) {
            if (sub.mName == "Pharynx")
                pharynxLowest = std::min(pharynxLowest, static_cast<double>(p.y()));
            if (sub.mName == "Trachea")
                tracheaHighest = std::max(tracheaHighest, static_cast<double>(p.y()));
        }
    // Triangles share their corners across the boundary, so each side reaches a triangle beyond it.
    EXPECT_GT(pharynxLowest, foldsLow - 1.5);
    EXPECT_LT(tracheaHighest, foldsLow + 1.5);
    EXPECT_GT(tracheaHighest, foldsLow - 1.5) << "the subglottic larynx is lined like the trachea";
}

}  // namespace
}  // namespace zemora::airway::test
