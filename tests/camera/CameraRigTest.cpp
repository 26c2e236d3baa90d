// The rigs on a real scene graph (an engine root without a render system): which node carries the main camera
// in each mode, point-of-interest selection and transitions on a controlled clock, frames the scope camera
// must skip, and the scope light.
#include "ui/WindowPaths.h"
#include <gtest/gtest.h>

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreLight.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreManualObject.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <map>
#include <memory>
#include <set>

#include "app/NamedNodes.h"
#include "interaction/GuiWindows.h"
#include "interaction/camera/CameraRig.h"
#include "interaction/camera/OgreConvert.h"
#include "interaction/camera/PointsOfInterest.h"
#include "interaction/camera/ScopeLights.h"
#include "platform/LogCapture.h"
#include "support/FakeGui.h"

namespace zemora {
namespace {

using test::FakeGui;

// Fixture that builds a real Ogre scene graph with no render system and hands a CameraRig its
// cameras, nodes, a FakeGui, hook lambdas that only count or record calls, and a clock that reads
// nowUs. Tests then steer the rig by moving nowUs and reading back node parents and poses.
struct Scene : public testing::Test {
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;  // cameras need buffers even without a renderer
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* mainCamera = nullptr;
    Ogre::Camera* scopeCamera = nullptr;
    CameraRigNodes nodes;
    Ogre::SceneNode* modelNode = nullptr;
    FakeGui gui;
    // Microseconds, read by the rig only through the clock lambda given at construction, so a test
    // advances time by adding to it: 10000000 is 10 s, and 1500000 is 1.5 s.
    std::int64_t nowUs = 1000000;
    // Each counter goes up once per call of its hook, so the tests can count mode changes and
    // overlay refreshes.
    int mouseDisengaged = 0;
    int overlayUpdates = 0;
    // Stays -1 until the rig reports a selected point through the pointSelected hook.
    int listSelection = -1;
    std::unique_ptr<CameraRig> rig;

    // Builds the engine pieces in dependency order: log manager, root, hardware buffers,
    // materials, then the scene manager and everything created from it.
    void SetUp() override
    {
        logs = std::make_unique<Ogre::LogManager>();
        // Registered as the default log, with no debugger output and no log file written.
        logs->createLog("camera-rig-test.log", true, false, true);
        // Empty plugin, config and log file names, so no plugins or render system are loaded.
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        sceneManager = root->createSceneManager();
        mainCamera = sceneManager->createCamera("MainCamera");
        scopeCamera = sceneManager->createCamera("ScopeCamera");
        // The main camera starts on the root scene node, which is also where fly mode is expected
        // to leave it in the first test.
        sceneManager->getRootSceneNode()->attachObject(mainCamera);
        // The orbit camera node is a child of the orbit target, so moving the target carries the
        // orbit camera with it.
        nodes.orbitTarget = getOrCreateSceneNode(sceneManager, "OrbitTargetNode");
        nodes.orbitCamera = getOrCreateChildNode(nodes.orbitTarget, "OrbitCameraNode");
        nodes.scopeCamera = getOrCreateSceneNode(sceneManager, "ScopeCameraNode");
        // The fly node hangs from the root scene node, and it is the only one of the four rig
        // nodes created as a child.
        nodes.fly = getOrCreateChildNode(sceneManager->getRootSceneNode(), "FlyCameraNode");
        nodes.fly->setPosition(0, 0, 1000);
        // For model index 0 the hook returns this node, so an area owned by model 0 is placed
        // relative to (100, 0, 0).
        modelNode = sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(100, 0, 0));
        CameraHooks hooks;
        hooks.disengageMouse = [this] { ++mouseDisengaged; };
        hooks.updateScopeViewOverlay = [this] { ++overlayUpdates; };
        hooks.pointSelected = [this](int i) { listSelection = i; };
        // Only model 0 has a node; any other index gives nullptr.
        hooks.modelNode = [this](int i) { return i == 0 ? modelNode : nullptr; };
        rig = std::make_unique<CameraRig>(sceneManager, mainCamera, scopeCamera, nodes, &gui, hooks,
                                          [this] { return nowUs; });
    }

    void TearDown() override
    {
        // The rig was given these nodes and cameras, so it is released before they are destroyed.
        rig.reset();
        // Goes through the addresses of the node fields so each destroyNamedNode call gets the
        // field itself. All of this runs before root.reset, which tears down the scene manager
        // that owns the nodes.
        for (Ogre::SceneNode** node : {&nodes.fly, &nodes.orbitCamera, &nodes.orbitTarget, &nodes.scopeCamera})
            destroyNamedNode(*node);
        root.reset();
        buffers.reset();
        logs.reset();
    }

    // Lesson settings with the scope and orbit views switched on or off, a 2 s point transition,
    // one area and three points. The last number of each point is its orbit distance (30, 60 and
    // 50 in the selection test).
    CameraSettings lesson(bool scope, bool orbit)
    {
        CameraSettings s;
        s.views = {scope, orbit};
        // The first value is the transition length: the transition tests expect a flight to end 2
        // s after it starts.
        s.transition = {2.0, 0.0};
        AreaDefinition carina;
        carina.name = "Carina";
        carina.owningModel = 0;
        // Two unit spheres centred at y = 10 and y = 20, so the area centre is (0, 15, 0). Placed
        // from the model node, that gives the orbit target (100, 15, 0).
        carina.spheres = {{{0.0f, 10.0f, 0.0f}, 1.0f}, {{0.0f, 20.0f, 0.0f}, 1.0f}};
        s.areas["Carina"] = carina;
        // Tip follows the scope tip through kScopeCameraArea. Lost names an area that is not
        // defined, which drives the missing-area error.
        s.points = {{"Tip", "Tip", kScopeCameraArea, 10.0f, 20.0f, 30.0f},
                    {"Carina", "Carina", "Carina", -10.0f, 45.0f, 60.0f},
                    {"Lost", "Lost", "NoSuchArea", 0.0f, 0.0f, 50.0f}};
        return s;
    }
};

// The scope tip used for mode changes: position (1, 2, 3), turned 0.5 rad about Y. Scope mode
// places its node at that position.
const ScopeTip kTip{true, {1.0, 2.0, 3.0}, Quatd::fromAxisAngle({0.0, 1.0, 0.0}, 0.5)};

// Steps through all three modes and then back to scope. In fly mode the fly camera is not switched
// on, so the main camera goes to the root scene node rather than nodes.fly.
TEST_F(Scene, ModesMoveTheMainCameraOntoTheirNodes)
{
    rig->beginSession(lesson(true, true), nullptr);
    struct Step {
        int mode;
        Ogre::SceneNode* expected;
        int result;
    };
    const Step steps[] = {
        {kScopeCamera, nodes.scopeCamera, kScopeCamera},
        {kOrbitCamera, nodes.orbitCamera, kOrbitCamera},
        {kFlyCamera, sceneManager->getRootSceneNode(), kFlyCamera},
        {kScopeCamera, nodes.scopeCamera, kScopeCamera},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        EXPECT_EQ(rig->setCameraMode(s.mode, kTip), s.result);
        EXPECT_EQ(rig->cameraMode(), s.result);
        EXPECT_EQ(mainCamera->getParentSceneNode(), s.expected);
    }
    // Scope mode starts on the tip.
    EXPECT_EQ(nodes.scopeCamera->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(gui.selected.count(paths::kScopeTab));
    EXPECT_TRUE(gui.selected.count(paths::kOrbitTab));
    // Four mode changes, so each hook ran once per change.
    EXPECT_EQ(mouseDisengaged, 4);
    EXPECT_EQ(overlayUpdates, 4);
    // The same mode again changes nothing.
    EXPECT_EQ(rig->setCameraMode(kScopeCamera, kTip), kScopeCamera);
    EXPECT_EQ(overlayUpdates, 4);
}

// A lesson with only the scope view refuses orbit mode, and cycling has no other mode to go to.
TEST_F(Scene, ModesTheLessonDoesNotOfferAreIgnored)
{
    rig->beginSession(lesson(true, false), nullptr);
    rig->setCameraMode(kScopeCamera, kTip);
    rig->setCameraMode(kOrbitCamera, kTip);
    EXPECT_EQ(rig->cameraMode(), kScopeCamera);
    EXPECT_EQ(mainCamera->getParentSceneNode(), nodes.scopeCamera);
    // Cycling with only the scope view stays in scope mode; before the session runs it does nothing.
    rig->cycleCameraMode(true, kTip);
    EXPECT_EQ(rig->cameraMode(), kScopeCamera);
    // Starting a new session on the same rig keeps the current mode: it is still scope after the
    // call with false below.
    rig->beginSession(lesson(true, true), nullptr);
    rig->cycleCameraMode(false, kTip);
    EXPECT_EQ(rig->cameraMode(), kScopeCamera);
    rig->cycleCameraMode(true, kTip);
    EXPECT_EQ(rig->cameraMode(), kOrbitCamera);
}

// Each selection moves the orbit target and sets the orbit distance from the chosen point, and
// reports the chosen index to the list hook.
TEST_F(Scene, PointSelectionSetsTheOrbitAndItsTarget)
{
    rig->beginSession(lesson(true, true), nullptr);
    rig->setCameraMode(kOrbitCamera, kTip);
    LogCapture log;
    struct Step {
        int request;
        int current;
        Ogre::Vector3 target;
        double distance;
    };
    // Indices wrap: -1 picks the last of the three points (2), and 7 falls back to 0.
    const Step steps[] = {
        {0, 0, {1, 2, 3}, 30.0},        // follows the tip
        {-1, 2, {0, 0, 0}, 50.0},       // last point: its area is missing, the target stays at the origin
        {1, 1, {100, 15, 0}, 60.0},     // area centre through the model's node
        {7, 0, {1, 2, 3}, 30.0},        // past the end: the first
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.request);
        // 10 s between selections, well past the 2 s transition, so each selection starts from a
        // settled rig.
        nowUs += 10000000;
        rig->selectPointOfInterest(s.request, false, kTip);
        EXPECT_EQ(rig->currentPoint(), s.current);
        EXPECT_EQ(listSelection, s.current);
        EXPECT_TRUE(nodes.orbitTarget->getPosition().positionEquals(s.target, 1e-4f));
        EXPECT_EQ(rig->orbit().distance, s.distance);
    }
    // Selecting Lost logs this exact message, and the target stays where the previous step left
    // it.
    EXPECT_TRUE(log.contains("ERROR: missing <area> for POI named: 'Lost'."));
    // The loop ended on Tip, so the title shows that point's name and is visible.
    EXPECT_EQ(gui.texts[paths::kPoiTitleText], "Tip");
    EXPECT_TRUE(gui.visible[paths::kPoiTitleText]);
}

// Reselecting the point already in flight leaves the 2 s clock where it is.
TEST_F(Scene, SelectingTheCurrentPointDoesNotRestartTheTransition)
{
    rig->beginSession(lesson(true, true), nullptr);
    rig->setCameraMode(kOrbitCamera, kTip);
    rig->selectPointOfInterest(1, false, kTip);
    nowUs += 1500000;
    EXPECT_TRUE(rig->poiShifter().inFlight());
    rig->selectPointOfInterest(1, false, kTip);
    // 1.5 s + 0.6 s = 2.1 s from the first selection, past the 2 s end. A restarted transition
    // would still be in flight at 0.6 s.
    nowUs += 600000;
    // Still ends 2 s after the first selection.
    EXPECT_FALSE(rig->poiShifter().inFlight());
}

// Redirecting a flight partway through must not make the camera jump: the new flight starts from
// wherever the shifter has the camera.
TEST_F(Scene, ASelectionInMidFlightContinuesFromTheCurrentPose)
{
    rig->beginSession(lesson(true, true), nullptr);
    rig->setCameraMode(kOrbitCamera, kTip);
    rig->selectPointOfInterest(1, false, kTip);
    // Each clock step is followed by followScopeTarget before the test checks which node the
    // camera hangs from.
    rig->followScopeTarget(kTip);
    nowUs += 10000000;
    rig->followScopeTarget(kTip);
    ASSERT_EQ(mainCamera->getParentSceneNode(), nodes.orbitCamera);

    rig->selectPointOfInterest(0, false, kTip);
    // 0.7 s into a 2 s flight, so the main camera hangs from the shifter's own node.
    nowUs += 700000;
    rig->followScopeTarget(kTip);
    ASSERT_EQ(mainCamera->getParentSceneNode(), rig->poiShifter().cameraNode());
    const Ogre::Vector3 before = mainCamera->getDerivedPosition();

    // A new target mid-flight: the camera's world position directly afterwards matches the pose it
    // had before, within 1e-3.
    rig->selectPointOfInterest(1, false, kTip);
    rig->followScopeTarget(kTip);
    EXPECT_TRUE(mainCamera->getDerivedPosition().positionEquals(before, 1e-3f));

    // After the transition the camera hangs from the orbit node again, where the orbit puts it.
    nowUs += 2000000;
    rig->followScopeTarget(kTip);
    EXPECT_EQ(mainCamera->getParentSceneNode(), nodes.orbitCamera);
}

// In scope mode the scope node follows the tip only on frames with a usable time step, and the
// scope camera copies the node's world pose.
TEST_F(Scene, ScopeCameraSkipsFramesWithoutATimeAndCopiesItsPose)
{
    rig->beginSession(lesson(true, true), nullptr);
    rig->setCameraMode(kScopeCamera, kTip);
    CameraFrameInput input;
    input.tip = kTip;
    input.inserted = true;
    input.dt = 1.0 / 60.0;
    // Tip moved by one unit in Z. The node moves off (1, 2, 3), though not necessarily all the
    // way.
    input.tip.position = {1.0, 2.0, 2.0};
    rig->updateCameras(input);
    const Ogre::Vector3 moved = nodes.scopeCamera->getPosition();
    EXPECT_NE(moved, Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(scopeCamera->getDerivedPosition().positionEquals(moved, 1e-5f));
    EXPECT_TRUE(scopeCamera->getDerivedOrientation().equals(nodes.scopeCamera->getOrientation(), Ogre::Radian(1e-4f)));

    // Zero, negative and NaN steps are each skipped: the node keeps the last pose and never
    // becomes NaN.
    for (double dt : {0.0, -1.0, std::nan("")}) {
        input.dt = dt;
        input.tip.position = {5.0, 5.0, 5.0};
        rig->updateCameras(input);
        EXPECT_EQ(nodes.scopeCamera->getPosition(), moved);
        EXPECT_FALSE(nodes.scopeCamera->getPosition().isNaN());
    }
    // While Alt is held the cameras stay put.
    input.dt = 0.1;
    // The 0.1 s step is valid; only the held Alt stops the update.
    input.altHeld = true;
    rig->updateCameras(input);
    EXPECT_EQ(nodes.scopeCamera->getPosition(), moved);
}

// With a withdrawn start the scope camera waits at the withdrawn position until the scope is
// inserted, and then heads for the tip.
TEST_F(Scene, WithdrawnViewHoldsTheScopeCameraUntilInserted)
{
    CameraSettings s = lesson(true, true);
    // The second field is the position the scope node is held at, (0, 50, 100).
    s.withdrawn = {true, {0.0, 50.0, 100.0}, 0.0, {0.0, 50.0, 0.0}};
    rig->beginSession(s, nullptr);
    rig->setCameraMode(kScopeCamera, kTip);
    CameraFrameInput input;
    input.tip = kTip;
    input.dt = 0.02;
    // Counted from here, so that the mode change above does not count.
    const int updatesBefore = overlayUpdates;
    rig->updateCameras(input);
    EXPECT_EQ(overlayUpdates, updatesBefore + 1);
    EXPECT_EQ(nodes.scopeCamera->getPosition(), Ogre::Vector3(0, 50, 100));
    EXPECT_TRUE(rig->withdrawnViewApplies(false));
    EXPECT_FALSE(rig->scopeViewOverlayVisible(true, false, false));
    // Inserting brings no further overlay refresh: only the first, withdrawn frame refreshed it.
    input.inserted = true;
    rig->updateCameras(input);
    EXPECT_EQ(overlayUpdates, updatesBefore + 1);
    // After one 0.02 s step the node is within 1.5 of the tip at (1, 2, 3), far from its withdrawn
    // start.
    EXPECT_LT(nodes.scopeCamera->getPosition().distance(Ogre::Vector3(1, 2, 3)), 1.5f + 1e-4f);
    EXPECT_TRUE(rig->scopeViewOverlayVisible(true, true, false));
    EXPECT_FALSE(rig->scopeViewOverlayVisible(true, true, true));
}

// Switching the fly camera on moves the main camera to nodes.fly without changing its world
// position. Switching it off puts the camera back on the rig node and clears the title.
TEST_F(Scene, FlyCameraToggleKeepsTheViewAndReturnsToTheRig)
{
    rig->beginSession(lesson(true, true), nullptr);
    rig->setCameraMode(kOrbitCamera, kTip);
    const Ogre::Vector3 before = mainCamera->getDerivedPosition();
    rig->toggleFlyCamera();
    EXPECT_TRUE(rig->flyCameraOn());
    EXPECT_EQ(mainCamera->getParentSceneNode(), nodes.fly);
    EXPECT_TRUE(mainCamera->getDerivedPosition().positionEquals(before, 1e-3f));
    EXPECT_EQ(gui.texts[paths::kPoiTitleText], "Fly Camera");
    CameraFrameInput input;
    input.dt = 0.1;
    // z = -1 over dt 0.1 moves the node 0.8, so the fly speed is 8 units per second.
    input.flyKeys.z = -1;
    rig->updateCameras(input);
    EXPECT_LT(nodes.fly->getPosition().distance(before), 0.8f + 1e-3f);
    EXPECT_GT(nodes.fly->getPosition().distance(before), 0.8f - 1e-3f);
    rig->toggleFlyCamera();
    EXPECT_EQ(mainCamera->getParentSceneNode(), nodes.orbitCamera);
    EXPECT_EQ(gui.texts[paths::kPoiTitleText], "");
}

// Mouse input turns and moves the fly node in its own frame. The expected poses below build the
// same turn from yaw, pitch and roll, applied in that order.
TEST_F(Scene, FlyCameraFollowsTheMouseInItsOwnAxes)
{
    rig->beginSession(lesson(true, true), nullptr);
    rig->toggleFlyCamera();
    ASSERT_TRUE(rig->flyCameraOn());
    // From a known pose, so that each case's move along the node's own axes can be told from a world move.
    const Ogre::Vector3 start(10, 20, 30);
    // A 90 degree start turn about Y makes a local move differ from a world move.
    const Ogre::Quaternion startTurn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    const struct {
        const char* name;
        double dx, dy, wheel;
        bool right, alt;
        Ogre::Vector3 localMove;  // before the turn
        double yaw, pitch, roll;  // radians, local
        float wheelMove;          // along the turned node's Z
    } cases[] = {
        {"plain motion only takes the wheel", 40, -30, 120, false, false, {0, 0, 0}, 0, 0, 0, -1.2f},
        {"right button drags and turns", 40, -30, 120, true, false, {-2.8f, -2.1f, 0}, -0.2, 0.15, 0, -1.2f},
        {"alt rolls", 40, -30, -240, true, true, {0, 0, 0}, 0, 0, -0.2, 2.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nodes.fly->setPosition(start);
        nodes.fly->setOrientation(startTurn);
        rig->flyMouse(c.dx, c.dy, c.wheel, c.right, c.alt);
        // Rotations compose on the right (local axes). With dx 40 and dy -30 the right-drag case
        // gets yaw -0.2 and pitch 0.15, i.e. -0.005 per unit of motion.
        const Ogre::Quaternion turned = startTurn *
                                        Ogre::Quaternion(Ogre::Radian(float(c.yaw)), Ogre::Vector3::UNIT_Y) *
                                        Ogre::Quaternion(Ogre::Radian(float(c.pitch)), Ogre::Vector3::UNIT_X) *
                                        Ogre::Quaternion(Ogre::Radian(float(c.roll)), Ogre::Vector3::UNIT_Z);
        // The drag uses the start orientation, while the wheel moves along the turned Z: wheel 120
        // gives -1.2, and -240 gives 2.4.
        const Ogre::Vector3 expected = start + startTurn * c.localMove + turned * Ogre::Vector3(0, 0, c.wheelMove);
        EXPECT_TRUE(nodes.fly->getPosition().positionEquals(expected, 1e-3f))
            << nodes.fly->getPosition() << " expected " << expected;
        EXPECT_TRUE(nodes.fly->getOrientation().equals(turned, Ogre::Radian(1e-4f)));
    }
    // Without the fly camera the mouse leaves the node alone.
    rig->toggleFlyCamera();
    // Reset so any change would come only from the flyMouse call below.
    nodes.fly->setPosition(start);
    rig->flyMouse(40, -30, 120, true, false);
    EXPECT_EQ(nodes.fly->getPosition(), start);
}

// While the fly camera is on, each update draws three axis lines for the orbit rig and three for
// the scope rig as numbered manual objects. Each update removes the previous set.
TEST_F(Scene, CameraLinesShowTheRigAxesWhileTheFlyCameraIsOn)
{
    rig->beginSession(lesson(true, true), nullptr);
    rig->setCameraMode(kOrbitCamera, kTip);
    nodes.scopeCamera->setPosition(4, 5, 6);
    nodes.scopeCamera->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Z));
    CameraFrameInput input;
    input.dt = 0.0;  // no scope-camera step: the scope rig keeps the pose given above
    rig->updateCameras(input);
    // The fly camera is still off, so no lines are drawn.
    EXPECT_FALSE(sceneManager->hasManualObject("CamLine0"));

    rig->toggleFlyCamera();
    rig->updateCameras(input);
    // Three lines per rig, orbit camera first, in the rig's X, Y and Z directions.
    const Ogre::Quaternion scopeTurn = nodes.scopeCamera->_getDerivedOrientation();
    // Expected line per name: colour material, the rig it starts from, and its world axis.
    const struct {
        const char* name;
        const char* colour;
        Ogre::SceneNode* rigNode;
        Ogre::Vector3 axis;
    } lines[] = {
        {"CamLine0", "RED", nodes.orbitCamera, nodes.orbitCamera->_getDerivedOrientation().xAxis()},
        {"CamLine1", "GREEN", nodes.orbitCamera, nodes.orbitCamera->_getDerivedOrientation().yAxis()},
        {"CamLine2", "BLUE", nodes.orbitCamera, nodes.orbitCamera->_getDerivedOrientation().zAxis()},
        {"CamLine3", "RED", nodes.scopeCamera, scopeTurn.xAxis()},
        {"CamLine4", "GREEN", nodes.scopeCamera, scopeTurn.yAxis()},
        {"CamLine5", "BLUE", nodes.scopeCamera, scopeTurn.zAxis()},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(sceneManager->hasManualObject(l.name));
        Ogre::ManualObject* line = sceneManager->getManualObject(l.name);
        EXPECT_EQ(line->getSections()[0]->getMaterialName(), l.colour);
        // The line strip runs from its node's origin along the node's -Z for its scaled length.
        Ogre::SceneNode* node = line->getParentSceneNode();
        const Ogre::Vector3 from = node->_getDerivedPosition();
        // -Z in the line node's space gives the line's end point, so the node's scale and
        // orientation set both the line's length and its direction.
        const Ogre::Vector3 to = node->convertLocalToWorldPosition(Ogre::Vector3(0, 0, -1));
        EXPECT_TRUE(from.positionEquals(l.rigNode->_getDerivedPosition(), 1e-3f));
        // The line runs along the rig axis for kCameraLineLength.
        EXPECT_TRUE((to - from).positionEquals(l.axis * CameraRig::kCameraLineLength, 1e-3f)) << (to - from);
    }

    // Each update replaces the lines with newly numbered ones; with the fly camera off they are gone.
    rig->updateCameras(input);
    EXPECT_FALSE(sceneManager->hasManualObject("CamLine0"));
    EXPECT_TRUE(sceneManager->hasManualObject("CamLine6"));
    EXPECT_TRUE(sceneManager->hasManualObject("CamLine11"));
    // While Alt is held the cameras stay as they are, lines included.
    input.altHeld = true;
    rig->updateCameras(input);
    EXPECT_TRUE(sceneManager->hasManualObject("CamLine6"));
    input.altHeld = false;
    rig->toggleFlyCamera();
    rig->updateCameras(input);
    // 18 covers the first two sets and any third set. With the fly camera off, none of these
    // objects remain.
    for (int i = 0; i < 18; ++i)
        EXPECT_FALSE(sceneManager->hasManualObject("CamLine" + std::to_string(i))) << i;
}

// A mode request while the fly camera is on turns it off, whether the requested mode is the
// current one or another.
TEST_F(Scene, AModeRequestTurnsTheFlyCameraOffAndLeavesItsNode)
{
    rig->beginSession(lesson(true, true), nullptr);
    const struct {
        int mode;
        Ogre::SceneNode* expected;
    } cases[] = {
        {kScopeCamera, nodes.scopeCamera},  // the mode it was in: back to that rig
        {kOrbitCamera, nodes.orbitCamera},  // another mode: onto the new rig
    };
    // Every case starts in scope mode with the fly camera freshly on.
    for (const auto& c : cases) {
        rig->setCameraMode(kScopeCamera, kTip);
        rig->toggleFlyCamera();
        ASSERT_EQ(mainCamera->getParentSceneNode(), nodes.fly);
        rig->setCameraMode(c.mode, kTip);
        EXPECT_FALSE(rig->flyCameraOn());
        EXPECT_EQ(mainCamera->getParentSceneNode(), c.expected) << c.mode;
    }
}

// Placing the fly camera: without a withdrawn start it takes the entry pose; with one it takes the
// withdrawn position.
TEST_F(Scene, FlyRigStartsAtTheWithdrawnViewOrTheEntryPoint)
{
    const CameraPose entry{{5.0, 6.0, 7.0}, Quatd::fromAxisAngle({1.0, 0.0, 0.0}, 0.3)};
    // A default WithdrawnStart is treated as absent, so the entry pose is used.
    rig->placeFlyCamera({}, entry);
    EXPECT_EQ(nodes.fly->getPosition(), Ogre::Vector3(5, 6, 7));
    EXPECT_TRUE(nodes.fly->getOrientation().equals(toOgre(entry.orientation), Ogre::Radian(1e-5f)));
    const WithdrawnStart withdrawn{true, {0.0, 0.0, 50.0}, 0.0, {0.0, 0.0, 0.0}};
    // The withdrawn start wins over the entry, and the orientation becomes identity rather than
    // the entry's X turn.
    rig->placeFlyCamera(withdrawn, entry);
    EXPECT_EQ(nodes.fly->getPosition(), Ogre::Vector3(0, 0, 50));
    EXPECT_TRUE(nodes.fly->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-5f)));
}

// Every ray meets a wall 2 mm away, square on.
class SquareWall : public WallProbe {
public:
    // Ignores the origin and range. The returned normal is the ray direction reversed.
    WallRayHit castRay(const Vec3d&, const Vec3d& direction, double) const override
    {
        return {2.0, direction * -1.0};
    }
    // Reports no nearby triangles and leaves the vector untouched.
    bool trianglesNear(const Vec3d&, double, std::vector<CollisionTriangle>&) const override { return false; }
};

// ScopeLights makes its lights once, then places the scope light either at the tip or behind the
// view. It also sets the lamp's falloff and the exposure gain.
TEST_F(Scene, ScopeLightAndSpotlightsAreCreatedOnceAndPlacedPerView)
{
    ScopeLights lights(sceneManager);
    // Called before create, so nothing exists to place; it must not fail.
    lights.place(true, {}, {0.0, 0.0, -1.0}, {}, {0.0, 0.0, -1.0});  // nothing to place yet
    SpotlightDefinition spot;
    spot.name = "Lamp";
    spot.position = {0.0f, 10.0f, 0.0f};
    spot.target = {0.0f, 0.0f, 0.0f};
    lights.create({spot});
    // A second create keeps the single spotlight instead of adding a duplicate "Lamp".
    lights.create({spot});
    ASSERT_NE(lights.scopeLight(), nullptr);
    EXPECT_EQ(lights.spotlightCount(), 1u);
    EXPECT_EQ(lights.scopeLight()->getType(), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_FLOAT_EQ(lights.scopeLight()->getAttenuationRange(), 200.0f);
    Ogre::Light* lamp = sceneManager->getLight("Lamp");
    // The lamp sits at (0, 10, 0) aiming at the origin, so it points straight down.
    EXPECT_TRUE(lamp->getDerivedDirection().positionEquals(Ogre::Vector3(0, -1, 0), 1e-4f));

    // True selects the first position and direction (the tip), with a shadow near clip of 1000.
    lights.place(true, {1.0, 2.0, 3.0}, {1.0, 0.0, 0.0}, {5.0, 5.0, 5.0}, {0.0, 0.0, -1.0});
    EXPECT_EQ(lights.scopeLightNode()->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(lights.scopeLight()->getDerivedDirection().positionEquals(Ogre::Vector3(1, 0, 0), 1e-4f));
    EXPECT_FLOAT_EQ(lights.scopeLight()->getShadowNearClipDistance(), 1000.0f);
    lights.place(false, {1.0, 2.0, 3.0}, {1.0, 0.0, 0.0}, {5.0, 5.0, 5.0}, {0.0, 0.0, -1.0});
    // False uses the second pose pulled back 0.3 along its direction: (5, 5, 5) + 0.3·(0, 0, -1) =
    // (5, 5, 4.7). The near clip is then 1.3.
    EXPECT_TRUE(lights.scopeLightNode()->getPosition().positionEquals(Ogre::Vector3(5, 5, 4.7f), 1e-5f));
    EXPECT_FLOAT_EQ(lights.scopeLight()->getShadowNearClipDistance(), 1.3f);

    // The lamp falls off with the square of the distance, and the brightness control works with the same lamp.
    const Ogre::Light& scope = *lights.scopeLight();
    const ScopeLamp scopeLamp = ScopeLights::lamp();
    // The light's values equal those of ScopeLights::lamp(), so the exposure reference below
    // models the same lamp.
    EXPECT_FLOAT_EQ(scope.getPowerScale(), float(M_PI));
    EXPECT_FLOAT_EQ(float(scopeLamp.power), scope.getPowerScale());
    EXPECT_FLOAT_EQ(float(scopeLamp.constant), scope.getAttenuationConstant());
    EXPECT_FLOAT_EQ(float(scopeLamp.linear), scope.getAttenuationLinear());
    EXPECT_FLOAT_EQ(float(scopeLamp.quadratic), scope.getAttenuationQuadric());
    // Zero linear and positive quadratic terms give inverse-square falloff. The positive constant
    // term keeps the light finite at zero distance.
    EXPECT_EQ(scope.getAttenuationLinear(), 0.0f);
    EXPECT_GT(scope.getAttenuationQuadric(), 0.0f);
    EXPECT_GT(scope.getAttenuationConstant(), 0.0f) << "a wall at the lens stays finite";

    // Views through the scope hide the lesson's spotlights and keep the scope light.
    lights.setSpotlightsShown(false);
    EXPECT_FALSE(lamp->isVisible());
    EXPECT_TRUE(scope.isVisible());
    lights.setSpotlightsShown(true);
    EXPECT_TRUE(lamp->isVisible());

    // Without walls the brightness control keeps its gain; with walls its first measurement sets it.
    lights.measureExposure({0.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, 1.0);
    // Without walls, measuring leaves the gain at 1.0.
    EXPECT_EQ(lights.exposure(), 1.0);
    const SquareWall wall;
    lights.setWalls(&wall);
    // With a wall, one measurement sets the gain straight from the light the wall returns.
    lights.measureExposure({0.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, 1.0);
    const ScopeExposure reference(scopeLamp);
    // The expected gain comes from an independent ScopeExposure built from the same lamp and aimed
    // at the same wall.
    EXPECT_DOUBLE_EQ(lights.exposure(),
                     ScopeExposure::gainFor(reference.returnedLight(wall, {0.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, 1.0)));
    EXPECT_LT(lights.exposure(), 1.0) << "a wall 2 mm away returns more than the target light";
    lights.setWalls(nullptr);
}

} // namespace
} // namespace zemora
