#include "app/scene/LessonScene.h"
#include "app/scene/MaterialBinding.h"

#include "app/NamedNodes.h"
#include "app/SceneLock.h"
#include "app/scene/SceneMaterials.h"
#include "app/scene/SceneNaming.h"
#include "app/scene/ScenePlan.h"
#include "platform/DebugOutput.h"
#include "platform/Log.h"
#include "sim/tissue/MeshGeometry.h"
#include "sim/tissue/ogre/OgreSubMeshReader.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePose.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

#include <cstdio>

namespace zemora {

namespace {

const char* const kAnimationName = "MyAnim";
constexpr Ogre::uint8 kLessonRenderQueue = 64;

// Orientation about the node's own axes, then the offset in the parent's space, then the scale.
void applyTransform(Ogre::SceneNode* node, const Quaternion& q, const Vector3& offset, const Vector3& scale)
{
    node->rotate(Ogre::Quaternion(q.w, q.x, q.y, q.z), Ogre::Node::TS_LOCAL);
    node->translate(Ogre::Vector3(offset.x, offset.y, offset.z), Ogre::Node::TS_PARENT);
    node->scale(scale.x, scale.y, scale.z);
}

int logTriangles(const Ogre::Mesh& mesh, const char* subFormat, const char* totalFormat)
{
    int total = 0;
    for (unsigned short i = 0; i < mesh.getNumSubMeshes(); ++i) {
        const int triangles = static_cast<int>(mesh.getSubMesh(i)->indexData->indexCount / 3);
        logFormat(subFormat, static_cast<int>(i), triangles);
        total += triangles;
    }
    logFormat(totalFormat, total);
    return total;
}

Ogre::HardwareBuffer::Usage vertexUsage(bool dynamic)
{
    return dynamic ? Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY : Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
}

// Loads a mesh file with shadowed buffers; null (logged) when it cannot be loaded.
Ogre::MeshPtr loadMeshFile(const std::string& file, bool dynamic)
{
    try {
        return Ogre::MeshManager::getSingleton().load(file, Ogre::RGN_AUTODETECT, vertexUsage(dynamic),
                                                      Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    } catch (const Ogre::Exception& e) {
        logFormat("ERROR: mesh \"%s\" cannot be loaded: %s", file.c_str(), e.getDescription().c_str());
        return {};
    }
}

bool isMeshLoaded(const std::string& file)
{
    const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(file, Ogre::RGN_AUTODETECT);
    return mesh && mesh->isLoaded();
}

SubMeshLayout layoutOf(const Ogre::Mesh& mesh)
{
    SubMeshLayout layout;
    for (unsigned short i = 0; i < mesh.getNumSubMeshes(); ++i) {
        const Ogre::SubMesh* sub = mesh.getSubMesh(i);
        const Ogre::VertexData* data = sub->useSharedVertices ? mesh.sharedVertexData : sub->vertexData;
        layout.push_back(data ? data->vertexCount : 0);
    }
    return layout;
}

Ogre::Vector3 toOgre(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

LessonScene::LessonScene(Ogre::SceneManager& sceneManager, const LessonDefinition& lesson, StepRecorder steps)
    : mSceneManager(sceneManager)
    , mLesson(lesson)
    , mSteps(std::move(steps))
{
    if (!mSteps)
        mSteps = [](float, const std::string&, const std::string&) {};
}

LessonScene::~LessonScene() = default;

Ogre::SceneNode* LessonScene::makeNode(Ogre::SceneNode* parent, const std::string& name)
{
    Ogre::SceneNode* node = getOrCreateChildNode(parent, name);
    mNodes.push_back(node);
    return node;
}

std::string LessonScene::modelName(int placement) const
{
    return mLesson.scene.models[placement].definition.name;
}

void LessonScene::build()
{
    mSteps(0.000049f, "VelmorApplication::loadTutorialPart2", "");
    const SceneDefinition& scene = mLesson.scene;
    mPlacements.assign(scene.models.size(), PlacementNodes{});
    if (!mRoot) {
        Ogre::SceneNode* sceneRoot = mSceneManager.getRootSceneNode();
        mRoot = makeNode(sceneRoot, "LessonRootNode");
        mDebugRoot = makeNode(sceneRoot, "LessonDebugRootNode");
        mPhysicsRoot = makeNode(sceneRoot, "LessonPhysicsRootNode");
    }
    buildLessonScene(scene.root, mRoot, mDebugRoot, mPhysicsRoot);
    for (const auto& [setName, choices] : mLesson.randomAreaSets) {
        for (const RandomAreaChoice& choice : choices) {
            logFormat("Info: area markers of \"%s\" From an AreaSet \"%s\"", choice.area.c_str(), setName.c_str());
            createAreaMarkers(choice.area, choice.colour);
        }
    }
    mDebugRoot->setVisible(false, true);
    mPhysicsRoot->setVisible(false, true);
}

void LessonScene::buildLessonScene(const SceneNodeDefinition& definition, Ogre::SceneNode* root,
                                   Ogre::SceneNode* debug, Ogre::SceneNode* physics)
{
    mSteps(0.001f, "VelmorApplication::buildLessonScene", sceneDisplayName(definition.name));
    for (Ogre::SceneNode* node : {root, debug, physics})
        applyTransform(node, definition.orientation, definition.offset, definition.scale);

    const SceneDefinition& scene = mLesson.scene;
    for (int index : definition.models) {
        if (index < 0 || index >= static_cast<int>(scene.models.size()))
            continue;
        const ModelPlacement& placement = scene.models[index];
        const NodeTriple names = modelNodeNames(placement.definition.name, takeNodeNumber());
        PlacementNodes& nodes = mPlacements[index];
        nodes.root = makeNode(root, names.root);
        nodes.debug = makeNode(debug, names.debug);
        nodes.physics = makeNode(physics, names.physics);
        for (Ogre::SceneNode* node : {nodes.root, nodes.debug, nodes.physics})
            applyTransform(node, placement.orientation, placement.offset, placement.scale);
        addModel(index);
    }
    for (const SceneNodeDefinition& child : definition.children) {
        const NodeTriple names = nestedNodeNames(child.name, takeNodeNumber());
        buildLessonScene(child, makeNode(root, names.root), makeNode(debug, names.debug),
                         makeNode(physics, names.physics));
    }
}

void LessonScene::addModel(int placement)
{
    PlacementNodes& nodes = mPlacements[placement];
    if (nodes.built)
        return;
    nodes.built = true;
    const SceneDefinition& scene = mLesson.scene;
    const ModelDefinition& model = scene.models[placement].definition;

    for (const auto& [name, area] : scene.areas) {
        if (area.owningModel != placement)
            continue;
        for (const Sphere& sphere : area.spheres) {
            Ogre::SceneNode* node = nodes.root->createChildSceneNode(toOgre(sphere.centre));
            node->setScale(sphere.radius, sphere.radius, sphere.radius);
            mAreaNodes.push_back({name, node, nullptr});
        }
        for (int attached : area.attachedModels) {
            if (attached < 0 || attached >= static_cast<int>(scene.models.size()) || mPlacements[attached].root)
                continue;
            const ModelPlacement& other = scene.models[attached];
            PlacementNodes& otherNodes = mPlacements[attached];
            otherNodes.root = nodes.root->createChildSceneNode();
            otherNodes.debug = nodes.debug->createChildSceneNode();
            otherNodes.physics = nodes.physics->createChildSceneNode();
            for (Ogre::SceneNode* node : {otherNodes.root, otherNodes.debug, otherNodes.physics})
                applyTransform(node, other.orientation, other.offset, other.scale);
        }
    }

    for (const MaterialDefinition& material : model.materials) {
        const std::string name = modelMaterialName(model.name, material.name);
        if (!Ogre::MaterialManager::getSingleton().resourceExists(name))
            mSteps(0.1f, "instantiateMaterial", name);
        instantiateModelMaterial(model.name, material);
    }

    const int triangles = addMeshes(placement);
    logFormat("ModelFile Triangles: %i", triangles);
    mTriangles += triangles;
}

int LessonScene::addMeshes(int placement)
{
    const ModelDefinition& model = mLesson.scene.models[placement].definition;
    const PlacementNodes& nodes = mPlacements[placement];
    int sum = 0;
    for (const MeshDefinition& definition : model.meshes) {
        mSteps(0.03f, "addMeshes()", "");
        MeshBinding binding;
        binding.placement = placement;
        binding.definition = &definition;
        sum += loadMesh(binding);
        if (!binding.mesh)
            continue;
        setupMeshAnimation(binding);
        {
            SceneLockGuard lock;
            binding.entity = mSceneManager.createEntity(binding.mesh);
            binding.entity->setRenderQueueGroup(kLessonRenderQueue);
            nodes.root->attachObject(binding.entity);
            if (binding.entity->hasAnimationState(kAnimationName)) {
                Ogre::AnimationState* state = binding.entity->getAnimationState(kAnimationName);
                state->setEnabled(true);
                state->setTimePosition(0.0f);
                mAnimationStates.push_back(state);
            }
        }
        addPhysicsModelToScene(binding, nodes.physics);
        assignSubMeshMaterials(binding);
        mMeshes.push_back(std::move(binding));
    }
    return sum;
}

int LessonScene::loadMesh(MeshBinding& binding)
{
    SceneLockGuard lock;
    const MeshDefinition& definition = *binding.definition;
    const bool held = isMeshLoaded(definition.file);
    if (!held)
        mSteps(0.1f, "loadMesh", definition.file);
    binding.mesh = loadMeshFile(definition.file, meshGetsTissueCaches(definition));
    if (!binding.mesh)
        return 0;
    if (binding.animationMode == 0)
        binding.animationMode = binding.mesh->hasAnimation(kAnimationName) ? 1 : 2;
    if (held)
        return 0;
    if (binding.animationMode == 2) {
        try {
            binding.mesh->buildTangentVectors(Ogre::VES_TANGENT, 0, 0, false, false, false);
        } catch (const Ogre::Exception& e) {
            // A mesh without texture coordinates has no tangent space; it is drawn without one.
            logFormat("Warning: no tangents for \"%s\": %s", definition.file.c_str(), e.getDescription().c_str());
        }
    }
    return logTriangles(*binding.mesh, "SubMesh %i Triangles: %i", "Mesh Triangles: %i");
}

void LessonScene::setupMeshAnimation(MeshBinding& binding)
{
    Ogre::Mesh& mesh = *binding.mesh;
    const MeshDefinition& definition = *binding.definition;
    const ModelDefinition& model = mLesson.scene.models[binding.placement].definition;
    if (binding.animationMode == 2 && mesh.hasAnimation(kAnimationName)) {
        mesh.removeAnimation(kAnimationName);
        mesh.removeAllPoses();
    }
    const std::vector<bool> usable = usableSubMeshEntries(definition, mesh.getNumSubMeshes());
    for (std::size_t i = 0; i < definition.subMeshes.size(); ++i)
        if (usable[i]) {
            SubMeshBinding sub;
            sub.entry = &definition.subMeshes[i];
            binding.subMeshes.push_back(sub);
        }

    for (SubMeshBinding& sub : binding.subMeshes) {
        const SubMeshDefinition& entry = *sub.entry;
        if (!findMaterial(model, entry.material)) {
            logFormat("ERROR: missing material: '%s'.", entry.material.c_str());
            break;
        }
        if (binding.animationMode == 2) {
            logFormat("INFO: material '%s' is using animation from the old file format.", entry.material.c_str());
            buildPoseAnimationFromFiles(binding, sub);
        }
        const auto handle = static_cast<unsigned short>(entry.index + 1);
        Ogre::Animation* animation = mesh.hasAnimation(kAnimationName) ? mesh.getAnimation(kAnimationName) : nullptr;
        if (!animation || !animation->hasVertexTrack(handle)) {
            logFormat("INFO: material '%s' on model '%s' is not animated.", entry.material.c_str(), model.name.c_str());
            continue;
        }
        logFormat("INFO: material '%s' is animated using the new method.", entry.material.c_str());
        Ogre::VertexAnimationTrack* track = animation->getVertexTrack(handle);
        sub.key = track->getNumKeyFrames() > 0 ? track->getVertexPoseKeyFrame(0) : nullptr;
        // The k-th pose of the sub-mesh is channel k, unless its name ends in a channel's letter.
        const Ogre::PoseList& poses = mesh.getPoseList();
        int k = 0;
        for (std::size_t p = 0; p < poses.size() && k < 3; ++p) {
            if (poses[p]->getTarget() != handle)
                continue;
            int channel = k++;
            const std::string& name = poses[p]->getName();
            for (int c = 0; c < 3; ++c)
                if (name.size() > 1 && name[name.size() - 2] == '_' && name.back() == mLesson.channels[c].letter)
                    channel = c;
            if (sub.poseIndex[channel] >= 0)
                continue;
            sub.poseIndex[channel] = static_cast<int>(p);
            sub.poseNames[channel] = name;
        }
    }
}

void LessonScene::buildPoseAnimationFromFiles(MeshBinding& binding, SubMeshBinding& sub)
{
    const MeshDefinition& definition = *binding.definition;
    if (definition.poseFiles.empty())
        return;
    SceneLockGuard lock;
    Ogre::Mesh& mesh = *binding.mesh;
    const SubMeshDefinition& entry = *sub.entry;
    const auto handle = static_cast<unsigned short>(entry.index + 1);
    Ogre::Animation* animation = mesh.hasAnimation(kAnimationName) ? mesh.getAnimation(kAnimationName)
                                                                    : mesh.createAnimation(kAnimationName, 1.0f);
    // A mesh held from an earlier lesson already has this sub-mesh's poses.
    if (animation->hasVertexTrack(handle))
        return;
    Ogre::SubMesh* subMesh = mesh.getSubMesh(entry.index);
    Ogre::VertexData* data = subMesh->useSharedVertices ? mesh.sharedVertexData : subMesh->vertexData;
    Ogre::VertexAnimationTrack* track = animation->createVertexTrack(handle, data, Ogre::VAT_POSE);
    Ogre::VertexPoseKeyFrame* key = track->createVertexPoseKeyFrame(0.0f);

    MeshGeometry base;
    const bool haveBase = readSubMeshGeometry(mesh, entry.index, {}, {}, base);
    const std::array<std::string, 3> files = channelPoseFiles(definition, mLesson.channels);
    for (int c = 0; c < 3; ++c) {
        if (files[c].empty() || !haveBase)
            continue;
        const char letter = mLesson.channels[c].letter;
        const Ogre::MeshPtr target = loadMeshFile(files[c], false);
        if (!target) {
            logFormat("ERROR: Animation target mesh doesn't exist: %s", files[c].c_str());
            continue;
        }
        const std::string mismatch = poseMeshMismatch(layoutOf(mesh), layoutOf(*target));
        MeshGeometry moved;
        if (!mismatch.empty() || !readSubMeshGeometry(*target, entry.index, {}, {}, moved)) {
            logFormat("ERROR: pose mesh \"%s\" does not match \"%s\" (%s); the pose is left out.", files[c].c_str(),
                      definition.file.c_str(), mismatch.empty() ? "unreadable" : mismatch.c_str());
            continue;
        }
        const auto poseIndex = static_cast<unsigned short>(mesh.getPoseList().size());
        const std::string name = poseName(entry, letter);
        Ogre::Pose* pose = mesh.createPose(handle, name);
        const bool normals = moved.normals.size() == moved.positions.size();
        for (std::size_t v = 0; v < base.positions.size(); ++v) {
            const Vec3d d = moved.positions[v] - base.positions[v];
            const Ogre::Vector3 offset(float(d.x), float(d.y), float(d.z));
            if (normals)
                pose->addVertex(v, offset, Ogre::Vector3(float(moved.normals[v].x), float(moved.normals[v].y),
                                                         float(moved.normals[v].z)));
            else
                pose->addVertex(v, offset);
        }
        key->addPoseReference(poseIndex, 0.0f);
        char text[512];
        std::snprintf(text, sizeof text,
                      "Create Pose Animation, subMesh:%s, letter:%c, rgbaIndex:%d, vertexCount:%d, file:%s\n",
                      entry.assignName.c_str(), letter, mLesson.channels[c].index,
                      static_cast<int>(base.positions.size()), files[c].c_str());
        debugOutput(text);
    }
}

void LessonScene::addPhysicsModelToScene(MeshBinding& binding, Ogre::SceneNode* node)
{
    const MeshDefinition& definition = *binding.definition;
    if (!node || definition.physics.empty())
        return;
    mSteps(0.001f, "VelmorApplication::addPhysicsModelToScene()", "");
    const bool held = isMeshLoaded(definition.physics);
    binding.physicsMesh = loadMeshFile(definition.physics, true);
    if (!binding.physicsMesh)
        return;
    if (!held)
        logTriangles(*binding.physicsMesh, "Physics-SubMesh %i Triangles: %i", "Physics-Mesh Triangles: %i");
    SceneLockGuard lock;
    binding.collision = mSceneManager.createEntity(binding.physicsMesh);
    binding.collision->setRenderQueueGroup(kLessonRenderQueue);
    node->attachObject(binding.collision);
    mCollisionEntities.push_back(binding.collision);
}

void LessonScene::assignSubMeshMaterials(const MeshBinding& binding)
{
    SceneLockGuard lock;
    const ModelDefinition& model = mLesson.scene.models[binding.placement].definition;
    for (const SubMeshBinding& sub : binding.subMeshes) {
        const SubMeshDefinition& entry = *sub.entry;
        binding.mesh->nameSubMesh(entry.assignName, static_cast<unsigned short>(entry.index));
        if (entry.material.empty())
            continue;
        for (const std::string* name : {&entry.material, &entry.materialExternal}) {
            if (name->empty())
                continue;
            if (const MaterialDefinition* material = findMaterial(model, *name))
                instantiateModelMaterial(model.name, *material);
            else
                logFormat("ERROR: Material \"%s\" not found for \"%s\".", name->c_str(), model.name.c_str());
        }
        if (findMaterial(model, entry.material))
            binding.entity->getSubEntity(entry.index)->setMaterialName(modelMaterialName(model.name, entry.material));
    }
}

void LessonScene::createAreaMarkers(const std::string& area, const Colour& colour)
{
    if (!mMarkedAreas.insert(area).second)
        return;
    const std::string material = getBasicMaterial(Colour{colour.r, colour.g, colour.b, 0.15f});
    for (AreaNode& sphere : mAreaNodes) {
        if (sphere.area != area || sphere.marker)
            continue;
        SceneLockGuard lock;
        sphere.marker = mSceneManager.createEntity("SphereMesh");
        sphere.marker->setRenderQueueGroup(kLessonRenderQueue);
        sphere.node->attachObject(sphere.marker);
        sphere.marker->getSubEntity(0)->setMaterialName(material);
        sphere.marker->setVisible(false);
    }
    const auto found = mLesson.scene.areas.find(area);
    if (found == mLesson.scene.areas.end())
        return;
    for (int attached : found->second.attachedModels) {
        if (attached < 0 || attached >= static_cast<int>(mPlacements.size()) || !mPlacements[attached].root)
            continue;
        addModel(attached);
        mPlacements[attached].root->setVisible(false, true);
    }
}

std::vector<Ogre::Entity*> LessonScene::visibleEntities() const
{
    std::vector<Ogre::Entity*> entities;
    for (const MeshBinding& binding : mMeshes)
        entities.push_back(binding.entity);
    return entities;
}

void LessonScene::setPoseWeights(const std::array<float, 3>& weights)
{
    for (const MeshBinding& binding : mMeshes)
        for (const SubMeshBinding& sub : binding.subMeshes)
            if (sub.key)
                for (int c = 0; c < 3; ++c)
                    if (sub.poseIndex[c] >= 0)
                        sub.key->updatePoseReference(static_cast<unsigned short>(sub.poseIndex[c]), weights[c]);
    // The key frames changed under unchanged animation times: the entities blend their poses again when drawn.
    for (Ogre::AnimationState* state : mAnimationStates)
        state->getParent()->_notifyDirty();
}

void LessonScene::assignPassMaterials(bool inside, bool squishEditor, bool wireframe)
{
    const int key = (inside ? 1 : 0) | (squishEditor ? 2 : 0) | (wireframe ? 4 : 0);
    if (key == mInside)
        return;
    mInside = key;
    for (const MeshBinding& binding : mMeshes) {
        const ModelDefinition& model = mLesson.scene.models[binding.placement].definition;
        // The engine casts shadows per entity: it casts while any of its sub-meshes' materials does.
        bool casts = binding.subMeshes.empty();
        for (const SubMeshBinding& sub : binding.subMeshes) {
            const std::string& name = viewMaterial(*sub.entry, inside);
            const MaterialDefinition* material = findMaterial(model, name);
            casts = casts || !material || castsShadows(*material);
            if (!material)
                continue;
            std::string materialName = modelMaterialName(model.name, name);
            const std::string suffix = viewVariantSuffix(*material, squishEditor, wireframe);
            if (!suffix.empty())
                materialName = viewVariantMaterial(materialName, suffix, *material);
            binding.entity->getSubEntity(sub.entry->index)->setMaterialName(materialName);
        }
        binding.entity->setCastShadows(casts);
    }
}

std::vector<LessonScene::WorldSphere> LessonScene::areaSpheres(const std::string& area) const
{
    std::vector<WorldSphere> spheres;
    for (const AreaNode& sphere : mAreaNodes)
        if (sphere.area == area)
            spheres.push_back({sphere.node->_getDerivedPosition(), sphere.node->_getDerivedScale().x, sphere.node,
                               sphere.marker});
    return spheres;
}

bool LessonScene::entryPoint(const std::string& name, Ogre::Vector3& position, Ogre::Quaternion& orientation) const
{
    const int index = mLesson.scene.findEntryPoint(name);
    if (index < 0)
        return false;
    const EntryPoint& entry = mLesson.scene.entryPoints[index];
    const Ogre::Quaternion local(entry.orientation.w, entry.orientation.x, entry.orientation.y, entry.orientation.z);
    Ogre::SceneNode* node = placementRoot(entry.model);
    if (!node) {
        position = toOgre(entry.tipPosition);
        orientation = local;
        return true;
    }
    position = node->convertLocalToWorldPosition(toOgre(entry.tipPosition));
    orientation = node->convertLocalToWorldOrientation(local);
    return true;
}

Ogre::SceneNode* LessonScene::placementRoot(int placement) const
{
    return placement >= 0 && placement < static_cast<int>(mPlacements.size()) ? mPlacements[placement].root : nullptr;
}

} // namespace zemora
