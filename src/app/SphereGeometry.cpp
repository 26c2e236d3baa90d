/*
 * Builds a unit sphere as a latitude–longitude grid. Ring r sits at polar angle r·π/rings, from
 * the north pole (y = 1) down to the south pole. Segment s sits at azimuth s·2π/segments around Y.
 * The last segment repeats the first position with u = 1, so the texture can wrap. Example: rings
 * 2 and segments 4 give 15 vertices and 60 indices.
 */
#include "app/SphereGeometry.h"

#include <cmath>

namespace zemora {

SphereGeometry buildSphereGeometry(int rings, int segments)
{
    SphereGeometry sphere;
    // The limit 65536 keeps the highest vertex index at 65535 or below, so it fits the 16-bit
    // indices.
    if (rings < 1 || segments < 1 || static_cast<long>(rings + 1) * (segments + 1) > 65536)
        return sphere;
    sphere.vertices.reserve(static_cast<size_t>(rings + 1) * (segments + 1) * SphereGeometry::kFloatsPerVertex);
    sphere.indices.reserve(static_cast<size_t>(rings) * (segments + 1) * 6);
    const double pi = std::acos(-1.0);
    int index = 0;
    for (int r = 0; r <= rings; ++r) {
        const double a = r * pi / rings;
        for (int s = 0; s <= segments; ++s, ++index) {
            const double b = s * 2.0 * pi / segments;
            const float x = static_cast<float>(std::sin(a) * std::sin(b));
            const float y = static_cast<float>(std::cos(a));
            const float z = static_cast<float>(std::sin(a) * std::cos(b));
            const float length = std::sqrt(x * x + y * y + z * z);
            sphere.vertices.insert(sphere.vertices.end(),
                                   {x, y, z, x / length, y / length, z / length,
                                    static_cast<float>(s) / segments, static_cast<float>(r) / rings});
            if (r == rings)
                continue;
            // Every vertex except those on the last ring adds two triangles. These join it to its
            // right neighbour and to the two vertices below it on the next ring.
            const auto at = [index](int offset) { return static_cast<std::uint16_t>(index + offset); };
            sphere.indices.insert(sphere.indices.end(),
                                  {at(segments + 1), at(0), at(segments), at(segments + 1), at(1), at(0)});
        }
    }
    return sphere;
}

} // namespace zemora
