#include "sim/render/ScopeFacade.h"

#include <OGRE/Ogre.h>

#include <cstdio>

namespace zemora {
namespace {

const char* const kFrontMesh = "ScopeTubeFacadeMeshFront";
const char* const kBackMesh = "ScopeTubeFacadeMeshBack";
const char* const kSkeleton = "ScopeTubeFacadeSkeleton";
constexpr Ogre::uint8 kTipRenderQueue = 10;
constexpr Ogre::uint8 kTubeRenderQueue = 64;

Ogre::HardwareIndexBufferSharedPtr indexBuffer(const std::vector<std::uint16_t>& indices)
{
    auto buffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    buffer->writeData(0, indices.size() * sizeof(std::uint16_t), indices.data(), true);
    return buffer;
}

Ogre::SubMesh* addSubMesh(Ogre::Mesh& mesh, const char* name, const std::vector<std::uint16_t>& indices)
{
    Ogre::SubMesh* sub = mesh.createSubMesh(name);
    sub->useSharedVertices = true;
    sub->indexData->indexBuffer = indexBuffer(indices);
    sub->indexData->indexCount = indices.size();
    sub->indexData->indexStart = 0;
    return sub;
}

// The one skeleton both meshes name; each call adds the bones its mesh needs ("Bone0", "Bone1", ...).
Ogre::SkeletonPtr sharedSkeleton(int bones)
{
    auto& manager = Ogre::SkeletonManager::getSingleton();
    Ogre::SkeletonPtr skeleton = manager.getByName(kSkeleton, Ogre::RGN_DEFAULT);
    if (!skeleton)
        skeleton = manager.create(kSkeleton, Ogre::RGN_DEFAULT, true);
    while (skeleton->getNumBones() < bones) {
        char name[32];
        std::snprintf(name, sizeof name, "Bone%d", static_cast<int>(skeleton->getNumBones()));
        skeleton->createBone(name);
    }
    skeleton->setBindingPose();
    return skeleton;
}

} // namespace

ScopeFacade::ScopeFacade(Ogre::SceneManager* scene, std::recursive_mutex& sceneMutex, const FacadeSettings& settings,
                         const std::string& materialBase)
    : mScene(scene), mSceneMutex(sceneMutex), mSettings(settings), mMaterialBase(materialBase)
{
    std::lock_guard<std::recursive_mutex> lock(mSceneMutex);
    mNode = mScene->getRootSceneNode()->createChildSceneNode("ScopeFacade");
}

ScopeFacade::~ScopeFacade()
{
    syncEntities(true);
    std::lock_guard<std::recursive_mutex> lock(mSceneMutex);
    mScene->destroySceneNode(mNode);
    Ogre::MeshManager::getSingleton().remove(kFrontMesh, Ogre::RGN_DEFAULT);
    Ogre::MeshManager::getSingleton().remove(kBackMesh, Ogre::RGN_DEFAULT);
    Ogre::SkeletonManager::getSingleton().remove(kSkeleton, Ogre::RGN_DEFAULT);
}

void ScopeFacade::createMesh(bool front)
{
    const FacadeMesh geometry = buildFacadeMesh(mSettings, front);
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(front ? kFrontMesh : kBackMesh,
                                                                        Ogre::RGN_DEFAULT);
    const std::size_t vertexCount = geometry.vertexBones.size();
    mesh->sharedVertexData = new Ogre::VertexData();
    mesh->sharedVertexData->vertexCount = vertexCount;
    Ogre::VertexDeclaration* decl = mesh->sharedVertexData->vertexDeclaration;
    std::size_t offset = 0;
    offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    decl->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    auto vertices = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        decl->getVertexSize(0), vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    vertices->writeData(0, geometry.vertices.size() * sizeof(float), geometry.vertices.data(), true);
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, vertices);

    addSubMesh(*mesh, "TubeBody", geometry.bodyIndices);
    if (front)
        addSubMesh(*mesh, "TubeTip", geometry.tipIndices);

    Ogre::SkeletonPtr skeleton = sharedSkeleton(geometry.rings + 1);
    mesh->_notifySkeleton(skeleton);
    for (std::size_t v = 0; v < vertexCount; ++v) {
        Ogre::VertexBoneAssignment assignment;
        assignment.vertexIndex = static_cast<unsigned int>(v);
        assignment.boneIndex = static_cast<unsigned short>(geometry.vertexBones[v]);
        assignment.weight = 1.0f;
        mesh->addBoneAssignment(assignment);
    }
    mesh->_compileBoneAssignments();
    // Never culled: the bones move the rings far from where the mesh was built.
    mesh->_setBounds(Ogre::AxisAlignedBox(-9999.0f, -9999.0f, -9999.0f, 9999.0f, 9999.0f, 9999.0f), false);
    mesh->_setBoundingSphereRadius(9999.0f);
    mesh->load();
}

void ScopeFacade::syncEntities(bool clear)
{
    const int wanted = clear ? 0 : facadeEntityCount(mSettings);
    if (static_cast<int>(mEntities.size()) == wanted)
        return;
    std::lock_guard<std::recursive_mutex> lock(mSceneMutex);
    while (static_cast<int>(mEntities.size()) < wanted) {
        const int index = static_cast<int>(mEntities.size());
        Ogre::Entity* entity = mScene->createEntity(index % 2 == 0 ? kFrontMesh : kBackMesh);
        // The tip's entity sits below the main view's scope-mode limit (queue 32): a main view looking through
        // the scope does not show the tip right in front of its camera.
        entity->setRenderQueueGroup(index > 0 ? kTubeRenderQueue : kTipRenderQueue);
        char material[256];
        if (index < 5)
            std::snprintf(material, sizeof material, "%s_%d", mMaterialBase.c_str(), index);
        else
            std::snprintf(material, sizeof material, "%s", mMaterialBase.c_str());
        for (unsigned int s = 0; s < entity->getNumSubEntities(); ++s) {
            Ogre::SubEntity* sub = entity->getSubEntity(s);
            // Only the front mesh has a second sub-mesh, the tip cap.
            sub->setMaterialName(s == 1 ? mMaterialBase + "Tip" : std::string(material));
        }
        Ogre::SkeletonInstance* bones = entity->getSkeleton();
        for (unsigned short b = 0; bones && b < bones->getNumBones(); ++b)
            bones->getBone(b)->setManuallyControlled(true);
        mNode->attachObject(entity);
        mEntities.push_back(entity);
    }
    while (static_cast<int>(mEntities.size()) > wanted) {
        Ogre::Entity* entity = mEntities.back();
        mEntities.pop_back();
        mNode->detachObject(entity);
        mScene->destroyEntity(entity);
    }
}

void ScopeFacade::update(const TubeState& display)
{
    syncEntities(false);
    for (int e = 0; e < entityCount(); ++e) {
        Ogre::SkeletonInstance* bones = mEntities[e]->getSkeleton();
        if (!bones)
            continue;
        const int ringCount = facadeRingCount(mSettings, e % 2 == 0);
        for (int b = 0; b <= ringCount && b < bones->getNumBones(); ++b) {
            const TubePose pose = facadeBonePose(mSettings, display, e, b);
            Ogre::Bone* bone = bones->getBone(static_cast<unsigned short>(b));
            bone->setPosition(Ogre::Vector3(static_cast<float>(pose.position.x), static_cast<float>(pose.position.y),
                                            static_cast<float>(pose.position.z)));
            bone->setOrientation(Ogre::Quaternion(static_cast<float>(pose.orientation.w),
                                                  static_cast<float>(pose.orientation.x),
                                                  static_cast<float>(pose.orientation.y),
                                                  static_cast<float>(pose.orientation.z)));
        }
    }
}

void ScopeFacade::setVisible(bool visible) { mNode->setVisible(visible); }

} // namespace zemora
