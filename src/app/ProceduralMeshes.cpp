/*
 * Builds sphere meshes in code from the vertex and index arrays that buildSphereGeometry returns,
 * and registers them with the mesh manager under fixed names in the default resource group. Each
 * mesh has one interleaved vertex buffer (position, normal, one 2D texture coordinate) shared by a
 * single submesh with a 16-bit index list. Each is given unit bounds and loaded at once.
 * createProceduralMeshes must run after the engine's managers exist and before any entity is
 * created from these names.
 */
#include "app/ProceduralMeshes.h"

#include "app/SphereGeometry.h"
#include "platform/Log.h"

#include <Ogre.h>

#include <cstring>

namespace zemora {
namespace {

void createSphereMesh(const char* name, int rings, int segments)
{
    const SphereGeometry sphere = buildSphereGeometry(rings, segments);
    // An empty index list is taken to mean that the rings and segments need more vertices than
    // 16-bit indices can address. The mesh is then not created at all, so later lookups by this
    // name find nothing.
    if (sphere.indices.empty()) {
        logFormat("Error: the sphere \"%s\" of %d rings and %d segments does not fit 16-bit indices", name, rings,
                  segments);
        return;
    }
    Ogre::MeshPtr mesh =
        Ogre::MeshManager::getSingleton().createManual(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::SubMesh* subMesh = mesh->createSubMesh();
    mesh->sharedVertexData = new Ogre::VertexData();
    mesh->sharedVertexData->vertexCount = sphere.vertexCount();
    Ogre::VertexDeclaration* declaration = mesh->sharedVertexData->vertexDeclaration;
    // Offsets accumulate so the three elements sit back to back in source 0: position at byte 0,
    // normal at 12 and texture coordinates at 24, making a 32-byte vertex.
    size_t offset = 0;
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    offset += declaration->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    declaration->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);

    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer = buffers.createVertexBuffer(
        declaration->getVertexSize(0), sphere.vertexCount(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The byte count assumes sphere.vertices holds exactly eight floats per vertex, in the
    // declaration's order. The final true lets the buffer discard its previous contents.
    vertexBuffer->writeData(0, sphere.vertices.size() * sizeof(float), sphere.vertices.data(), true);
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, vertexBuffer);

    Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, sphere.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    indexBuffer->writeData(0, sphere.indices.size() * sizeof(std::uint16_t), sphere.indices.data(), true);
    subMesh->useSharedVertices = true;
    subMesh->indexData->indexBuffer = indexBuffer;
    subMesh->indexData->indexCount = sphere.indices.size();
    subMesh->indexData->indexStart = 0;

    // The bounds are the unit cube and radius 1, so the geometry is treated as lying on a unit
    // sphere. Scaled scene nodes, such as the probe wall, stretch these bounds with them.
    mesh->_setBounds(Ogre::AxisAlignedBox(-1, -1, -1, 1, 1, 1));
    mesh->_setBoundingSphereRadius(1);
    mesh->prepareForShadowVolume();
    mesh->load();
}

} // namespace

void createProceduralMeshes()
{
    // The fine sphere uses 128 rings by 256 segments and must still pass the 16-bit index check.
    // The coarse mesh uses 2 by 4.
    createSphereMesh("SphereMesh", 128, 256);
    createSphereMesh("OctahedronMesh", 2, 4);
}

} // namespace zemora
