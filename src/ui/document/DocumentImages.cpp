#include "ui/document/DocumentImages.h"

#include "platform/Log.h"

#include <FreeImage.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zemora {

DocumentImages::~DocumentImages()
{
    clear();
}

void DocumentImages::clear()
{
    for (auto& entry : mImages)
        if (entry.second)
            cairo_surface_destroy(entry.second);
    mImages.clear();
}

std::string DocumentImages::resolve(const std::string& src, const std::string& baseUrl)
{
    namespace fs = std::filesystem;
    if (src.empty() || src[0] == '/' || baseUrl.empty())
        return src;
    std::error_code ec;
    const bool folder = baseUrl.back() == '/' || fs::is_directory(baseUrl, ec);
    const fs::path base = folder ? fs::path(baseUrl) : fs::path(baseUrl).parent_path();
    return (base / src).lexically_normal().string();
}

cairo_surface_t* DocumentImages::image(const std::string& src, const std::string& baseUrl)
{
    const std::string path = resolve(src, baseUrl.empty() ? mBaseUrl : baseUrl);
    const auto found = mImages.find(path);
    if (found != mImages.end())
        return found->second;
    cairo_surface_t* surface = readImageSurface(path);
    mImages.emplace(path, surface);
    return surface;
}

namespace {

bool isPng(const std::string& path)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[8] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    return got == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0;
}

} // namespace

cairo_surface_t* readImageSurface(const std::string& path)
{
    // cairo decodes PNG straight into the surface it draws from; FreeImage reads every other format.
    if (isPng(path)) {
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
            return png;
        cairo_surface_destroy(png);
    }
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path.c_str());
    FIBITMAP* loaded = format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)
                           ? nullptr
                           : FreeImage_Load(format, path.c_str(), 0);
    FIBITMAP* bgra = loaded ? FreeImage_ConvertTo32Bits(loaded) : nullptr;
    if (loaded)
        FreeImage_Unload(loaded);
    if (!bgra) {
        logFormat("Error: the document image \"%s\" cannot be read; it is left out", path.c_str());
        return nullptr;
    }
    const int width = static_cast<int>(FreeImage_GetWidth(bgra));
    const int height = static_cast<int>(FreeImage_GetHeight(bgra));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        logFormat("Error: the document image \"%s\" (%d x %d) is too large; it is left out", path.c_str(), width,
                  height);
        cairo_surface_destroy(surface);
        FreeImage_Unload(bgra);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // FreeImage keeps rows bottom up; cairo wants them top down and with the colour premultiplied by alpha.
    for (int y = 0; y < height; ++y) {
        const BYTE* in = FreeImage_GetScanLine(bgra, height - 1 - y);
        uint32_t* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t a = in[x * 4 + FI_RGBA_ALPHA];
            const uint32_t r = (in[x * 4 + FI_RGBA_RED] * a + 127) / 255;
            const uint32_t g = (in[x * 4 + FI_RGBA_GREEN] * a + 127) / 255;
            const uint32_t b = (in[x * 4 + FI_RGBA_BLUE] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    FreeImage_Unload(bgra);
    return surface;
}

} // namespace zemora
