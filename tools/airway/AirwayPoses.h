// Offsets of the physiological poses at full weight, in millimetres.
#pragma once

#include <array>

#include "AirwayTree.h"

namespace zemora::airway {

// The offsets of one wall vertex (position, lumen-facing normal) for heartbeat, breathing and swallowing:
// the heart and aorta dent the left main bronchus and lower trachea; breathing stretches the tree down and
// out and widens the bronchi; swallowing lifts the larynx, tips the epiglottis back and closes the vocal folds.
std::array<Eigen::Vector3d, 3> poseOffsets(const AirwayTree& tree, const Branch& nearest, const Eigen::Vector3d& p,
                                           const Eigen::Vector3d& normal);

}  // namespace zemora::airway
