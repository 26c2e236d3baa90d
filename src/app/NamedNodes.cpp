#include "app/NamedNodes.h"

#include "app/SceneLock.h"
#include "platform/Log.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cinttypes>
#include <unordered_map>

namespace zemora {
namespace {

// Guarded by the scene lock.
std::unordered_map<std::string, Ogre::SceneNode*>& registry()
{
    static std::unordered_map<std::string, Ogre::SceneNode*> nodes;
    return nodes;
}

} // namespace

Ogre::SceneNode* getOrCreateChildNode(Ogre::SceneNode* parent, const std::string& name)
{
    SceneLockGuard lock;
    auto it = registry().find(name);
    if (it != registry().end())
        return it->second;
    Ogre::SceneNode* node = parent->createChildSceneNode(name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    registry().emplace(name, node);
    return node;
}

Ogre::SceneNode* getOrCreateSceneNode(Ogre::SceneManager* sceneManager, const std::string& name)
{
    SceneLockGuard lock;
    auto it = registry().find(name);
    if (it != registry().end())
        return it->second;
    Ogre::SceneNode* node = sceneManager->createSceneNode(name);
    registry().emplace(name, node);
    return node;
}

Ogre::SceneNode* findNamedNode(const std::string& name)
{
    SceneLockGuard lock;
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

void destroyNamedNode(Ogre::SceneNode*& node)
{
    if (!node)
        return;
    SceneLockGuard lock;
    for (auto it = registry().begin(); it != registry().end(); ++it) {
        if (it->second == node) {
            registry().erase(it);
            break;
        }
    }
    if (Ogre::SceneNode* parent = node->getParentSceneNode())
        parent->removeChild(node);
    node->getCreator()->destroySceneNode(node);
    node = nullptr;
}

std::size_t namedNodeCount()
{
    SceneLockGuard lock;
    return registry().size();
}

std::size_t releaseDanglingNodes()
{
    SceneLockGuard lock;
    const std::size_t count = registry().size();
    for (const auto& [name, node] : registry())
        logFormat("\nDangling pointer %s, (Ogre::SceneNode*)(0x%" PRIxPTR ") (%d)\n", name.c_str(),
                  reinterpret_cast<std::uintptr_t>(node), static_cast<int>(count));
    registry().clear();
    return count;
}

} // namespace zemora
