// Reads one sub-mesh of an engine mesh into the plain geometry a tissue cache is built from: positions, normals
// and texture coordinates from the vertex buffers (their shadow copies when present, so nothing waits for the
// GPU), the index buffer as a triangle list, and the pose targets named for the three physiological channels.
#pragma once

#include <array>
#include <string>

#include "sim/tissue/MeshGeometry.h"

namespace Ogre {
class Mesh;
}

namespace zemora {

// `poseNames[c]` names the pose of channel c (empty: none); `poseLetters[c]` is its letter for the reports.
// Returns false (and logs) when the sub-mesh has no vertex data with positions.
bool readSubMeshGeometry(const Ogre::Mesh& mesh, unsigned short subMeshIndex,
                         const std::array<std::string, 3>& poseNames, const std::array<char, 3>& poseLetters,
                         MeshGeometry& out);

} // namespace zemora
