// The CPU copy of one sub-mesh, as the rendering layer reads it from the vertex and index buffers: rest
// positions, rest normals, texture coordinates, a triangle list and up to three pose targets.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "sim/Vec3d.h"

namespace zemora {

// A morph target of one physiological channel: (vertex index, offset) entries; vertices not listed stay put.
struct PoseTarget {
    std::string name;  // empty: the channel has no target for this sub-mesh
    char letter = '\0';
    std::vector<std::pair<int, Vec3d>> offsets;
};

struct MeshGeometry {
    std::vector<Vec3d> positions;
    std::vector<Vec3d> normals;                   // one per position, pointing into the lumen
    std::vector<std::array<float, 2>> texCoords;  // one per position, or empty
    std::vector<int> indices;                     // triangle list
    std::array<PoseTarget, 3> poses;
};

} // namespace zemora
