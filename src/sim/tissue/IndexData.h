// Turns a sub-mesh's index buffer into a triangle list the caches can use.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zemora {

enum class IndexTopology { TriangleList, TriangleStrip, Other };

// `bytesPerIndex` is 2 or 4. Strips become lists (degenerate triangles skipped, every other triangle's winding
// flipped). Any other width or topology gives an empty list; triangles naming a vertex at or beyond
// `vertexCount` are dropped and logged, so no later lookup reads outside the vertex arrays.
std::vector<int> triangleListFromIndices(const void* data, std::size_t count, int bytesPerIndex,
                                         IndexTopology topology, int vertexCount, const std::string& meshName);

} // namespace zemora
