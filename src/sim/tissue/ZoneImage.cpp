#include "sim/tissue/ZoneImage.h"

#include <FreeImage.h>

#include <cmath>
#include <mutex>

#include "platform/Log.h"

namespace zemora {

namespace {

// FreeImage keeps global plugin tables; initialise them once for the whole process.
void ensureFreeImage()
{
    static std::once_flag once;
    std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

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
    ensureFreeImage();
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path.c_str());
    FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), 0);
    if (!bitmap) {
        logFormat("ERROR: Zone image \"%s\" is missing or unreadable; its mesh stays rigid.", path.c_str());
        return {};
    }
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(bitmap);
    FreeImage_Unload(bitmap);
    if (!rgba) {
        logFormat("ERROR: Zone image \"%s\" has a pixel format that cannot be read; its mesh stays rigid.",
                  path.c_str());
        return {};
    }
    const int width = static_cast<int>(FreeImage_GetWidth(rgba));
    const int height = static_cast<int>(FreeImage_GetHeight(rgba));
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        // FreeImage stores the bottom row first.
        const BYTE* line = FreeImage_GetScanLine(rgba, height - 1 - row);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* dst = &pixels[(static_cast<std::size_t>(row) * width + x) * 4];
            dst[0] = line[x * 4 + FI_RGBA_RED];
            dst[1] = line[x * 4 + FI_RGBA_GREEN];
            dst[2] = line[x * 4 + FI_RGBA_BLUE];
            dst[3] = line[x * 4 + FI_RGBA_ALPHA];
        }
    }
    FreeImage_Unload(rgba);
    return ZoneImage(width, height, std::move(pixels));
}

std::array<float, 3> ZoneImage::sample(float u, float v) const
{
    if (empty())
        return {1.0f, 1.0f, 1.0f};
    const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(wrap(v, mHeight)) * mWidth + wrap(u, mWidth)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

} // namespace zemora
