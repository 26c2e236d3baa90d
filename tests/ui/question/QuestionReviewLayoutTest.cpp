// The question review as the renderer draws it: every answer row lies below the one before, its bullet and its
// two marks level with its first line, also when a note wraps the answer onto a second line.
#include "content/GoalDefinition.h"
#include "ui/document/DocumentRenderer.h"
#include "ui/question/QuestionReviewDocument.h"

#include "../../support/RecordingDocumentText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace zemora {
namespace {

const std::string kMedia = ZEMORA_STAGE_DIR "/media/";

struct Band {
    int top = 0;
    int bottom = 0; // last row, inclusive
    int centre() const { return (top + bottom) / 2; }
};

// The runs of drawn (neither white nor the block's grey) pixels down column x, from row `from`; runs closer than
// 6 pixels are one (a ring is crossed twice).
std::vector<Band> bandsDown(const DocumentCanvas& canvas, int x, int from)
{
    std::vector<Band> bands;
    bool inside = false;
    for (int y = from; y < canvas.height; ++y) {
        const uint8_t* p = canvas.pixel(x, y);
        const bool background = std::abs(p[0] - p[1]) < 4 && std::abs(p[1] - p[2]) < 4 && p[0] > 235;
        if (!background && !inside && (bands.empty() || y - bands.back().bottom > 6))
            bands.push_back({y, y});
        if (!background)
            bands.back().bottom = y;
        inside = !background;
    }
    return bands;
}

TEST(QuestionReviewLayout, RowsFollowOneAnotherWithTheirMarksLevelWithTheirText)
{
    GoalDefinition goal;
    goal.questionText = "Which of these reduce coughing and desaturation during bronchoscopy?";
    goal.answers = {{1, "Topical lidocaine on the larynx", true, "", false, false},
                    {2, "Supplemental oxygen", true, "", false, false},
                    {3, "Keeping the scope against the wall", false,
                     "Wall contact provokes coughing and obscures the view.", false, false},
                    {4, "None of these", false, "", false, false}};
    const std::vector<ChosenAnswer> chosen = {{1, ""}, {3, ""}};
    test::RecordingDocumentText text;
    DocumentRenderer renderer(text, {kMedia + "gui/NotoSansCJKsc-Regular.otf", kMedia + "gui/NotoSansCJKsc-Bold.otf"});
    const std::optional<DocumentCanvas> canvas =
        renderer.render(questionReviewDocument(goal, 0.5f, chosen, 800), 800, 1000, kMedia, false);
    ASSERT_TRUE(canvas);

    // At 800 pixels the answer column is 450 wide after the block's 50-pixel padding; the bullets hang left of
    // it, the "You said:" marks start 25 pixels into their column.
    const std::vector<Band> bullets = bandsDown(*canvas, 50 - 35 + 13, 0);
    ASSERT_EQ(bullets.size(), goal.answers.size()) << "one bullet per answer";
    const std::vector<Band> said = bandsDown(*canvas, 50 + 450 + 25 + 13, bullets.front().top - 10);
    ASSERT_EQ(said.size(), goal.answers.size()) << "one mark per answer in the \"You said:\" column";
    const std::vector<Band> correct = bandsDown(*canvas, 50 + 450 + 150 + 25 + 13, bullets.front().top - 10);
    ASSERT_EQ(correct.size(), goal.answers.size()) << "one mark per answer in the \"Correct:\" column";
    for (size_t i = 0; i < bullets.size(); ++i) {
        EXPECT_NEAR(said[i].centre(), bullets[i].centre(), 4) << "row " << i;
        EXPECT_NEAR(correct[i].centre(), bullets[i].centre(), 4) << "row " << i;
        if (i == 0)
            continue;
        EXPECT_GE(bullets[i].top - bullets[i - 1].bottom, 8) << "row " << i << " touches the row above";
    }
    // The third answer's note takes a second line: the fourth row starts below it.
    EXPECT_GT(bullets[3].top - bullets[2].top, bullets[2].top - bullets[1].top + 15);
}

} // namespace
} // namespace zemora
