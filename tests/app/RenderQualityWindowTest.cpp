// The render quality file against the real rendering root: a file naming a render system the GUI cannot draw
// on, or one that is not installed, still starts the application on the OpenGL render system; the file's video
// mode, full screen, vertical sync and anti-aliasing reach the real window, and a mode the display does not offer
// falls back to the nearest one it does.
#include "app/VelmorApplication.h"
#include "platform/DataFolders.h"
#include "platform/LogCapture.h"
#include "platform/MessageBox.h"

#include "StagedRun.h"
#include "support/QualityFile.h"

#include <Ogre.h>
#include <X11/Xlib.h>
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

struct WindowCase {
    test::WindowOptions file;
    unsigned int width, height;  // 0: the display's own size
    bool fullScreen;
    unsigned int fsaa;
    bool vsync;
    const char* logLine;  // nullptr: the file is taken as it stands
};

// Opens the application with the case's "Quality.dat" and checks the render window and the X window it made.
void checkWindow(const WindowCase& c)
{
    SCOPED_TRACE("video mode \"" + c.file.videoMode + "\", full screen " + c.file.fullScreen + ", FSAA " +
                 c.file.fsaa);
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    test::writeQualityFile(getSettingsFolder(), c.file);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Xvfb offers one video mode, the size of its screen.
    const unsigned int screenWidth = static_cast<unsigned int>(DisplayWidth(display, DefaultScreen(display)));
    const unsigned int screenHeight = static_cast<unsigned int>(DisplayHeight(display, DefaultScreen(display)));
    const unsigned int width = c.width ? c.width : screenWidth;
    const unsigned int height = c.height ? c.height : screenHeight;

    LogCapture log;
    {
        VelmorApplication app;
        Ogre::RenderWindow* window = app.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getWidth(), width);
        EXPECT_EQ(window->getHeight(), height);
        EXPECT_EQ(window->isFullScreen(), c.fullScreen);
        EXPECT_EQ(window->getFSAA(), c.fsaa);
        EXPECT_EQ(window->isVSyncEnabled(), c.vsync);

        ::Window xid = 0;
        window->getCustomAttribute("WINDOW", &xid);
        XWindowAttributes attributes{};
        ASSERT_NE(XGetWindowAttributes(display, xid, &attributes), 0);
        EXPECT_EQ(static_cast<unsigned int>(attributes.width), width) << "the X window";
        EXPECT_EQ(static_cast<unsigned int>(attributes.height), height) << "the X window";
    }
    XCloseDisplay(display);
    if (c.logLine)
        EXPECT_TRUE(log.contains(c.logLine)) << c.logLine;
    else
        EXPECT_FALSE(log.contains("Warning: the display does not offer the video mode"));
    setMessageBoxHandler(nullptr);
}

TEST(RenderQualityWindow, TheFilesModeVsyncAndFsaaOpenTheWindow)
{
    const WindowCase cases[] = {
        {{"1152 x 720", "No", "No", "4"}, 1152, 720, false, 4, false, nullptr},
        {{"1024 x 768", "No", "Yes", "0"}, 1024, 768, false, 0, true, nullptr},
        // Full screen takes the display's own mode.
        {{"1280 x 1024", "Yes", "No", "4"}, 0, 0, true, 4, false, nullptr},
    };
    for (const WindowCase& c : cases)
        checkWindow(c);
}

TEST(RenderQualityWindow, AModeTheDisplayDoesNotOfferFallsBackToTheNearest)
{
    const WindowCase cases[] = {
        // Larger than the display: the window takes the display's mode.
        {{"2560 x 1600", "No", "No", "0"}, 0, 0, false, 0, false,
         "Warning: the display does not offer the video mode \"2560 x 1600\" for a window"},
        // The generated file's wish on a display without that mode.
        {{"1366 x 768 @ 32-bit colour", "Yes", "No", "0"}, 0, 0, true, 0, false,
         "Warning: the display does not offer the video mode \"1366 x 768 @ 32-bit colour\" in full screen"},
        // Nothing readable, or too small to use: the mode nearest the default window.
        {{"wide", "No", "No", "0"}, 0, 0, false, 0, false,
         "Warning: the display does not offer the video mode \"wide\" for a window"},
        {{"20 x 10", "No", "No", "0"}, 0, 0, false, 0, false,
         "Warning: the display does not offer the video mode \"20 x 10\" for a window"},
        // An anti-aliasing level the render system does not offer: the highest one below it.
        {{"1152 x 720", "No", "No", "16"}, 1152, 720, false, 4, false,
         "Warning: the render system \"OpenGL Rendering Subsystem\" offers no FSAA level \"16\"; using \"4\""},
    };
    for (const WindowCase& c : cases)
        checkWindow(c);
}

} // namespace
} // namespace zemora
