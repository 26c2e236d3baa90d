/*
 * Converts a ModelMesh into an Ogre binary mesh file. writeOgreMesh creates a manual mesh, names
 * each sub-mesh's material, creating an empty one when Ogre lacks it, and has fillSubMesh write
 * that sub-mesh's vertex and index buffers while widening one shared bounding box. Tangents and a
 * pose animation are then optionally added before the mesh is serialized and dropped from the
 * manager. When a pose target is set, the positions are baked with that channel's offsets and no
 * animation is written. An Ogre exception becomes a false return, with its description in `error`.
 */
#include "MeshWriter.h"

#include <OGRE/OgreAnimation.h>
#include <OGRE/OgreAnimationTrack.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreHardwareBufferManager.h>
#include <OGRE/OgreKeyFrame.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreMeshSerializer.h>
#include <OGRE/OgrePose.h>
#include <OGRE/OgreSubMesh.h>

namespace zemora::airway {

namespace {

// There is one letter per pose channel, in channel order; each letter forms the pose name's
// suffix.
constexpr char kChannelLetters[PoseChannelCount] = {'H', 'B', 'S'};

Ogre::HardwareVertexBufferSharedPtr makeBuffer(std::size_t vertexSize, std::size_t count, const void* data)
{
    auto buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        vertexSize, count, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The buffer is filled once, discarding any earlier contents.
    buffer->writeData(0, vertexSize * count, data, true);
    return buffer;
}

void fillSubMesh(Ogre::SubMesh* target, const SubMeshData& sub, int poseTarget, Ogre::AxisAlignedBox& bounds)
{
    const std::size_t count = sub.mPositions.size();
    std::vector<float> positionsNormals;
    positionsNormals.reserve(count * 6);
    for (std::size_t v = 0; v < count; ++v) {
        Eigen::Vector3f p = sub.mPositions[v];
        // Baking a target needs that channel's offsets for every vertex. The bounds are taken
        // after the offset, so they fit the baked shape.
        if (poseTarget >= 0)
            p += sub.mPoseOffsets[poseTarget][v];
        bounds.merge(Ogre::Vector3(p.x(), p.y(), p.z()));
        // Each vertex takes six interleaved floats, 24 bytes, with the normal at byte 12, matching
        // the declaration below.
        positionsNormals.insert(positionsNormals.end(), {p.x(), p.y(), p.z()});
        positionsNormals.insert(positionsNormals.end(), {sub.mNormals[v].x(), sub.mNormals[v].y(), sub.mNormals[v].z()});
    }
    target->useSharedVertices = false;
    target->vertexData = new Ogre::VertexData();
    target->vertexData->vertexCount = count;
    // Positions and normals alone in buffer 0 so pose animation can blend them without touching the rest.
    Ogre::VertexDeclaration* declaration = target->vertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    declaration->addElement(1, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
    target->vertexData->vertexBufferBinding->setBinding(0, makeBuffer(24, count, positionsNormals.data()));
    // Each texture coordinate is two floats, 8 bytes per vertex.
    target->vertexData->vertexBufferBinding->setBinding(1, makeBuffer(8, count, sub.mTexCoords.data()));
    // The seam and vocal-fold closeness as a second texture coordinate set in a buffer of its own.
    if (sub.mSeams.size() == count && sub.mFolds.size() == count) {
        std::vector<float> surface;
        surface.reserve(count * 2);
        for (std::size_t v = 0; v < count; ++v)
            surface.insert(surface.end(), {sub.mSeams[v], sub.mFolds[v]});
        declaration->addElement(2, 0, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 1);
        target->vertexData->vertexBufferBinding->setBinding(2, makeBuffer(8, count, surface.data()));
    }

    // Sixteen-bit indices are used while there are at most 65535 vertices; any more switches to
    // 32-bit.
    const bool wide = count > 65535;
    auto indices = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, sub.mIndices.size(),
        Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (wide) {
        // The source indices are 32-bit already, so they are copied as they are, 4 bytes each.
        indices->writeData(0, sub.mIndices.size() * 4, sub.mIndices.data(), true);
    } else {
        // Each index is narrowed to 2 bytes; they fit because the vertex count is at most 65535
        // here.
        std::vector<std::uint16_t> narrow(sub.mIndices.begin(), sub.mIndices.end());
        indices->writeData(0, narrow.size() * 2, narrow.data(), true);
    }
    target->indexData->indexBuffer = indices;
    target->indexData->indexCount = sub.mIndices.size();
    target->indexData->indexStart = 0;
}

void addPoseAnimation(Ogre::Mesh& mesh, const ModelMesh& model)
{
    // A single key at time 0 holds every pose at weight 0, leaving the weights to be set at run
    // time.
    Ogre::Animation* animation = mesh.createAnimation("MyAnim", 1.0f);
    for (std::size_t s = 0; s < model.mSubMeshes.size(); ++s) {
        const SubMeshData& sub = model.mSubMeshes[s];
        // In Ogre, vertex track handle 0 means shared geometry, so sub-mesh s is addressed as s +
        // 1.
        const auto handle = static_cast<unsigned short>(s + 1);
        Ogre::VertexAnimationTrack* track = animation->createVertexTrack(handle, Ogre::VAT_POSE);
        Ogre::VertexPoseKeyFrame* key = track->createVertexPoseKeyFrame(0.0f);
        for (int c = 0; c < PoseChannelCount; ++c) {
            // Every sub-mesh gets all three poses in channel order, so the k-th pose of a handle is channel k.
            Ogre::Pose* pose = mesh.createPose(handle, sub.mName + "_" + kChannelLetters[c]);
            // Only offsets longer than 1e-4 (squared 1e-8) are stored, keeping each pose sparse.
            // Without pose data the loop adds nothing, and the pose is empty.
            for (std::size_t v = 0; v < sub.mPoseOffsets[c].size(); ++v) {
                const Eigen::Vector3f& o = sub.mPoseOffsets[c][v];
                if (o.squaredNorm() > 1e-8f)
                    pose->addVertex(v, Ogre::Vector3(o.x(), o.y(), o.z()));
            }
            // Pose indices run over the whole mesh, so the pose just created is the last one in
            // the list.
            key->addPoseReference(static_cast<unsigned short>(mesh.getPoseList().size() - 1), 0.0f);
        }
    }
}

}  // namespace

bool writeOgreMesh(const ModelMesh& model, const std::string& path, const MeshWriteOptions& options,
                   std::string& error)
{
    try {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
            path, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        Ogre::AxisAlignedBox bounds;
        for (const SubMeshData& sub : model.mSubMeshes) {
            Ogre::SubMesh* target = mesh->createSubMesh(sub.mName);
            // Ogre names only materials it holds; a blank stand-in carries the name into the file.
            const std::string material = options.mMaterialPrefix + sub.mName;
            if (!Ogre::MaterialManager::getSingleton().resourceExists(material))
                Ogre::MaterialManager::getSingleton().create(material, Ogre::RGN_DEFAULT);
            target->setMaterialName(material);
            fillSubMesh(target, sub, options.mPoseTarget, bounds);
        }
        mesh->_setBounds(bounds);
        // The radius is half the box diagonal; a box from (0,0,0) to (30,40,0) gives 25.
        mesh->_setBoundingSphereRadius((bounds.getMaximum() - bounds.getMinimum()).length() * 0.5f);
        if (options.mTangents)
            mesh->buildTangentVectors(Ogre::VES_TANGENT, 0, 0, false, false, false);
        // Poses are relative to the rest shape, so they are left out when a target is baked in.
        if (options.mPoseAnimation && options.mPoseTarget < 0)
            addPoseAnimation(*mesh, model);
        Ogre::MeshSerializer().exportMesh(mesh.get(), path);
        // Removing the mesh frees its name, so a later call with the same path can create it
        // again.
        Ogre::MeshManager::getSingleton().remove(mesh);
        return true;
    } catch (const Ogre::Exception& e) {
        error = e.getDescription();
        return false;
    }
}

}  // namespace zemora::airway
