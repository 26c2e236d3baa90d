// A static triangle mesh in world space: the synthetic airways of the tests and benchmarks, and any rigid
// collision geometry.
#pragma once

#include <array>
#include <vector>

#include "sim/Vec3d.h"

namespace zemora {

struct TriangleMesh {
    std::vector<Vec3d> positions;
    std::vector<Vec3d> normals;  // per vertex, pointing into the airway
    std::vector<std::array<int, 3>> triangles;
    double squishiness = 0.0;  // how far every vertex may give

    // Appends another mesh, renumbering its vertices.
    void append(const TriangleMesh& other);
};

} // namespace zemora
