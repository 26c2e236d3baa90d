#pragma once
// The two sphere meshes made in code once per process: "SphereMesh" for area markers and ghosts, the coarse
// "OctahedronMesh".
namespace zemora {

void createProceduralMeshes();

} // namespace zemora
