// The render quality file against the real rendering root: a file naming a render system the GUI cannot draw
// on, or one that is not installed, still starts the application on the OpenGL render system.
#include "app/VelmorApplication.h"
#include "platform/DataFolders.h"
#include "platform/LogCapture.h"
#include "platform/MessageBox.h"

#include "StagedRun.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace zemora {
namespace {

TEST(RenderQualityWindow, UnusableDefaultStartsOnOpenGl)
{
    const std::pair<const char*, const char*> cases[] = {
        // Not loaded by the staged plug-ins, and the GUI could not draw on it if it were.
        {"OpenGL 3+ Rendering Subsystem", "\"OpenGL 3+ Rendering Subsystem\" named in Quality.dat"},
        {"Direct3D11 Rendering Subsystem", "\"Direct3D11 Rendering Subsystem\" named in Quality.dat is not installed"},
    };
    for (const auto& [name, reason] : cases) {
        test::StagedRun staged;
        ASSERT_NO_FATAL_FAILURE(staged.enter());
        std::filesystem::create_directories(getSettingsFolder());
        std::ofstream(getSettingsFolder() + "Quality.dat")
            << "<quality><meshes level=\"L\"/><render_settings default=\"" << name
            << "\"><subsystem name=\"OpenGL Rendering Subsystem\"><option name=\"Full Screen\" value=\"No\"/>"
               "</subsystem></render_settings></quality>";

        LogCapture log;
        VelmorApplication app;
        EXPECT_EQ(app.root()->getRenderSystem()->getName(), "OpenGL Rendering Subsystem") << name;
        EXPECT_NE(app.window(), nullptr);
        EXPECT_EQ(app.meshQualityFolder(), "Low");
        EXPECT_EQ(app.textureQualityFolder(), "High");
        EXPECT_TRUE(log.contains(reason)) << name;
        // The procedural spheres exist on whichever render system started.
        const std::tuple<const char*, size_t, size_t> meshes[] = {{"SphereMesh", 33153, 197376},
                                                                  {"OctahedronMesh", 15, 60}};
        for (const auto& [meshName, vertices, indices] : meshes) {
            Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(meshName);
            ASSERT_TRUE(mesh) << meshName;
            EXPECT_TRUE(mesh->isLoaded());
            ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
            EXPECT_EQ(mesh->sharedVertexData->vertexCount, vertices) << meshName;
            EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, indices) << meshName;
            EXPECT_FLOAT_EQ(mesh->getBoundingSphereRadius(), 1.0f);
        }
        EXPECT_TRUE(log.contains("Quality.dat falls back to \"OpenGL Rendering Subsystem\"")) << name;
    }
    setMessageBoxHandler(nullptr);
}

} // namespace
} // namespace zemora
