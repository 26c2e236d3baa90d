#pragma once
// The scope's tip in the local frame of one of the scene's meshes, for the in-session map: the mesh is found by
// the lesson's model and mesh names among the scene's entities (by the file it was loaded from).
#include "content/MathTypes.h"
#include "content/SceneDefinition.h"

#include <OgreVector.h>

#include <optional>
#include <string>
#include <vector>

namespace Ogre {
class Entity;
} // namespace Ogre

namespace zemora {

// None when the scene has no such mesh (an empty model: any model's); (0, 0, 0) without a tip.
std::optional<Vector3> tipInMesh(const SceneDefinition& scene, const std::vector<Ogre::Entity*>& entities,
                                 const std::string& model, const std::string& mesh,
                                 const std::optional<Ogre::Vector3>& tipWorld);

} // namespace zemora
