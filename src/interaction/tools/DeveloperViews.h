#pragma once
// The debug views the developer keys and internal tools switch, as the scene and the session apply them.
#include "sim/render/DeformationDrawing.h"

namespace zemora {

struct DeveloperViews {
    bool debugView = false;         // the tube drawn as its debug capsules and lines instead of its surface
    bool wireframe = false;         // every lesson sub-mesh in its wireframe variant
    bool squishZones = false;       // sub-meshes with a zone image show it (the Squishiness Editor is on)
    bool physiologyFrozen = false;  // the physiology weights held at 0
    DeformationDisplay deformation;
};

} // namespace zemora
