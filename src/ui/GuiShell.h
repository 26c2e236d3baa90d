#pragma once
// The small GUI toolkit every screen stands on: windows by path, windows and images made and destroyed, scheme
// images by name and the size of a text. Missing windows and files give null; nothing here throws.
#include <string>

namespace CEGUI {
class Font;
class Image;
class Window;
} // namespace CEGUI

namespace zemora {

struct TextSize {
    int width = 0;
    int height = 0;
};

// "Root/..." only; the rest is a child path of the GUI root.
CEGUI::Window* getWindow(const std::string& path);
// "Root" alone is the root; otherwise everything up to the first "/" is dropped and the rest is looked up.
CEGUI::Window* findWindow(const std::string& path);

// A window of the GUI type; without a name it is named "unique%d" from a process-wide counter. Null for an
// unknown type or a name already in use.
CEGUI::Window* createWindow(const std::string& type, const std::string& name = {});
// Takes the window out of its parent, destroys it and clears the reference.
void destroyWindow(CEGUI::Window*& window);
// Destroys the children the program put into the window (the GUI library's own "__" children stay); for a
// scrollable pane, the children of its content pane.
void clearContainer(CEGUI::Window* window);

// The image file "../../media/<folder>/<file>" (the folder alone when it is an absolute path; the file in the
// program's folder without a folder) as a GUI image named after its path. An image of that name is returned as
// it is, or loaded again with `reload`. A missing file is logged and gives null.
CEGUI::Image* loadImage(const std::string& folder, const std::string& file, bool reload = false);
void unloadImage(CEGUI::Image*& image);
// The path and the image name loadImage uses.
std::string imageFilePath(const std::string& folder, const std::string& file);
std::string imageNameForPath(const std::string& path);

// "Velmor/<name>" of the GUI scheme, null when the scheme has no such image.
CEGUI::Image* schemeImage(const std::string& name);
std::string schemeImageProperty(const std::string& name);

// The text wrapped at 498 pixels in the font (the window's font when null), rounded up to whole pixels.
TextSize measureText(const CEGUI::Window* window, const CEGUI::Font* font, const std::string& text);

} // namespace zemora
