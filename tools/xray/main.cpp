// zemora-xray PARAMETERS OUTPUT.png [--seed N] [--lateral] [--size PIXELS]: draws a chest radiograph of the
// airway that zemora-airway generates from the same parameters and seed, for a lesson's "image-<n>.png".
// Exit status 0 on success, 1 when the parameters cannot be read or the picture cannot be written, 2 on usage.
#include "AirwayParameters.h"
#include "AirwayTree.h"
#include "ChestProjection.h"

#include <FreeImage.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    using namespace zemora;
    std::string parametersPath, outputPath;
    unsigned seed = 1;
    int size = 1024;
    xray::View view = xray::View::Frontal;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seed" && i + 1 < argc)
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--size" && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (arg == "--lateral")
            view = xray::View::Lateral;
        else if (parametersPath.empty())
            parametersPath = arg;
        else if (outputPath.empty())
            outputPath = arg;
        else
            parametersPath.clear();
    }
    if (parametersPath.empty() || outputPath.empty() || size < 16 || size > 8192) {
        std::fprintf(stderr, "usage: zemora-xray PARAMETERS OUTPUT.png [--seed N] [--lateral] [--size PIXELS]\n");
        return 2;
    }
    airway::AirwayParameters parameters;
    std::string error;
    if (!airway::loadAirwayParameters(parametersPath, parameters, error)) {
        std::fprintf(stderr, "zemora-xray: %s\n", error.c_str());
        return 1;
    }
    const airway::AirwayTree tree = airway::buildAirwayTree(parameters, seed);
    const xray::Radiograph picture = xray::projectChest(tree, view, size, 380.0);

    FIBITMAP* image = FreeImage_Allocate(picture.width, picture.height, 24);
    if (!image)
        return 1;
    for (int row = 0; row < picture.height; ++row) {
        // FreeImage keeps the bottom row first.
        BYTE* line = FreeImage_GetScanLine(image, picture.height - 1 - row);
        for (int column = 0; column < picture.width; ++column) {
            const BYTE grey = picture.grey[size_t(row) * size_t(picture.width) + size_t(column)];
            line[column * 3 + FI_RGBA_RED] = line[column * 3 + FI_RGBA_GREEN] = line[column * 3 + FI_RGBA_BLUE] = grey;
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, image, outputPath.c_str(), PNG_DEFAULT);
    FreeImage_Unload(image);
    if (!saved)
        std::fprintf(stderr, "zemora-xray: %s cannot be written\n", outputPath.c_str());
    return saved ? 0 : 1;
}
