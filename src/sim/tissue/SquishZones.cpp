/*
 * Picks the one or two zone colours nearest the sampled colour by squared RGB distance and blends
 * their squishiness. The nearest zone alone supplies collision factor, cavity flag and solver, and
 * every result passes through the no-wall clamp.
 */
#include "sim/tissue/SquishZones.h"

#include <limits>

namespace zemora {

ZoneSample blendZones(const std::vector<SquishZone>& zones, const std::array<float, 3>& rgb)
{
    int first = -1, second = -1;
    float d1 = std::numeric_limits<float>::max(), d2 = d1;
    for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
        const Colour& c = zones[i].colour;
        const float dr = c.r - rgb[0], dg = c.g - rgb[1], db = c.b - rgb[2];
        const float d = dr * dr + dg * dg + db * db;
        if (d < d1) {
            second = first;
            d2 = d1;
            first = i;
            d1 = d;
        } else if (d < d2) {
            second = i;
            d2 = d;
        }
    }
    const SquishZone& nearest = zones[first];
    ZoneSample out{nearest.value, nearest.collisionFactor, nearest.internalCavity, nearest.solver};
    if (second >= 0)
        out.squishiness = (nearest.value * d2 + zones[second].value * d1) / (d1 + d2 + 1e-8f);
    out.squishiness = clampSquishiness(out.squishiness);
    return out;
}

float clampSquishiness(float value) { return value > 10.0f ? 100.0f : value; }

} // namespace zemora
