// A triangle surface with per-vertex normals, and the steps that turn the lumen grid into the airway wall.
#pragma once

#include <cstdint>
#include <vector>

#include <Eigen/Geometry>
#include <openvdb/openvdb.h>

#include "AirwayTree.h"

namespace zemora::airway {

struct SurfaceMesh {
    std::vector<Eigen::Vector3f> mPositions;
    std::vector<Eigen::Vector3f> mNormals;
    std::vector<std::uint32_t> mIndices;  // triangle list

    std::size_t triangleCount() const { return mIndices.size() / 3; }
};

// Meshes the zero level of the lumen grid, winds the triangles so their normals face the lumen, opens the
// entries (removes the wall beyond each entry's opening) and keeps only the largest connected piece.
// `adaptivity` (0 to 1) lets flat stretches merge into larger polygons.
SurfaceMesh extractWall(const openvdb::FloatGrid& grid, const AirwayTree& tree, double adaptivity);

// Area-weighted vertex normals from the winding.
void computeNormals(SurfaceMesh& mesh);

// Evens out the wall without shrinking it (Taubin's alternating shrink and inflate steps over each vertex's edge
// neighbours): the mesher leaves sharp ridges as a sawtooth of voxel steps, which the scope light picks out. Vertices
// on the open edges at the entries stay where they are. Normals are recomputed.
void smoothWall(SurfaceMesh& mesh, int iterations);

// Drops vertices no triangle uses.
void compactVertices(SurfaceMesh& mesh);

}  // namespace zemora::airway
