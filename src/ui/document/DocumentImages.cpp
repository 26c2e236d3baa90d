/*
 * Keeps decoded pictures as cairo surfaces keyed by resolved path, and each entry owns its surface
 * until the entry is dropped. image() resolves the source against the given or stored base URL. It
 * then compares the file's current size and change time with the entry's, and reuses, replaces or
 * creates the entry. A failed read is stored as a null surface, so it is not retried until the
 * file's size or time differs. readImageSurface decodes PNG through cairo and other formats
 * through readRgbaImage, converting them to premultiplied ARGB.
 */
#include "ui/document/DocumentImages.h"

#include "platform/Log.h"
#include "platform/RgbaImage.h"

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
        if (entry.second.surface)
            cairo_surface_destroy(entry.second.surface);
    mImages.clear();
}

// Over the limit every picture is dropped at once, not only the oldest.
void DocumentImages::limit(size_t maximum)
{
    if (mImages.size() > maximum)
        clear();
}

std::string DocumentImages::resolve(const std::string& src, const std::string& baseUrl)
{
    namespace fs = std::filesystem;
    // Empty sources, absolute paths and an empty base come back unchanged.
    if (src.empty() || src[0] == '/' || baseUrl.empty())
        return src;
    std::error_code ec;
    // A base that is not a folder stands for a file. "docs/note.rml" with src "img/a.png" gives
    // "docs/img/a.png", and "../img/a.png" is normalised to "img/a.png".
    const bool folder = baseUrl.back() == '/' || fs::is_directory(baseUrl, ec);
    const fs::path base = folder ? fs::path(baseUrl) : fs::path(baseUrl).parent_path();
    return (base / src).lexically_normal().string();
}

cairo_surface_t* DocumentImages::image(const std::string& src, const std::string& baseUrl)
{
    namespace fs = std::filesystem;
    const std::string path = resolve(src, baseUrl.empty() ? mBaseUrl : baseUrl);
    std::error_code sizeError, timeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    const fs::file_time_type changed = fs::last_write_time(path, timeError);
    Entry now;
    // A missing file reads as size 0 and time 0, so asking for it again while it stays missing
    // returns the stored null without retrying.
    now.size = sizeError ? 0 : size;
    now.changed = timeError ? 0 : std::int64_t(changed.time_since_epoch().count());
    const auto found = mImages.find(path);
    if (found != mImages.end()) {
        // Both size and change time must match for the kept surface to be reused.
        if (found->second.size == now.size && found->second.changed == now.changed)
            return found->second.surface;
        if (found->second.surface)
            cairo_surface_destroy(found->second.surface);
        mImages.erase(found);
    }
    // The result is stored even when null, which is how unreadable pictures stay empty.
    now.surface = readImageSurface(path);
    mImages.emplace(path, now);
    return now.surface;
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
    // A short or unopenable file is not treated as PNG.
    return got == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0;
}

} // namespace

cairo_surface_t* readImageSurface(const std::string& path)
{
    // cairo decodes PNG straight into the surface it draws from; the image library reads every other format.
    if (isPng(path)) {
        cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
        // A PNG that cairo cannot decode falls through to the image library.
        if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
            return png;
        cairo_surface_destroy(png);
    }
    const RgbaImage picture = readRgbaImage(path);
    if (picture.empty()) {
        logFormat("Error: the document image \"%s\" cannot be read; it is left out", path.c_str());
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        logFormat("Error: the document image \"%s\" (%d x %d) is too large; it is left out", path.c_str(),
                  picture.width, picture.height);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // The pixels are written directly, so pending drawing is flushed first and the surface is
    // marked dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // cairo wants the colour premultiplied by alpha.
    for (int y = 0; y < picture.height; ++y) {
        // Input rows are packed at 4 bytes per pixel, while output rows follow cairo's stride.
        const std::uint8_t* in = picture.pixels.data() + static_cast<size_t>(y) * picture.width * 4;
        uint32_t* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t a = in[x * 4 + 3];
            // The +127 rounds to nearest: red 255 at alpha 128 gives (32640 + 127) / 255 = 128.
            const uint32_t r = (in[x * 4 + 0] * a + 127) / 255;
            const uint32_t g = (in[x * 4 + 1] * a + 127) / 255;
            const uint32_t b = (in[x * 4 + 2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace zemora
