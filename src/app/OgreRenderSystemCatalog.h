#pragma once
// The render systems the rendering root has loaded from its plug-ins, as the quality rules see them.
#include "app/RenderSystemCatalog.h"

namespace Ogre {
class Root;
}

namespace zemora {

class OgreRenderSystemCatalog : public RenderSystemCatalog {
public:
    explicit OgreRenderSystemCatalog(Ogre::Root& root) : mRoot(root) {}

    std::vector<RenderSystemInfo> renderSystems() const override;
    bool setOption(const std::string& renderSystem, const std::string& option, const std::string& value) override;
    bool select(const std::string& renderSystem) override;
    std::string selected() const override;

private:
    Ogre::Root& mRoot;
};

} // namespace zemora
