/*
 * Decodes one picture file into ARGB icon images and sets them on an X window as its _NET_WM_ICON
 * property. loadIconImages decodes with FreeImage, converts to 32 bits per pixel and rescales one
 * copy per size. toIconImage packs each copy top row first. netWmIconCardinals lays the images end
 * to end, and setWindowIcon writes that array in one property change. Each FreeImage bitmap is
 * held by a Bitmap, so an early return unloads what was already loaded.
 */
#include "platform/WindowIcon.h"

#include "platform/Log.h"
#include "platform/RgbaImage.h"

#include <FreeImage.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>


namespace zemora {

namespace {

// Owns one FreeImage bitmap.
struct Bitmap {
    explicit Bitmap(FIBITMAP* bitmap) : mBitmap(bitmap) {}
    ~Bitmap()
    {
        if (mBitmap)
            FreeImage_Unload(mBitmap);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    FIBITMAP* mBitmap;
};

// Expects four bytes per pixel, as FreeImage_ConvertTo32Bits makes. Each pixel becomes alpha<<24 |
// red<<16 | green<<8 | blue, so an opaque pixel with red 255, green 128 and blue 0 gives
// 0xFFFF8000.
IconImage toIconImage(FIBITMAP* rgba)
{
    IconImage image;
    image.width = static_cast<int>(FreeImage_GetWidth(rgba));
    image.height = static_cast<int>(FreeImage_GetHeight(rgba));
    image.argb.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int row = 0; row < image.height; ++row) {
        // FreeImage stores the bottom row first.
        const BYTE* line = FreeImage_GetScanLine(rgba, image.height - 1 - row);
        for (int x = 0; x < image.width; ++x) {
            const BYTE* p = line + x * 4;
            image.argb.push_back(std::uint32_t(p[FI_RGBA_ALPHA]) << 24 | std::uint32_t(p[FI_RGBA_RED]) << 16 |
                                 std::uint32_t(p[FI_RGBA_GREEN]) << 8 | std::uint32_t(p[FI_RGBA_BLUE]));
        }
    }
    return image;
}

} // namespace

std::vector<IconImage> loadIconImages(const std::string& path, const std::vector<int>& sizes)
{
    ensureFreeImage();
    // The type comes from the file's contents first and from its extension only when the contents
    // give none.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path.c_str());
    Bitmap decoded(format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)
                       ? nullptr
                       : FreeImage_Load(format, path.c_str(), 0));
    if (!decoded.mBitmap || FreeImage_GetWidth(decoded.mBitmap) == 0 || FreeImage_GetHeight(decoded.mBitmap) == 0) {
        logFormat("Warning: the window icon \"%s\" is missing or unreadable; the window has no icon", path.c_str());
        return {};
    }
    Bitmap rgba(FreeImage_ConvertTo32Bits(decoded.mBitmap));
    if (!rgba.mBitmap) {
        logFormat("Warning: the window icon \"%s\" has a pixel format that cannot be read; the window has no icon",
                  path.c_str());
        return {};
    }
    std::vector<IconImage> images;
    for (int size : sizes) {
        // Each size is scaled from the same 32-bit copy, and a non-square picture is stretched. A
        // size of 0 or less is logged like a failed scale, so there can be fewer images than
        // sizes.
        Bitmap scaled(size > 0 ? FreeImage_Rescale(rgba.mBitmap, size, size, FILTER_CATMULLROM) : nullptr);
        if (!scaled.mBitmap) {
            logFormat("Warning: the window icon \"%s\" cannot be scaled to %d pixels", path.c_str(), size);
            continue;
        }
        images.push_back(toIconImage(scaled.mBitmap));
    }
    return images;
}

std::vector<unsigned long> netWmIconCardinals(const std::vector<IconImage>& images)
{
    std::vector<unsigned long> cardinals;
    for (const IconImage& image : images) {
        // An image whose pixel count differs from width × height is left out, because readers take
        // exactly that many pixels after the two dimensions.
        if (image.width <= 0 || image.height <= 0 ||
            image.argb.size() != static_cast<std::size_t>(image.width) * image.height)
            continue;
        // Sizes 16, 32 and 48 give (2 + 256) + (2 + 1024) + (2 + 2304) = 3590 cardinals.
        cardinals.push_back(static_cast<unsigned long>(image.width));
        cardinals.push_back(static_cast<unsigned long>(image.height));
        cardinals.insert(cardinals.end(), image.argb.begin(), image.argb.end());
    }
    return cardinals;
}

bool setWindowIcon(void* display, unsigned long window, const std::vector<IconImage>& images)
{
    const std::vector<unsigned long> cardinals = netWmIconCardinals(images);
    if (!display || !window || cardinals.empty()) {
        logMessage("Info: the window gets no icon (no X window or no icon image)");
        return false;
    }
    Display* x = static_cast<Display*>(display);
    // Xlib takes 32-bit property items as an array of long, whatever the size of long.
    XChangeProperty(x, Window(window), XInternAtom(x, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(cardinals.data()), static_cast<int>(cardinals.size()));
    // Sends the property change to the server now, without waiting for a later call that flushes.
    XFlush(x);
    return true;
}

bool setWindowIconFromFile(void* display, unsigned long window, const std::string& path)
{
    return setWindowIcon(display, window, loadIconImages(path, {16, 32, 48}));
}

} // namespace zemora
