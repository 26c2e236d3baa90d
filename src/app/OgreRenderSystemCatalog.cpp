/*
 * Adapts the rendering root to the catalog interface. It copies each loaded render system's name
 * and config options, with their current and possible values, into plain structs. It also sets
 * single options, selects a system and reports the selected one's name. Each call asks the root
 * afresh, so the vector returned by renderSystems is a snapshot and is stale once setOption or
 * select has run.
 */
#include "app/OgreRenderSystemCatalog.h"

#include "platform/Log.h"

#include <OgreRenderSystem.h>
#include <OgreRoot.h>

namespace zemora {

std::vector<RenderSystemInfo> OgreRenderSystemCatalog::renderSystems() const
{
    std::vector<RenderSystemInfo> result;
    for (Ogre::RenderSystem* system : mRoot.getAvailableRenderers()) {
        RenderSystemInfo info{system->getName(), {}};
        // Options are appended in the option map's iteration order. The possible values are copied
        // into a vector, so callers see a plain list whatever the engine's container type.
        for (const auto& [name, option] : system->getConfigOptions())
            info.options.push_back({name, option.currentValue,
                                    std::vector<std::string>(option.possibleValues.begin(),
                                                             option.possibleValues.end())});
        result.push_back(std::move(info));
    }
    return result;
}

bool OgreRenderSystemCatalog::setOption(const std::string& renderSystem, const std::string& option,
                                        const std::string& value)
{
    Ogre::RenderSystem* system = mRoot.getRenderSystemByName(renderSystem);
    // An unknown render system name sets nothing and returns false, the same result as a refused
    // option.
    if (!system)
        return false;
    // Render systems raise for options they do not have; a stale file must not stop the program.
    try {
        system->setConfigOption(option, value);
        return true;
    } catch (const Ogre::Exception& e) {
        logFormat("Warning: the render system \"%s\" refused option \"%s\" = \"%s\": %s", renderSystem.c_str(),
                  option.c_str(), value.c_str(), e.getDescription().c_str());
        return false;
    }
}

bool OgreRenderSystemCatalog::select(const std::string& renderSystem)
{
    Ogre::RenderSystem* system = mRoot.getRenderSystemByName(renderSystem);
    if (!system)
        return false;
    mRoot.setRenderSystem(system);
    return true;
}

std::string OgreRenderSystemCatalog::selected() const
{
    Ogre::RenderSystem* system = mRoot.getRenderSystem();
    // An empty name means no render system is selected yet. setUpRenderQuality treats that as
    // needing the fallback.
    return system ? system->getName() : std::string();
}

} // namespace zemora
