// The airway wall split into one sub-mesh per tissue, with texture coordinates and the three pose channels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "SurfaceMesh.h"

namespace zemora::airway {

// Pose channels in the order the physiology weights them.
enum PoseChannel { Heartbeat = 0, Breathing = 1, Swallowing = 2, PoseChannelCount = 3 };

struct SubMeshData {
    std::string mName;      // sub-mesh name, also the short material name
    std::vector<Eigen::Vector3f> mPositions;
    std::vector<Eigen::Vector3f> mNormals;
    std::vector<Eigen::Vector2f> mTexCoords;
    // How near a vertex lies to a seam of the texture coordinates, where the wall passes from one branch's to
    // another's, or to a branch's axis, where u turns through all its values: 1 there, falling to 0 within a
    // millimetre and a half. The tissue shader fades the colour map towards its mean there, so the vessels
    // neither break off along a jagged line nor gather into a star.
    std::vector<float> mSeams;
    // 1 on the vocal folds' free edges, falling to 0 a millimetre away: the shader paints the cords' pale,
    // fibrous tissue there, the landmark a bronchoscopist finds them by.
    std::vector<float> mFolds;
    std::vector<std::uint32_t> mIndices;
    std::array<std::vector<Eigen::Vector3f>, PoseChannelCount> mPoseOffsets;  // empty when without poses
};

struct ModelMesh {
    std::vector<SubMeshData> mSubMeshes;
};

// Sub-mesh names by region: the upper airway, the trachea, the bronchi.
const std::array<std::string, 3>& subMeshNames();

// Texture coordinates: u runs from the back wall (0) to the front (1) around the nearest branch, in proportion
// to the angle and without a seam (both sides share it); v is the path length from the entry / 400 mm, so one
// zone image spans the whole airway.
Eigen::Vector2f airwayTexCoord(const AirwayTree& tree, const Branch& nearest, const Eigen::Vector3f& p);

// The branch whose tube lies nearest to p, and how much farther the second nearest lies.
struct NearestBranches {
    const Branch* mNearest;
    double mGap;
};
NearestBranches nearestBranches(const AirwayTree& tree, const Eigen::Vector3f& p);
const Branch& nearestBranch(const AirwayTree& tree, const Eigen::Vector3f& p);

// 1 on a texture seam (equally near two branches), falling to 0 as one branch becomes `kSeamWidth` nearer; also 1
// within half a millimetre of the nearest branch's axis, falling to 0 at `kPoleRadius`.
constexpr double kSeamWidth = 1.5;
constexpr double kPoleRadius = 1.5;
float seamCloseness(const NearestBranches& branches, const Eigen::Vector3f& p);

// Cuts named "...VocalFold" are the vocal folds.
bool isVocalFold(const CutSpec& cut);

// 1 on the free edge of a cut named "...VocalFold" (its surface within 2 mm of its face towards the midline),
// falling to 0 a millimetre beyond.
float vocalFoldCloseness(const AirwayTree& tree, const Eigen::Vector3f& p);

// Splits the wall by tissue. Each sub-mesh's vertices run along the centre line (branch by branch, depth first,
// each branch from its start), so a local dent touches few of the deformer's 1024-vertex upload blocks.
ModelMesh buildModelMesh(const SurfaceMesh& wall, const AirwayTree& tree, bool withPoses);

}  // namespace zemora::airway
