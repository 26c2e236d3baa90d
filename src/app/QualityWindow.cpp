/*
 * Opens the render window from the selected render system's own window description, then overrides
 * the size, full-screen state and FSAA with the values chooseWindowSettings derives from that
 * system's copied options. With no system selected, the name is empty, no catalog entry matches,
 * and the description stays default apart from the overrides.
 */
#include "app/QualityWindow.h"

#include "app/OgreRenderSystemCatalog.h"
#include "app/WindowSettings.h"
#include "platform/Log.h"

#include <Ogre.h>

namespace zemora {

Ogre::RenderWindow* createQualityWindow(Ogre::Root& root, const char* title)
{
    Ogre::RenderSystem* system = root.getRenderSystem();
    const std::string name = system ? system->getName() : std::string();
    RenderSystemInfo info{name, {}};
    // The options come from a fresh catalog read. When nothing matches, info keeps an empty option
    // list.
    for (RenderSystemInfo& candidate : OgreRenderSystemCatalog(root).renderSystems())
        if (candidate.name == name)
            info = std::move(candidate);
    const WindowSettings settings = chooseWindowSettings(info);

    // The render system turns its own options into window parameters (vsync, FSAA, gamma, refresh rate); only the
    // checked size, full-screen state and FSAA level replace what it read.
    Ogre::RenderWindowDescription description{};
    try {
        if (system)
            description = system->getRenderWindowDescription();
    } catch (const Ogre::Exception& e) {
        logFormat("Warning: the render system's options give no window description: %s", e.getDescription().c_str());
        description.miscParams["vsync"] = "No";
    }
    description.name = title;
    description.width = settings.width;
    description.height = settings.height;
    description.useFullScreen = settings.fullScreen;
    // An empty FSAA setting keeps whatever level the description already carried.
    if (!settings.fsaa.empty())
        description.miscParams["FSAA"] = settings.fsaa;

    Ogre::RenderWindow* window = root.createRenderWindow(description);
    // The figures are read back from the created window, not taken from the request.
    logFormat("Info: render window %u x %u, %s, VSync %s, FSAA %u", window->getWidth(), window->getHeight(),
              window->isFullScreen() ? "full screen" : "windowed", window->isVSyncEnabled() ? "on" : "off",
              window->getFSAA());
    return window;
}

} // namespace zemora
