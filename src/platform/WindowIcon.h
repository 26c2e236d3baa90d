#pragma once
// The program's icon on its window: one picture, decoded and scaled to the sizes the window manager shows
// (title bar, task switcher), set as the window's _NET_WM_ICON property.
#include <cstdint>
#include <string>
#include <vector>

namespace zemora {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row from the top; alpha in the high byte, then red, green, blue
};

// Decodes the picture at `path` (any format the image library reads) and scales it to each square size.
// A missing or unreadable file, or a size below 1, is logged and gives no images.
std::vector<IconImage> loadIconImages(const std::string& path, const std::vector<int>& sizes);

// The property's cardinals: for each image its width, its height and its pixels.
std::vector<unsigned long> netWmIconCardinals(const std::vector<IconImage>& images);

// Sets the images as the icons of X window `window` on `display` (an X11 Display*). Without images, display or
// window nothing is set and the reason is logged; returns whether the property was set.
bool setWindowIcon(void* display, unsigned long window, const std::vector<IconImage>& images);

// The icons at `path` in 16, 32 and 48 pixels on the window; a missing or corrupt file leaves it without icon.
bool setWindowIconFromFile(void* display, unsigned long window, const std::string& path);

} // namespace zemora
