// zemora-placeholder FILE.png: draws the catalogue's stand-in thumbnail (a stylised view down an airway: pink
// mucosa around a dark lumen inside the round scope image), until rendered thumbnails replace it.
// Exit status 0 on success, 1 when the file cannot be written, 2 on usage.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <FreeImage.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zemora-placeholder FILE.png\n");
        return 2;
    }
    constexpr int size = 256;
    FIBITMAP* image = FreeImage_Allocate(size, size, 24);
    if (!image)
        return 1;
    for (int y = 0; y < size; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.52;
            const double r = std::sqrt(dx * dx + dy * dy) * 2.0;  // 0 at the centre, 1 at the image circle
            double red = 0, green = 0, blue = 0;
            if (r < 0.95) {
                // Brighter towards the lens, dark down the lumen, with faint cartilage rings.
                const double light = std::clamp((r - 0.12) / 0.8, 0.0, 1.0);
                const double rings = 0.85 + 0.15 * std::cos(std::log(std::max(r, 0.05)) * 18.0);
                red = 235 * light * rings;
                green = 120 * light * rings;
                blue = 110 * light * rings;
            }
            row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(red);
            row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(green);
            row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(blue);
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, image, argv[1], PNG_DEFAULT);
    FreeImage_Unload(image);
    if (!saved)
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
    return saved ? 0 : 1;
}
