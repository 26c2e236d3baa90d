// A squishiness zone image: RGBA bytes, top row first, sampled at texture coordinates that wrap.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zemora {

class ZoneImage {
public:
    ZoneImage() = default;
    ZoneImage(int width, int height, std::vector<std::uint8_t> rgba);

    // Reads a PNG (or any format the image library knows). A missing or unreadable file is logged and gives an
    // empty image.
    static ZoneImage load(const std::string& path);

    bool empty() const { return mWidth <= 0 || mHeight <= 0; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Red, green and blue at (u × width, v × height), both wrapped into the image, scaled to 0 … 1.
    std::array<float, 3> sample(float u, float v) const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mPixels;
};

} // namespace zemora
