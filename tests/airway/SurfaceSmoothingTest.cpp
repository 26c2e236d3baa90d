// Smoothing of the visual wall: voxel-step noise goes, the wall keeps its size and its open edges.
#include <gtest/gtest.h>

#include <cmath>

#include "SurfaceMesh.h"

namespace zemora::airway::test {
namespace {

// A square sheet of n x n vertices 0.3 mm apart, two triangles per cell, wound so the normals face +z.
SurfaceMesh sheet(int n)
{
    SurfaceMesh m;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m.mPositions.emplace_back(0.3f * i, 0.3f * j, 0.0f);
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const std::uint32_t a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            m.mIndices.insert(m.mIndices.end(), {a, b, d, a, d, c});
        }
    return m;
}

// A closed sphere of the given radius from latitude rings, edges of about half a millimetre.
SurfaceMesh sphere(float radius)
{
    constexpr int rings = 30, segments = 60;
    SurfaceMesh m;
    m.mPositions.emplace_back(0.0f, 0.0f, radius);
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const double theta = M_PI * r / rings, phi = 2.0 * M_PI * s / segments;
            m.mPositions.emplace_back(radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                                      radius * std::cos(theta));
        }
    m.mPositions.emplace_back(0.0f, 0.0f, -radius);
    const auto at = [](int r, int s) { return static_cast<std::uint32_t>(1 + (r - 1) * segments + s % segments); };
    const auto south = static_cast<std::uint32_t>(m.mPositions.size() - 1);
    for (int s = 0; s < segments; ++s) {
        m.mIndices.insert(m.mIndices.end(), {0u, at(1, s), at(1, s + 1)});
        for (int r = 1; r + 1 < rings; ++r)
            m.mIndices.insert(m.mIndices.end(),
                              {at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        m.mIndices.insert(m.mIndices.end(), {at(rings - 1, s), south, at(rings - 1, s + 1)});
    }
    return m;
}

TEST(SurfaceSmoothing, VoxelStepsFlattenWhileTheOpenEdgeStays)
{
    constexpr int n = 21;
    SurfaceMesh m = sheet(n);
    // A checkerboard of 0.15 mm steps, the mesher's sawtooth at its worst.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m.mPositions[j * n + i].z() = (i + j) % 2 == 0 ? 0.15f : -0.15f;
    const std::vector<Eigen::Vector3f> before = m.mPositions;
    smoothWall(m, 20);
    float interiorStep = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const std::size_t v = j * n + i;
            const bool edge = i == 0 || j == 0 || i == n - 1 || j == n - 1;
            if (edge) {
                EXPECT_EQ(m.mPositions[v], before[v]) << "open-edge vertex " << i << ", " << j << " moved";
            } else if (i > 2 && j > 2 && i < n - 3 && j < n - 3) {
                interiorStep = std::max(interiorStep, std::abs(m.mPositions[v].z()));
                EXPECT_GT(m.mNormals[v].z(), 0.99f) << "normals are recomputed from the smoothed wall";
            }
        }
    EXPECT_LT(interiorStep, 0.02f);
}

TEST(SurfaceSmoothing, AClosedWallKeepsItsSize)
{
    // Plain averaging would shrink a 5 mm sphere by millimetres over these iterations.
    constexpr float radius = 5.0f;
    SurfaceMesh m = sphere(radius);
    smoothWall(m, 20);
    double meanRadius = 0;
    for (const Eigen::Vector3f& p : m.mPositions)
        meanRadius += p.norm();
    meanRadius /= static_cast<double>(m.mPositions.size());
    EXPECT_NEAR(meanRadius, radius, 0.02 * radius);
}

TEST(SurfaceSmoothing, NoIterationsLeaveTheWallAsItIs)
{
    SurfaceMesh m = sphere(3.0f);
    const std::vector<Eigen::Vector3f> before = m.mPositions;
    smoothWall(m, 0);
    EXPECT_EQ(m.mPositions, before);
}

}  // namespace
}  // namespace zemora::airway::test
