// Synthetic tissue for the tests: a flat sheet and caches built from the sim's synthetic pipes.
#pragma once

#include "content/SceneDefinition.h"
#include "sim/TriangleMesh.h"
#include "sim/tissue/VertexCache.h"

namespace zemora::test {

// A sheet in the z = 0 plane, (nx + 1) x (ny + 1) vertices `spacing` apart, centred on the origin, normals +Z,
// texture coordinates running 0 … 1 across it.
MeshGeometry makeSheet(int nx, int ny, double spacing);
MeshGeometry fromTriangleMesh(const TriangleMesh& mesh);
VertexCacheSource makeSource(MeshGeometry geometry, const SquishArea* area, double scopeRadius = 2.0);
// A straight tube for the deformer: samples one unit apart from the tip backwards along -direction.
std::vector<TubePose> straightTube(const Vec3d& tip, const Vec3d& direction, int count);
// Writes a one-pixel PNG of the colour (bytes); false when it cannot.
bool writePixelImage(const std::string& path, int r, int g, int b);
// A tube running into the z = 0 sheet at 30 degrees, its tip at the origin.
std::vector<TubePose> obliqueTube();

} // namespace zemora::test
