// A demo lesson in scope camera mode, the way the trainee first sees it: the demo scope has no image overlay, so
// the main window shows the lesson through the scope camera; for a scope with one, the overlay's mask shows the
// scope picture. Through the scope the airway is lit by the scope's
// light alone, even with the lesson's spotlight at the airway's centre, where it would otherwise be the one light
// the tissue shader takes; the outside view gets the spotlight back. The window's picture is read back and kept in
// the build folder.
#include <gtest/gtest.h>

#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/ScopePictureView.h"
#include "app/ViewLightingListener.h"
#include "app/scene/LessonScene.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/camera/CameraModes.h"
#include "interaction/camera/ScopeLights.h"

#include "StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>

#include <algorithm>

#include <filesystem>

namespace zemora {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSpotlight = "OrbitLight";

// What one view had when it rendered.
struct ViewLights {
    bool rendered = false;
    std::string firstAirwayLight;
    bool spotlightVisible = false;
};

struct WindowPicture {
    unsigned width = 0, height = 0;
    std::vector<Ogre::uint8> rgba;

    void read(Ogre::RenderWindow& window)
    {
        width = window.getWidth();
        height = window.getHeight();
        rgba.resize(size_t(width) * height * 4);
        window.copyContentsToMemory(Ogre::Box(0, 0, width, height),
                                    Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGBA, rgba.data()));
    }

    // Share of an even 10 x 10 grid over the pixel rectangle that shows lit tissue: red above black and above
    // the other two channels.
    double tissueShare(const CEGUI::Rectf& area) const
    {
        int tissue = 0, samples = 0;
        for (int j = 1; j <= 10; ++j)
            for (int i = 1; i <= 10; ++i) {
                const unsigned x = std::min(width - 1, unsigned(area.left() + area.getWidth() * i / 11.0f));
                const unsigned y = std::min(height - 1, unsigned(area.top() + area.getHeight() * j / 11.0f));
                const Ogre::uint8* p = &rgba[(size_t(y) * width + x) * 4];
                ++samples;
                tissue += p[0] > 24 && p[0] > p[1] && p[0] > p[2];
            }
        return double(tissue) / samples;
    }
};

// Loads the lesson and lets it run a few frames in its default (scope) mode, a few with the scope view overlay
// shown as for a scope with an image overlay, then a few in orbit mode.
class ScopeModeDriver : public Ogre::FrameListener, public Ogre::RenderTargetListener {
public:
    ScopeModeDriver(VelmorApplication& app, fs::path picture)
        : mApp(app)
        , mPicture(std::move(picture))
    {
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 3000) {
            mApp.requestQuit();
            return true;
        }
        if (mFrames == 2)
            mApp.requestLessonLoad();
        if (mApp.setupInfo()->state() != LessonState::kRunning || !mApp.lessonScene())
            return true;
        if (mRunning++ == 0) {
            // The spotlight moves to the airway's centre, where Ogre, which sorts a mesh's lights by their
            // distance from its centre, would hand it to the tissue shader ahead of the scope's light.
            Ogre::SceneManager& scene = *mApp.sceneManager();
            const std::vector<Ogre::Entity*> entities = mApp.lessonScene()->visibleEntities();
            if (scene.hasLight(kSpotlight) && !entities.empty())
                scene.getLight(kSpotlight)->getParentSceneNode()->setPosition(
                    entities.front()->getWorldBoundingBox(true).getCenter());
            mApp.window()->addListener(this);
            mApp.scopeTarget()->addListener(this);
            modeAtStart = mApp.frameListener()->cameraMode();
            mainThroughScope = mApp.viewLighting()->mainViewThroughScope();
        }
        if (mRunning == kOverlayFrame) {
            overlay()->show();
            mApp.scopeViewOverlayChanged(true, true);
        }
        if (mRunning == kOrbitFrame) {
            mApp.frameListener()->setCameraMode(kOrbitCamera);
            mainThroughScopeInOrbit = mApp.viewLighting()->mainViewThroughScope();
            overlayHiddenInOrbit = !overlay()->isVisible();
        }
        if (mRunning == kOrbitFrame + 3) {
            mApp.window()->removeListener(this);
            mApp.scopeTarget()->removeListener(this);
            mApp.requestQuit();
        }
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        Ogre::RenderWindow& window = *mApp.window();
        if (mRunning == kOverlayFrame - 1) {
            throughScope.read(window);
            window.writeContentsToFile(mPicture.string());
            pictureShown = mApp.scopePicture() && mApp.scopePicture()->shown();
            pictureArea = overlay()->getChild("Mask")->getUnclippedOuterRect().get();
            mainTriangles = window.getStatistics().triangleCount;
            scopeTriangles = mApp.scopeTarget()->getStatistics().triangleCount;
        } else if (mRunning == kOrbitFrame - 1) {
            withOverlay.read(window);
            overlayArea = overlay()->getChild("Mask")->getUnclippedOuterRect().get();
        } else if (mRunning == kOrbitFrame + 2) {
            window.writeContentsToFile((mPicture.parent_path() / "window_orbit_mode.png").string());
        }
        return true;
    }

    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override
    {
        const bool scope = event.source == mApp.scopeTarget();
        if (!scope && mRunning >= kOverlayFrame && mRunning < kOrbitFrame)
            return;  // the main view draws no lesson while the overlay covers it
        ViewLights& view = scope ? scopeView : (mRunning >= kOrbitFrame ? orbitView : mainView);
        const std::vector<Ogre::Entity*> entities = mApp.lessonScene()->visibleEntities();
        if (entities.empty())
            return;
        view.rendered = true;
        const Ogre::LightList& lights = entities.front()->queryLights();
        view.firstAirwayLight = lights.empty() ? "" : lights.front()->getName();
        Ogre::SceneManager& scene = *mApp.sceneManager();
        view.spotlightVisible = scene.hasLight(kSpotlight) && scene.getLight(kSpotlight)->isVisible();
    }

    static constexpr int kOverlayFrame = 6;
    static constexpr int kOrbitFrame = 9;
    int modeAtStart = -1;
    bool mainThroughScope = false;
    bool mainThroughScopeInOrbit = true;
    bool overlayHiddenInOrbit = false;
    ViewLights scopeView, mainView, orbitView;
    WindowPicture throughScope, withOverlay;
    CEGUI::Rectf overlayArea, pictureArea;
    bool pictureShown = false;
    size_t mainTriangles = 0, scopeTriangles = 0;

private:
    static CEGUI::Window* overlay()
    {
        return CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow()->getChild("ScopeViewOverlayFront");
    }

    VelmorApplication& mApp;
    fs::path mPicture;
    int mFrames = 0;
    int mRunning = 0;
};

TEST(ScopeModeWindow, TheMainWindowShowsTheAirwayThroughTheScopeLitByTheScopeAlone)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    const fs::path lesson = staged.demoLesson();
    const fs::path pictures = fs::path(ZEMORA_BINARY_DIR) / "pictures";
    fs::create_directories(pictures);
    const fs::path picture = pictures / "window_scope_mode.png";
    fs::remove(picture);

    VelmorApplication app;
    app.setLesson(1, lesson.parent_path().string(), lesson.string());
    ScopeModeDriver driver(app, picture);
    test::runWithListener(app, driver);

    // The lesson starts in scope mode, and the main view then looks through the scope camera.
    EXPECT_EQ(driver.modeAtStart, kScopeCamera);
    EXPECT_TRUE(driver.mainThroughScope);
    EXPECT_FALSE(driver.mainThroughScopeInOrbit);

    // Both views through the scope hide the lesson's spotlight and hand the scope light to the tissue shader.
    for (const ViewLights* view : {&driver.scopeView, &driver.mainView}) {
        SCOPED_TRACE(view == &driver.scopeView ? "scope view" : "main view in scope mode");
        EXPECT_TRUE(view->rendered);
        EXPECT_FALSE(view->spotlightVisible);
        EXPECT_EQ(view->firstAirwayLight, ScopeLights::kScopeLightName);
    }
    // The outside view is lit by the spotlight again.
    EXPECT_TRUE(driver.orbitView.rendered);
    EXPECT_TRUE(driver.orbitView.spotlightVisible);

    // Through the scope the window shows the scope view's picture, lit tissue over most of the picture's
    // rectangle, without drawing the airway a second time: the main view's own triangles are a few of the scope
    // view's. With the overlay shown, its mask carries the scope picture while the main view draws no lesson; the
    // orbit mode hides the overlay again (the demo scope has no image overlay).
    const WindowPicture& scene = driver.throughScope;
    ASSERT_EQ(scene.rgba.size(), size_t(scene.width) * scene.height * 4);
    EXPECT_TRUE(driver.pictureShown);
    EXPECT_GT(driver.pictureArea.getWidth(), 100.0f);
    EXPECT_GT(driver.pictureArea.getHeight(), 100.0f);
    EXPECT_GT(scene.tissueShare(driver.pictureArea), 0.6);
    EXPECT_GT(driver.scopeTriangles, 1000u);
    EXPECT_LT(driver.mainTriangles * 10, driver.scopeTriangles);
    EXPECT_TRUE(fs::exists(picture));
    ASSERT_EQ(driver.withOverlay.rgba.size(), scene.rgba.size());
    EXPECT_GT(driver.overlayArea.getWidth(), 100.0f);
    EXPECT_GT(driver.overlayArea.getHeight(), 100.0f);
    EXPECT_GT(driver.withOverlay.tissueShare(driver.overlayArea), 0.6);
    EXPECT_TRUE(driver.overlayHiddenInOrbit);
}

} // namespace
} // namespace zemora
