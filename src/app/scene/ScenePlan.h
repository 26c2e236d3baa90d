#pragma once
// The decisions that turn scene and model definitions into rendering objects, kept free of the engine so they
// can be tested as tables: which parent a model material is cloned from, what each material property does,
// which entities get tissue caches, which sub-mesh entries and pose meshes are usable, and which material a
// sub-mesh shows in each view.
#include "content/PhysiologyChannels.h"
#include "content/SceneDefinition.h"

#include <array>
#include <string>
#include <vector>

namespace zemora {

// The base material every model material falls back to when its own parent is missing.
extern const char* const kTissueBaseMaterial;

// Materials to clone a model material from, in the order they are tried: the model's own material named by
// `parent`, the global material of that name, then the tissue base material.
std::vector<std::string> materialParentCandidates(const std::string& modelName, const std::string& parent);

// Which entity of a mesh gets tissue caches, in order, and how.
struct CacheRequest {
    bool collisionEntity = false;  // otherwise the visible entity
    bool withDefinitions = false;  // the sub-mesh definitions apply (their pose names reach both entities)
    bool collidableAllowed = false;
};
std::vector<CacheRequest> cacheRequests(bool hasCollisionEntity, bool collisionIsVisible);
// Meshes whose entities get tissue caches load with dynamic, shadowed vertex buffers.
bool meshGetsTissueCaches(const MeshDefinition& mesh);

// True for each entry whose sub-mesh index exists in a mesh of `subMeshCount` sub-meshes; the others are
// logged and left out.
std::vector<bool> usableSubMeshEntries(const MeshDefinition& mesh, int subMeshCount);

// Sub-mesh layout of a mesh: vertex count per sub-mesh.
using SubMeshLayout = std::vector<std::size_t>;
// A pose mesh moves the base mesh's vertices only when it has the same sub-meshes with the same vertex
// counts; otherwise the reason, else empty.
std::string poseMeshMismatch(const SubMeshLayout& base, const SubMeshLayout& target);

// The pose mesh file of each physiological channel for a mesh (empty: that channel has none).
std::array<std::string, 3> channelPoseFiles(const MeshDefinition& mesh, const PhysiologyChannels& channels);
// The name of the pose a sub-mesh gets for a channel letter.
std::string poseName(const SubMeshDefinition& entry, char letter);

// The material a sub-mesh shows: its inside material in the scope's view, its external one outside.
const std::string& viewMaterial(const SubMeshDefinition& entry, bool inside);
// The variant suffix the developer views ask for: "/squish" while the squishiness editor is on and the material
// has a zone image, "/wireframe" while the wireframe view is on.
std::string viewVariantSuffix(const MaterialDefinition& material, bool squishEditor, bool wireframe);

const MaterialDefinition* findMaterial(const ModelDefinition& model, const std::string& name);
const MaterialProperty* findProperty(const MaterialDefinition& material, const std::string& name);
// The model's soft-tissue settings for a material, or null.
const SquishArea* findSquishArea(const ModelDefinition& model, const std::string& material);

} // namespace zemora
