// The lesson pop-over's pickers end to end in the staged program under Xvfb, driven by real X pointer clicks:
// the free-exploration lesson is played from the menus and ended, and back in the menus its pop-over shows the
// lesson's X-ray images, the film strip with the saved recording and the user's snapshot (a damaged picture
// beside it is left out); an X-ray opens enlarged and steps to the next; the film strip plays the recording back
// to its end, and the played-back session ends with the live session's score. On the way the lesson grid shows
// the course's description. The session's scope motion is posted as the input layer posts it; the menus, End
// and the pickers are clicked. The pop-over and the enlarged image are written as pictures when ZEMORA_PICTURES
// names a folder (docs/pictures/README.md has the command).
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "content/EventCodes.h"
#include "content/LessonCatalogue.h"
#include "interaction/QueuedEvent.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/LogCapture.h"
#include "records/UserDatabase.h"
#include "ui/menus/GUIGeneral.h"

#include "../../app/StagedRun.h"
#include "support/ClickDriver.h"
#include "support/LoggedScores.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zemora {
namespace {

using test::loggedScores;
namespace fs = std::filesystem;

// The first freestyle lesson, the one the clicks open; it has X-ray images.
const std::string kLesson = ZEMORA_STAGE_DIR "/tutorials/freestyle/Airway/FreeExploration";
using test::ClickDriver;
using test::Press;
using test::Step;
using test::firstTile;
using test::visible;

std::string windowText(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w ? std::string(w->getText().c_str()) : std::string();
}

// Scope motion as the mouse moves it: negative pushes the scope in, positive draws it out.
void postMotion(VelmorApplication& app, float vertical)
{
    app.frameListener()->postEvent(makeEvent(event::kScopeMotion, kSourceUser, ScopeMotionPayload{vertical, 0.0f, -1}));
}

// The guest's snapshots: one taken from the lesson's own picture, one damaged file that must not be offered.
void seedSnapshots(const std::string& lessonFolder)
{
    const std::string folder = UserDatabase::userFolder(kGuestUserName, "snapshots");
    ASSERT_FALSE(folder.empty());
    const std::string picture = entryThumbnail(lessonFolder);
    ASSERT_FALSE(picture.empty());
    fs::copy_file(picture, fs::path(folder) / "261213-101500-001-freestyle.airway.exploration.png",
                  fs::copy_options::overwrite_existing);
    std::ofstream(fs::path(folder) / "261213-101600-002-freestyle.airway.exploration.png") << "damaged";
}

TEST(PickersE2e, FilmStripPlaysTheLessonsRecordingBackToTheLiveScoreAndTheXRaysEnlarge)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    LogCapture log;
    VelmorApplication app;
    ClickDriver click(app, Press::XPointer);
    const auto picture = [&click](const char* name) {
        if (std::getenv("ZEMORA_PICTURES"))
            click.picture(name);
    };
    const auto menusShown = [&app] { return app.appMode() == 0 && app.menus() != nullptr; };
    const auto sessionMs = [&app] { return app.frameListener()->sessionClock().elapsedMilliseconds(); };
    const auto popOverShown = [] {
        const CEGUI::Window* notes = getWindow(paths::kNotesImageA);
        return visible(paths::kPopOverBody) && notes && !notes->getProperty("Image").empty();
    };
    std::string courseDescription;
    std::string recordingInfo;
    std::int64_t recordingMs = 0;
    int xrayIndexAfterArrow = -1;
    bool playback = false;
    int motionFrames = 0;
    std::int64_t playedMs = 0;
    float notesBottom = 0.0f;
    float attributionTop = -1.0f;
    std::string attributionText;

    // Freestyle, the first course and its first lesson, from the home screen.
    const auto toLesson = [&](const std::string& name) {
        return std::vector<Step>{
            {name + ": home", [&] { return menusShown() && visible(paths::kBodyHome); },
             [&] { click.click(paths::kFreestyleStart); }},
            {name + ": courses", [&] { return visible(paths::kCourses) && firstTile() && test::headingText().find(':') == std::string::npos; },
             [&] { click.clickWindow(firstTile()); }},
            {name + ": lessons", [&] { return firstTile() && test::headingText().find(':') != std::string::npos; },
             [&] {
                 courseDescription = windowText(paths::kCoursesDescription);
                 click.clickWindow(firstTile());
             }},
        };
    };
    // The snapshots are in place before the pop-over lists them.
    std::vector<Step> steps = {{"seed", [&] { return menusShown(); }, [] { seedSnapshots(kLesson); }}};
    for (Step& s : toLesson("live"))
        steps.push_back(std::move(s));
    const std::vector<Step> rest = {
        {"live: pop-over without recordings",
         [&] { return popOverShown() && !visible(paths::kFilmStrip) && windowText(paths::kRecordingInfo) == "No recordings saved"; },
         [&] { click.click(paths::kPopOverStart); }},
        // The scope is pushed in by the mouse-mode motion events the input layer posts, which starts the session
        // clock; after two seconds the trainee ends the session.
        {"live: scope pushed in for two seconds",
         [&] {
             if (app.appMode() != 1 || !visible(paths::kEndButton))
                 return false;
             if (++motionFrames < 75)
                 postMotion(app, -0.2f);
             return sessionMs() > 2000;
         },
         [&] { click.click(paths::kEndButton); }},
        {"live: results", [&] { return visible(paths::kSessionResults); }, [&] { click.click(paths::kResultsClose); }},
        {"live: finished", [&] { return visible(paths::kStartButton) && !visible(paths::kSessionResults); },
         [&] { click.click(paths::kOpenMenu); }},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    for (Step& s : toLesson("again"))
        steps.push_back(std::move(s));
    const std::vector<Step> pickers = {
        {"pop-over with the film strip",
         [&] { return popOverShown() && visible(paths::kFilmStrip) && visible(paths::kXRaysThumb) && visible(paths::kSnapshotsThumb); },
         [&] {
             recordingInfo = windowText(paths::kRecordingInfo);
             if (const CEGUI::Window* notes = getWindow(paths::kNotesImageB))
                 notesBottom = notes->getUnclippedOuterRect().get().bottom();
             if (const CEGUI::Window* attribution = getWindow(paths::kAttribution)) {
                 attributionTop = attribution->getUnclippedOuterRect().get().top();
                 attributionText = attribution->getText().c_str();
             }
             if (const SavedRecording* r = app.menus()->pickers().selectedRecording())
                 recordingMs = r->lengthMs;
             picture("menu_popover_pickers.png");
         }},
        {"pop-over: X-ray pressed", [] { return true; }, [&] { click.click(paths::kXRaysThumb); }},
        {"enlarged X-ray", [&] { return visible(paths::kImagePopOver) && windowText(paths::kImagePopOverTitle) == "X-ray"; },
         [&] { click.click(paths::kImagePopOverRight); }},
        {"enlarged: next X-ray", [&] { return app.menus()->pickers().xrayIndex().index() == 1; },
         [&] {
             xrayIndexAfterArrow = app.menus()->pickers().xrayIndex().index();
             picture("menu_image_popover.png");
         }},
        {"enlarged: closed", [] { return true; }, [&] { click.click(paths::kImagePopOverClose); }},
        {"pop-over again", [&] { return popOverShown() && !visible(paths::kImagePopOver); },
         [&] { click.click(paths::kFilmStrip); }},
        {"playback to the recording's end",
         [&] {
             if (app.appMode() == 1 && app.setupInfo()->isPlayback())
                 playback = true;
             return playback && visible(paths::kEndButton) && sessionMs() > recordingMs + 500;
         },
         [&] {
             playedMs = sessionMs();
             click.click(paths::kEndButton);
         }},
        {"playback: results", [&] { return visible(paths::kSessionResults); }, [&] { click.click(paths::kResultsClose); }},
    };
    steps.insert(steps.end(), pickers.begin(), pickers.end());
    const size_t stepCount = steps.size();
    click.setSteps(std::move(steps));
    test::runWithListener(app, click);

    EXPECT_EQ(click.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(click.stepsDone(), stepCount);
    EXPECT_EQ(courseDescription, "Free practice in an adult airway.") << "the lesson grid shows the course's description";
    EXPECT_EQ(recordingInfo.size(), 19u) << "the recording's date and time: " << recordingInfo;
    EXPECT_GE(recordingMs, 1000);
    EXPECT_FALSE(attributionText.empty()) << "the lesson's EXPERT attribution is shown";
    EXPECT_GE(attributionTop, notesBottom) << "the attribution is written below the second notes, not over them";
    EXPECT_EQ(xrayIndexAfterArrow, 1);
    EXPECT_TRUE(playback) << "the film strip plays the recording back";
    EXPECT_GT(playedMs, recordingMs) << "played back to the recording's end";
    EXPECT_TRUE(log.contains("is not a readable picture; it is not offered")) << "the damaged snapshot";
    const std::vector<int> scores = loggedScores(log);
    ASSERT_EQ(scores.size(), 2u) << "the live session and its playback each end once";
    // Ended by the trainee before the lesson was finished, both sessions score as incomplete; the scored
    // finish played back is the lesson demo's long test.
    EXPECT_EQ(scores[1], scores[0]) << "the played-back session ends with the live score";
}

} // namespace
} // namespace zemora
