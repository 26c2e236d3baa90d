#pragma once
// The airway tool's headless engine root (software buffers, no render system) with a reader of ".mesh" files:
// enough for the benchmarks to load meshes from the stage tree with the simulator's own readers and to write
// vertex buffers. One may exist at a time.
#include <OGRE/OgreMesh.h>

#include <string>

#include "OgreHeadless.h"

namespace zemora {

class HeadlessOgre {
public:
    // Reads a ".mesh" file under the resource name `name`; null (with `error` set) when it cannot be read.
    Ogre::MeshPtr importMesh(const std::string& path, const std::string& name, std::string& error);

private:
    airway::OgreHeadless mEngine;
};

} // namespace zemora
