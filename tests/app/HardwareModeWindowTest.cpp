// A new user on a machine without the handset: with "Settings.dat" as it is first written (hardware mode "auto")
// the program starts in mouse-and-keyboard mode and shows no handset message, and a real click (xdotool) on a
// button of the start menu is not withheld as service-code entry. (That the button then receives it is the GUI
// input's part: mouse events are not yet handed to the GUI.)
#include "ui/WindowPaths.h"
#include "app/VelmorApplication.h"
#include "interaction/CeguiWindows.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/control/HardwareMessages.h"
#include "platform/LogCapture.h"

#include "StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Last: Xlib's macros (None, Bool) collide with the test library's names.
#include <X11/Xlib.h>

namespace zemora {
namespace {

// The first visible, enabled push button of the tree that the pointer would hit at its centre.
CEGUI::PushButton* clickableButton(CEGUI::Window* window, CEGUI::GUIContext& context)
{
    if (!window->isEffectiveVisible() || window->isEffectiveDisabled())
        return nullptr;
    if (auto* button = dynamic_cast<CEGUI::PushButton*>(window)) {
        const CEGUI::Rectf area = button->getUnclippedOuterRect().get();
        const CEGUI::Vector2f centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
        if (area.getWidth() > 4 && context.getRootWindow()->getTargetChildAtPosition(centre) == button)
            return button;
    }
    for (std::size_t i = 0; i < window->getChildCount(); ++i)
        if (CEGUI::PushButton* found = clickableButton(window->getChildAtIdx(i), context))
            return found;
    return nullptr;
}

struct ClickResult {
    bool pressed = false;
    bool clicked = false;
    bool hardwareModeAtClick = true;
    bool unpluggedShown = true;
    bool serviceCodeEntry = true;
    bool serviceCodeAfterClick = true;
    std::string button;
};

class MenuClicker : public Ogre::FrameListener {
public:
    explicit MenuClicker(VelmorApplication& app) : mApp(app) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 600 || mPictureSaved) {
            mApp.requestQuit();
            return true;
        }
        if (mFrames == 60) {
            result.serviceCodeAfterClick = mApp.frameListener()->isServiceCodeEntry();
            // What the new user sees: the start menu, no handset message (docs/pictures/README.md).
            mApp.window()->writeContentsToFile(ZEMORA_BINARY_DIR "/tests/app/start_menu_without_handset.png");
            mPictureSaved = true;
        }
        if (mFrames == 30)
            pressButton();
        return true;
    }

    ClickResult result;

private:
    void pressButton()
    {
        CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
        CEGUI::PushButton* target = clickableButton(context.getRootWindow(), context);
        if (!target)
            return;
        result.pressed = true;
        result.button = target->getNamePath().c_str();
        target->subscribeEvent(CEGUI::PushButton::EventClicked, [this](const CEGUI::EventArgs&) {
            result.clicked = true;
            return true;
        });
        result.hardwareModeAtClick = mApp.isHardwareMode();
        result.unpluggedShown = CeguiWindows::find(paths::kUnpluggedMessage)->isVisible();
        result.serviceCodeEntry = mApp.frameListener()->isServiceCodeEntry();

        Display* display = nullptr;
        std::uintptr_t window = 0;
        mApp.window()->getCustomAttribute("XDISPLAY", &display);
        mApp.window()->getCustomAttribute("WINDOW", &window);
        const CEGUI::Rectf area = target->getUnclippedOuterRect().get();
        int x = 0, y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, ::Window(window), DefaultRootWindow(display),
                              int((area.left() + area.right()) / 2), int((area.top() + area.bottom()) / 2), &x, &y,
                              &child);
        XSetInputFocus(display, ::Window(window), RevertToPointerRoot, CurrentTime);
        XSync(display, False);
        const std::string command =
            "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1";
        if (std::system(command.c_str()) != 0)
            result.pressed = false;
    }

    VelmorApplication& mApp;
    int mFrames = 0;
    bool mPictureSaved = false;
};

TEST(HardwareModeWindow, StartsInMouseAndKeyboardModeWithoutAHandset)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    LogCapture log;
    ClickResult clicker;
    {
        VelmorApplication app;
        MenuClicker driver(app);
        test::runWithListener(app, driver);
        clicker = driver.result;
    }
    EXPECT_TRUE(log.contains("Info: hardware mode \"auto\""));
    ASSERT_TRUE(clicker.pressed) << "no clickable button on the start menu";
    EXPECT_FALSE(clicker.hardwareModeAtClick);
    EXPECT_FALSE(clicker.serviceCodeEntry);
    EXPECT_FALSE(clicker.unpluggedShown) << "no handset was ever connected";
    EXPECT_FALSE(clicker.serviceCodeAfterClick) << "the click was taken as service-code entry";
}

} // namespace
} // namespace zemora
