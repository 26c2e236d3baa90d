#pragma once
// The segment inspection on the staged demo airway: its collision walls as tissue caches behind the scope
// camera's wall probe, its goal areas and centre lines, and the targets of the standard order. Shared by the
// coverage benchmark and the tests that need the real walls.
#include "assessment/CentreLines.h"
#include "assessment/SegmentCoverage.h"
#include "assessment/WallSightLine.h"
#include "assessment/WorldAreas.h"
#include "interaction/camera/TissueWallProbe.h"
#include "sim/tissue/TissueWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace zemora {

struct DemoCoverage {
    std::unique_ptr<TissueWorld> walls;
    std::unique_ptr<TissueWallProbe> probe;
    std::unique_ptr<WallSightLine> sight;
    WorldAreas areas;
    CentreLines lines;
    std::vector<CoverageTarget> targets;  // the standard order
    std::string error;                    // empty when everything loaded
};

// `stage` is the build's stage folder. Waits (up to a minute) for the wall caches to become ready.
std::unique_ptr<DemoCoverage> loadDemoCoverage(const std::string& stage);

} // namespace zemora
