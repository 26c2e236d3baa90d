#pragma once
// The unit sphere both procedural meshes are made of: rings from the north pole down, segments around the Y
// axis, position, normal and one texture coordinate per vertex, 16-bit triangle indices.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zemora {

struct SphereGeometry {
    // Per vertex: position x, y, z, normal x, y, z, texture u, v.
    static constexpr int kFloatsPerVertex = 8;
    std::vector<float> vertices;
    std::vector<std::uint16_t> indices;

    std::size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
};

// (rings + 1) x (segments + 1) vertices and rings x (segments + 1) x 6 indices; empty when the vertices would
// not fit 16-bit indices or a count is below 1.
SphereGeometry buildSphereGeometry(int rings, int segments);

} // namespace zemora
