// The lumen as a signed distance field (negative inside the airway), sampled into an OpenVDB grid.
#pragma once

#include <openvdb/openvdb.h>

#include "AirwayTree.h"

namespace zemora::airway {

// How far root branches reach out of the body past their opening, so the opening can be cut cleanly.
constexpr double kEntryOverhang = 4.0;

double tubeDistance(const Branch& branch, const Eigen::Vector3d& p);
double cutDistance(const CutSpec& cut, const Eigen::Vector3d& p);

// Smooth minimum of two distances with blend radius k (polynomial, C1 continuous).
double smoothMin(double a, double b, double k);

// Narrow-band grid of the whole lumen: the smooth union of the branches, minus the cuts.
openvdb::FloatGrid::Ptr buildLumenGrid(const AirwayTree& tree, double voxelSize);

}  // namespace zemora::airway
