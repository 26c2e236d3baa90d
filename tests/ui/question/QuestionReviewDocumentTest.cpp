// The question review document: what the trainee said against what was correct, the question's score, the
// minimum layout width, and lesson texts shown as written.
#include "content/GoalDefinition.h"
#include "ui/question/QuestionReviewDocument.h"

#include <gtest/gtest.h>

namespace zemora {
namespace {

// The third field marks the correct answers, here 1 and 3, and only answer 1 has a note.
GoalDefinition fourAnswers()
{
    GoalDefinition goal;
    goal.questionText = "Which main bronchus is steeper?";
    goal.answers = {{1, "Right", true, "Shorter and wider.", false, false},
                    {2, "Left", false, "", false, false},
                    {3, "Both", true, "", false, false},
                    {4, "Neither", false, "", false, true}};
    return goal;
}

// The "You said:" and "Correct:" marks of each answer row, in document order.
std::vector<std::pair<std::string, std::string>> marks(const std::string& doc)
{
    std::vector<std::pair<std::string, std::string>> out;
    const auto mark = [&](size_t from, const char* column) {
        const size_t at = doc.find(std::string("<") + column + ">", from);
        // Adding 8 skips "gui/img/". For "gui/img/GreenTick.png" the text up to the next dot gives
        // "GreenTick".
        const size_t src = doc.find("gui/img/", at) + 8;
        return doc.substr(src, doc.find('.', src) - src);
    };
    // Each search starts one past the last match, so a row is never found twice. Each row must
    // hold both columns with an image.
    for (size_t row = doc.find("<ans_row><ans_col1>"); row != std::string::npos;
         row = doc.find("<ans_row><ans_col1>", row + 1))
        out.emplace_back(mark(row, "ans_col2"), mark(row, "ans_col3"));
    return out;
}

TEST(QuestionReviewDocument, MarksWhatWasSaidAgainstWhatWasCorrect)
{
    const GoalDefinition goal = fourAnswers();
    // One correct (1) and one wrong (2) chosen out of two correct: 1 / (2 x 2) = 25 %.
    const std::string doc = questionReviewDocument(goal, 0.25f, {{1, "Right"}, {2, "Left"}}, 800);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"GreenTick", "GreenTick"}, {"RedCross", "GreyDash"}, {"GreyDash", "GreenTick"}, {"GreyDash", "GreyDash"}};
    EXPECT_EQ(marks(doc), expected);
    EXPECT_NE(doc.find("Question Score: 25%"), std::string::npos);
    EXPECT_NE(doc.find(" <note>[Shorter and wider.]</note>"), std::string::npos);
    // Answers with an empty note get no brackets at all.
    EXPECT_EQ(doc.find("<note>[]"), std::string::npos) << "no note, no brackets";
}

TEST(QuestionReviewDocument, ScoreRoundsAndRecordedTextsMatchWithoutAnId)
{
    const GoalDefinition goal = fourAnswers();
    struct Row {
        float fraction;
        const char* score;
    } rows[] = {{2.0f / 3.0f, "67%"}, {0.0f, "0%"}, {1.0f, "100%"}, {0.125f, "13%"}};
    for (const Row& r : rows)
        EXPECT_NE(questionReviewDocument(goal, r.fraction, {}, 800).find(std::string("Question Score: ") + r.score),
                  std::string::npos)
            << r.fraction;
    // A recording that kept only the text (id -1) still marks the answer; an id never matches by text.
    const std::string byText = questionReviewDocument(goal, 0.5f, {{-1, "Both"}, {7, "Left"}}, 800);
    const auto said = marks(byText);
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[2].first, "GreenTick");
    EXPECT_EQ(said[1].first, "GreyDash");
}

TEST(QuestionReviewDocument, LaidOutForAtLeast800Pixels)
{
    const GoalDefinition goal = fourAnswers();
    struct Row {
        int dialog;
        const char* block;
        const char* column;
    } rows[] = {{600, "width: 700px", "width: 450px"}, {800, "width: 700px", "width: 450px"},
                {1000, "width: 900px", "width: 650px"}};
    for (const Row& r : rows) {
        const std::string doc = questionReviewDocument(goal, 1.0f, {}, r.dialog);
        // The style rule is matched as an exact prefix, so any change to its text or its spacing
        // makes this check fail.
        EXPECT_NE(doc.find(std::string("f6 { display: block; background-color: #f6f6f6; margin-bottom: 5px; "
                                       "padding-left: 50px; padding-right: 50px; ") + r.block),
                  std::string::npos)
            << r.dialog;
        EXPECT_NE(doc.find(std::string("ans_col1 { display: inline-block; ") + r.column), std::string::npos)
            << r.dialog;
    }
}

TEST(QuestionReviewDocument, LessonTextsCannotChangeTheDocument)
{
    GoalDefinition goal;
    goal.questionText = "<h1>Tom & \"Jerry\"</h1>";
    goal.answers = {{1, "</ans_col1><b>bold</b>", true, "<img src=\"x.png\"/>", false, false}};
    const std::string doc = questionReviewDocument(goal, 1.0f, {{1, ""}}, 800);
    // All four characters are escaped: <, >, & and ".
    EXPECT_NE(doc.find("&lt;h1&gt;Tom &amp; &quot;Jerry&quot;&lt;/h1&gt;"), std::string::npos);
    EXPECT_NE(doc.find("&lt;/ans_col1&gt;&lt;b&gt;bold&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(doc.find("[&lt;img src=&quot;x.png&quot;/&gt;]"), std::string::npos);
    // The raw tags must not appear anywhere, so a lesson's text cannot open an element or close
    // one of the document's own.
    EXPECT_EQ(doc.find("<h1>Tom"), std::string::npos);
    EXPECT_EQ(doc.find("<b>bold"), std::string::npos);
}

} // namespace
} // namespace zemora
