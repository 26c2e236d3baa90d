// Scope control in a real window under Xvfb: real X key presses and pointer motion (xdotool) reach the frame
// listener through OIS. With no handset the program starts in hardware mode and takes keys only as the service
// code; after it, the captured mouse drives the scope and the integrated insertion matches the injected motion,
// the warps back to the pin not cancelling it. Keys advance, twist and bend; after a focus loss no key is held.
#include "ui/WindowPaths.h"
#include "content/ScopeDefinition.h"
#include "device/HandsetStatus.h"
#include "device/SimulatedHandset.h"
#include "interaction/ApplicationAccess.h"
#include "interaction/GuiWindows.h"
#include "interaction/LessonState.h"
#include "interaction/SessionHooks.h"
#include "interaction/VelmorFrameListener.h"
#include "content/EventCodes.h"
#include "interaction/control/ControlHost.h"
#include "interaction/control/HardwareMessages.h"
#include "interaction/control/ScopeInput.h"
#include "platform/DataFolders.h"

#include "../platform/TempFolder.h"
#include "support/FakeApp.h"
#include "support/FakeGui.h"
#include "support/FakeLesson.h"

#include <Ogre.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <functional>
#include <map>
#include <string>

// Last: Xlib's macros (None, Bool) collide with the test library's names.
#include <X11/Xlib.h>

namespace zemora {
namespace {

using test::FakeApp;
using test::FakeGui;
using test::FakeLesson;


void xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class ScopeControlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.loadRequested = true;  // the menus raised the load request
        app.name = "Scope control";
        configure();
        setDataRoot(data.str());
        root = std::make_unique<Ogre::Root>("", "", data.str() + "Ogre.log");
        root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        root->setRenderSystem(root->getRenderSystemByName("OpenGL Rendering Subsystem"));
        root->initialise(false);
        window = root->createRenderWindow("ScopeControlWindow", 400, 300, false);
        scene = root->createSceneManager();
        Ogre::Camera* camera = scene->createCamera("MainCamera");
        scene->getRootSceneNode()->attachObject(camera);
        window->addViewport(camera);
        window->getCustomAttribute("XDISPLAY", &display);
        window->getCustomAttribute("WINDOW", &windowId);
        // Injected relative motion must arrive as it was sent: no pointer acceleration.
        XGetPointerControl(display, &accelNumerator, &accelDenominator, &threshold);
        XChangePointerControl(display, True, True, 1, 1, 0);
        XSync(display, False);
        listener = std::make_unique<VelmorFrameListener>(window, scene, app, lesson, gui);
        root->addFrameListener(listener.get());
        frames(1); // the window is mapped before it takes the focus
        focusAndCentrePointer();
    }

    virtual void configure() {}

    void TearDown() override
    {
        if (listener)
            root->removeFrameListener(listener.get());
        listener.reset();
        XChangePointerControl(display, True, True, accelNumerator, accelDenominator, threshold);
        XSync(display, False);
        root.reset();
    }

    void focusAndCentrePointer()
    {
        XSetInputFocus(display, Window(windowId), RevertToPointerRoot, CurrentTime);
        unsigned int w = 0, h = 0, depth = 0;
        int left = 0, top = 0;
        window->getMetrics(w, h, depth, left, top);
        Window child = 0;
        int x = 0, y = 0;
        XTranslateCoordinates(display, Window(windowId), DefaultRootWindow(display), int(w / 2), int(h / 2), &x, &y,
                              &child);
        XSync(display, False);
        xdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
        // The first keys of a newly injecting client switch the server's keyboard over to it and are not
        // delivered. Shift held alone does nothing here, so it is pressed until the window sees it.
        for (int attempt = 0; attempt < 10 && !listener->keyboardState().shift(); ++attempt) {
            xdotool("keydown Shift_L");
            frames(10);
        }
        xdotool("keyup Shift_L");
        frames(5);
        ASSERT_FALSE(listener->keyboardState().anyHeld()) << "the window receives no keys";
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            XSync(display, False);
            root->renderOneFrame();
            usleep(2000); // lets the X server deliver what was injected
        }
    }
    // Frames until the condition holds, at most `limit`; X delivers injected events asynchronously.
    bool framesUntil(const std::function<bool()>& condition, int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            frames(1);
        }
        return condition();
    }

    test::TempFolder data;
    FakeApp app;
    FakeLesson lesson;
    FakeGui gui;
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* scene = nullptr;
    Display* display = nullptr;
    std::uintptr_t windowId = 0;
    int accelNumerator = 1, accelDenominator = 1, threshold = 0;
    std::unique_ptr<VelmorFrameListener> listener;
};

TEST_F(ScopeControlWindow, ServiceCodeThenMouseAndKeysDriveTheScope)
{
    // The lesson loads through its stages and the session starts.
    ASSERT_TRUE(framesUntil([&] { return lesson.state() == LessonState::kRunning; }, 20));
    ASSERT_TRUE(listener->isHardwareMode());
    ASSERT_TRUE(listener->isServiceCodeEntry()) << "no handset: the keyboard types the service code";

    // Keys and clicks before the code reach nothing: W does not move the scope.
    xdotool("keydown w");
    frames(10);
    xdotool("keyup w");
    frames(3);
    EXPECT_EQ(listener->scopeControl().insertDepth(), 0.0f);
    EXPECT_FALSE(gui.isVisible(paths::kNotCalibratedMessage)) << "shown only for a connected handset";

    // The W typed above went into the entry: Enter clears it, then the code.
    xdotool("key Return k b m o d e Return");
    ASSERT_TRUE(framesUntil([&] { return !listener->isHardwareMode(); })) << "service code not taken";
    EXPECT_FALSE(listener->isServiceCodeEntry());
    frames(1);
    EXPECT_FALSE(gui.isVisible(paths::kUnpluggedMessage)) << "no handset message in mouse and keyboard mode";

    // A click in the scope view engages the mouse; upward motion pushes the scope in, sideways motion twists.
    xdotool("click 1");
    ASSERT_TRUE(framesUntil([&] { return listener->isMouseEngaged(); }));
    int up = 0, right = 0;
    for (int step = 0; step < 8; ++step) {
        xdotool("mousemove_relative -- 1 -3");
        up += 3;
        right += 1;
        frames(2);
    }
    const float expectedDepth = 15.0f * float(up); // mouse_scope move 1 x insert gain 15 per pixel
    const float expectedTwist = 20.0f * float(right);
    ASSERT_TRUE(framesUntil([&] { return lesson.sink.last.depth >= expectedDepth - 0.01f; }))
        << "depth " << lesson.sink.last.depth;
    frames(5);
    EXPECT_NEAR(lesson.sink.last.depth, expectedDepth, 1e-3f) << "the warps back to the pin cancel nothing";
    EXPECT_NEAR(lesson.sink.last.twist, expectedTwist, 1e-3f);
    EXPECT_TRUE(lesson.sink.last.inserted);

    // Down again by 2 pixels: the net insertion follows.
    xdotool("mousemove_relative -- 0 2");
    ASSERT_TRUE(framesUntil([&] { return lesson.sink.last.depth <= expectedDepth - 30.0f + 0.01f; }));
    frames(5);
    EXPECT_NEAR(lesson.sink.last.depth, expectedDepth - 30.0f, 1e-3f);

    // Keys: W advances, Minus bends.
    const float before = lesson.sink.last.depth;
    xdotool("keydown w keydown minus");
    ASSERT_TRUE(framesUntil([&] { return lesson.sink.last.depth > before + 1.0f && lesson.sink.last.bend > 1.0f; }));
    xdotool("keyup w keyup minus");
    ASSERT_TRUE(framesUntil([&] { return listener->scopeControl().insertRate() == 0.0f; }));

    // Focus loss with W held: no key counts as held, the scope stops.
    xdotool("keydown w");
    ASSERT_TRUE(framesUntil([&] { return listener->scopeControl().insertRate() > 0.0f; }));
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(framesUntil([&] { return listener->scopeControl().insertRate() == 0.0f; }));
    EXPECT_FALSE(listener->keyboardState().anyHeld());
    EXPECT_FALSE(listener->isMouseEngaged()) << "another window active: the mouse is released";
    const float held = listener->scopeControl().insertDepth();
    frames(10);
    EXPECT_EQ(listener->scopeControl().insertDepth(), held);
    xdotool("keyup w");
}

// Handset events through the queue with mouse-and-keyboard mode kept by the application: buttons and grip
// pressure run the scope's button functions, the inserted state, motion with its angle and the lever reach the
// integrator, and the scope-inverted flag turns the angle.
class HandsetEventsInWindow : public ScopeControlWindow {
protected:
    void configure() override
    {
        host.setHardwareMode(false);
        app.host = &host;
        lesson.scope.buttons[0] = {true, "SUCTION", "SUCTION_OFF"};
        lesson.scope.buttons[4] = {true, "OXYGEN_ON", "OXYGEN_OFF"};
    }
    void apply(int code, EventPayload payload)
    {
        listener->postEvent(makeEvent(code, kSourceHandset, std::move(payload)));
        frames(1);
    }
    LocalControlHost host;
};

TEST_F(HandsetEventsInWindow, ButtonsPressureInsertionMotionAndLever)
{
    ASSERT_TRUE(framesUntil([&] { return lesson.state() == LessonState::kRunning; }, 20));
    ASSERT_FALSE(listener->isServiceCodeEntry());

    apply(event::kButtonDown, std::int16_t(1));
    EXPECT_TRUE(listener->controls().suctionOn());
    apply(event::kButtonUp, std::int16_t(1));
    EXPECT_FALSE(listener->controls().suctionOn());
    apply(event::kPressure, 0.7f);
    EXPECT_TRUE(listener->controls().oxygenOn()) << "grip pressure presses button 5";
    apply(event::kPressure, 0.6f);
    EXPECT_TRUE(listener->controls().oxygenOn());
    apply(event::kPressure, 0.2f);
    EXPECT_FALSE(listener->controls().oxygenOn());

    apply(event::kInserted, true);
    EXPECT_TRUE(listener->scopeControl().scopeInserted());
    apply(event::kScopeMotion, ScopeMotionPayload{4.0f, 0.0f, 90});
    frames(1);
    EXPECT_TRUE(listener->scopeControl().angleSynced());
    EXPECT_NEAR(lesson.sink.last.depth, 14.0f, 1e-4f) << "the synchronising motion adds 10";
    EXPECT_NEAR(lesson.sink.last.twist, -90.0f, 1e-3f);
    apply(event::kLever, -0.5f);
    frames(1);
    EXPECT_NEAR(lesson.sink.last.bend, 45.0f, 1e-3f);

    apply(event::kInserted, false);
    EXPECT_FALSE(listener->scopeControl().scopeInserted());
    EXPECT_EQ(listener->scopeControl().insertDepth(), 0.0f);
}

TEST_F(ScopeControlWindow, HandsetEventsAreIgnoredDuringServiceCodeEntry)
{
    lesson.scope.buttons[0] = {true, "SUCTION", ""};
    ASSERT_TRUE(framesUntil([&] { return lesson.state() == LessonState::kRunning; }, 20));
    ASSERT_TRUE(listener->isServiceCodeEntry());
    for (int code : {event::kButtonDown, event::kInserted})
        listener->postEvent(makeEvent(code, kSourceHandset,
                                      code == event::kInserted ? EventPayload(true) : EventPayload(std::int16_t(1))));
    frames(2);
    EXPECT_FALSE(listener->controls().suctionOn());
    EXPECT_FALSE(listener->scopeControl().scopeInserted());
}

// A simulated handset on the HID thread, in hardware mode: once it is calibrated the keyboard no longer types
// the service code and the handset's motion drives the scope; with an erased calibration it connects
// uncalibrated and the not-calibrated message is shown.
class HandsetInWindow : public ScopeControlWindow {
protected:
    void configure() override
    {
        if (erasedFlash)
            handset.setFault(SimulatedFault::ErasedFlash, true);
        app.transport = handset.transportFactory();
    }
    bool erasedFlash = false;
    SimulatedHandset handset;
};

TEST_F(HandsetInWindow, CalibratedHandsetDrivesTheScope)
{
    ASSERT_TRUE(framesUntil([&] { return lesson.state() == LessonState::kRunning; }, 20));
    ASSERT_TRUE(framesUntil(
        [&] { return listener->handsetStatus() && listener->handsetStatus()->calibrated.load(); }, 3000));
    frames(1);
    EXPECT_TRUE(listener->isHardwareMode());
    EXPECT_FALSE(listener->isServiceCodeEntry());
    EXPECT_FALSE(gui.isVisible(paths::kNotCalibratedMessage));
    EXPECT_FALSE(gui.isVisible(paths::kUnpluggedMessage));

    handset.insertTube(0);
    ASSERT_TRUE(framesUntil([&] { return listener->scopeControl().scopeInserted(); }, 1000));
    handset.move(20.0f, 0.0f);
    ASSERT_TRUE(framesUntil([&] { return lesson.sink.last.depth > 10.0f; }, 1000))
        << "depth " << lesson.sink.last.depth;
    EXPECT_TRUE(listener->scopeControl().angleSynced());
}

class UncalibratedHandsetInWindow : public HandsetInWindow {
protected:
    void configure() override
    {
        erasedFlash = true;
        HandsetInWindow::configure();
    }
};

TEST_F(UncalibratedHandsetInWindow, ShowsTheNotCalibratedMessage)
{
    ASSERT_TRUE(framesUntil(
        [&] { return listener->handsetStatus() && listener->handsetStatus()->connected.load(); }, 3000));
    ASSERT_TRUE(framesUntil([&] { return gui.isVisible(paths::kNotCalibratedMessage); }, 10));
    EXPECT_TRUE(listener->isServiceCodeEntry()) << "an uncalibrated handset cannot drive the scope";
}

TEST_F(ScopeControlWindow, EscapeDuringServiceCodeEntryQuits)
{
    ASSERT_TRUE(listener->isServiceCodeEntry());
    xdotool("key space x Escape");
    ASSERT_TRUE(framesUntil([&] { return app.quit; }));
    EXPECT_TRUE(listener->isHardwareMode());
}

} // namespace
} // namespace zemora
