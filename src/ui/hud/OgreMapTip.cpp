/*
 * Finds the mesh a map panel names by walking the scene definition's models and their meshes. It
 * then picks the first attached entity loaded from that mesh's file and maps the world-space tip
 * into that entity's node frame. The first match in model, mesh and entity order wins.
 */
#include "ui/hud/OgreMapTip.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>

namespace zemora {

std::optional<Vector3> tipInMesh(const SceneDefinition& scene, const std::vector<Ogre::Entity*>& entities,
                                 const std::string& model, const std::string& mesh,
                                 const std::optional<Ogre::Vector3>& tipWorld)
{
    for (const ModelPlacement& placement : scene.models) {
        const ModelDefinition& definition = placement.definition;
        // An empty model name matches every model.
        if (!model.empty() && definition.name != model)
            continue;
        for (const MeshDefinition& meshDefinition : definition.meshes) {
            if (meshDefinition.name != mesh)
                continue;
            for (Ogre::Entity* entity : entities) {
                Ogre::SceneNode* node = entity ? entity->getParentSceneNode() : nullptr;
                // Entities that are null or not attached to a scene node are skipped.
                if (!node || entity->getMesh()->getName() != meshDefinition.file)
                    continue;
                if (!tipWorld)
                    return Vector3{};
                // The inverse of the node's full world transform takes the tip into the mesh's
                // local frame.
                const Ogre::Vector3 local = node->_getFullTransform().inverse() * *tipWorld;
                return Vector3{local.x, local.y, local.z};
            }
        }
    }
    return std::nullopt;
}

} // namespace zemora
