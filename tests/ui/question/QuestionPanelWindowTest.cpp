// The question panel and its review in the running program under Xvfb, answered with the real pointer. Lesson
// 03_Sedation asks its question at the main carina from the session's start; here the panel is opened the way
// the goals open it when the tip arrives there, so the test needs no drive down the airway (the minutes-long
// end-to-end test in tests/ui/menus does that). Both answers that are correct are clicked, then OK: the review
// shows, the goal is achieved with its whole score, the review's Ok closes it and the panel is gone. The panel
// and the review are written as pictures when ZEMORA_PICTURES names a folder (docs/pictures/README.md).
#include "app/SetupInfo.h"
#include "app/VelmorApplication.h"
#include "app/session/LessonSession.h"
#include "assessment/GoalTracker.h"
#include "interaction/VelmorFrameListener.h"
#include "ui/WindowPaths.h"
#include "ui/menus/GUIGeneral.h"

#include "../../app/StagedRun.h"
#include "support/ClickDriver.h"
#include "support/MenuWindows.h"

namespace zemora {
namespace {

using test::answerBox;
using test::ClickDriver;
using test::Press;
using test::Step;
using test::visible;

constexpr int kQuestionGoal = 50;

TEST(QuestionPanelWindow, AnsweredByClicksReviewedAndClosed)
{
    test::StagedRun staged;
    ASSERT_NO_FATAL_FAILURE(staged.enterWithDemoLesson());
    const auto lesson = staged.demoLesson().parent_path() / "03_Sedation";
    VelmorApplication app;
    app.setHardwareMode(false);
    app.setLesson(1, lesson.parent_path().string(), lesson.string());
    app.requestLessonLoad();
    ClickDriver click(app, Press::XPointer);
    const auto picture = [&click](const char* name) {
        if (std::getenv("ZEMORA_PICTURES"))
            click.picture(name);
    };
    const auto session = [&app] { return app.setupInfo() ? app.setupInfo()->session() : nullptr; };
    const auto goal = [&]() { return session()->assessment().goals().findGoal(kQuestionGoal); };
    const auto okEnabled = [] {
        const CEGUI::Window* ok = getWindow(paths::kQuestionOk);
        return ok && !ok->isDisabled();
    };
    const auto panel = [&app] { return app.menus()->questions().panel(); };
    int openHeight = 0;
    std::vector<Step> steps = {
        {"session running",
         [&] { return app.setupInfo() && app.setupInfo()->state() == LessonState::kRunning && session(); },
         [&] { app.menus()->questions().showQuestion(*goal()); }},
        {"panel open", [&] { return panel().state() == PanelState::Open; },
         [&] {
             openHeight = int(getWindow(paths::kQuestionContainer)->getPixelSize().d_height);
             EXPECT_TRUE(visible(paths::kQuestionContainer));
             EXPECT_FALSE(okEnabled()) << "nothing ticked yet";
             const CEGUI::Window* answers = getWindow(paths::kQuestionAnswers);
             ASSERT_EQ(answers->getChildCount(), 4u);
             EXPECT_EQ(std::string(answers->getChildAtIdx(3)->getText().c_str()), "None of these")
                 << "the answer marked last is shown last";
             picture("question_panel.png");
             click.clickWindow(answerBox("Topical lidocaine on the larynx"));
         }},
        {"first answer ticked", [&] { return okEnabled(); },
         [&] { click.clickWindow(answerBox("Supplemental oxygen")); }},
        {"second answer ticked",
         [&] {
             auto* box = dynamic_cast<CEGUI::ToggleButton*>(answerBox("Supplemental oxygen"));
             return box && box->isSelected();
         },
         [&] {
             auto* first = dynamic_cast<CEGUI::ToggleButton*>(answerBox("Topical lidocaine on the larynx"));
             EXPECT_TRUE(first && first->isSelected()) << "a multi-answer question keeps both ticks";
             click.click(paths::kQuestionOk);
         }},
        {"review shown",
         [&] {
             const CEGUI::Window* image = getWindow(paths::kChoiceResultsImage);
             return visible(paths::kChoiceResults) && image && !image->getProperty("Image").empty();
         },
         [&] {
             EXPECT_TRUE(goal()->achieved);
             EXPECT_FLOAT_EQ(session()->assessment().goals().totals().questionEarned, 10.0f)
                 << "both correct answers and no wrong one earn the whole score";
             picture("question_review.png");
             click.click(paths::kChoiceResultsOkButton);
         }},
        {"review closed, panel gone",
         [&] {
             return !visible(paths::kChoiceResults) && panel().state() == PanelState::Closed &&
                    !visible(paths::kQuestionContainer);
         },
         {}},
    };
    click.setSteps(std::move(steps));
    test::runWithListener(app, click);

    EXPECT_EQ(click.failedStep(), "") << "the run stopped waiting for this step";
    EXPECT_EQ(click.stepsDone(), 6u);
    // The goal does not pause the scope inputs: the panel leaves the picture's top free (at least 225 + 10).
    EXPECT_GE(openHeight, 235);
}

} // namespace
} // namespace zemora
