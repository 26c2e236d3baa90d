/*
 * Builds skinned meshes for one tube section and places their bones on the displayed chain. Every
 * ring's vertices sit on the same circle in the z = 0 plane and differ only in the bone index they
 * carry, so the bone poses alone spread the rings along the tube. A section is split into a front
 * mesh (a quarter of the rings, plus a flat cap) and a back mesh (the rest). Entities alternate
 * front and back, and `facadeFirstRing` turns an entity and bone into a ring index that
 * `facadeBonePose` converts to a distance from the tip.
 */
#include "sim/FacadeGeometry.h"

#include <cmath>

namespace zemora {
namespace {

const double kTwoPi = 6.283185307179586;

void pushVertex(FacadeMesh& m, double x, double y, double z, double nx, double ny, double nz, double u, double v,
                int bone)
{
    for (double value : {x, y, z, nx, ny, nz, u, v})
        m.vertices.push_back(static_cast<float>(value));
    m.vertexBones.push_back(bone);
}

} // namespace

FacadeMesh buildFacadeMesh(const FacadeSettings& s, bool front)
{
    FacadeMesh m;
    // With divisions 16, quarter is 4: the front mesh starts at ring 0 and the back mesh at ring
    // 4.
    const int sides = std::max(s.sides, 3);
    const int n = std::max(s.divisions, 1);
    const int quarter = n / 4;
    m.firstRing = front ? 0 : quarter;
    m.rings = facadeRingCount(s, front);
    const double r = s.radius;
    // v is (firstRing + j) / n, so texture coordinates continue across the two meshes. Front ring
    // 4 and back ring 0 both get v = 4/16 = 0.25.
    for (int j = 0; j <= m.rings; ++j)
        for (int k = 0; k <= sides; ++k) {
            // +Y turned about -Z by k / sides of a full turn; the seam vertex (k = sides) is duplicated.
            const double a = kTwoPi * k / sides;
            const double x = std::sin(a), y = std::cos(a);
            pushVertex(m, r * x, r * y, 0.0, x, y, 0.0, static_cast<double>(k) / sides,
                       static_cast<double>(m.firstRing + j) / n, j);
        }
    // For example, 12 sides and 4 rings give 5 * 13 = 65 body vertices.
    m.bodyVertexCount = (m.rings + 1) * (sides + 1);
    for (int j = 1; j <= m.rings; ++j)
        for (int k = 0; k < sides; ++k) {
            // Vertex a lies on ring j, and a - sides - 1 is the same column on ring j - 1. Each
            // quad between the two rings becomes two triangles.
            const int a = j * (sides + 1) + k, b = a + 1;
            for (int index : {a, b, a - sides - 1, a - sides - 1, b, b - sides - 1})
                m.bodyIndices.push_back(static_cast<std::uint16_t>(index));
        }
    // The cap adds sides vertices after the body's vertices. They face -Z, are bound to bone 0 and
    // use planar texture coordinates. The fan (0, k, k + 1) gives sides - 2 triangles, for example
    // 10 triangles for 12 sides.
    if (front) {
        for (int k = 0; k < sides; ++k) {
            const double a = kTwoPi * k / sides;
            const double x = r * std::sin(a), y = r * std::cos(a);
            pushVertex(m, x, y, 0.0, 0.0, 0.0, -1.0, 0.5 - x / (2 * r), 0.5 - y / (2 * r), 0);
        }
        for (int k = 1; k + 1 < sides; ++k)
            for (int index : {0, k, k + 1})
                m.tipIndices.push_back(static_cast<std::uint16_t>(m.bodyVertexCount + index));
    }
    return m;
}

int facadeRingCount(const FacadeSettings& s, bool front)
{
    const int n = std::max(s.divisions, 1);
    // The two counts always sum to n. With n = 5 they are 1 and 4.
    return front ? n / 4 : n - n / 4;
}

int facadeEntityCount(const FacadeSettings& s)
{
    // This also rejects zero, negative and NaN lengths.
    if (!(s.sectionLength > 0.0))
        return 0;
    // For example, 500 / 30 = 16.67 rounds up to 17 sections, which gives 34 entities.
    return 2 * static_cast<int>(std::ceil(s.fullTube / s.sectionLength));
}

int facadeFirstRing(const FacadeSettings& s, int entity)
{
    const int n = std::max(s.divisions, 1);
    return (entity / 2) * n + (entity % 2 == 1 ? n / 4 : 0);
}

TubePose facadeBonePose(const FacadeSettings& s, const TubeState& display, int entity, int bone)
{
    const int n = std::max(s.divisions, 1);
    // With sectionLength 30, n = 16 and entity 3 (first ring 16 + 4 = 20), bone 2 lies 30 / 16 *
    // 22 = 41.25 from the tip. The distance is taken back from mLength and divided by mSpacing to
    // give a sample position on the chain.
    const double distance = s.sectionLength / n * (bone + facadeFirstRing(s, entity));
    TubePose pose;
    display.sampleSmooth((display.mLength - distance) / display.mSpacing, pose.position, pose.orientation);
    return pose;
}

} // namespace zemora
