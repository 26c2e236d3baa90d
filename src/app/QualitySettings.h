#pragma once
// The machine's render quality file "Quality.dat": the quality sub-folders of meshes, textures and materials, the
// render system to use and the options to set on it. Generated once from what the installed render systems
// report, then only read, so hand edits by service staff persist.
#include "app/RenderSystemCatalog.h"

#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace zemora {

constexpr const char* kQualityFile = "Quality.dat";
// The one render system the GUI renderer can draw on.
constexpr const char* kDefaultRenderSystem = "OpenGL Rendering Subsystem";
constexpr const char* kFallbackVideoMode = "1366 x 768 @ 32-bit colour";

struct QualityFolders {
    std::string meshes = "High";
    std::string textures = "High";
    std::string materials = "High";
};

// The entries containing text, case-insensitively (the ones not containing it when exclude is set), in order.
std::vector<std::string> filterByName(const std::vector<std::string>& list, const std::string& text,
                                      bool exclude = false);

// Prefers a discrete adapter; "" when no rule picks one.
std::string chooseBestRenderingDevice(const std::vector<std::string>& devices);

struct VideoModeChoice {
    std::string value;
    bool warning = false;
};
// The mode nearest 1366 x 768 at 32 bits among those at least 1360 x 768; a mode without a colour depth counts
// as 32 bits.
VideoModeChoice chooseVideoMode(const std::vector<std::string>& modes);

// "L", "M", "H", "U", "F" name the folders; anything else, or nothing, is "High".
std::string qualityFolderForLetter(const char* letter);
std::string readQualityLevel(const TiXmlElement* root, const char* elementName);

// Whether the GUI renderer can draw on the render system.
bool isGuiRenderSystem(const std::string& name);

// Fills the document with the generated defaults for the given render systems.
void buildDefaultQualityDocument(TiXmlDocument& document, const std::vector<RenderSystemInfo>& renderSystems);

// Writes "<settingsFolder>/Quality.dat" when it does not exist; false only when writing failed.
bool createDefaultQualityFile(const std::string& settingsFolder, RenderSystemCatalog& catalog);

// Reads the folders and applies the render settings; true when the default render system was found and selected.
bool applyQualityFile(const TiXmlElement* root, RenderSystemCatalog& catalog, QualityFolders& folders);

// Picks "OpenGL Rendering Subsystem" (or the first installed one) windowed at its last video mode.
bool chooseFallbackRenderSystem(RenderSystemCatalog& catalog);

// Looks for a better rendering device on the default render system so that its options are the device's.
bool swapToBestRenderingDevice(RenderSystemCatalog& catalog);
void logConfigOptions(const std::vector<RenderSystemInfo>& renderSystems);

// The desktop resolution is not the program's to change on this platform: logs and changes nothing.
void setDesktopResolution();

// Construction's whole quality step: create when missing, load, apply, fall back. Returns the folders.
QualityFolders setUpRenderQuality(const std::string& settingsFolder, RenderSystemCatalog& catalog);

} // namespace zemora
