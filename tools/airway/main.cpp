// zemora-airway PARAMETERS [--seed N] [--name STEM] [--model NAME] --meshes DIR --textures DIR --models DIR
// Generates the airway model: visual and collision meshes with pose animation, pose target meshes, zone images
// and the (unsigned) model definition. Exit status 0 on success, 1 on a generation or write error, 2 on usage.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AirwayGenerator.h"
#include "OgreHeadless.h"

int main(int argc, char** argv)
{
    zemora::airway::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue)
            options.mSeed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--name" && hasValue)
            options.mName = argv[++i];
        else if (arg == "--model" && hasValue)
            options.mModelName = argv[++i];
        else if (arg == "--meshes" && hasValue)
            options.mMeshFolder = argv[++i];
        else if (arg == "--textures" && hasValue)
            options.mTextureFolder = argv[++i];
        else if (arg == "--models" && hasValue)
            options.mModelFolder = argv[++i];
        else if (options.mParameterFile.empty() && arg.rfind("--", 0) != 0)
            options.mParameterFile = arg;
        else {
            options.mParameterFile.clear();
            break;
        }
    }
    if (options.mParameterFile.empty() || options.mMeshFolder.empty() || options.mTextureFolder.empty() ||
        options.mModelFolder.empty()) {
        std::fprintf(stderr, "usage: zemora-airway PARAMETERS [--seed N] [--name STEM] [--model NAME] "
                             "--meshes DIR --textures DIR --models DIR\n");
        return 2;
    }
    zemora::airway::OgreHeadless ogre;
    zemora::airway::GeneratorResult result;
    std::string error;
    if (!zemora::airway::generateAirway(options, result, error)) {
        std::fprintf(stderr, "zemora-airway: %s\n", error.c_str());
        return 1;
    }
    std::printf("airway: %zu branches; visual %zu vertices, %zu triangles; collision %zu "
                "vertices, %zu triangles; %.1f s\n",
                result.mTree.mBranches.size(), result.mVisual.mPositions.size(),
                result.mVisual.triangleCount(), result.mCollision.mPositions.size(), result.mCollision.triangleCount(),
                result.mSeconds);
    return 0;
}
