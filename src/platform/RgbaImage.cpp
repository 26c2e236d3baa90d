/*
 * Decodes a file with FreeImage, converts it to 32 bits and copies it into a top-down RGBA buffer,
 * freeing both bitmaps on every path.
 */
#include "platform/RgbaImage.h"

#include <FreeImage.h>

#include <mutex>

namespace zemora {

void ensureFreeImage()
{
    static std::once_flag once;
    std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

RgbaImage readRgbaImage(const std::string& path)
{
    ensureFreeImage();
    // The file's contents are tried first; the extension is used only when they name no format.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path.c_str());
    FIBITMAP* loaded = format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)
                           ? nullptr
                           : FreeImage_Load(format, path.c_str(), 0);
    // The conversion yields its own bitmap, so the loaded one is freed straight away.
    FIBITMAP* bgra = loaded ? FreeImage_ConvertTo32Bits(loaded) : nullptr;
    if (loaded)
        FreeImage_Unload(loaded);
    if (!bgra)
        return {};
    RgbaImage image;
    image.width = static_cast<int>(FreeImage_GetWidth(bgra));
    image.height = static_cast<int>(FreeImage_GetHeight(bgra));
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(bgra, image.height - 1 - y); // FreeImage keeps rows bottom up
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            // FI_RGBA_* give each channel's byte offset in the library's native order, so this
            // copy produces RGBA whatever that order is.
            out[x * 4 + 0] = in[x * 4 + FI_RGBA_RED];
            out[x * 4 + 1] = in[x * 4 + FI_RGBA_GREEN];
            out[x * 4 + 2] = in[x * 4 + FI_RGBA_BLUE];
            out[x * 4 + 3] = in[x * 4 + FI_RGBA_ALPHA];
        }
    }
    FreeImage_Unload(bgra);
    return image;
}

} // namespace zemora
