// The mucosa's surface detail in the wall's texture space (ModelMesh's u around, v along the airway): a colour
// map of the fine branching network of submucosal vessels and the mucosa's slight blotchiness, multiplied into
// the tissue colour.
#pragma once

#include <string>
#include <vector>

namespace zemora::airway {

struct SurfaceImage {
    int mWidth = 0, mHeight = 0;
    std::vector<unsigned char> mRgb;  // rows from v = 0, three bytes per pixel
};

struct SurfaceTextures {
    SurfaceImage mVessels;
    std::vector<float> mVesselCover;  // 0..1 per pixel: how much vessel lies there
};

// Deterministic for a seed. About ten pixels per millimetre along the airway and around the trachea.
SurfaceTextures makeSurfaceTextures(unsigned seed);

bool writePng(const SurfaceImage& image, const std::string& path, std::string& error);

}  // namespace zemora::airway
