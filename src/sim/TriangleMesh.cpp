/*
 * Concatenates another mesh onto this one and offsets the appended triangles' indices so they
 * still name the appended vertices.
 */
#include "sim/TriangleMesh.h"

namespace zemora {

void TriangleMesh::append(const TriangleMesh& other)
{
    // Example: with 10 vertices already present, an appended triangle {0, 1, 2} becomes {10, 11,
    // 12}.
    const int base = static_cast<int>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    for (const std::array<int, 3>& t : other.triangles)
        triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

} // namespace zemora
