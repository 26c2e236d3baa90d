#include "sim/tissue/ogre/OgreSubMeshReader.h"

#include <OGRE/OgreHardwareBufferManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgrePose.h>
#include <OGRE/OgreSubMesh.h>

#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "sim/tissue/IndexData.h"

namespace zemora {

namespace {

// Copies every vertex's value of one element; false when the element is missing or of another type.
template <int N>
bool readElement(const Ogre::VertexData& data, Ogre::VertexElementSemantic semantic,
                 std::vector<std::array<float, N>>& out)
{
    const Ogre::VertexElement* element = data.vertexDeclaration->findElementBySemantic(semantic);
    if (!element)
        return false;
    // Ogre 1.12 has no half-float vertex elements: texture coordinates are float2.
    const Ogre::VertexElementType type = element->getType();
    if (Ogre::VertexElement::getBaseType(type) != Ogre::VET_FLOAT1 || Ogre::VertexElement::getTypeCount(type) != N)
        return false;
    const Ogre::HardwareVertexBufferSharedPtr buffer = data.vertexBufferBinding->getBuffer(element->getSource());
    const size_t stride = buffer->getVertexSize();
    std::vector<unsigned char> bytes(stride * data.vertexCount);
    buffer->readData(stride * data.vertexStart, bytes.size(), bytes.data());
    out.resize(data.vertexCount);
    for (size_t v = 0; v < data.vertexCount; ++v) {
        const unsigned char* at = bytes.data() + v * stride + element->getOffset();
        std::memcpy(out[v].data(), at, N * sizeof(float));
    }
    return true;
}

} // namespace

bool readSubMeshGeometry(const Ogre::Mesh& mesh, unsigned short subMeshIndex,
                         const std::array<std::string, 3>& poseNames, const std::array<char, 3>& poseLetters,
                         MeshGeometry& out)
{
    if (subMeshIndex >= mesh.getNumSubMeshes())
        return false;
    const Ogre::SubMesh* sub = mesh.getSubMesh(subMeshIndex);
    const Ogre::VertexData* data = sub->useSharedVertices ? mesh.sharedVertexData : sub->vertexData;
    std::vector<std::array<float, 3>> positions, normals;
    if (!data || !readElement<3>(*data, Ogre::VES_POSITION, positions)) {
        logFormat("ERROR: Sub-mesh %u of \"%s\" has no readable positions; it gets no tissue cache.",
                  static_cast<unsigned>(subMeshIndex), mesh.getName().c_str());
        return false;
    }
    out = MeshGeometry{};
    for (const auto& p : positions)
        out.positions.push_back({p[0], p[1], p[2]});
    if (readElement<3>(*data, Ogre::VES_NORMAL, normals))
        for (const auto& n : normals)
            out.normals.push_back(normalised(Vec3d{n[0], n[1], n[2]}));
    readElement<2>(*data, Ogre::VES_TEXTURE_COORDINATES, out.texCoords);

    const Ogre::IndexData* indexData = sub->indexData;
    if (indexData && indexData->indexBuffer) {
        const Ogre::HardwareIndexBufferSharedPtr& ib = indexData->indexBuffer;
        const int width = ib->getType() == Ogre::HardwareIndexBuffer::IT_16BIT ? 2 : 4;
        std::vector<unsigned char> bytes(static_cast<size_t>(width) * indexData->indexCount);
        ib->readData(static_cast<size_t>(width) * indexData->indexStart, bytes.size(), bytes.data());
        const IndexTopology topology = sub->operationType == Ogre::RenderOperation::OT_TRIANGLE_LIST
                                           ? IndexTopology::TriangleList
                                           : (sub->operationType == Ogre::RenderOperation::OT_TRIANGLE_STRIP
                                                  ? IndexTopology::TriangleStrip
                                                  : IndexTopology::Other);
        out.indices = triangleListFromIndices(bytes.data(), indexData->indexCount, width, topology,
                                              static_cast<int>(data->vertexCount), sub->getMaterialName());
    }

    // A pose's target is 0 for shared vertices, otherwise the sub-mesh index + 1.
    const unsigned short target = sub->useSharedVertices ? 0 : subMeshIndex + 1;
    for (int c = 0; c < 3; ++c) {
        if (poseNames[c].empty())
            continue;
        for (const Ogre::Pose* pose : mesh.getPoseList()) {
            if (pose->getName() != poseNames[c] || pose->getTarget() != target)
                continue;
            PoseTarget& t = out.poses[c];
            t.name = pose->getName();
            t.letter = poseLetters[c];
            for (const auto& [vertex, offset] : pose->getVertexOffsets())
                t.offsets.push_back({static_cast<int>(vertex), {offset.x, offset.y, offset.z}});
        }
    }
    return true;
}

} // namespace zemora
