#include "ModelMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "AirwayField.h"
#include "AirwayPoses.h"

namespace zemora::airway {

namespace {

constexpr float kDepthPerTexture = 400.0f;

int subMeshOf(Region region)
{
    return static_cast<int>(region);
}

// Position of each branch in a depth-first walk of the tree: a branch's descendants follow it directly.
std::vector<int> depthFirstRanks(const AirwayTree& tree)
{
    std::vector<int> rank(tree.mBranches.size(), 0);
    int next = 0;
    auto walk = [&](int id, auto&& self) -> void {
        rank[id] = next++;
        for (const Branch& b : tree.mBranches)
            if (b.mParent == id)
                self(b.mId, self);
    };
    for (const Branch& b : tree.mBranches)
        if (b.mParent < 0)
            walk(b.mId, walk);
    return rank;
}

// Orders a sub-mesh's vertices along the centre line, branch after branch in depth-first order and along each
// branch from its start, so that a local dent of the wall touches few of the deformer's 1024-vertex upload
// blocks. `branchOf[v]` and `depthOf[v]` give each vertex's nearest branch rank and its depth along it.
void orderAlongCentreLine(SubMeshData& sub, const std::vector<int>& branchOf, const std::vector<float>& depthOf)
{
    std::vector<std::uint32_t> order(sub.mPositions.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return branchOf[a] != branchOf[b] ? branchOf[a] < branchOf[b] : depthOf[a] < depthOf[b];
    });
    auto permute = [&](auto& values) {
        if (values.empty())
            return;
        auto old = values;
        for (std::size_t i = 0; i < order.size(); ++i)
            values[i] = old[order[i]];
    };
    permute(sub.mPositions);
    permute(sub.mNormals);
    permute(sub.mTexCoords);
    permute(sub.mSeams);
    permute(sub.mFolds);
    for (auto& offsets : sub.mPoseOffsets)
        permute(offsets);
    std::vector<std::uint32_t> newIndex(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        newIndex[order[i]] = static_cast<std::uint32_t>(i);
    for (std::uint32_t& index : sub.mIndices)
        index = newIndex[index];
}

// The offset of q from the branch's axis, across the axis.
Eigen::Vector3d radialOffset(const Branch& b, const Eigen::Vector3d& q)
{
    const Eigen::Vector3d d = b.direction();
    const Eigen::Vector3d radial = q - b.pointAt(b.parameterOf(q));
    return radial - d * radial.dot(d);
}

}  // namespace

const std::array<std::string, 3>& subMeshNames()
{
    static const std::array<std::string, 3> names = {"Pharynx", "Trachea", "Bronchi"};
    return names;
}

NearestBranches nearestBranches(const AirwayTree& tree, const Eigen::Vector3f& p)
{
    const Eigen::Vector3d q = p.cast<double>();
    NearestBranches found{&tree.mBranches.front(), std::numeric_limits<double>::max()};
    double nearest = std::numeric_limits<double>::max(), second = nearest;
    for (const Branch& b : tree.mBranches) {
        const double d = tubeDistance(b, q);
        if (d < nearest) {
            second = nearest;
            nearest = d;
            found.mNearest = &b;
        } else if (d < second) {
            second = d;
        }
    }
    found.mGap = second - nearest;
    return found;
}

const Branch& nearestBranch(const AirwayTree& tree, const Eigen::Vector3f& p)
{
    return *nearestBranches(tree, p).mNearest;
}

float seamCloseness(const NearestBranches& branches, const Eigen::Vector3f& p)
{
    const double betweenBranches = 1.0 - branches.mGap / kSeamWidth;
    // u is the angle around the branch's axis, so it turns through everything near the axis: at the poles of
    // closed ends and on tissue standing into the lumen (the epiglottis, the vocal folds).
    const double fromAxis = radialOffset(*branches.mNearest, p.cast<double>()).norm();
    const double nearAxis = (kPoleRadius - fromAxis) / (kPoleRadius - 0.5);
    return static_cast<float>(std::clamp(std::max(betweenBranches, nearAxis), 0.0, 1.0));
}

bool isVocalFold(const CutSpec& cut)
{
    static const std::string kFold = "VocalFold";
    return cut.mName.size() >= kFold.size() &&
           cut.mName.compare(cut.mName.size() - kFold.size(), kFold.size(), kFold) == 0;
}

float vocalFoldCloseness(const AirwayTree& tree, const Eigen::Vector3f& p)
{
    double closeness = 0.0;
    for (const CutSpec& cut : tree.mCuts) {
        if (!isVocalFold(cut))
            continue;
        // The wall there is the cut's surface, pulled in by up to a quarter of its blend.
        const Eigen::Vector3d q = p.cast<double>();
        const double away = std::abs(cutDistance(cut, q));
        // Only the free edge is pale: the band within 2 mm of the fold's face towards the midline, fading over
        // the next millimetre; the rest of the fold is mucosa like the larynx around it.
        const Eigen::Vector3d u = cut.mAxisU.normalized();
        const Eigen::Vector3d w = u.cross(cut.mAxisV).normalized();
        const double towardsMidline = (cut.mCentre + w).x() * (cut.mCentre + w).x() < cut.mCentre.x() * cut.mCentre.x()
                                          ? 1.0
                                          : -1.0;
        const double fromEdge = cut.mHalfSize.z() - towardsMidline * (q - cut.mCentre).dot(w);
        const double onSurface = std::clamp(1.0 - (away - 0.3) / 1.0, 0.0, 1.0);
        const double nearEdge = std::clamp(1.0 - (fromEdge - 2.0) / 1.0, 0.0, 1.0);
        closeness = std::max(closeness, onSurface * nearEdge);
    }
    return static_cast<float>(closeness);
}

Eigen::Vector2f airwayTexCoord(const AirwayTree& tree, const Branch& b, const Eigen::Vector3f& p)
{
    const Eigen::Vector3d q = p.cast<double>();
    const double t = b.parameterOf(q);
    const Eigen::Vector3d d = b.direction();
    const Eigen::Vector3d radial = radialOffset(b, q);
    Eigen::Vector3d front = Eigen::Vector3d::UnitZ() - d * d.z();
    if (front.norm() < 1e-3)
        front = Eigen::Vector3d::UnitY() - d * d.y();
    const double facing = radial.norm() > 1e-9 ? radial.normalized().dot(front.normalized()) : 0.0;
    const double depth = b.mStartDepth + b.length() * t;
    // Linear in the angle from the front, so surface detail keeps its proportions all the way round.
    const double fromFront = std::acos(std::clamp(facing, -1.0, 1.0)) / M_PI;
    return Eigen::Vector2f(static_cast<float>(1.0 - fromFront), static_cast<float>(depth) / kDepthPerTexture);
}

ModelMesh buildModelMesh(const SurfaceMesh& wall, const AirwayTree& tree, bool withPoses)
{
    const std::size_t vertexCount = wall.mPositions.size();
    std::vector<const Branch*> nearest(vertexCount);
    std::vector<float> seams(vertexCount), folds(vertexCount);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        const NearestBranches branches = nearestBranches(tree, wall.mPositions[v]);
        nearest[v] = branches.mNearest;
        seams[v] = seamCloseness(branches, wall.mPositions[v]);
        folds[v] = vocalFoldCloseness(tree, wall.mPositions[v]);
    }

    ModelMesh model;
    model.mSubMeshes.resize(subMeshNames().size());
    std::vector<std::vector<std::uint32_t>> remap(model.mSubMeshes.size(),
                                                  std::vector<std::uint32_t>(vertexCount, UINT32_MAX));
    const std::vector<int> ranks = depthFirstRanks(tree);
    std::vector<std::vector<int>> branchOf(model.mSubMeshes.size());
    std::vector<std::vector<float>> depthOf(model.mSubMeshes.size());
    for (std::size_t i = 0; i < model.mSubMeshes.size(); ++i)
        model.mSubMeshes[i].mName = subMeshNames()[i];

    const Branch* larynx = tree.find("Larynx");
    double foldsAt = 1.0;  // parameter along the larynx of the vocal folds' lower faces
    for (const CutSpec& cut : tree.mCuts)
        if (larynx && isVocalFold(cut))
            foldsAt = std::min(foldsAt, larynx->parameterOf(cut.mCentre - cut.mAxisV.normalized() * cut.mHalfSize.y()));
    for (std::size_t t = 0; t < wall.triangleCount(); ++t) {
        const std::uint32_t* corner = &wall.mIndices[3 * t];
        const Eigen::Vector3f centre =
            (wall.mPositions[corner[0]] + wall.mPositions[corner[1]] + wall.mPositions[corner[2]]) / 3.0f;
        const Branch& owner = nearestBranch(tree, centre);
        // Below the vocal folds the larynx is lined like the trachea: the material changes where the folds'
        // pale edges and shadowed undersides hide the boundary, not in the open subglottic tube.
        const bool subglottic = &owner == larynx && owner.parameterOf(centre.cast<double>()) > foldsAt;
        const int s = subMeshOf(subglottic ? Region::Trachea : owner.mRegion);
        SubMeshData& sub = model.mSubMeshes[s];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = corner[k];
            std::uint32_t& local = remap[s][v];
            if (local == UINT32_MAX) {
                local = static_cast<std::uint32_t>(sub.mPositions.size());
                sub.mPositions.push_back(wall.mPositions[v]);
                sub.mNormals.push_back(wall.mNormals[v]);
                sub.mTexCoords.push_back(airwayTexCoord(tree, *nearest[v], wall.mPositions[v]));
                sub.mSeams.push_back(seams[v]);
                sub.mFolds.push_back(folds[v]);
                branchOf[s].push_back(ranks[nearest[v]->mId]);
                depthOf[s].push_back(static_cast<float>(nearest[v]->parameterOf(wall.mPositions[v].cast<double>()) *
                                                        nearest[v]->length()));
                if (withPoses) {
                    const auto offsets =
                        poseOffsets(tree, *nearest[v], wall.mPositions[v].cast<double>(), wall.mNormals[v].cast<double>());
                    for (int c = 0; c < PoseChannelCount; ++c)
                        sub.mPoseOffsets[c].push_back(offsets[c].cast<float>());
                }
            }
            sub.mIndices.push_back(local);
        }
    }
    for (std::size_t s = 0; s < model.mSubMeshes.size(); ++s)
        orderAlongCentreLine(model.mSubMeshes[s], branchOf[s], depthOf[s]);
    return model;
}

}  // namespace zemora::airway
