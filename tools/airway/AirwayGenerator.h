// The whole generation: parameters and seed in, meshes, zone images and the model definition out.
#pragma once

#include <string>

#include "ModelMesh.h"

namespace zemora::airway {

struct GeneratorOptions {
    std::string mParameterFile;
    unsigned mSeed = 1;
    std::string mName = "airway";     // file name stem
    std::string mModelName = "Airway";
    std::string mMeshFolder, mTextureFolder, mModelFolder;
};

struct GeneratorResult {
    AirwayTree mTree;
    SurfaceMesh mVisual, mCollision;
    double mSeconds = 0.0;
};

// Builds the airway in memory (no files): what the tests examine.
bool buildAirway(const AirwayParameters& parameters, unsigned seed, GeneratorResult& result, std::string& error);

// Builds and writes every file. Needs a live OgreHeadless.
bool generateAirway(const GeneratorOptions& options, GeneratorResult& result, std::string& error);

}  // namespace zemora::airway
