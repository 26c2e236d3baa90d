#include "sim/tissue/ZoneImage.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/RgbaImage.h"

namespace zemora {

namespace {

int wrap(float t, int size)
{
    const double scaled = std::floor(static_cast<double>(t) * size);
    if (!std::isfinite(scaled))
        return 0;
    long long i = static_cast<long long>(std::fmod(scaled, static_cast<double>(size)));
    if (i < 0)
        i += size;
    return static_cast<int>(i);
}

} // namespace

ZoneImage::ZoneImage(int width, int height, std::vector<std::uint8_t> rgba)
    : mWidth(width), mHeight(height), mPixels(std::move(rgba))
{
    if (width <= 0 || height <= 0 || mPixels.size() != static_cast<std::size_t>(width) * height * 4) {
        mWidth = mHeight = 0;
        mPixels.clear();
    }
}

ZoneImage ZoneImage::load(const std::string& path)
{
    RgbaImage picture = readRgbaImage(path);
    if (picture.empty()) {
        logFormat("ERROR: Zone image \"%s\" is missing or unreadable; its mesh stays rigid.", path.c_str());
        return {};
    }
    return ZoneImage(picture.width, picture.height, std::move(picture.pixels));
}

std::array<float, 3> ZoneImage::sample(float u, float v) const
{
    if (empty())
        return {1.0f, 1.0f, 1.0f};
    const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(wrap(v, mHeight)) * mWidth + wrap(u, mWidth)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

} // namespace zemora
