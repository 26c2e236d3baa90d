// The carinas: thin ridges of tissue where the airway divides, cut into the lumen so that each division shows
// as separate orifices with a sharp spur between them instead of a funnel.
#pragma once

#include <string>
#include <vector>

#include "AirwayTree.h"

namespace zemora::airway {

struct Keel {
    std::string mName;                                     // the branch that divides
    Eigen::Vector3d mPoint = Eigen::Vector3d::Zero();      // where the branches below leave its axis
    Eigen::Vector3d mDown = Eigen::Vector3d::UnitY();      // mean direction of the branches below
    std::vector<Branch> mTubes;  // the branches below, and the parent's own continuation past a side branch
    double mTip = 0.0;        // depth of the ridge's edge below mPoint along mDown, mm
    double mReach = 0.0;      // depth down to which the ridge is cut, mm
    double mHalfWidth = 0.5;  // half the ridge's thickness at its edge, mm
    double mClearance = 0.0;  // distance the ridge keeps from the centre lines below it, mm
};

// One keel per division of the trachea and the bronchi. Each ridge is raised as close to its division as the
// clearance allows: the centre lines below keep `lobarClearance` from the ridge where a lobar or larger
// bronchus leaves, `segmentalClearance` where segments leave, and a small margin at the subsegmental stubs.
std::vector<Keel> buildKeels(const AirwayTree& tree, double lobarClearance, double segmentalClearance);

// Signed distance-like value of the ridge tissue: negative inside the ridge, positive in the lumen around it,
// close to the distance to the ridge's surface. Large where the keel does not reach.
double keelDistance(const Keel& keel, const Eigen::Vector3d& p);

// Radius of the sphere around mPoint that holds every point the keel can cut.
double keelExtent(const Keel& keel);

}  // namespace zemora::airway
