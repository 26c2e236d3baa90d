#include "app/scene/ScenePlan.h"

#include "platform/Log.h"

#include <algorithm>

namespace zemora {

const char* const kTissueBaseMaterial = "Zemora/Mucosa";

std::vector<std::string> materialParentCandidates(const std::string& modelName, const std::string& parent)
{
    std::vector<std::string> names;
    if (!parent.empty()) {
        names.push_back(modelName + "/" + parent);
        names.push_back(parent);
    }
    names.push_back(kTissueBaseMaterial);
    return names;
}

std::vector<CacheRequest> cacheRequests(bool hasCollisionEntity, bool collisionIsVisible)
{
    if (!hasCollisionEntity)
        return {};
    if (collisionIsVisible)
        return {{false, true, true}};
    return {{true, false, true}, {false, true, false}};
}

bool meshGetsTissueCaches(const MeshDefinition& mesh)
{
    return !mesh.physics.empty();
}

std::vector<bool> usableSubMeshEntries(const MeshDefinition& mesh, int subMeshCount)
{
    std::vector<bool> usable;
    for (const SubMeshDefinition& entry : mesh.subMeshes) {
        const bool ok = entry.index >= 0 && entry.index < subMeshCount;
        if (!ok)
            logFormat("ERROR: sub_mesh %d of mesh \"%s\" does not exist (the mesh has %d); the entry is left out.",
                      entry.index, mesh.file.c_str(), subMeshCount);
        usable.push_back(ok);
    }
    return usable;
}

std::string poseMeshMismatch(const SubMeshLayout& base, const SubMeshLayout& target)
{
    if (base.size() != target.size())
        return std::to_string(target.size()) + " sub-meshes instead of " + std::to_string(base.size());
    for (std::size_t i = 0; i < base.size(); ++i)
        if (base[i] != target[i])
            return "sub-mesh " + std::to_string(i) + " has " + std::to_string(target[i]) + " vertices instead of " +
                   std::to_string(base[i]);
    return {};
}

std::array<std::string, 3> channelPoseFiles(const MeshDefinition& mesh, const PhysiologyChannels& channels)
{
    std::array<std::string, 3> files;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const auto found = mesh.poseFiles.find(channels[c].letter);
        if (channels[c].letter != '\0' && found != mesh.poseFiles.end())
            files[c] = found->second;
    }
    return files;
}

std::string poseName(const SubMeshDefinition& entry, char letter)
{
    return entry.assignName + "_" + letter;
}

const std::string& viewMaterial(const SubMeshDefinition& entry, bool inside)
{
    return inside ? entry.material : entry.materialExternal;
}

std::string viewVariantSuffix(const MaterialDefinition& material, bool squishEditor, bool wireframe)
{
    std::string suffix;
    if (squishEditor) {
        const MaterialProperty* zone = findProperty(material, "zone_squishiness");
        if (zone && !zone->text.empty())
            suffix += "/squish";
    }
    if (wireframe)
        suffix += "/wireframe";
    return suffix;
}

const MaterialDefinition* findMaterial(const ModelDefinition& model, const std::string& name)
{
    for (const MaterialDefinition& material : model.materials)
        if (material.name == name)
            return &material;
    return nullptr;
}

const MaterialProperty* findProperty(const MaterialDefinition& material, const std::string& name)
{
    for (const MaterialProperty& property : material.properties)
        if (property.name == name)
            return &property;
    return nullptr;
}

const SquishArea* findSquishArea(const ModelDefinition& model, const std::string& material)
{
    for (const SquishArea& area : model.squishAreas)
        if (area.material == material)
            return &area;
    return nullptr;
}

} // namespace zemora
