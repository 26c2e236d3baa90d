#include "SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <FreeImage.h>

namespace zemora::airway {

namespace {

// u spans half the trachea's circumference (about 24 mm), v the 400 mm of ModelMesh's texture depth.
constexpr int kWidth = 256;
constexpr int kHeight = 4096;

struct Canvas {
    std::vector<float> mCover = std::vector<float>(std::size_t(kWidth) * kHeight, 0.0f);

    // A soft round dab: full cover inside `radius`, fading over one pixel beyond it.
    void dab(double x, double y, double radius, float strength)
    {
        const int reach = static_cast<int>(std::ceil(radius + 1.0));
        for (int j = int(y) - reach; j <= int(y) + reach; ++j)
            for (int i = int(x) - reach; i <= int(x) + reach; ++i) {
                if (i < 0 || j < 0 || i >= kWidth || j >= kHeight)
                    continue;
                const double d = std::hypot(i + 0.5 - x, j + 0.5 - y);
                const float c = strength * static_cast<float>(std::clamp(radius + 0.5 - d, 0.0, 1.0));
                float& cover = mCover[std::size_t(j) * kWidth + i];
                cover = std::max(cover, c);
            }
    }
};

// One vessel and its side branches: a meandering walk that runs mostly along the airway, narrows as it goes
// and gives off thinner branches at wide angles, as the submucosal plexus does.
void growVessel(Canvas& canvas, std::mt19937& random, double x, double y, double heading, double radius,
                float strength, int depth)
{
    std::normal_distribution<double> turn(0.0, 0.12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double length = (160.0 + 340.0 * unit(random)) * radius;
    double bend = 0.0;
    for (double walked = 0.0; walked < length && radius > 0.3; walked += 1.0) {
        bend = 0.85 * bend + turn(random);
        // Pulled back towards the airway's long axis (heading 0 or pi), so the net is drawn out along it.
        heading += 0.12 * bend - 0.01 * std::sin(2.0 * heading);
        x += std::sin(heading);
        y += std::cos(heading);
        if (x < -4 || x > kWidth + 4 || y < -4 || y > kHeight + 4)
            return;
        canvas.dab(x, y, radius, strength);
        radius *= 0.9985;
        if (depth < 4 && unit(random) < 0.012) {
            const double side = unit(random) < 0.5 ? -1.0 : 1.0;
            growVessel(canvas, random, x, y, heading + side * (0.5 + 0.6 * unit(random)), radius * 0.7,
                       strength * 0.85f, depth + 1);
        }
    }
}

// Smooth value noise on a lattice of `cell` pixels.
float valueNoise(const std::vector<float>& lattice, int columns, double x, double y)
{
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    const double fx = x - i, fy = y - j;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int a, int b) {
        const int rows = static_cast<int>(lattice.size()) / columns;
        return lattice[std::size_t(std::clamp(b, 0, rows - 1)) * columns + std::clamp(a, 0, columns - 1)];
    };
    const double top = at(i, j) + (at(i + 1, j) - at(i, j)) * sx;
    const double bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * sx;
    return static_cast<float>(top + (bottom - top) * sy);
}

}  // namespace

SurfaceTextures makeSurfaceTextures(unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Canvas canvas;
    // Larger vessels first, then a denser layer of fine ones in between.
    for (int k = 0; k < 70; ++k)
        growVessel(canvas, random, unit(random) * kWidth, unit(random) * kHeight, (unit(random) - 0.5) * 0.8 +
                   (unit(random) < 0.5 ? 0.0 : M_PI), 0.9 + 0.5 * unit(random), 1.0f, 0);
    for (int k = 0; k < 260; ++k)
        growVessel(canvas, random, unit(random) * kWidth, unit(random) * kHeight, unit(random) * 2 * M_PI,
                   0.45 + 0.2 * unit(random), 0.55f, 2);

    // The mucosa's blotchiness: noise a few millimetres across.
    constexpr int cell = 24;
    const int columns = kWidth / cell + 2, rows = kHeight / cell + 2;
    std::vector<float> lattice(std::size_t(columns) * rows);
    for (float& v : lattice)
        v = static_cast<float>(unit(random));

    SurfaceTextures out;
    out.mVesselCover = canvas.mCover;
    out.mVessels = {kWidth, kHeight, std::vector<unsigned char>(std::size_t(kWidth) * kHeight * 3)};
    for (int j = 0; j < kHeight; ++j)
        for (int i = 0; i < kWidth; ++i) {
            const std::size_t p = std::size_t(j) * kWidth + i;
            const float cover = canvas.mCover[p];
            const float blotch = valueNoise(lattice, columns, double(i) / cell, double(j) / cell);
            // Vessels darken mostly green and blue: red to violet lines on the pink mucosa, faint as submucosal
            // vessels are (the tissue shader works in linear light, which deepens every darkening of the map).
            const float shade = 0.94f + 0.06f * blotch;
            const float rgb[3] = {shade * (1.0f - 0.12f * cover), shade * (1.0f - 0.34f * cover),
                                  shade * (1.0f - 0.27f * cover)};
            for (int c = 0; c < 3; ++c)
                out.mVessels.mRgb[p * 3 + c] = static_cast<unsigned char>(std::lround(255.0f * rgb[c]));
        }
    return out;
}

bool writePng(const SurfaceImage& image, const std::string& path, std::string& error)
{
    FIBITMAP* bitmap = FreeImage_Allocate(image.mWidth, image.mHeight, 24);
    if (!bitmap) {
        error = "cannot allocate " + path;
        return false;
    }
    for (int y = 0; y < image.mHeight; ++y) {
        // FreeImage stores the bottom row first; texture v = 0 is the top row of the file.
        BYTE* row = FreeImage_GetScanLine(bitmap, image.mHeight - 1 - y);
        for (int x = 0; x < image.mWidth; ++x) {
            const unsigned char* rgb = &image.mRgb[(std::size_t(y) * image.mWidth + x) * 3];
            row[x * 3 + FI_RGBA_RED] = rgb[0];
            row[x * 3 + FI_RGBA_GREEN] = rgb[1];
            row[x * 3 + FI_RGBA_BLUE] = rgb[2];
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT);
    FreeImage_Unload(bitmap);
    if (!saved)
        error = path + ": cannot be written";
    return saved;
}

}  // namespace zemora::airway
