// The application's main view under Xvfb: the scene pass limited by `restrictMainScenePass` (the overlay leaves
// only the overlays, scope mode leaves out the queues below the lesson's, other views are untouched), and the
// program's icon on the render window.
// gtest comes before Xlib, whose macros (None, Bool) break its templates.
#include <gtest/gtest.h>

#include "app/VelmorApplication.h"
#include "app/scene/SceneMaterials.h"

#include "StagedRun.h"

#include <Ogre.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zemora {
namespace {

class MainViewWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(mStaged.enter()); }

    test::StagedRun mStaged;
};

// Whether the pixel of a rendered picture at a world point is lit.
class Picture {
public:
    Picture(Ogre::RenderTarget& target, const Ogre::Camera& camera, bool fromWindow)
        : mWidth(target.getWidth()), mHeight(target.getHeight()), mCamera(camera),
          mPixels(size_t(mWidth) * mHeight * 4)
    {
        target.update(false);
        target.copyContentsToMemory(Ogre::Box(0, 0, mWidth, mHeight),
                                    Ogre::PixelBox(mWidth, mHeight, 1, Ogre::PF_BYTE_RGBA, mPixels.data()),
                                    fromWindow ? Ogre::RenderTarget::FB_BACK : Ogre::RenderTarget::FB_AUTO);
    }

    bool lit(const Ogre::Vector3& world) const
    {
        const Ogre::Vector3 ndc = mCamera.getProjectionMatrix() * (mCamera.getViewMatrix() * world);
        const int x = std::clamp(int((ndc.x * 0.5f + 0.5f) * mWidth), 0, int(mWidth) - 1);
        const int y = std::clamp(int((0.5f - ndc.y * 0.5f) * mHeight), 0, int(mHeight) - 1);
        const Ogre::uint8* p = &mPixels[(size_t(y) * mWidth + x) * 4];
        return p[0] > 128 && p[1] > 128 && p[2] > 128;
    }

private:
    unsigned int mWidth, mHeight;
    const Ogre::Camera& mCamera;
    std::vector<Ogre::uint8> mPixels;
};

TEST_F(MainViewWindow, RestrictedMainScenePassDrawsOnlyTheQueuesFromItsFirstOne)
{
    VelmorApplication app;
    app.createScene();
    Ogre::SceneManager& scene = *app.sceneManager();
    Ogre::Camera& camera = *app.mainCamera();
    const Ogre::Vector3 eye = camera.getDerivedPosition();
    const Ogre::Vector3 ahead = camera.getDerivedDirection();
    const Ogre::Vector3 right = camera.getDerivedRight();
    const float distance = std::max(20.0f, camera.getNearClipDistance() * 40.0f);

    // A white ball in the lesson's queue straight ahead, one in a low queue to the right.
    const std::string white = getBasicMaterial(Colour{1.0f, 1.0f, 1.0f, 1.0f});
    struct Ball {
        Ogre::uint8 queue;
        Ogre::Vector3 position;
        Ogre::Entity* entity = nullptr;
        Ogre::SceneNode* node = nullptr;
    };
    Ball balls[] = {{64, eye + ahead * distance}, {10, eye + ahead * distance + right * (distance * 0.3f)}};
    for (Ball& ball : balls) {
        ball.entity = scene.createEntity("SphereMesh");
        ball.entity->setMaterialName(white);
        ball.entity->setRenderQueueGroup(ball.queue);
        ball.node = scene.getRootSceneNode()->createChildSceneNode(ball.position);
        ball.node->setScale(Ogre::Vector3(distance * 0.05f));
        ball.node->attachObject(ball.entity);
    }

    const struct {
        bool overlay;
        bool scopeMode;
        bool lessonQueueDrawn;
        bool lowQueueDrawn;
    } cases[] = {
        {false, false, true, true},
        {false, true, true, false},
        {true, false, false, false},
        {true, true, false, false},
        {false, false, true, true},  // and back
    };
    for (const auto& c : cases) {
        app.restrictMainScenePass(c.overlay, c.scopeMode);
        const Picture picture(*app.window(), camera, true);
        EXPECT_EQ(picture.lit(balls[0].position), c.lessonQueueDrawn) << c.overlay << c.scopeMode;
        EXPECT_EQ(picture.lit(balls[1].position), c.lowQueueDrawn) << c.overlay << c.scopeMode;
    }

    // Another view of the same camera keeps every queue while the main view shows the overlays only.
    app.restrictMainScenePass(true, true);
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "MainViewTest/Target", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 128, 80, 0, Ogre::PF_BYTE_RGBA,
        Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget& other = *texture->getBuffer()->getRenderTarget();
    other.addViewport(&camera)->setBackgroundColour(Ogre::ColourValue::Black);
    {
        const Picture picture(other, camera, false);
        EXPECT_TRUE(picture.lit(balls[0].position));
        EXPECT_TRUE(picture.lit(balls[1].position));
    }
    other.removeAllViewports();
    Ogre::TextureManager::getSingleton().remove(texture);

    for (Ball& ball : balls) {
        scene.destroyEntity(ball.entity);
        scene.destroySceneNode(ball.node);
    }
    app.destroyScene();
    app.restrictMainScenePass(true, false);  // without a scene: nothing to limit
}

TEST_F(MainViewWindow, TheWindowShowsTheProgramsIconInThreeSizes)
{
    VelmorApplication app;
    Display* display = nullptr;
    Window window = 0;
    app.window()->getCustomAttribute("XDISPLAY", &display);
    app.window()->getCustomAttribute("WINDOW", &window);
    ASSERT_NE(display, nullptr);
    ASSERT_NE(window, 0u);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                                 XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    const long* items = reinterpret_cast<const long*>(data);
    EXPECT_EQ(type, XA_CARDINAL);
    EXPECT_EQ(format, 32);
    ASSERT_EQ(count, 3u * 2 + 16 * 16 + 32 * 32 + 48 * 48);
    EXPECT_EQ(items[0], 16);
    EXPECT_EQ(items[1], 16);
    EXPECT_EQ(items[2 + 256], 32);
    EXPECT_EQ(items[2 + 256 + 2 + 1024], 48);
    // The emblem is round: its corners are clear, its centre opaque.
    const long* large = items + 2 + 256 + 2 + 1024 + 2;
    EXPECT_EQ((static_cast<unsigned long>(large[0]) >> 24) & 0xFFu, 0u);
    EXPECT_EQ((static_cast<unsigned long>(large[24 * 48 + 24]) >> 24) & 0xFFu, 0xFFu);
    XFree(data);
}

} // namespace
} // namespace zemora
