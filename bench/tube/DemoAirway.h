#pragma once
// The staged demo airway for the benchmarks: the sub-meshes of its collision mesh, read from the stage tree with
// the simulator's own reader but without a render system, its model definition (areas, centre line), its mouth
// entry point and the standard scope the demo lessons use.
#include "content/ScopeDefinition.h"
#include "content/SceneDefinition.h"
#include "sim/Quatd.h"
#include "sim/TriangleMesh.h"
#include "sim/tissue/MeshGeometry.h"

#include <string>
#include <vector>

namespace zemora {

struct DemoAirway {
    std::vector<MeshGeometry> subMeshes;
    Vec3d entryPosition;
    Quatd entryOrientation;
    SceneDefinition scene;  // the model placed unmoved: model and world coordinates agree
    ScopeDefinition scope;
    std::string error;  // empty when everything loaded
};

// `stage` is the build's stage folder (media/ below it).
DemoAirway loadDemoAirway(const std::string& stage);
// All sub-meshes as one collision mesh.
TriangleMesh toTriangleMesh(const std::vector<MeshGeometry>& parts);

} // namespace zemora
