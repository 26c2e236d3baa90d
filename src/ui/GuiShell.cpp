#include "ui/GuiShell.h"

#include "interaction/CeguiWindows.h"
#include "platform/Log.h"
#include "platform/RgbaImage.h"

#include <CEGUI/BasicRenderedStringParser.h>
#include <CEGUI/CEGUI.h>
#include <CEGUI/LeftAlignedRenderedString.h>
#include <CEGUI/RenderedStringWordWrapper.h>


#include <atomic>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <vector>

namespace zemora {

namespace {

constexpr float kMeasureWrapWidth = 498.0f;

CEGUI::String guiText(const std::string& text)
{
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
}

bool isOwnChild(const CEGUI::Window* child)
{
    const std::string name = child->getName().c_str();
    return name.rfind("__", 0) != 0 || name.rfind("__cewin_uid_", 0) == 0;
}

void destroyOwnChildren(CEGUI::Window* window)
{
    std::vector<CEGUI::Window*> doomed;
    for (size_t i = 0; i < window->getChildCount(); ++i)
        if (isOwnChild(window->getChildAtIdx(i)))
            doomed.push_back(window->getChildAtIdx(i));
    for (CEGUI::Window* child : doomed)
        destroyWindow(child);
}

} // namespace

CEGUI::Window* getWindow(const std::string& path)
{
    return path.rfind("Root/", 0) == 0 ? CeguiWindows::find(path) : nullptr;
}

CEGUI::Window* findWindow(const std::string& path)
{
    CEGUI::System* system = CEGUI::System::getSingletonPtr();
    CEGUI::Window* root = system ? system->getDefaultGUIContext().getRootWindow() : nullptr;
    if (!root)
        return nullptr;
    if (path == "Root")
        return root;
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
        return nullptr;
    const CEGUI::String relative = guiText(path.substr(slash + 1));
    return root->isChild(relative) ? root->getChild(relative) : nullptr;
}

CEGUI::Window* createWindow(const std::string& type, const std::string& name)
{
    static std::atomic<int> counter{0};
    const std::string windowName = name.empty() ? "unique" + std::to_string(counter++) : name;
    try {
        return CEGUI::WindowManager::getSingleton().createWindow(guiText(type), guiText(windowName));
    } catch (const CEGUI::Exception& e) {
        logFormat("Error: the window \"%s\" of type \"%s\" cannot be created: %s", windowName.c_str(), type.c_str(),
                  e.getMessage().c_str());
        return nullptr;
    }
}

void destroyWindow(CEGUI::Window*& window)
{
    if (!window)
        return;
    if (CEGUI::Window* parent = window->getParent())
        parent->removeChild(window);
    CEGUI::WindowManager::getSingleton().destroyWindow(window);
    window = nullptr;
}

void clearContainer(CEGUI::Window* window)
{
    if (!window)
        return;
    destroyOwnChildren(window);
    if (dynamic_cast<CEGUI::ScrollablePane*>(window) && window->isChild("__auto_container__"))
        destroyOwnChildren(window->getChild("__auto_container__"));
}

std::string imageFilePath(const std::string& folder, const std::string& file)
{
    if (folder.empty())
        return file;
    const bool absolute = folder.find(':') != std::string::npos || folder[0] == '/';
    return (absolute ? folder : "../../media/" + folder) + "/" + file;
}

std::string imageNameForPath(const std::string& path)
{
    std::string name = path;
    for (char& c : name) {
        if (c == '\\' || c == '|')
            c = '/';
        else if (c == ' ')
            c = '-';
    }
    return name;
}

CEGUI::Image* loadImage(const std::string& folder, const std::string& file, bool reload)
{
    const std::string path = imageFilePath(folder, file);
    const CEGUI::String name = guiText(imageNameForPath(path));
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    if (images.isDefined(name)) {
        if (!reload)
            return &images.get(name);
        CEGUI::Image* old = &images.get(name);
        unloadImage(old);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        logMessage("ERROR: [generateSingleImage()] File does not exist: " + path);
        return nullptr;
    }
    const RgbaImage picture = readRgbaImage(path);
    if (picture.empty()) {
        logMessage("ERROR: the image file cannot be read: " + path);
        return nullptr;
    }
    CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
    CEGUI::Texture& texture = renderer->createTexture(name);
    const CEGUI::Sizef size(static_cast<float>(picture.width), static_cast<float>(picture.height));
    texture.loadFromMemory(picture.pixels.data(), size, CEGUI::Texture::PF_RGBA);
    auto& image = static_cast<CEGUI::BasicImage&>(images.create("BasicImage", name));
    image.setTexture(&texture);
    image.setArea(CEGUI::Rectf(CEGUI::Vector2f(0, 0), size));
    image.setAutoScaled(CEGUI::ASM_Disabled);
    return &image;
}

void unloadImage(CEGUI::Image*& image)
{
    if (!image)
        return;
    const CEGUI::String name = image->getName();
    CEGUI::ImageManager::getSingleton().destroy(*image);
    CEGUI::Renderer* renderer = CEGUI::System::getSingleton().getRenderer();
    if (renderer->isTextureDefined(name))
        renderer->destroyTexture(name);
    image = nullptr;
}

CEGUI::Image* schemeImage(const std::string& name)
{
    const CEGUI::String full = guiText(schemeImageProperty(name));
    CEGUI::ImageManager& images = CEGUI::ImageManager::getSingleton();
    return images.isDefined(full) ? &images.get(full) : nullptr;
}

std::string schemeImageProperty(const std::string& name)
{
    return "Velmor/" + name;
}

TextSize measureText(const CEGUI::Window* window, const CEGUI::Font* font, const std::string& text)
{
    if (!font && window)
        font = window->getFont();
    if (!font)
        return {};
    CEGUI::BasicRenderedStringParser parser;
    const CEGUI::RenderedString rendered = parser.parse(guiText(text), font, nullptr);
    CEGUI::RenderedStringWordWrapper<CEGUI::LeftAlignedRenderedString> wrapped(rendered);
    wrapped.format(window, CEGUI::Sizef(kMeasureWrapWidth, 0.0f));
    return {static_cast<int>(std::ceil(wrapped.getHorizontalExtent(window))),
            static_cast<int>(std::ceil(wrapped.getVerticalExtent(window)))};
}

} // namespace zemora
