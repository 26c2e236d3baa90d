#pragma once
// A simulated chest radiograph of the airway tree: the X-ray attenuation of a simple chest (soft tissue, lungs,
// heart, spine, ribs, clavicles) with the air of the trachea and bronchi, projected front to back or from the side,
// as grey levels (bright where the beam is absorbed, dark where it passes air).
#include "AirwayTree.h"

#include <cstdint>
#include <vector>

namespace zemora::xray {

enum class View { Frontal, Lateral };

struct Radiograph {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey; // rows top first
};

// `size` pixels square, `fieldMm` millimetres across, centred below the main carina.
Radiograph projectChest(const airway::AirwayTree& tree, View view, int size, double fieldMm);

} // namespace zemora::xray
