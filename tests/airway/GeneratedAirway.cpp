/*
 * Generates the shared demo airway once per test process and builds two lookup aids over its
 * visual mesh. One is an OpenVDB unsigned distance field, sampled by wallDistance. The other
 * groups vertices into 2 mm cells, which insideLumen searches outward for the vertex nearest to a
 * point. generatedAirway creates a Holder on its first call, runs the generator into a temporary
 * folder, and fills the aids only if generation succeeded; later calls return the same object. The
 * Holder keeps the headless renderer and the temporary folder alive for as long as the airway.
 */
#include "GeneratedAirway.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <openvdb/tools/Interpolation.h>
#include <openvdb/tools/MeshToVolume.h>

#include "../platform/TempFolder.h"
#include "OgreHeadless.h"

namespace zemora::airway::test {

namespace {

// Voxel edge of the distance field, mm.
constexpr double kDistanceVoxel = 0.2;
// Edge of the cells that group vertices, mm.
constexpr double kCell = 2.0;

// Each index is offset by 2^20 and packed into 21 bits, so indices from -2^20 up to 2^20-1 map to
// distinct keys; (0,0,0) puts 1048576 in each field.
std::int64_t cellKey(int i, int j, int k)
{
    return (std::int64_t(i + (1 << 20)) << 42) | (std::int64_t(j + (1 << 20)) << 21) | std::int64_t(k + (1 << 20));
}

int cellOf(double coordinate)
{
    // floor, not truncation, so -0.5 mm falls in cell -1 and 0.5 mm in cell 0.
    return int(std::floor(coordinate / kCell));
}

struct Holder {
    OgreHeadless mOgre;
    zemora::test::TempFolder mTemp;
    GeneratedAirway mAirway;
    bool mOk = false;
};

openvdb::FloatGrid::Ptr distanceField(const SurfaceMesh& mesh)
{
    std::vector<openvdb::Vec3s> points;
    std::vector<openvdb::Vec3I> triangles;
    std::vector<openvdb::Vec4I> quads;
    for (const Eigen::Vector3f& p : mesh.mPositions)
        points.emplace_back(p.x(), p.y(), p.z());
    for (std::size_t i = 0; i < mesh.mIndices.size(); i += 3)
        triangles.emplace_back(mesh.mIndices[i], mesh.mIndices[i + 1], mesh.mIndices[i + 2]);
    // The band's half width is given in voxels: 4.0 / 0.2 = 20 voxels, that is 4 mm.
    const auto transform = openvdb::math::Transform::createLinearTransform(kDistanceVoxel);
    // Wide enough to measure the largest clearance the tests ask for.
    return openvdb::tools::meshToUnsignedDistanceField<openvdb::FloatGrid>(*transform, points, triangles, quads,
                                                                          4.0 / kDistanceVoxel);
}

}  // namespace

double GeneratedAirway::wallDistance(const Eigen::Vector3d& p) const
{
    // Box sampling interpolates trilinearly between voxel values at a world-space point.
    openvdb::tools::GridSampler<openvdb::FloatGrid, openvdb::tools::BoxSampler> sampler(*mWallDistance);
    return sampler.wsSample(openvdb::Vec3d(p.x(), p.y(), p.z()));
}

bool GeneratedAirway::insideLumen(const Eigen::Vector3d& p) const
{
    const SurfaceMesh& mesh = mResult.mVisual;
    std::size_t nearest = 0;
    double best = std::numeric_limits<double>::max();
    const int ci = cellOf(p.x()), cj = cellOf(p.y()), ck = cellOf(p.z());
    // Shells of cells around p, until the nearest vertex found is nearer than any cell of the next shell.
    for (int shell = 0; shell < 64; ++shell) {
        for (int i = ci - shell; i <= ci + shell; ++i)
            for (int j = cj - shell; j <= cj + shell; ++j)
                for (int k = ck - shell; k <= ck + shell; ++k) {
                    // Only cells on the surface of the cube of radius shell are searched, so each
                    // cell is visited once across all shells.
                    if (std::max({std::abs(i - ci), std::abs(j - cj), std::abs(k - ck)}) != shell)
                        continue;
                    const auto cell = mVertexCells.find(cellKey(i, j, k));
                    if (cell == mVertexCells.end())
                        continue;
                    for (std::uint32_t v : cell->second) {
                        const double d = (mesh.mPositions[v].cast<double>() - p).squaredNorm();
                        if (d < best) {
                            best = d;
                            nearest = v;
                        }
                    }
                }
        // Any cell in the next shell lies at least shell * kCell from p, so once the best squared
        // distance is within that bound nothing nearer remains. For example, after shell 1 the
        // search stops if a vertex within 2 mm was found. Squared values are compared on both
        // sides.
        if (best <= std::pow(shell * kCell, 2))
            break;
    }
    // A positive value means p is on the side the nearest vertex's normal points to.
    return mesh.mNormals[nearest].cast<double>().dot(p - mesh.mPositions[nearest].cast<double>()) > 0;
}

const GeneratedAirway& generatedAirway()
{
    // Created on first use, so generation runs inside whichever test first asks for the airway.
    static std::unique_ptr<Holder> holder;
    if (!holder) {
        holder = std::make_unique<Holder>();
        GeneratorOptions options;
        options.mParameterFile = std::string(ZEMORA_SOURCE_DIR) + "/content/airway/adult.txt";
        options.mSeed = 1;
        // Meshes, textures and the model definition all go to the one temporary folder.
        options.mMeshFolder = options.mTextureFolder = options.mModelFolder = holder->mTemp.path().string();
        std::string error;
        holder->mOk = generateAirway(options, holder->mAirway.mResult, error);
        EXPECT_TRUE(holder->mOk) << error;
        holder->mAirway.mFolder = holder->mTemp.str();
        if (holder->mOk) {
            const SurfaceMesh& visual = holder->mAirway.mResult.mVisual;
            holder->mAirway.mWallDistance = distanceField(visual);
            for (std::uint32_t v = 0; v < visual.mPositions.size(); ++v) {
                const Eigen::Vector3f& p = visual.mPositions[v];
                holder->mAirway.mVertexCells[cellKey(cellOf(p.x()), cellOf(p.y()), cellOf(p.z()))].push_back(v);
            }
        }
    }
    // Every call after a failed generation also fails its calling test.
    if (!holder->mOk)
        ADD_FAILURE() << "the airway could not be generated";
    return holder->mAirway;
}

}  // namespace zemora::airway::test
