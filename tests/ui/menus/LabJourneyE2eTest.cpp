// A trainee's first lab lesson end to end in the staged program under Xvfb, every screen driven by real X input:
// the trainee creates a user in the selector's new-user dialog, enters the Lab, opens the first course (its second
// lesson still locked) and its first lesson, and starts it; the scope is steered (the mouse's scope events, as
// the window tests of the lesson drive it) down the trachea to the main carina, where the lesson asks which main
// bronchus is steeper; the correct answer and OK are clicked, the review shows it, End shows the results. The
// user database then holds the session with its score and components, and back in the menus the second lesson's
// padlock is gone; the first lesson's film strip plays the saved recording back, and the played-back session
// ends with the same score. The question panel, the review and the results are written as pictures on the way
// when ZEMORA_PICTURES names a folder (docs/pictures/README.md).
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/session/LessonSession.h"
#include "assessment/GoalTracker.h"
#include "content/EventCodes.h"
#include "interaction/VelmorFrameListener.h"
#include "platform/LogCapture.h"
#include "records/UserDatabase.h"
#include "sim/ScopeModel.h"
#include "ui/WindowPaths.h"
#include "ui/menus/GUIGeneral.h"

#include "../../app/StagedRun.h"
#include "MouseSteering.h"
#include "support/ClickDriver.h"
#include "support/LoggedScores.h"
#include "support/MenuWindows.h"

#include <OgreSceneNode.h>

#include <cstdio>
#include <memory>
#include <thread>

namespace zemora {
namespace {

using test::answerBox;
using test::loggedScores;
using test::ClickDriver;
using test::Press;
using test::Step;
using test::firstTile;
using test::hasPadlock;
using test::listEntryCentre;
using test::textOf;
using test::tileAt;
using test::userSelect;
using test::visible;

constexpr int kQuestionGoal = 31;
const char* const kCorrectAnswer = "The right main bronchus";
const char* const kTrainee = "Avery Lane";

// Steers the scope along the centre line to the segment nearest the main carina, as the mouse would, until the
// question stops the scope inputs.
class CarinaSteering {
public:
    explicit CarinaSteering(VelmorApplication& app) : mApp(app), mSteering(app, segmentNearArea("MainCarina")) {}

    void frame()
    {
        LessonSession* session = mApp.setupInfo() ? mApp.setupInfo()->session() : nullptr;
        if (!session || session->assessment().goals().questionGoal() || !mSteering.step())
            return;
        // The solver runs on its own thread: leave it time as a real frame rate would.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        if (++mFrames % 500 == 0) {
            std::printf("frame %5d: depth %.1f, centre line %.1f of %.1f\n", mFrames, mSteering.request().insertion,
                        mSteering.driver().progress(), mSteering.driver().line().length());
            std::fflush(stdout);
        }
    }

private:
    VelmorApplication& mApp;
    MouseSteering mSteering;
    int mFrames = 0;
};

TEST(LabJourneyE2e, ANewTraineesFirstLabLessonIsScoredStoredUnlocksTheNextAndPlaysBackToTheSameScore)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    LogCapture log;
    VelmorApplication app;
    app.setHardwareMode(false);
    ClickDriver click(app, Press::XPointer);
    const auto picture = [&click](const char* name) {
        if (std::getenv("ZEMORA_PICTURES"))
            click.picture(name);
    };
    CarinaSteering steering(app);
    click.duringFrame = [&steering] { steering.frame(); };
    const auto home = [&app] { return app.appMode() == 0 && app.menus() != nullptr && visible(paths::kBodyHome); };
    const auto sessionMs = [&app] { return app.frameListener()->sessionClock().elapsedMilliseconds(); };
    const auto questionGoal = [&app]() -> const GoalDefinition* {
        LessonSession* session = app.setupInfo() ? app.setupInfo()->session() : nullptr;
        return session ? session->assessment().goals().findGoal(kQuestionGoal) : nullptr;
    };
    const auto lessonGrid = [] {
        return visible(paths::kCourses) && firstTile() && test::headingText().find(':') != std::string::npos;
    };
    const auto courseGrid = [] {
        return visible(paths::kCourses) && firstTile() && test::headingText().find(':') == std::string::npos;
    };
    float questionEarned = -1.0f;
    bool secondLockedBefore = false, secondLockedAfter = true;
    std::int64_t recordingMs = 0;
    bool playback = false;
    std::vector<Step> steps = {
        {"home as the guest", [&] { return home() && app.isGuestUser(); },
         [&] { click.clickWindow(userSelect()->getPushButton()); }},
        {"user list open", [&] { return userSelect()->isDropDownListVisible(); },
         [&] {
             const auto [x, y] = listEntryCentre(0);
             click.clickAt(x, y);
         }},
        {"new-user dialog", [&] { return visible(paths::kNewUser) && getWindow(paths::kNewUserEditBox)->isActive(); },
         [&] { click.type(kTrainee); }},
        {"name typed", [&] { return textOf(paths::kNewUserEditBox) == kTrainee; },
         [&] { click.click(paths::kNewUserOk); }},
        {"the new trainee is the user", [&] { return home() && app.userName() == kTrainee && !app.isGuestUser(); },
         [&] { click.click(paths::kLabStart); }},
        {"lab courses", courseGrid, [&] { click.clickWindow(firstTile()); }},
        {"lab lessons: the second locked", [&] { return lessonGrid() && tileAt(1); },
         [&] {
             secondLockedBefore = hasPadlock(tileAt(1));
             picture("menu_lab_lessons.png");
             click.clickWindow(firstTile());
         }},
        {"lesson pop-over", [&] { return visible(paths::kPopOverBody); }, [&] { click.click(paths::kPopOverStart); }},
        // The drive down the trachea takes minutes under a software renderer on a busy machine.
        {"question panel open",
         [&] {
             auto* menus = app.menus();
             return menus && menus->questions().panel().state() == PanelState::Open && answerBox(kCorrectAnswer);
         },
         [&] {
             EXPECT_TRUE(visible(paths::kQuestionContainer));
             EXPECT_TRUE(app.frameListener()->scopeControl().inputsPaused()) << "the goal pauses the scope";
             EXPECT_TRUE(getWindow(paths::kQuestionOk)->isDisabled()) << "nothing ticked yet";
             picture("question_panel.png");
         },
         2400},
        {"answer ticked", [] { return true; }, [&] { click.clickWindow(answerBox(kCorrectAnswer)); }},
        {"OK enabled", [&] { return !getWindow(paths::kQuestionOk)->isDisabled(); },
         [&] {
             auto* box = dynamic_cast<CEGUI::ToggleButton*>(answerBox(kCorrectAnswer));
             EXPECT_TRUE(box && box->isSelected());
             picture("question_panel_ticked.png");
             click.click(paths::kQuestionOk);
         }},
        {"review shown",
         [&] {
             const CEGUI::Window* image = getWindow(paths::kChoiceResultsImage);
             return visible(paths::kChoiceResults) && image && !image->getProperty("Image").empty();
         },
         [&] {
             const GoalDefinition* goal = questionGoal();
             EXPECT_TRUE(goal && goal->achieved);
             questionEarned = app.setupInfo()->session()->assessment().goals().totals().questionEarned;
             picture("question_review.png");
             click.click(paths::kChoiceResultsOkButton);
         }},
        {"review closed, panel gone",
         [&] {
             return !visible(paths::kChoiceResults) && app.menus()->questions().panel().state() == PanelState::Closed &&
                    !app.frameListener()->scopeControl().inputsPaused();
         },
         [&] { click.click(paths::kEndButton); }},
        {"results shown", [&] { return visible(paths::kSessionResults); },
         [&] {
             picture("question_results.png");
             click.click(paths::kResultsClose);
         }},
        {"finished", [&] { return visible(paths::kStartButton) && !visible(paths::kSessionResults); },
         [&] { click.click(paths::kOpenMenu); }},
        {"home again", home, [&] { click.click(paths::kLabStart); }},
        {"lab courses again", courseGrid, [&] { click.clickWindow(firstTile()); }},
        {"lab lessons again", [&] { return lessonGrid() && tileAt(1); },
         [&] {
             secondLockedAfter = hasPadlock(tileAt(1));
             click.clickWindow(firstTile());
         }},
        {"pop-over with the film strip", [&] { return visible(paths::kPopOverBody) && visible(paths::kFilmStrip); },
         [&] {
             if (const SavedRecording* r = app.menus()->pickers().selectedRecording())
                 recordingMs = r->lengthMs;
             click.click(paths::kFilmStrip);
         }},
        {"played back to the recording's end",
         [&] {
             if (app.appMode() == 1 && app.setupInfo()->isPlayback())
                 playback = true;
             return playback && visible(paths::kEndButton) && sessionMs() > recordingMs + 500;
         },
         [&] { click.click(paths::kEndButton); }},
        {"playback: results", [&] { return visible(paths::kSessionResults); }, [&] { click.click(paths::kResultsClose); }},
    };
    const std::size_t stepCount = steps.size();
    click.setSteps(std::move(steps));
    test::runWithListener(app, click);

    EXPECT_EQ(click.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(click.stepsDone(), stepCount);
    EXPECT_FLOAT_EQ(questionEarned, 10.0f) << "the correct single answer earns the goal's whole score";
    EXPECT_TRUE(secondLockedBefore) << "a new trainee's second lesson is locked";
    EXPECT_FALSE(secondLockedAfter) << "a stored session of the first lesson opens the second";
    EXPECT_GE(recordingMs, 1000) << "the recording was saved and offered on the film strip";
    EXPECT_TRUE(playback) << "the film strip plays the recording back";

    const std::vector<int> scores = loggedScores(log);
    ASSERT_EQ(scores.size(), 2u) << "the live session and its playback each end once";
    EXPECT_GE(scores[0], 0);
    EXPECT_EQ(scores[1], scores[0]) << "the played-back session ends with the live score";
    UserDatabase db;
    std::vector<UserRow> users;
    ASSERT_TRUE(db.selectUsers("WHERE name = 'Avery Lane'", users));
    ASSERT_EQ(users.size(), 1u) << "the trainee was created once";
    std::vector<SessionRow> sessions;
    ASSERT_TRUE(db.selectSessions("WHERE tutorialID = 'lab.bronchoscopy.orientation'", sessions));
    ASSERT_EQ(sessions.size(), 1u) << "the ended session is stored once; a playback is not stored";
    EXPECT_EQ(sessions[0].userID, users[0].id);
    EXPECT_EQ(sessions[0].score, scores[0]) << "the stored score is the one the results showed";
    std::vector<ScoringComponentRow> components;
    ASSERT_TRUE(db.selectScoringComponents("WHERE sessionID = " + std::to_string(sessions[0].id), components));
    bool goals = false;
    for (const ScoringComponentRow& c : components)
        goals = goals || (c.name == "Goals" && c.percent > 0);
    EXPECT_TRUE(goals) << "the answered question counts in the goals component";
}

} // namespace
} // namespace zemora
