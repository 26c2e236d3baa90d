// A coarse spring network standing in for a SHEET zone: the vertices of the zone follow a few nodes that the
// tube pushes aside, so a thin membrane moves as one piece instead of vertex by vertex.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "sim/Vec3d.h"
#include "sim/tissue/TubePolyline.h"

namespace zemora {

class SheetNetwork {
public:
    struct Node {
        Vec3d rest, position;
        int vertexCount = 0;
    };

    // `vertices` are the zone's vertices with their (animated) rest positions; `radius` the scope radius in mesh
    // units, which sets how finely the zone is cut.
    SheetNetwork(const std::vector<int>& vertices, const std::vector<Vec3d>& restPositions, double radius);

    bool empty() const { return mNodes.empty(); }
    const std::vector<Node>& nodes() const { return mNodes; }
    // One round: nodes pushed out of radius + 0.7 around the tube, springs and rest pull applied.
    void step(const TubePolyline& tube, double radius);
    // The zone's vertices with their node: (vertex, node index).
    const std::vector<std::pair<int, int>>& bindings() const { return mBindings; }

private:
    std::vector<Node> mNodes;
    std::vector<std::array<int, 2>> mSprings;
    std::vector<double> mSpringRest;
    std::vector<std::pair<int, int>> mBindings;
};

} // namespace zemora
