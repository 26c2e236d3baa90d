#include "ZoneImages.h"

#include "SurfaceTextures.h"

namespace zemora::airway {

namespace {

constexpr int kImageSize = 128;
constexpr double kDepthPerTexture = 400.0;

}  // namespace

std::vector<TissueZones> airwayZones(const std::string& imagePrefix)
{
    return {
        {"Pharynx", imagePrefix + "_pharynx_zones.png", 1.5,
         {{"SoftPalateAndPharynx", 0xFF0000, 2.0, 0.5}, {"Larynx", 0x00FF00, 0.6, 1.0}}},
        {"Trachea", imagePrefix + "_trachea_zones.png", 0.4,
         {{"Cartilage", 0x0000FF, 0.25, 1.0}, {"MembranousWall", 0xFFFF00, 0.9, 0.8}}},
        {"Bronchi", imagePrefix + "_bronchi_zones.png", 0.35, {{"BronchialWall", 0x00FFFF, 0.35, 1.0}}},
    };
}

unsigned zoneColourAt(const TissueZones& zones, const AirwayTree& tree, double u, double v)
{
    if (zones.mMaterial == "Pharynx") {
        // Firm from a little above the vocal folds down: the larynx. Both entries reach it at about the same
        // path length, so one boundary serves the mouth and the nose.
        const Branch* larynx = tree.find("Larynx");
        const double firmFrom = larynx ? (larynx->mStartDepth + larynx->length() * 0.5) / kDepthPerTexture : 1.0;
        return v >= firmFrom ? zones.mZones[1].mColour : zones.mZones[0].mColour;
    }
    // The membranous wall: the back 108 degrees, where the cartilage rings leave off.
    if (zones.mMaterial == "Trachea")
        return u < 0.3 ? zones.mZones[1].mColour : zones.mZones[0].mColour;
    return zones.mZones.front().mColour;
}

bool writeZoneImage(const TissueZones& zones, const AirwayTree& tree, const std::string& path, std::string& error)
{
    SurfaceImage image{kImageSize, kImageSize, std::vector<unsigned char>(kImageSize * kImageSize * 3)};
    for (int y = 0; y < kImageSize; ++y)
        for (int x = 0; x < kImageSize; ++x) {
            const unsigned colour = zoneColourAt(zones, tree, (x + 0.5) / kImageSize, (y + 0.5) / kImageSize);
            unsigned char* rgb = &image.mRgb[(y * kImageSize + x) * 3];
            rgb[0] = static_cast<unsigned char>(colour >> 16);
            rgb[1] = static_cast<unsigned char>(colour >> 8);
            rgb[2] = static_cast<unsigned char>(colour);
        }
    return writePng(image, path, error);
}

}  // namespace zemora::airway
