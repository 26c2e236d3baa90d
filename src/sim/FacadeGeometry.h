// The geometry of the skinned tube surface, free of the rendering engine: the two ring meshes (front with the
// tip cap, back without), which bone drives each vertex, how many entities cover the tube and where each bone
// sits on the displayed chain. The render layer turns this into meshes, a skeleton and entities.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/TubeState.h"

namespace zemora {

struct FacadeSettings {
    int sides = 12;             // vertices around a ring
    int divisions = 16;         // rings per section
    double sectionLength = 30.0;
    double radius = 2.0;
    double fullTube = 500.0;
};

struct FacadeMesh {
    int firstRing = 0;
    int rings = 0;
    // Interleaved per vertex: position (3), normal (3), texture coordinates (2).
    std::vector<float> vertices;
    std::vector<int> vertexBones;  // bone index per vertex
    std::vector<std::uint16_t> bodyIndices;
    std::vector<std::uint16_t> tipIndices;  // front mesh only: the cap, after the body's vertices
    int bodyVertexCount = 0;
};

FacadeMesh buildFacadeMesh(const FacadeSettings& settings, bool front);

// Rings of quads in the front mesh (a quarter of the divisions) or the back mesh (the rest); the mesh has one
// bone per ring boundary, rings + 1.
int facadeRingCount(const FacadeSettings& settings, bool front);

// Entities needed to cover the whole tube: a front and a back mesh per section.
int facadeEntityCount(const FacadeSettings& settings);

// First ring (along the tube from the tip) that entity e covers; bone b of the entity sits at ring
// firstRing + b.
int facadeFirstRing(const FacadeSettings& settings, int entity);

// The pose of bone b of entity e on the displayed chain.
TubePose facadeBonePose(const FacadeSettings& settings, const TubeState& display, int entity, int bone);

} // namespace zemora
