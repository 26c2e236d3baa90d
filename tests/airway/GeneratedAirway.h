#pragma once
// The demo airway, generated once per test process from the repository's parameter file with the build's seed,
// together with the files the generator writes (in a temporary folder) and a distance field of its wall.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <openvdb/openvdb.h>

#include "AirwayGenerator.h"

namespace zemora::airway::test {

struct GeneratedAirway {
    GeneratorResult mResult;
    std::string mFolder;          // meshes, textures and the model definition, all in one folder
    openvdb::FloatGrid::Ptr mWallDistance;  // unsigned distance to the visual mesh, mm
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> mVertexCells;  // visual vertices by 2 mm cell

    double wallDistance(const Eigen::Vector3d& p) const;
    // Whether p lies in the lumen: the wall nearest to p faces it.
    bool insideLumen(const Eigen::Vector3d& p) const;
};

// Generates on first use; fails the calling test when generation fails.
const GeneratedAirway& generatedAirway();

// Scope radii of the demo scope definitions, mm.
constexpr double kThinScopeRadius = 1.5;
constexpr double kStandardScopeRadius = 2.5;

}  // namespace zemora::airway::test
