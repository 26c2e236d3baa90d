#include <gtest/gtest.h>

#include <cmath>

#include "sim/FacadeGeometry.h"

namespace zemora {
namespace {

TEST(FacadeGeometry, FrontAndBackMeshesShareTheRingsOfASection)
{
    FacadeSettings s;
    s.sides = 8;
    s.divisions = 10;
    s.radius = 1.5;
    const FacadeMesh front = buildFacadeMesh(s, true);
    const FacadeMesh back = buildFacadeMesh(s, false);
    EXPECT_EQ(front.firstRing, 0);
    EXPECT_EQ(front.rings, 2);
    EXPECT_EQ(back.firstRing, 2);
    EXPECT_EQ(back.rings, 8);
    EXPECT_EQ(front.bodyVertexCount, 3 * 9);
    EXPECT_EQ(back.bodyVertexCount, 9 * 9);
    EXPECT_EQ(front.bodyIndices.size(), 2u * 8 * 6);
    EXPECT_EQ(front.tipIndices.size(), 6u * 3);
    EXPECT_TRUE(back.tipIndices.empty());
    EXPECT_EQ(front.vertices.size(), (front.bodyVertexCount + 8u) * 8);

    for (int v = 0; v < front.bodyVertexCount; ++v) {
        const float* p = &front.vertices[v * 8];
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.5, 1e-6);
        EXPECT_NEAR(p[0] / 1.5, p[3], 1e-6);  // the normal points outwards
        EXPECT_EQ(front.vertexBones[v], v / 9);
    }
    // Vertex 0 of each ring is +Y; a quarter turn about -Z brings it to +X. Texture v runs along the section.
    EXPECT_NEAR(front.vertices[1], 1.5f, 1e-6);
    EXPECT_NEAR(front.vertices[2 * 8], 1.5f, 1e-6);
    EXPECT_FLOAT_EQ(back.vertices[7], 2.0f / 10.0f);
    for (std::uint16_t i : front.bodyIndices)
        EXPECT_LT(i, front.bodyVertexCount);
    for (std::uint16_t i : front.tipIndices) {
        EXPECT_GE(i, front.bodyVertexCount);
        EXPECT_EQ(front.vertexBones[i], 0);
    }
    // The cap faces forward (-Z): its first triangle winds counter-clockwise seen from the front.
    const float* a = &front.vertices[front.tipIndices[0] * 8];
    const float* b = &front.vertices[front.tipIndices[1] * 8];
    const float* c = &front.vertices[front.tipIndices[2] * 8];
    const double nz = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    EXPECT_LT(nz, 0.0);
}

TEST(FacadeGeometry, EntitiesCoverTheTubeFromTheTipBackwards)
{
    FacadeSettings s;
    s.fullTube = 100.0;
    s.sectionLength = 30.0;
    s.divisions = 16;
    EXPECT_EQ(facadeEntityCount(s), 8);
    EXPECT_EQ(facadeFirstRing(s, 0), 0);
    EXPECT_EQ(facadeFirstRing(s, 1), 4);
    EXPECT_EQ(facadeFirstRing(s, 2), 16);
    EXPECT_EQ(facadeFirstRing(s, 3), 20);
    s.sectionLength = 0.0;
    EXPECT_EQ(facadeEntityCount(s), 0);

    TubeParameters params;
    TubeState display(params);
    display.reset({0, 0, 0}, Quatd{}, false);
    s.sectionLength = 32.0;
    const TubePose tip = facadeBonePose(s, display, 0, 0);
    EXPECT_NEAR(tip.position.z, display.mPoints[0].z - display.mLength, 1e-9);
    // Bone 2 of entity 3 lies (20 + 2) rings, 2 units each, back from the tip.
    const TubePose back = facadeBonePose(s, display, 3, 2);
    EXPECT_NEAR(back.position.z - tip.position.z, 44.0, 1e-9);
}

} // namespace
} // namespace zemora
