// A question answered in a running lab lesson, end to end in the staged program under Xvfb: the trainee's Lab,
// course, lesson and Start are real pointer clicks; the scope is steered (the mouse's scope events, as the window
// tests of the lesson drive it) down the trachea to the main carina, where the lesson asks which main bronchus is
// steeper; the correct answer and OK are clicked, the review shows it, its Ok closes it, End shows the results,
// and the user database holds the session with the score the results showed. The question panel and the review
// are written as pictures on the way when ZEMORA_PICTURES names a folder (docs/pictures/README.md).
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

#include <OgreSceneNode.h>

#include <cstdio>
#include <memory>
#include <thread>

namespace zemora {
namespace {

using test::ClickDriver;
using test::Press;
using test::Step;
using test::visible;

constexpr int kQuestionGoal = 31;
const char* const kCorrectAnswer = "The right main bronchus";

CEGUI::Window* firstTile()
{
    CEGUI::Window* pane = getWindow(paths::kPane);
    for (size_t i = 0; pane && i < pane->getChildCount(); ++i)
        if (pane->getChildAtIdx(i)->getType() == "Velmor/pImageTextButton")
            return pane->getChildAtIdx(i);
    return nullptr;
}

CEGUI::Window* answerBox(const std::string& text)
{
    CEGUI::Window* answers = getWindow(paths::kQuestionAnswers);
    for (size_t i = 0; answers && i < answers->getChildCount(); ++i)
        if (answers->getChildAtIdx(i)->getText() == CEGUI::String(text.c_str()))
            return answers->getChildAtIdx(i);
    return nullptr;
}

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

int loggedScore(const LogCapture& log)
{
    int score = -1, stars = 0;
    for (const std::string& line : log.lines())
        std::sscanf(line.c_str(), "Info: session ended with score %d and %d stars", &score, &stars);
    return score;
}

TEST(QuestionE2e, AQuestionAnsweredByClicksIsReviewedAndScoredInTheStoredSession)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    int userId = 0;
    {
        UserDatabase db;
        ASSERT_TRUE(db.migrate());
        userId = db.addUser("Trainee");
        ASSERT_GT(userId, 0);
    }
    LogCapture log;
    VelmorApplication app;
    app.setUser(userId, "Trainee");
    app.setHardwareMode(false);
    ClickDriver click(app, Press::XPointer);
    const auto picture = [&click](const char* name) {
        if (std::getenv("ZEMORA_PICTURES"))
            click.picture(name);
    };
    CarinaSteering steering(app);
    click.duringFrame = [&steering] { steering.frame(); };
    const auto menusShown = [&app] { return app.appMode() == 0 && app.menus() != nullptr; };
    const auto questionGoal = [&app]() -> const GoalDefinition* {
        LessonSession* session = app.setupInfo() ? app.setupInfo()->session() : nullptr;
        return session ? session->assessment().goals().findGoal(kQuestionGoal) : nullptr;
    };
    float questionEarned = -1.0f;
    std::vector<Step> steps = {
        {"home", [&] { return menusShown() && visible(paths::kBodyHome); }, [&] { click.click(paths::kLabStart); }},
        {"lab courses", [&] { return visible(paths::kCourses) && firstTile(); }, [&] { click.clickWindow(firstTile()); }},
        {"lab lessons",
         [&] {
             const CEGUI::Window* title = getWindow(paths::kCoursesTitle);
             return visible(paths::kCourses) && firstTile() && title &&
                    std::string(title->getText().c_str()).find(':') != std::string::npos;
         },
         [&] { click.clickWindow(firstTile()); }},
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
        {"results shown", [&] { return visible(paths::kSessionResults); }, [&] { picture("question_results.png"); }},
    };
    click.setSteps(std::move(steps));
    test::runWithListener(app, click);

    EXPECT_EQ(click.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(click.stepsDone(), 10u);
    EXPECT_FLOAT_EQ(questionEarned, 10.0f) << "the correct single answer earns the goal's whole score";

    const int score = loggedScore(log);
    EXPECT_GE(score, 0);
    UserDatabase db;
    std::vector<SessionRow> sessions;
    ASSERT_TRUE(db.selectSessions("WHERE tutorialID = 'lab.bronchoscopy.orientation'", sessions));
    ASSERT_EQ(sessions.size(), 1u) << "the ended session is stored once";
    EXPECT_EQ(sessions[0].userID, userId);
    EXPECT_EQ(sessions[0].score, score) << "the stored score is the one the results showed";
    std::vector<ScoringComponentRow> components;
    ASSERT_TRUE(db.selectScoringComponents("WHERE sessionID = " + std::to_string(sessions[0].id), components));
    bool goals = false;
    for (const ScoringComponentRow& c : components)
        goals = goals || (c.name == "Goals" && c.percent > 0);
    EXPECT_TRUE(goals) << "the answered question counts in the goals component";
}

} // namespace
} // namespace zemora
