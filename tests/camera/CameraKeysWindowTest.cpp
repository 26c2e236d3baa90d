// The frame listener's camera and menu keys and the fly camera's mouse, on a real render window under Xvfb: a
// lesson with scope and orbit views and three points of interest is loaded through the load request, then key
// and mouse events go to the listener as the input library delivers them.
#include "content/GlobalConfig.h"
#include "content/LessonDefinition.h"
#include "content/ScopeDefinition.h"
#include "interaction/ApplicationAccess.h"
#include "content/EventCodes.h"
#include "interaction/GuiWindows.h"
#include "interaction/LessonState.h"
#include "interaction/SessionHooks.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/camera/CameraRig.h"
#include "interaction/camera/PointsOfInterest.h"
#include "interaction/camera/ScopeViewDisplay.h"
#include "interaction/control/ControlHost.h"
#include "interaction/control/MenuActions.h"
#include "interaction/control/ScopeInput.h"
#include "platform/DataFolders.h"

#include "../platform/TempFolder.h"
#include "support/FakeApp.h"
#include "support/FakeGui.h"
#include "support/FakeLesson.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include <unistd.h>

// Last: Xlib's macros (None, Bool) collide with the test library's names.
#include <X11/Xlib.h>

namespace zemora {
namespace {

using test::FakeApp;
using test::FakeGui;
using test::FakeLesson;


struct OverlayCalls : ScopeViewDisplay {
    std::vector<std::pair<bool, bool>> calls;  // overlay visible, main view through the scope
    void scopeViewOverlayChanged(bool visible, bool scopeView) override { calls.emplace_back(visible, scopeView); }
};

struct CountingMenus : MenuActions {
    int backs = 0, confirms = 0;
    void back() override { ++backs; }
    void confirmPopOver() override { ++confirms; }
};

class CameraKeysWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setDataRoot(data.str());
        app.host = &host;
        app.name = "Camera keys";
        host.setHardwareMode(false);
        lesson.definition.scopeView.present = true;
        lesson.definition.orbitView.present = true;
        lesson.definition.defaultView = DefaultView::Orbit;
        for (const char* name : {"First", "Second", "Third"})
            lesson.definition.orbitView.pointsOfInterest.push_back({name, name, kScopeCameraArea, 0, 0, 50});

        root = std::make_unique<Ogre::Root>("", "", data.str() + "Ogre.log");
        root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        root->setRenderSystem(root->getRenderSystemByName("OpenGL Rendering Subsystem"));
        root->initialise(false);
        window = root->createRenderWindow("CameraKeysWindow", 400, 300, false);
        scene = root->createSceneManager();
        app.main = scene->createCamera("MainCamera");
        app.scope = scene->createCamera("ScopeCamera");
        scene->getRootSceneNode()->attachObject(app.main);
        scene->getRootSceneNode()->attachObject(app.scope);
        window->addViewport(app.main);
        listener = std::make_unique<VelmorFrameListener>(window, scene, app, lesson, gui);
        listener->setMenuActions(&menus);
        listener->setScopeViewDisplay(&overlay);
        lesson.sessionPrepared = [this] { listener->prepareSessionStart(false); };
        root->addFrameListener(listener.get());
        takeFocus();
    }

    // A focus change forgets the held keys; the window takes the focus before the keys are pressed, so that no
    // late focus event of the new window does that in the middle of a test.
    void takeFocus()
    {
        Display* display = nullptr;
        std::uintptr_t id = 0;
        window->getCustomAttribute("XDISPLAY", &display);
        window->getCustomAttribute("WINDOW", &id);
        root->renderOneFrame();  // mapped before it can take the focus
        XSetInputFocus(display, ::Window(id), RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        for (int i = 0; i < 5; ++i) {
            root->renderOneFrame();
            usleep(2000);
        }
    }

    void TearDown() override
    {
        root->removeFrameListener(listener.get());
        listener.reset();
        root.reset();
    }

    // As the menus start a lesson: they raise the load request, the stages run on the next frames.
    void startSession()
    {
        app.loadRequested = true;
        for (int i = 0; i < 20 && lesson.state() != LessonState::kRunning; ++i)
            root->renderOneFrame();
        ASSERT_EQ(lesson.state(), LessonState::kRunning);
    }

    void press(OIS::KeyCode key)
    {
        listener->keyPressed(OIS::KeyEvent(nullptr, key, 0));
        listener->keyReleased(OIS::KeyEvent(nullptr, key, 0));
    }

    void moveMouse(int dx, int dy, int wheel, bool rightButton)
    {
        OIS::MouseState state;
        state.width = 400;
        state.height = 300;
        state.X.rel = dx;
        state.Y.rel = dy;
        state.Z.rel = wheel;
        state.buttons = rightButton ? 1 << OIS::MB_Right : 0;
        listener->mouseMoved(OIS::MouseEvent(nullptr, state));
    }

    test::TempFolder data;
    LocalControlHost host;
    FakeApp app;
    FakeLesson lesson;
    FakeGui gui;
    CountingMenus menus;
    OverlayCalls overlay;
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* scene = nullptr;
    std::unique_ptr<VelmorFrameListener> listener;
};

TEST_F(CameraKeysWindow, EscapeAndEnterServeTheMenusOutsideASession)
{
    const struct {
        OIS::KeyCode key;
        bool popOver;
        int backs, confirms;
    } cases[] = {
        {OIS::KC_ESCAPE, false, 1, 0},
        {OIS::KC_RETURN, false, 1, 0},  // no pop-over to confirm
        {OIS::KC_RETURN, true, 1, 1},
        {OIS::KC_ESCAPE, true, 2, 1},
    };
    for (const auto& c : cases) {
        gui.visible["Root/Menu3/BodyPopOver"] = c.popOver;
        press(c.key);
        EXPECT_EQ(menus.backs, c.backs);
        EXPECT_EQ(menus.confirms, c.confirms);
    }
    startSession();
    press(OIS::KC_ESCAPE);
    press(OIS::KC_RETURN);
    EXPECT_EQ(menus.backs, 2);
    EXPECT_EQ(menus.confirms, 1);
}

TEST_F(CameraKeysWindow, PointKeysStepThroughThePointsInOrbitMode)
{
    startSession();
    CameraRig* rig = listener->cameraRig();
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(listener->cameraMode(), kOrbitCamera) << "the lesson's default view";
    ASSERT_EQ(rig->currentPoint(), 0);
    const struct {
        OIS::KeyCode key;
        int point;
    } steps[] = {
        {OIS::KC_E, 1}, {OIS::KC_PERIOD, 2}, {OIS::KC_E, 0}, {OIS::KC_Q, 2}, {OIS::KC_COMMA, 1},
    };
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(rig->currentPoint(), s.point) << "key " << s.key;
    }
    // Space steps to the scope camera, where the point keys do nothing; a view request brings orbit back.
    press(OIS::KC_SPACE);
    ASSERT_EQ(listener->cameraMode(), kScopeCamera);
    ASSERT_EQ(app.main->getParentSceneNode(), scene->getSceneNode("ScopeCameraNode"));
    press(OIS::KC_E);
    EXPECT_EQ(rig->currentPoint(), 1);
    listener->setCameraMode(kOrbitCamera);
    EXPECT_EQ(listener->cameraMode(), kOrbitCamera);
    EXPECT_EQ(app.main->getParentSceneNode(), scene->getSceneNode("OrbitCameraNode"));
    // The list's choice selects the point and keeps orbit mode.
    listener->selectPointOfInterest(2, true);
    EXPECT_EQ(rig->currentPoint(), 2);
}

TEST_F(CameraKeysWindow, TheMouseFliesTheFlyCameraInARunningSession)
{
    Ogre::SceneNode* fly = scene->getSceneNode("FlyCameraNode");
    listener->toggleFlyCamera();
    ASSERT_TRUE(listener->cameraRig()->flyCameraOn());
    // Before the session the mouse leaves it alone.
    const Ogre::Vector3 start = fly->getPosition();
    moveMouse(0, 0, 120, false);
    EXPECT_EQ(fly->getPosition(), start);

    startSession();
    // The session starts in orbit mode, which turns the fly camera off.
    ASSERT_FALSE(listener->cameraRig()->flyCameraOn());
    listener->toggleFlyCamera();
    ASSERT_EQ(app.main->getParentSceneNode(), fly);
    const Ogre::Vector3 before = fly->getPosition();
    const Ogre::Quaternion turn = fly->getOrientation();
    moveMouse(0, 0, 120, false);  // one wheel notch: 1.2 units along the node's -Z
    EXPECT_TRUE(fly->getPosition().positionEquals(before + turn * Ogre::Vector3(0, 0, -1.2f), 1e-3f));
    moveMouse(100, 0, 0, true);   // right-button drag: slides and yaws
    EXPECT_FALSE(fly->getOrientation().equals(turn, Ogre::Radian(1e-3f)));
    moveMouse(100, 0, 0, false);  // a plain move does not turn it
    const Ogre::Quaternion dragged = fly->getOrientation();
    moveMouse(100, 0, 0, false);
    EXPECT_TRUE(fly->getOrientation().equals(dragged, Ogre::Radian(1e-5f)));
}

TEST_F(CameraKeysWindow, HeldKeysSteerTheFlyCameraAlongItsOwnAxes)
{
    startSession();
    listener->toggleFlyCamera();
    Ogre::SceneNode* fly = scene->getSceneNode("FlyCameraNode");
    fly->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    const struct {
        OIS::KeyCode key;
        Ogre::Vector3 localDirection;  // of the move; zero for the roll keys
        float rollSign;
    } keys[] = {
        {OIS::KC_H, {1, 0, 0}, 0},    {OIS::KC_F, {-1, 0, 0}, 0},  {OIS::KC_PGUP, {0, 1, 0}, 0},
        {OIS::KC_PGDOWN, {0, -1, 0}, 0}, {OIS::KC_T, {0, 0, -1}, 0}, {OIS::KC_G, {0, 0, 1}, 0},
        {OIS::KC_R, {0, 0, 0}, 1},    {OIS::KC_Y, {0, 0, 0}, -1},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        const Ogre::Vector3 before = fly->getPosition();
        const Ogre::Quaternion turn = fly->getOrientation();
        listener->keyPressed(OIS::KeyEvent(nullptr, k.key, 0));
        root->renderOneFrame();
        listener->keyReleased(OIS::KeyEvent(nullptr, k.key, 0));
        const Ogre::Vector3 move = turn.Inverse() * (fly->getPosition() - before);
        if (k.rollSign == 0) {
            ASSERT_GT(move.length(), 0.0f);
            EXPECT_TRUE(move.normalisedCopy().positionEquals(k.localDirection, 1e-3f)) << move;
        } else {
            EXPECT_LT(move.length(), 1e-4f);
            const float roll = (turn.Inverse() * fly->getOrientation()).getRoll().valueRadians();
            EXPECT_GT(roll * k.rollSign, 0.0f) << roll;
        }
    }
}

TEST_F(CameraKeysWindow, ScopeViewOverlayFollowsModeAndWireframe)
{
    lesson.scope.overlayMask = "ScopeMask.png";
    startSession();
    const char* const front = "Root/ScopeViewOverlayFront";
    EXPECT_FALSE(gui.isVisible(front)) << "orbit mode";
    const struct {
        const char* step;
        std::function<void()> act;
        bool visible;
        bool scopeView;
    } steps[] = {
        {"scope mode", [&] { listener->setCameraMode(kScopeCamera); }, true, true},
        {"wireframe on", [&] { listener->setWireframeView(true); }, false, true},
        {"wireframe off", [&] { listener->setWireframeView(false); }, true, true},
        {"orbit mode", [&] { listener->setCameraMode(kOrbitCamera); }, false, false},
        {"wireframe in orbit", [&] { listener->setWireframeView(true); }, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        overlay.calls.clear();
        s.act();
        EXPECT_EQ(gui.isVisible(front), s.visible);
        ASSERT_FALSE(overlay.calls.empty());
        EXPECT_EQ(overlay.calls.back(), std::make_pair(s.visible, s.scopeView));
    }
    // A scope without an image overlay never shows it.
    listener->setWireframeView(false);
    lesson.scope.overlayMask.clear();
    listener->setCameraMode(kScopeCamera);
    EXPECT_FALSE(gui.isVisible(front));
}

TEST_F(CameraKeysWindow, WithAWithdrawnStartTheOverlayWaitsForTheScopeToGoIn)
{
    lesson.scope.overlayMask = "ScopeMask.png";
    lesson.definition.scopeView.withdrawn = true;
    lesson.definition.defaultView = DefaultView::Scope;
    startSession();
    EXPECT_FALSE(gui.isVisible("Root/ScopeViewOverlayFront"));
    ASSERT_FALSE(overlay.calls.empty());
    EXPECT_EQ(overlay.calls.back(), std::make_pair(false, false)) << "the withdrawn view looks from outside";
    listener->postEvent(makeEvent(event::kInserted, kSourceUser, true));
    root->renderOneFrame();
    EXPECT_TRUE(gui.isVisible("Root/ScopeViewOverlayFront"));
    EXPECT_EQ(overlay.calls.back(), std::make_pair(true, true));
}

TEST_F(CameraKeysWindow, TheMainViewIsCentredInTheFreeRectangle)
{
    startSession();
    root->renderOneFrame();
    Ogre::RealRect extents = app.main->getFrustumExtents();
    EXPECT_NEAR(extents.left, -extents.right, 1e-4f * extents.right)
        << "the whole viewport until the display sets its rectangle";
    listener->setViewRect({100, 0, 400, 300});
    root->renderOneFrame();
    extents = app.main->getFrustumExtents();
    // The centre of x 100..400 is 250 pixels from the left edge and 150 from the right.
    EXPECT_NEAR(extents.left / extents.right, -250.0f / 150.0f, 1e-3f);
}

} // namespace
} // namespace zemora
