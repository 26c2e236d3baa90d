#pragma once
// The process-wide registry of named scene nodes shared by the lesson, scope, camera and tool code. Every
// operation takes the scene lock.
#include <cstddef>
#include <string>

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace zemora {

// The registered node of that name, or a new dynamic child of `parent` at the origin, registered under it.
Ogre::SceneNode* getOrCreateChildNode(Ogre::SceneNode* parent, const std::string& name);
// The same, but a new node is created by the scene manager without a parent.
Ogre::SceneNode* getOrCreateSceneNode(Ogre::SceneManager* sceneManager, const std::string& name);
Ogre::SceneNode* findNamedNode(const std::string& name);
// Unregisters, detaches and destroys the node through its scene manager and sets the pointer to null.
void destroyNamedNode(Ogre::SceneNode*& node);
std::size_t namedNodeCount();

// Logs every node still registered after its scene was destroyed and forgets it, so the next scene cannot
// receive a node of a dead scene manager. Returns how many there were.
std::size_t releaseDanglingNodes();

} // namespace zemora
