// The engine layer on a manual mesh in software buffers (no render system needed): reading a sub-mesh into a
// tissue cache and writing dented positions back into its vertex buffer.
#include <gtest/gtest.h>

#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgrePose.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSubMesh.h>

#include <memory>

#include "sim/tissue/ogre/OgreSubMeshReader.h"
#include "sim/tissue/ogre/OgreVertexUploader.h"

namespace zemora {
namespace {

// Position, normal and texture coordinate in one buffer: a 3 x 3 grid of vertices in the z = 0 plane.
struct ManualMesh {
    ManualMesh()
    {
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("tissue-ogre-test.log", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        mesh = Ogre::MeshManager::getSingleton().createManual("grid", Ogre::RGN_DEFAULT);
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->setMaterialName("Tissue/Grid");
        sub->useSharedVertices = false;
        sub->vertexData = new Ogre::VertexData();
        Ogre::VertexDeclaration* decl = sub->vertexData->vertexDeclaration;
        size_t offset = decl->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
        offset += decl->addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
        decl->addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
        std::vector<float> vertices;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                vertices.insert(vertices.end(), {float(i), float(j), 0.0f, 0.0f, 0.0f, 1.0f, i * 0.5f, j * 0.5f});
        auto vb = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            decl->getVertexSize(0), 9, Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, true);
        vb->writeData(0, vb->getSizeInBytes(), vertices.data(), true);
        sub->vertexData->vertexBufferBinding->setBinding(0, vb);
        sub->vertexData->vertexCount = 9;
        const Ogre::uint16 indices[] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 3, 4, 7, 3, 7, 6, 4, 5, 8, 4, 8, 7};
        auto ib = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
            Ogre::HardwareIndexBuffer::IT_16BIT, 24, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
        ib->writeData(0, ib->getSizeInBytes(), indices, true);
        sub->indexData->indexBuffer = ib;
        sub->indexData->indexCount = 24;
        Ogre::Pose* breathing = mesh->createPose(1, "breathe");
        breathing->addVertex(4, Ogre::Vector3(0.0f, 0.0f, 0.5f));
    }
    ~ManualMesh()
    {
        mesh.reset();
        Ogre::MeshManager::getSingleton().removeAll();
    }

    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    Ogre::MeshPtr mesh;
};

TEST(TissueOgre, ReadsTheSubMeshAndWritesDentsBack)
{
    ManualMesh m;
    MeshGeometry g;
    ASSERT_TRUE(readSubMeshGeometry(*m.mesh, 0, {"", "breathe", ""}, {'H', 'B', 'S'}, g));
    ASSERT_EQ(g.positions.size(), 9u);
    EXPECT_EQ(g.positions[5], (Vec3d{2.0, 1.0, 0.0}));
    EXPECT_EQ(g.normals[5], (Vec3d{0.0, 0.0, 1.0}));
    EXPECT_FLOAT_EQ(g.texCoords[5][0], 1.0f);
    EXPECT_FLOAT_EQ(g.texCoords[5][1], 0.5f);
    EXPECT_EQ(g.indices.size(), 24u);
    EXPECT_EQ(g.indices[2], 4);
    EXPECT_EQ(g.poses[1].name, "breathe");
    ASSERT_EQ(g.poses[1].offsets.size(), 1u);
    EXPECT_EQ(g.poses[1].offsets[0].first, 4);
    EXPECT_TRUE(g.poses[0].name.empty());
    EXPECT_FALSE(readSubMeshGeometry(*m.mesh, 3, {}, {}, g));

    OgreVertexUploader uploader(m.mesh->getSubMesh(0)->vertexData);
    ASSERT_TRUE(uploader.valid());
    uploader.upload(4, 2, {10.0f, 11.0f, 12.0f, 20.0f, 21.0f, 22.0f});
    std::vector<float> back(9 * 8);
    auto vb = m.mesh->getSubMesh(0)->vertexData->vertexBufferBinding->getBuffer(0);
    vb->readData(0, vb->getSizeInBytes(), back.data());
    EXPECT_EQ(back[4 * 8 + 0], 10.0f);
    EXPECT_EQ(back[5 * 8 + 2], 22.0f);
    EXPECT_EQ(back[5 * 8 + 5], 1.0f);  // the normal beside it is kept
    EXPECT_EQ(back[3 * 8 + 0], 0.0f);  // vertices outside the run untouched
    EXPECT_EQ(uploader.bytesWritten(), 2u * 32u);
    // A run reaching past the vertex data is cut to it.
    uploader.upload(8, 4, std::vector<float>(12, 7.0f));
    EXPECT_EQ(uploader.bytesWritten(), 3u * 32u);
}

} // namespace
} // namespace zemora
