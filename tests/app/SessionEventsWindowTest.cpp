// The demo lesson running in the real program, driven through its event queue the way its buttons, keys and
// simulation drive it: the Entry action moves the scope to the lesson's other entry point and back, the lens fog
// veils the scope picture, a fluid contact shows in the developer text, the view tabs switch the camera, and
// closing the question's results dialog ends a session that was to end after it; a real click (xdotool) on a
// button of the GUI leaves the scope alone while a click on the picture takes the mouse. The fogged and the clear scope
// picture are kept in the build folder (docs/pictures/README.md has the command).
#include <gtest/gtest.h>

#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "interaction/camera/CameraModes.h"

#include "StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zemora {
namespace {

namespace fs = std::filesystem;

// Mean luminance and mean redness (red over blue) of a render target's picture.
struct PictureStats {
    double mean = 0.0;
    double redness = 0.0;

    static PictureStats of(Ogre::RenderTarget& target)
    {
        const unsigned w = target.getWidth(), h = target.getHeight();
        std::vector<Ogre::uint8> rgba(size_t(w) * h * 4);
        target.copyContentsToMemory(Ogre::Box(0, 0, w, h), Ogre::PixelBox(w, h, 1, Ogre::PF_BYTE_RGBA, rgba.data()));
        double sum = 0.0, red = 0.0;
        const size_t n = size_t(w) * h;
        for (size_t i = 0; i < n; ++i) {
            sum += 0.299 * rgba[i * 4] + 0.587 * rgba[i * 4 + 1] + 0.114 * rgba[i * 4 + 2];
            red += double(rgba[i * 4]) - double(rgba[i * 4 + 2]);
        }
        PictureStats s;
        s.mean = sum / double(n);
        s.redness = red / double(n);
        return s;
    }
};

std::string windowText(const char* path)
{
    CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    const std::string child = std::string(path).substr(std::string("Root/").size());
    return root && root->isChild(child) ? root->getChild(child)->getText().c_str() : "";
}

CEGUI::Window* window(const char* path)
{
    CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
    const std::string child = std::string(path).substr(std::string("Root/").size());
    return root && root->isChild(child) ? root->getChild(child) : nullptr;
}

double distance(const TipPose& a, const TipPose& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Steps run one after the other once the session runs; each returns true when it is done and may take frames.
class EventsDriver : public Ogre::FrameListener {
public:
    using Step = std::function<bool()>;

    EventsDriver(VelmorApplication& app, std::vector<Step> steps) : mApp(app), mSteps(std::move(steps)) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 4000 || mStep >= mSteps.size()) {
            mApp.requestQuit();
            return true;
        }
        if (mFrames == 2)
            mApp.requestLessonLoad();
        if (mApp.setupInfo()->state() != LessonState::kRunning)
            return true;
        if (++mRunningFrames < 5)
            return true;  // the scope settles at its entry point
        if (mSteps[mStep]())
            ++mStep;
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        if (afterRender)
            afterRender();
        return true;
    }

    size_t stepsDone() const { return mStep; }
    std::function<void()> afterRender;

private:
    VelmorApplication& mApp;
    std::vector<Step> mSteps;
    size_t mStep = 0;
    int mFrames = 0;
    int mRunningFrames = 0;
};

// A step that waits `frames` frames, then checks.
EventsDriver::Step after(int frames, std::function<bool()> check)
{
    auto left = std::make_shared<int>(frames);
    return [left, check] { return --*left <= 0 && check(); };
}

class SessionEventsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
        app = std::make_unique<VelmorApplication>();
        const fs::path lesson = staged.demoLesson();
        app->setLesson(1, lesson.parent_path().string(), lesson.string());
    }

    VelmorFrameListener& listener() { return *app->frameListener(); }
    void post(int code, EventPayload payload) { listener().postEvent(makeEvent(code, kSourceUser, std::move(payload))); }

    test::StagedRun staged;
    std::unique_ptr<VelmorApplication> app;
};

TEST_F(SessionEventsWindow, TheEntryActionMovesTheScopeToTheNextEntryPointAndBack)
{
    TipPose start{}, moved{}, back{};
    int allowed = -1;
    bool posted = false;
    std::vector<EventsDriver::Step> steps = {
        [&] {
            start = listener().tipPose();
            allowed = app->setupInfo()->hooks().allowedEntryPointCount();
            EventPtr entry = listener().makeActionEvent("ENTRY_POINT", kSourceUser);
            posted = entry != nullptr;
            if (entry)
                listener().postEvent(std::move(entry));
            return true;
        },
        after(30, [&] {
            moved = listener().tipPose();
            EventPtr entry = listener().makeActionEvent("ENTRY_POINT", kSourceUser);
            if (entry)
                listener().postEvent(std::move(entry));
            return true;
        }),
        after(30, [&] {
            back = listener().tipPose();
            return true;
        }),
    };
    EventsDriver driver(*app, std::move(steps));
    test::runWithListener(*app, driver);

    ASSERT_EQ(driver.stepsDone(), 3u);
    EXPECT_EQ(allowed, 2) << "the demo lesson allows the mouth and the nose";
    ASSERT_TRUE(posted) << "the Entry action has a next entry point";
    EXPECT_GT(distance(start, moved), 5.0) << "the tip went to the nose";
    EXPECT_LT(distance(start, back), 0.5) << "and back to the mouth";
}

TEST_F(SessionEventsWindow, LensFogVeilsTheScopePictureAndAFluidContactShows)
{
    PictureStats clear, fogged;
    bool clearRead = false, foggedRead = false;
    std::string fluidText;
    const fs::path pictures = fs::path(ZEMORA_BINARY_DIR) / "pictures";
    fs::create_directories(pictures);
    std::vector<EventsDriver::Step> steps = {
        after(3, [&] { return clearRead; }),
        [&] {
            // Posted every frame: the fog's rate-limited slot may post its own older value meanwhile.
            post(event::kFog, 1.0f);
            return foggedRead;
        },
        [&] {
            post(event::kBloodCollision, EventVector3{0.0f, 0.8f, 0.0f});
            return true;
        },
        after(3, [&] {
            fluidText = windowText("Root/FullOSD/DebugText");
            return true;
        }),
    };
    EventsDriver driver(*app, std::move(steps));
    driver.afterRender = [&] {
        Ogre::RenderTexture* scope = app->scopeTarget();
        if (!scope || !app->frameListener() || app->setupInfo()->state() != LessonState::kRunning)
            return;
        const float fog = listener().controls().fog();
        if (!clearRead && fog == 0.0f && driver.stepsDone() == 0) {
            clear = PictureStats::of(*scope);
            scope->writeContentsToFile((pictures / "scope_lens_clear.png").string());
            clearRead = true;
        } else if (!foggedRead && fog > 0.99f) {
            fogged = PictureStats::of(*scope);
            scope->writeContentsToFile((pictures / "scope_lens_fogged.png").string());
            foggedRead = true;
        }
    };
    test::runWithListener(*app, driver);

    ASSERT_TRUE(clearRead);
    ASSERT_TRUE(foggedRead);
    EXPECT_GT(fogged.mean, clear.mean + 40.0) << "a milky veil lies over the picture";
    EXPECT_GT(clear.redness, 20.0) << "the clear picture shows the pink airway";
    // Pale: the colour left relative to the brightness. The haze itself is faintly warm, so over a dim picture
    // (the scope's wide field of view takes in dark lumens) its own tint would keep the absolute redness up.
    EXPECT_LT(fogged.redness / fogged.mean, 0.5 * clear.redness / clear.mean)
        << "the fogged one a pale grey: redness " << fogged.redness << " at mean " << fogged.mean << ", clear "
        << clear.redness << " at " << clear.mean;
    EXPECT_EQ(fluidText.rfind("Fluid Collision: angle=", 0), 0u) << fluidText;
}

TEST_F(SessionEventsWindow, TheViewTabsSwitchTheCameraAndTheResultsDialogEndsTheSession)
{
    int modeAfterOrbitTab = -1, modeAfterScopeTab = -1, modeAfterOtherTab = -1;
    bool recordingBefore = false, recordingAfter = true, dialogShownAfter = true;
    std::vector<EventsDriver::Step> steps = {
        [&] {
            post(event::kViewTab, std::int16_t(2));
            return true;
        },
        after(3, [&] {
            modeAfterOrbitTab = listener().cameraMode();
            post(event::kViewTab, std::int16_t(3));
            return true;
        }),
        after(3, [&] {
            modeAfterOtherTab = listener().cameraMode();
            post(event::kViewTab, std::int16_t(1));
            return true;
        }),
        after(3, [&] {
            modeAfterScopeTab = listener().cameraMode();
            // The question's results are up, and the goals asked to end the session once they are closed.
            window("Root/Dialogs/FadeBG")->show();
            window("Root/Dialogs/MMChoiceResults")->show();
            listener().setEndAfterChoiceResults(true);
            recordingBefore = app->setupInfo()->hooks().isRecording();
            post(event::kChoiceResultsOk, {});
            return true;
        }),
        after(3, [&] {
            dialogShownAfter = window("Root/Dialogs/MMChoiceResults")->isVisible();
            recordingAfter = app->setupInfo()->hooks().isRecording();
            return true;
        }),
    };
    EventsDriver driver(*app, std::move(steps));
    test::runWithListener(*app, driver);

    ASSERT_EQ(driver.stepsDone(), 5u);
    EXPECT_EQ(modeAfterOrbitTab, kOrbitCamera);
    EXPECT_EQ(modeAfterOtherTab, kOrbitCamera) << "a value of no view tab changes nothing";
    EXPECT_EQ(modeAfterScopeTab, kScopeCamera);
    EXPECT_TRUE(recordingBefore);
    EXPECT_FALSE(dialogShownAfter);
    EXPECT_FALSE(recordingAfter) << "the session ended";
}

TEST_F(SessionEventsWindow, AClickOnAGuiButtonNeverSteersTheScopeButOneOnThePictureDoes)
{
    std::uintptr_t windowId = 0;
    bool engagedByButton = true, engagedByPicture = false;
    const auto click = [&windowId](int x, int y) {
        // The window must be the active one: the mouse lets go of a window that is not.
        const std::string id = std::to_string(windowId);
        const std::string command = "xdotool windowfocus --sync " + id + " mousemove --sync --window " + id + " " +
                                    std::to_string(x) + " " + std::to_string(y) + " click 1";
        return std::system(command.c_str()) == 0;
    };
    std::vector<EventsDriver::Step> steps = {
        [&] {
            app->setHardwareMode(false);  // mouse and keyboard drive the scope
            app->window()->getCustomAttribute("WINDOW", &windowId);
            // The scope view tab: a button that neither ends the session nor opens a modal dialog.
            const CEGUI::Rectf button = window("Root/TopBar/FakeTabScope")->getUnclippedOuterRect().get();
            return click(int(button.getPosition().d_x + button.getWidth() / 2),
                         int(button.getPosition().d_y + button.getHeight() / 2));
        },
        after(10, [&] {
            engagedByButton = listener().isMouseEngaged();
            // The middle of the picture, left of the in-session panel.
            const CEGUI::Rectf panel = window("Root/Main")->getUnclippedOuterRect().get();
            return click(int(panel.left() / 2), int(app->window()->getHeight() / 2));
        }),
        after(10, [&] {
            engagedByPicture = listener().isMouseEngaged();
            return true;
        }),
    };
    EventsDriver driver(*app, std::move(steps));
    test::runWithListener(*app, driver);

    ASSERT_EQ(driver.stepsDone(), 3u);
    EXPECT_FALSE(engagedByButton) << "the GUI took the click";
    EXPECT_TRUE(engagedByPicture);
}

} // namespace
} // namespace zemora
