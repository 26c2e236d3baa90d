// Hands the entities of a lesson that get soft-tissue caches to the lesson's tissue world.
#include "app/scene/LessonScene.h"

#include "app/scene/SceneNaming.h"
#include "app/scene/ScenePlan.h"
#include "platform/Log.h"
#include "sim/tissue/TissueWorld.h"
#include "sim/tissue/ogre/OgreSubMeshReader.h"
#include "sim/tissue/ogre/OgreVertexUploader.h"

#include <OgreArchive.h>
#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

namespace zemora {

namespace {

// The file behind a texture name when it lies in a folder; packed images have no path and are read as empty
// (the cache then keeps its default squishiness).
std::string resourcePath(const std::string& name)
{
    if (name.empty())
        return {};
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    try {
        const std::string group = groups.findGroupContainingResource(name);
        Ogre::FileInfoListPtr files = groups.findResourceFileInfo(group, name);
        for (const Ogre::FileInfo& file : *files)
            if (file.archive && file.archive->getType() == "FileSystem")
                return file.archive->getName() + "/" + file.filename;
    } catch (const Ogre::Exception&) {
    }
    logFormat("Warning: zone image \"%s\" is not a file; the default squishiness applies", name.c_str());
    return {};
}

LocalFrame frameOf(const Ogre::Entity& entity)
{
    LocalFrame frame;
    const Ogre::SceneNode* node = entity.getParentSceneNode();
    if (!node)
        return frame;
    const Ogre::Vector3 p = node->_getDerivedPosition();
    const Ogre::Quaternion q = node->_getDerivedOrientation();
    const Ogre::Vector3 s = node->_getDerivedScale();
    frame.position = {p.x, p.y, p.z};
    frame.orientation = Quatd{q.w, q.x, q.y, q.z};
    frame.scale = {s.x, s.y, s.z};
    return frame;
}

std::string shortName(const std::string& material)
{
    const std::size_t slash = material.rfind('/');
    return slash == std::string::npos ? material : material.substr(slash + 1);
}

// Dents reach the drawn mesh through its own vertex buffers; the hidden collision mesh's caches only collide.
void bindTissue(TissueBindings& bindings, const Ogre::Mesh& mesh, bool visible, const MeshDefinition& definition,
                int entity)
{
    for (unsigned short i = 0; i < mesh.getNumSubMeshes(); ++i) {
        VertexUploadSink* sink = nullptr;
        if (visible) {
            const Ogre::SubMesh* sub = mesh.getSubMesh(i);
            Ogre::VertexData* data = sub->useSharedVertices ? mesh.sharedVertexData : sub->vertexData;
            auto uploader = data ? std::make_unique<OgreVertexUploader>(data) : nullptr;
            if (uploader && uploader->valid()) {
                sink = uploader.get();
                bindings.uploaders.push_back(std::move(uploader));
            }
        }
        bindings.perCache.push_back(sink);
    }
    if (visible && (definition.blood || definition.saliva))
        bindings.wetEntities.push_back({entity, definition.blood, definition.saliva});
}

} // namespace

int LessonScene::fillTissueWorld(TissueWorld& world, double scopeRadius, TissueBindings* bindings) const
{
    int added = 0;
    for (const MeshBinding& binding : mMeshes) {
        const MeshDefinition& definition = *binding.definition;
        const ModelDefinition& model = mLesson.scene.models[binding.placement].definition;
        if (!binding.collision) {
            logFormat("Info: mesh \"%s\" of \"%s\" has no collision mesh and gets no tissue cache",
                      definition.file.c_str(), model.name.c_str());
            continue;
        }
        for (const CacheRequest& request : cacheRequests(true, binding.collision == binding.entity)) {
            const Ogre::Entity& entity = request.collisionEntity ? *binding.collision : *binding.entity;
            const Ogre::Mesh& mesh = *entity.getMesh();
            std::vector<VertexCacheSource> sources;
            bool readable = true;
            for (unsigned short i = 0; i < mesh.getNumSubMeshes() && readable; ++i) {
                VertexCacheSource source;
                source.subMeshIndex = i;
                source.scopeRadius = scopeRadius;
                source.collidableAllowed = request.collidableAllowed;
                source.frame = frameOf(entity);
                std::array<std::string, 3> poseNames;
                std::string material = shortName(mesh.getSubMesh(i)->getMaterialName());
                source.enabled = false;
                for (const SubMeshBinding& sub : binding.subMeshes) {
                    if (sub.entry->index != i)
                        continue;
                    // Both entities read the poses of the sub-mesh's entry: a collision mesh that carries poses
                    // of those names moves with the visible wall, so the tube meets the walls the camera shows.
                    poseNames = sub.poseNames;
                    if (!request.withDefinitions)
                        continue;
                    material = sub.entry->material;
                    source.enabled = true;
                }
                source.material = modelMaterialName(model.name, material);
                source.area = findSquishArea(model, material);
                if (const MaterialDefinition* found = findMaterial(model, material))
                    if (const MaterialProperty* zone = findProperty(*found, "zone_squishiness"))
                        source.zoneImagePath = resourcePath(zone->text);
                std::array<char, 3> letters{};
                for (int c = 0; c < 3; ++c)
                    letters[c] = mLesson.channels[c].letter;
                readable = readSubMeshGeometry(mesh, i, poseNames, letters, source.geometry);
                sources.push_back(std::move(source));
            }
            if (!readable) {
                logFormat("ERROR: mesh \"%s\" of \"%s\" cannot be read; it gets no tissue cache",
                          mesh.getName().c_str(), model.name.c_str());
                continue;
            }
            // Entries naming sub-meshes the mesh lacks were logged and left out when the mesh was loaded.
            const int defined = request.withDefinitions ? static_cast<int>(binding.subMeshes.size()) : 0;
            const int entityId = world.addEntity(model.name, mesh.getName(), defined, std::move(sources));
            if (entityId < 0) {
                logFormat("Info: mesh \"%s\" of \"%s\" is left out of the tissue world", mesh.getName().c_str(),
                          model.name.c_str());
                continue;
            }
            ++added;
            if (bindings)
                bindTissue(*bindings, mesh, !request.collisionEntity, definition, entityId);
        }
    }
    return added;
}

} // namespace zemora
