// Colour-coded squishiness zone images, one per tissue, addressed by the wall's texture coordinates.
#pragma once

#include <string>
#include <vector>

#include "AirwayTree.h"

namespace zemora::airway {

struct SquishZone {
    std::string mName;
    unsigned mColour = 0xFFFFFF;  // 0xRRGGBB
    double mValue = 0.0;
    double mCollisionFactor = 1.0;
};

struct TissueZones {
    std::string mMaterial;      // short material name (= sub-mesh name)
    std::string mImage;         // zone image file name
    double mDefaultValue = 0.0;
    std::vector<SquishZone> mZones;
};

// The zones of the three tissues: a soft pharynx with firmer larynx, a trachea with cartilage in front and a
// softer membranous back wall, and uniform bronchi.
std::vector<TissueZones> airwayZones(const std::string& imagePrefix);

// Colour of tissue `zones` at texture coordinate (u, v), as painted into its image.
unsigned zoneColourAt(const TissueZones& zones, const AirwayTree& tree, double u, double v);

bool writeZoneImage(const TissueZones& zones, const AirwayTree& tree, const std::string& path, std::string& error);

}  // namespace zemora::airway
