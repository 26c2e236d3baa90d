#include "ZoneImages.h"

#include <FreeImage.h>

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
    if (zones.mMaterial == "Trachea")
        return u < 0.2 ? zones.mZones[1].mColour : zones.mZones[0].mColour;
    return zones.mZones.front().mColour;
}

bool writeZoneImage(const TissueZones& zones, const AirwayTree& tree, const std::string& path, std::string& error)
{
    FIBITMAP* image = FreeImage_Allocate(kImageSize, kImageSize, 24);
    if (!image) {
        error = "cannot allocate the zone image";
        return false;
    }
    for (int y = 0; y < kImageSize; ++y) {
        // FreeImage stores the bottom row first; texture v = 0 is the top row of the file.
        BYTE* row = FreeImage_GetScanLine(image, kImageSize - 1 - y);
        for (int x = 0; x < kImageSize; ++x) {
            const unsigned colour = zoneColourAt(zones, tree, (x + 0.5) / kImageSize, (y + 0.5) / kImageSize);
            row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(colour >> 16);
            row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(colour >> 8);
            row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(colour);
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, image, path.c_str(), PNG_DEFAULT);
    FreeImage_Unload(image);
    if (!saved)
        error = path + ": cannot be written";
    return saved;
}

}  // namespace zemora::airway
