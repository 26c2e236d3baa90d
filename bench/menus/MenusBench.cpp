// The menus' response times in the real program (needs an X display, Xvfb):
//   grid_build_ms       a lab course of 100 lessons with stars, best scores and padlocks from the user database;
//   popover_open_ms     a lesson tile pressed to its pop-over open: both notes documents, the X-ray, recording and
//                       snapshot pickers (the lesson has two X-rays, a saved recording and 20 snapshots);
//   end_to_results_ms   End pressed in a running lesson to the first frame drawn with the results (the recorder
//                       has caught up; the recording is saved in the frame after).
// Grid and pop-over figures are the median of five; the session is played once.
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "content/EventCodes.h"
#include "interaction/LessonState.h"
#include "interaction/QueuedEvent.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/Log.h"
#include "records/UserDatabase.h"
#include "records/Users.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/menus/CeguiCourseGrid.h"
#include "ui/menus/DatabaseLessonRecords.h"
#include "ui/menus/GUIGeneral.h"

#include "../support/Median.h"
#include "../support/StagedProgram.h"

#include <CEGUI/CEGUI.h>
#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLessons = 100;
constexpr int kRepeats = 5;
constexpr int kSnapshots = 20;
const std::string kLesson = ZEMORA_STAGE_DIR "/tutorials/freestyle/Airway/FreeExploration";

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void press(CEGUI::Window* w)
{
    if (!w)
        return;
    CEGUI::WindowEventArgs args(w);
    w->fireEvent(CEGUI::PushButton::EventClicked, args, CEGUI::PushButton::EventNamespace);
}

CEGUI::Window* firstTile()
{
    CEGUI::Window* pane = zemora::getWindow(zemora::paths::kPane);
    for (size_t i = 0; pane && i < pane->getChildCount(); ++i)
        if (pane->getChildAtIdx(i)->getType() == "Velmor/pImageTextButton")
            return pane->getChildAtIdx(i);
    return nullptr;
}

bool shown(const char* path)
{
    const CEGUI::Window* w = zemora::getWindow(path);
    return w && w->isEffectiveVisible();
}

// A lab course of kLessons lessons; the user has sessions of the first 60, so the grid shows stars, scores and,
// from lesson 62 on, padlocks.
std::string makeCourse(const std::string& root, int userId)
{
    const fs::path course = fs::path(root) / "BenchCourse";
    fs::create_directories(course);
    std::ofstream(course / "set.dat") << "<set id=\"bench\" priority=\"1\"><description value=\"Bench\"/></set>\n";
    zemora::UserDatabase db;
    for (int i = 0; i < kLessons; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d_Lesson", i);
        fs::create_directories(course / name);
        const std::string id = "bench.lesson." + std::to_string(i);
        std::ofstream(course / name / "tutorial.dat") << "<tutorial id=\"" << id << "\" priority=\"1\"/>\n";
        if (i < 60) {
            zemora::NewSession session;
            session.userID = userId;
            session.tutorialID = id;
            session.durationSeconds = 60.0;
            session.score = 40 + i % 60;
            db.storeSession(session, {}, {});
        }
    }
    return course.string();
}

void seedSnapshots()
{
    const std::string folder = zemora::UserDatabase::userFolder(zemora::kGuestUserName, "snapshots");
    for (int i = 0; i < kSnapshots; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "261213-1200%02d-001-freestyle.airway.exploration.png", i);
        fs::copy_file(kLesson + "/image-1.png", fs::path(folder) / name, fs::copy_options::overwrite_existing);
    }
}

class MenusDriver : public Ogre::FrameListener {
public:
    MenusDriver(zemora::VelmorApplication& app, std::string dataRoot) : mApp(app), mDataRoot(std::move(dataRoot)) {}

    bool frameStarted(const Ogre::FrameEvent&) override
    {
        if (++mFrames > 20000) {
            mFailed = "the run took too many frames in state " + std::to_string(mState);
            mApp.requestQuit();
        }
        switch (mState) {
        case 0: measureGrid(); break;
        case 1: startLesson(); break;
        case 2: endLesson(); break;
        case 4: leaveResults(); break;
        case 5: openPopOvers(); break;
        default: break;
        }
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        // The results are on screen once a frame with them has been drawn.
        if (mState == 3 && shown(zemora::paths::kSessionResults)) {
            mEndToResults = msSince(mEndPressed);
            mState = 4;
        }
        return true;
    }

    double gridMs() const { return zemora::bench::median(mGrid); }
    double popOverMs() const { return zemora::bench::median(mPopOver); }
    double endToResultsMs() const { return mEndToResults; }
    const std::string& failed() const { return mFailed; }

private:
    void measureGrid()
    {
        if (mApp.appMode() != 0 || !mApp.menus())
            return;
        zemora::UserDatabase db;
        const int userId = db.addUser("Bench Trainee");
        const std::string course = makeCourse(mDataRoot, userId);
        zemora::DatabaseLessonRecords records;
        zemora::CeguiCourseGrid grid(records, {});
        for (int i = 0; i < kRepeats; ++i) {
            const Clock::time_point start = Clock::now();
            grid.build(1, course, userId);
            mGrid.push_back(msSince(start));
        }
        if (grid.tileCount() != kLessons)
            mFailed = "the grid shows " + std::to_string(grid.tileCount()) + " tiles";
        mApp.menus()->goHome();
        mApp.setHardwareMode(false);
        mApp.setLesson(0, fs::path(kLesson).parent_path().string(), kLesson);
        mApp.setRecordingPath("");
        mApp.requestLessonLoad();
        mState = 1;
    }

    // The scope is pushed in as the mouse does, which runs the session clock, for three seconds of session.
    void startLesson()
    {
        zemora::SetupInfo* setup = mApp.setupInfo();
        if (setup->state() != zemora::LessonState::kRunning)
            return;
        zemora::VelmorFrameListener& listener = *mApp.frameListener();
        if (++mMotionFrames < 75)
            listener.postEvent(zemora::makeEvent(zemora::event::kScopeMotion, zemora::kSourceUser,
                                                 zemora::ScopeMotionPayload{-0.2f, 0.0f, -1}));
        if (listener.sessionClock().elapsedMilliseconds() >= 3000)
            mState = 2;
    }

    void endLesson()
    {
        mEndPressed = Clock::now();
        press(zemora::getWindow(zemora::paths::kEndButton));
        mState = 3;
    }

    void leaveResults()
    {
        press(zemora::getWindow(zemora::paths::kResultsClose));
        press(zemora::getWindow(zemora::paths::kOpenMenu));
        mScenes = mApp.scenesDestroyed();
        mState = 5;
    }

    void openPopOvers()
    {
        zemora::GUIGeneral* menus = mApp.menus();
        if (mApp.scenesDestroyed() < 1 || mApp.appMode() != 0 || !menus)
            return;
        seedSnapshots();
        menus->showCourses(0);
        press(firstTile());
        menus->animateGrid(0.0f); // the course opens: its lessons
        for (int i = 0; i < kRepeats; ++i) {
            const Clock::time_point start = Clock::now();
            press(firstTile());
            menus->animateGrid(0.0f); // the lesson's pop-over opens
            mPopOver.push_back(msSince(start));
            if (!shown(zemora::paths::kFilmStrip) || menus->pickers().snapshots().size() != size_t(kSnapshots))
                mFailed = "the pop-over does not show the recording and the snapshots";
            menus->goBack();
        }
        mState = 6;
        mApp.requestQuit();
    }

    zemora::VelmorApplication& mApp;
    std::string mDataRoot;
    int mState = 0;
    int mFrames = 0;
    int mScenes = 0;
    int mMotionFrames = 0;
    std::vector<double> mGrid;
    std::vector<double> mPopOver;
    Clock::time_point mEndPressed;
    double mEndToResults = -1.0;
    std::string mFailed;
};

} // namespace

int main()
{
    const std::string dataRoot = zemora::bench::enterStagedProgram("menus");
    if (dataRoot.empty())
        return 1;
    int status = 0;
    try {
        zemora::VelmorApplication app;
        MenusDriver driver(app, dataRoot);
        app.root()->addFrameListener(&driver);
        app.run();
        app.root()->removeFrameListener(&driver);
        std::printf("grid_build_ms: %.1f ms\n", driver.gridMs());
        std::printf("popover_open_ms: %.1f ms\n", driver.popOverMs());
        std::printf("end_to_results_ms: %.1f ms\n", driver.endToResultsMs());
        if (!driver.failed().empty()) {
            std::fprintf(stderr, "bench_menus: %s\n", driver.failed().c_str());
            status = 1;
        }
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "%s\n", e.getFullDescription().c_str());
        status = 1;
    }
    std::error_code ec;
    fs::remove_all(dataRoot, ec);
    return status;
}
