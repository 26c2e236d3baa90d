// The scene of a lesson: a tree of nodes placing models, each model's definition file (meshes, materials,
// squishiness), and the scene-wide areas, centre-line path and entry points that the models define.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/MathTypes.h"
#include "content/PhysiologyChannels.h"

class TiXmlElement;

namespace zemora {

struct SubMeshDefinition {
    int index = 0;
    std::string assignName;
    std::string material;
    std::string materialExternal;
};

struct MeshDefinition {
    std::string name;
    std::string file;
    std::string physics;
    bool blood = false;   // "BLOOD" in `flags`
    bool saliva = false;  // "SALIVA" in `flags`
    std::string supportedAnimations;
    std::vector<SubMeshDefinition> subMeshes;
    std::map<char, std::string> poseFiles;  // channel letter -> pose mesh file
};

enum class MaterialPropertyType {
    Float = 0,
    Vector = 1,  // colour or x, y, z, w
    Texture = 2,
    ImageMap = 3,
    VertexData = 4,
    VectorDisplacementMap = 5,
};

struct MaterialProperty {
    std::string name;
    MaterialPropertyType type = MaterialPropertyType::Float;
    float value = 0.0f;
    float vector[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::string text;  // the name of a texture, image map, vertex data or displacement map
};

struct MaterialDefinition {
    std::string name;
    std::string parent;
    std::vector<MaterialProperty> properties;
};

enum class SolverFlavour { Default = 0, Cylinder = 1, Sheet = 2 };

struct SquishZone {
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    float value = 0.0f;
    float collisionFactor = 1.0f;
    std::string name;
    bool internalCavity = false;
    SolverFlavour solver = SolverFlavour::Default;
};

struct SquishArea {
    std::string material;
    float defaultValue = 0.0f;
    float defaultCollisionFactor = 1.0f;
    bool collidable = true;
    std::vector<SquishZone> zones;
};

struct Sphere {
    Vector3 centre;
    float radius = 0.0f;
};

struct AreaDefinition {
    std::string name;
    int owningModel = -1;  // index into SceneDefinition::models
    std::vector<Sphere> spheres;
    std::vector<int> attachedModels;  // indices into SceneDefinition::models
};

struct PathSegment {
    int id = 0;
    std::string name;
    bool hasStartPoint = false;  // an explicit start point
    Vector3 start;
    int parent = -1;  // index into SceneDefinition::segments when the segment starts on another one
    float parentFraction = 0.0f;
    Vector3 end;
};

struct EntryPoint {
    std::string name;
    int model = -1;  // index into SceneDefinition::models
    Vector3 tipPosition;
    Quaternion orientation;
    float randomOffset = 0.0f;
    float fogNoneBefore = 0.0f;
    float splattersNoneBefore = 0.0f;
    float oxygenRestrictAfter = 0.0f;
};

// What a model definition file contributes to its placement; areas, path and entry points go to the scene lists.
struct ModelDefinition {
    bool loaded = false;
    std::string name;
    std::vector<MeshDefinition> meshes;
    std::vector<MaterialDefinition> materials;
    std::vector<SquishArea> squishAreas;  // one per material name
};

struct ModelPlacement {
    std::string file;
    Vector3 offset;
    Quaternion orientation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    ModelDefinition definition;
};

struct SceneNodeDefinition {
    std::string name;
    Quaternion orientation;
    Vector3 offset;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::vector<int> models;  // indices into SceneDefinition::models
    std::vector<SceneNodeDefinition> children;
};

struct SceneDefinition {
    SceneNodeDefinition root;
    std::vector<ModelPlacement> models;  // every placement, in reading order
    std::map<std::string, AreaDefinition> areas;
    std::vector<PathSegment> segments;
    std::vector<EntryPoint> entryPoints;

    int findEntryPoint(const std::string& name) const;
};

// Reads a scene tree from the lesson's `scene` element, loading each placed model's definition file from
// modelFolder ("../../media/models/" in the installation).
void loadSceneDefinition(SceneDefinition& scene, const TiXmlElement* sceneElement, const PhysiologyChannels& channels,
                         const std::string& modelFolder);

// Loads one model definition file into placement `modelIndex` of the scene and its scene-wide lists; false when
// the file cannot be loaded (the placement then stays empty).
bool loadModelDefinition(SceneDefinition& scene, int modelIndex, const PhysiologyChannels& channels,
                         const std::string& modelFolder);

// Reads an already loaded `model` element into placement `modelIndex`.
void readModelDefinition(SceneDefinition& scene, int modelIndex, const TiXmlElement* root,
                         const PhysiologyChannels& channels, const std::string& modelFolder);

}  // namespace zemora
