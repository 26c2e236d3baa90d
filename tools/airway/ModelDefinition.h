// The model definition file of the generated airway (unsigned; the build signs it).
#pragma once

#include <string>
#include <vector>

#include "AirwayTree.h"
#include "ZoneImages.h"

namespace zemora::airway {

struct ModelFiles {
    std::string mModelName;      // root attribute `name`
    std::string mVisualMesh;     // file names as the resource system finds them
    std::string mCollisionMesh;
    std::string mVesselMap;      // colour map of the vessel network, empty for none
};

// Area spheres of the model: one per named branch orifice plus the anchored spheres of the parameter file.
std::vector<SphereSpec> airwayAreas(const AirwayTree& tree);

// Insertion depth from an entry's opening to the top of the trachea, along the centre line.
double depthToTrachea(const AirwayTree& tree, const EntryPoint& entry);

// Yaw and pitch in degrees that turn a camera looking down -z to look along `direction`.
Eigen::Vector2d yawPitchOf(const Eigen::Vector3d& direction);

std::string modelDefinitionXml(const AirwayTree& tree, const ModelFiles& files, const std::vector<TissueZones>& zones);

}  // namespace zemora::airway
