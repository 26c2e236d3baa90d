// Squishiness of a vertex from the zone colour under it: the nearest one or two zone colours decide.
#pragma once

#include <array>

#include "content/SceneDefinition.h"

namespace zemora {

struct ZoneSample {
    float squishiness = 0.0f;
    float collisionFactor = 1.0f;
    bool internalCavity = false;
    SolverFlavour solver = SolverFlavour::Default;
};

// `zones` must not be empty. With one zone its values hold; with several, the two nearest colours Z1, Z2 (squared
// distances d1 <= d2) blend the squishiness as (s1 d2 + s2 d1) / (d1 + d2 + 1e-8); the nearest supplies the rest.
ZoneSample blendZones(const std::vector<SquishZone>& zones, const std::array<float, 3>& rgb);

// Values above 10 mean "no wall here": they become 100.
float clampSquishiness(float value);

} // namespace zemora
