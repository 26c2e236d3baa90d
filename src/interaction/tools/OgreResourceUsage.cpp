// The thin layer of the resource listing: what the rendering library's resource managers hold now.
#include "interaction/tools/ResourceUsage.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <OgreResourceGroupManager.h>
#include <OgreResourceManager.h>

namespace zemora {

// Copies each resource held by Ogre's resource managers into plain records (size, loading state,
// name, group, origin), so the text formatting in resourceUsageText never touches Ogre types.
std::vector<ResourceManagerRecord> currentResourceUsage()
{
    std::vector<ResourceManagerRecord> managers;
    for (const auto& entry : Ogre::ResourceGroupManager::getSingleton().getResourceManagers()) {
        ResourceManagerRecord manager;
        manager.type = entry.first;
        for (const auto& resource : entry.second->getResourceIterator()) {
            const Ogre::ResourcePtr& r = resource.second;
            // The loading state is kept as its integer value; resourceStateText labels 0 to 5.
            manager.resources.push_back({r->getSize(), int(r->getLoadingState()), r->getName(), r->getGroup(),
                                         r->getOrigin()});
        }
        managers.push_back(std::move(manager));
    }
    return managers;
}

bool writeResourceUsage(const std::string& path)
{
    // replaceFileContents goes through a temporary file, so a failed write leaves any earlier
    // listing as it was; failure is both logged and returned.
    if (!replaceFileContents(path, resourceUsageText(currentResourceUsage()))) {
        logFormat("Warning: the resource listing could not be written to \"%s\"", path.c_str());
        return false;
    }
    logFormat("Info: resource listing written to \"%s\"", path.c_str());
    return true;
}

} // namespace zemora
