// The frame loop of the real application under Xvfb: a lesson load runs its stages and starts the session,
// a snapshot is saved into the user's folder, the volume starts from and steps into the user's preferences, and
// a restart rebuilds the scene.
#include "app/NamedNodes.h"
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/ViewLightingListener.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/DataFolders.h"
#include "platform/LogCapture.h"
#include "platform/ThreadName.h"
#include "records/Preferences.h"
#include "records/UserDatabase.h"
#include "records/Users.h"
#include "resources/SoundDevice.h"

#include "StagedRun.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <regex>

namespace zemora {
namespace {

// Drives the application from inside its render loop, one step per frame.
class SessionDriver : public Ogre::FrameListener {
public:
    explicit SessionDriver(VelmorApplication& app)
        : mApp(app)
    {
    }

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        VelmorFrameListener* listener = mApp.frameListener();
        ++mFrames;
        if (mFrames > 500) { // the load never finished: stop instead of running forever
            mApp.requestQuit();
            return true;
        }
        if (mApp.scenesDestroyed() == 1) { // the rebuilt scene: back in the menu
            menuStateAfterRestart = mApp.setupInfo()->state();
            scopeActiveAfterRestart = mApp.scopeTarget()->isActive();
            namedNodesAfterRestart = namedNodeCount();
            mApp.requestQuit();
            return true;
        }
        if (mFrames == 2) {
            scopeActiveInMenu = mApp.scopeTarget()->isActive();
            mApp.requestLessonLoad();
        }
        if (mFrames == 4)
            threadNameWhileLoading = currentThreadName();
        if (mApp.setupInfo()->state() == LessonState::kRunning && !mSnapshotPosted) {
            mSnapshotPosted = true;
            threadNameInSession = currentThreadName();
            scopeActiveInSession = mApp.scopeTarget()->isActive();
            ambientInSession = mApp.sceneManager()->getAmbientLight();
            mainViewThroughScope = mApp.viewLighting()->mainViewThroughScope();
            scopeSize = {mApp.scopeTarget()->getWidth(), mApp.scopeTarget()->getHeight()};
            listener->postEvent(listener->makeActionEvent("SNAPSHOT", kSourceUser));
            mStopAt = mFrames + 3;
        }
        if (mFrames == mStopAt) {
            volumeBeforeStep = listener->volume();
            listener->stepVolume();
            volumeAfterStep = listener->volume();
            listener->requestRestart();
        }
        return true;
    }

    int menuStateAfterRestart = -1;
    bool scopeActiveInMenu = true;
    bool scopeActiveInSession = false;
    bool scopeActiveAfterRestart = true;
    Ogre::ColourValue ambientInSession;
    bool mainViewThroughScope = false;
    std::pair<unsigned, unsigned> scopeSize;
    size_t namedNodesAfterRestart = 0;
    int volumeBeforeStep = -1;
    int volumeAfterStep = -1;
    std::string threadNameInSession;
    std::string threadNameWhileLoading;

private:
    VelmorApplication& mApp;
    int mFrames = 0;
    int mStopAt = -1;
    bool mSnapshotPosted = false;
};

// Registers the Guest User as the only, current user for one test and restores the user list afterwards.
class RegisteredGuest {
public:
    RegisteredGuest()
        : mUsers(gUsers)
        , mCurrent(currentUser())
    {
        gUsers = {{1, kGuestUserName}};
        setCurrentUser(gUsers.front());
    }
    ~RegisteredGuest()
    {
        gUsers = mUsers;
        setCurrentUser(mCurrent);
    }
    RegisteredGuest(const RegisteredGuest&) = delete;
    RegisteredGuest& operator=(const RegisteredGuest&) = delete;

private:
    std::vector<UserEntry> mUsers;
    UserEntry mCurrent;
};

TEST(SessionFlow, LoadStartsTheSessionAndSnapshotsGoToTheUserFolder)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    // The guest as the one registered user, with a stored volume the listener must start from.
    const RegisteredGuest guest;
    ASSERT_TRUE(saveVolume(2, kGuestUserName));

    LogCapture log;
    int scenes = 0;
    {
        VelmorApplication app;
        // The windows of the staged layout that the frame writes into.
        CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
        CEGUI::Window* footer = root->getChild("Menu3/BodyFooter/Version");
        CEGUI::Window* fps = root->getChild("FullOSD/FPSText");
        CEGUI::Window* loading = root->getChild("Menu3/BodyPopOver/PopOver/LoadProgress");
        CEGUI::Window* bar = loading->getChildAtIdx(0);
        bar->setWidth(CEGUI::UDim(0, 0));
        loading->hide();

        // Start-up wired the quality file, the sounds and the global configuration.
        EXPECT_EQ(app.root()->getRenderSystem()->getName(), "OpenGL Rendering Subsystem");
        EXPECT_EQ(app.meshQualityFolder(), "High");
        EXPECT_TRUE(std::filesystem::exists(getSettingsFolder() + "Quality.dat"));
        ASSERT_NE(app.soundDevice(), nullptr);
        EXPECT_NE(app.soundDevice()->sound("OximeterBeep"), nullptr);
        EXPECT_NE(app.soundDevice()->sound("OximeterAlarm"), nullptr);
        SessionDriver driver(app);
        test::runWithListener(app, driver);
        scenes = app.scenesDestroyed();

        EXPECT_EQ(driver.threadNameWhileLoading, kMainThreadName) << "one name for the main thread, loading or not";
        EXPECT_EQ(driver.threadNameInSession, kMainThreadName);
        EXPECT_EQ(driver.volumeBeforeStep, 2);
        EXPECT_EQ(driver.volumeAfterStep, 1);
        EXPECT_EQ(driver.menuStateAfterRestart, LessonState::kMenu);
        // The rebuilt scene has only its own camera rig nodes and the point-of-interest shifter's two.
        EXPECT_EQ(driver.namedNodesAfterRestart, 6u);
        EXPECT_EQ(footer->getText(), "Version 2.1.2.220923");
        // The scope view renders only while a session runs, into its fixed-size texture.
        EXPECT_FALSE(driver.scopeActiveInMenu);
        EXPECT_TRUE(driver.scopeActiveInSession);
        EXPECT_FALSE(driver.scopeActiveAfterRestart);
        EXPECT_EQ(driver.scopeSize, std::make_pair(730u, 694u));
        EXPECT_EQ(app.scopeTarget(), nullptr) << "released with the scene";
        // Render textures update before the window, so the main view's lighting is the one left after a frame.
        EXPECT_EQ(driver.ambientInSession, ViewLightingListener::ambientLight(driver.mainViewThroughScope));
        // The loading bar moved past its first step (0.1) and hid its window when the session started.
        EXPECT_FALSE(loading->isVisible());
        EXPECT_GT(bar->getWidth().d_scale, 0.1f);
        EXPECT_TRUE(std::regex_match(fps->getText().c_str(),
                                     std::regex(R"( Render: \d+\.\dms\(\d+\) Physics: 0\.0ms, Deform: 0\.0ms)")))
            << fps->getText();
    }
    EXPECT_EQ(scenes, 2);
    EXPECT_EQ(namedNodeCount(), 0u);

    for (const char* step : {"Info: loading step SetupInfo::loadTutorialPart2", "Info: loading step setupLoadComplete",
                             "Info: loading step renderThread", "Info: session of lesson",
                             "Info: loading step ::ScenarioLoadingBar",
                             "Info: loading step ScenarioLoadingBar::~ScenarioLoadingBar (1.0000, progress 1.0000)",
                             "OpenGL Rendering Subsystem selected and configured"})
        EXPECT_TRUE(log.contains(step)) << step;
    EXPECT_FALSE(log.contains("Dangling pointer"));
    EXPECT_FALSE(log.contains("Missing Zemora.config"));

    // The running session is recorded, so snapshots are numbered; the lesson has no id.
    const std::regex name(R"(\d{6}-\d{6}-\d{3}-\.png)");
    int pictures = 0;
    const std::string snapshots = UserDatabase::userFolder(kGuestUserName, "snapshots");
    ASSERT_FALSE(snapshots.empty());
    for (const auto& entry : std::filesystem::directory_iterator(snapshots)) {
        if (!entry.is_regular_file())
            continue;
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(std::regex_match(file, name)) << file;
        EXPECT_TRUE(std::filesystem::exists(snapshots + "thumbs/" + file)) << file;
        EXPECT_GT(std::filesystem::file_size(entry.path()), 1000u);
        ++pictures;
    }
    EXPECT_EQ(pictures, 1);

    // The step reached "preferences.dat" in the guest's folder, not only the listener.
    const std::string preferences = getUsersFolder() + "1_GuestUser/preferences.dat";
    EXPECT_EQ(preferencesPath(kGuestUserName), preferences);
    TiXmlDocument stored;
    ASSERT_TRUE(stored.LoadFile(preferences));
    const TiXmlElement* volume = stored.RootElement() ? stored.RootElement()->FirstChildElement("volume") : nullptr;
    ASSERT_NE(volume, nullptr);
    EXPECT_STREQ(volume->Attribute("value"), "1");
    EXPECT_EQ(loadVolume(kGuestUserName), 1);
}

// Closes the window while the lesson is still loading.
class CloseWhileLoading : public Ogre::FrameListener {
public:
    explicit CloseWhileLoading(VelmorApplication& app)
        : mApp(app)
    {
    }
    bool frameStarted(const Ogre::FrameEvent&) override
    {
        VelmorFrameListener* listener = mApp.frameListener();
        if (++mFrames == 2)
            mApp.requestLessonLoad();
        if (listener->isLoadingLesson() && !closed) {
            stageWhenClosed = listener->loadStage();
            listener->windowClosed(mApp.window());
            closed = true;
        }
        if (mFrames > 500)
            mApp.requestQuit();
        return true;
    }
    bool closed = false;
    LessonLoader::Stage stageWhenClosed = LessonLoader::Stage::Idle;

private:
    VelmorApplication& mApp;
    int mFrames = 0;
};

TEST(SessionFlow, ClosingTheWindowDuringLoadingEndsWithoutASession)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enter());
    LogCapture log;
    VelmorApplication app;
    CloseWhileLoading driver(app);
    test::runWithListener(app, driver);
    EXPECT_TRUE(driver.closed);
    EXPECT_NE(driver.stageWhenClosed, LessonLoader::Stage::Idle);
    EXPECT_NE(driver.stageWhenClosed, LessonLoader::Stage::WaitForTissue);
    EXPECT_TRUE(app.isQuitRequested());
    EXPECT_EQ(app.scenesDestroyed(), 1);
    EXPECT_FALSE(log.contains("Info: session of lesson"));
}

} // namespace
} // namespace zemora
