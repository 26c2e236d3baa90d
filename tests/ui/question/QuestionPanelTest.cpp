// The question panel's rules headless: the shown order with its marks, the layout's heights from measured texts,
// the 200 ms animation, the selection arrow's range and the OK rule.
#include "content/GoalDefinition.h"
#include "ui/question/QuestionPanel.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace zemora {
namespace {

// Answers get ids 1, 2, 3 and the text "answer N" in the order of the pairs. Note that answerOrder
// works with indices into answers (0, 1, 2), not with these ids.
GoalDefinition question(std::vector<std::pair<bool, bool>> firstLast, bool keepInOrder = false)
{
    GoalDefinition goal;
    goal.questionText = "Q";
    goal.keepAnswersInOrder = keepInOrder;
    int id = 1;
    for (const auto& [first, last] : firstLast) {
        AnswerDefinition a;
        a.id = id++;
        a.text = "answer " + std::to_string(a.id);
        a.keepAnswerFirst = first;
        a.keepAnswerLast = last;
        goal.answers.push_back(a);
    }
    return goal;
}

// Each row is checked over 64 fixed seeds. Every order must be a permutation, the marked indices
// must sit at the front or the back, and unless the row keeps document order, at least two
// different orders must appear.
TEST(QuestionPanel, AnswerOrderKeepsItsMarksWhateverTheShuffle)
{
    struct Row {
        const char* rule;
        std::vector<std::pair<bool, bool>> marks;  // (first, last) per answer in document order
        bool keepInOrder;
        std::vector<int> front, back;  // document indices that must open / close the order, in this order
    };
    const Row rows[] = {
        {"one marked last is always last", {{false, false}, {false, false}, {false, false}, {false, true}}, false, {}, {3}},
        {"one marked first is always first", {{false, false}, {true, false}, {false, false}}, false, {1}, {}},
        {"marked both goes to the front", {{false, false}, {true, true}, {false, true}, {false, false}}, false, {1}, {2}},
        {"document order ignores the marks", {{false, true}, {false, false}, {true, false}}, true, {0, 1, 2}, {}},
    };
    for (const Row& row : rows) {
        const GoalDefinition goal = question(row.marks, row.keepInOrder);
        std::set<std::vector<int>> seen;
        // Fixed seeds make a failure repeatable: the seed printed in the message rebuilds the same
        // order.
        for (unsigned seed = 0; seed < 64; ++seed) {
            std::mt19937 generator(seed);
            // The generator is passed as a callable that returns unsigned values. answerOrder
            // draws from it for the shuffle.
            const std::vector<int> order = answerOrder(goal, [&] { return unsigned(generator()); });
            ASSERT_EQ(order.size(), goal.answers.size()) << row.rule;
            // A set of the indices that is as large as the order proves that no index repeats.
            EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), order.size()) << row.rule << ": a permutation";
            for (size_t i = 0; i < row.front.size(); ++i)
                EXPECT_EQ(order[i], row.front[i]) << row.rule << ", seed " << seed;
            for (size_t i = 0; i < row.back.size(); ++i)
                EXPECT_EQ(order[order.size() - row.back.size() + i], row.back[i]) << row.rule << ", seed " << seed;
            seen.insert(order);
        }
        // With document order kept, all 64 seeds must give one order. Otherwise, 64 identical
        // orders would mean the shuffle did nothing.
        if (row.keepInOrder)
            EXPECT_EQ(seen.size(), 1u) << row.rule;
        else
            EXPECT_GT(seen.size(), 1u) << row.rule << ": the unmarked answers are shuffled";
    }
}

// Every character 8 pixels wide: a text's width is easy to work out by hand.
float eightPerCharacter(const std::string& s)
{
    // For example, "aaaa bbbb" is 9 characters, so 72 px wide.
    return 8.0f * float(s.size());
}

TEST(QuestionPanel, WrappingBreaksAtSpacesWithinTheWidth)
{
    struct Row {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } rows[] = {
        {"short", 100, {"short"}},
        {"", 100, {""}},
        // "aaaa bbbb" is 72 px: fits 80, not 64.
        {"aaaa bbbb", 80, {"aaaa bbbb"}},
        {"aaaa bbbb", 64, {"aaaa", "bbbb"}},
        {"aaaa bbbb cc", 80, {"aaaa bbbb", "cc"}},
        // A word wider than the line stands alone rather than vanish or loop.
        {"a verylongword b", 40, {"a", "verylongword", "b"}},
        {"one\ntwo", 200, {"one", "two"}},
    };
    // For "aaaa bbbb cc" at 80, "aaaa bbbb" measures 72 and adding " cc" makes 96. The line breaks
    // before "cc".
    for (const Row& row : rows)
        EXPECT_EQ(wrapLines(row.text, row.width, eightPerCharacter), row.lines) << row.text << " at " << row.width;
}

TEST(QuestionPanel, OpenHeightIsTheContentOrTheMinimumForThePauseMode)
{
    QuestionLayoutInput in;
    in.measure = eightPerCharacter;
    in.lineHeight = 16;
    in.titleHeight = 28;
    in.answersWidth = 466;  // wrap width 400 = 50 characters
    in.questionWidth = 400;
    struct Row {
        const char* rule;
        std::vector<std::string> answers;
        std::string question;
        bool pauses;
        int target;
        bool centred;
    } rows[] = {
        // Content: answers 2 x 16 = 32, +60, question 16 + 10 = 26, title 28: 146, below either minimum.
        {"short, pausing: 165 + 10", {"Yes", "No"}, "Short?", true, 175, true},
        {"short, not pausing: 225 + 10", {"Yes", "No"}, "Short?", false, 235, true},
        // Six answers, one of 60 characters on two lines: 7 x 16 = 112, +60; a 60-character question on two
        // lines: 42; title 28: 242 + 10 = 252 over either minimum.
        {"tall content sets the height",
         {"a", "b", "c", "d", "e", std::string(29, 'x') + " " + std::string(30, 'y')},
         std::string(29, 'q') + " " + std::string(30, 'r'), true, 252, false},
    };
    // The same input is reused from row to row, and only the answers, the question and the pause
    // flag change between rows.
    for (const Row& row : rows) {
        in.answers = row.answers;
        in.question = row.question;
        in.pausesInputs = row.pauses;
        const QuestionLayout l = layoutQuestion(in);
        // The target is the content height or the minimum for the pause mode, whichever is larger,
        // plus 10. A long question is no longer centred.
        EXPECT_EQ(l.targetHeight, row.target) << row.rule;
        EXPECT_EQ(l.questionCentred, row.centred) << row.rule;
        EXPECT_EQ(l.pauseInstructions, row.pauses) << row.rule;
        // The pieces stack up without gaps or overlap from the buttons to the title.
        EXPECT_FLOAT_EQ(l.buttons.y, l.contentHeight - 45) << row.rule;
        EXPECT_FLOAT_EQ(l.answersArea.y + l.answersArea.height, l.contentHeight - 60) << row.rule;
        EXPECT_FLOAT_EQ(l.question.y + l.question.height, l.answersArea.y) << row.rule;
        EXPECT_FLOAT_EQ(l.title.y + l.title.height, l.question.y) << row.rule;
        // The title must not start above the panel's top edge once the answers, the question and
        // the title are stacked.
        EXPECT_GE(l.title.y, 0.0f) << row.rule << ": the title stays inside the panel";
    }
}

TEST(QuestionPanel, AnswersAreCentredByTheirWidestLine)
{
    QuestionLayoutInput in;
    in.measure = eightPerCharacter;
    in.lineHeight = 20;
    in.answersWidth = 466;
    in.questionWidth = 400;
    in.answers = {"Yes", "Perhaps", "No"};  // widest 56 px: (400 - 56) / 2 + 33 = 205
    const QuestionLayout l = layoutQuestion(in);
    ASSERT_EQ(l.answers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Every answer has the same x, so the answers line up on their left edges as one block,
        // centred by the widest.
        EXPECT_FLOAT_EQ(l.answers[i].x, 205.0f);
        EXPECT_FLOAT_EQ(l.answers[i].y, 20.0f * float(i));
        EXPECT_FLOAT_EQ(l.answers[i].height, 20.0f);
    }
    // Three lines of 20 px each give an answers area of 60 px.
    EXPECT_FLOAT_EQ(l.answersArea.height, 60.0f);
}

TEST(QuestionPanel, OpensAndClosesIn200Milliseconds)
{
    QuestionPanel p;
    // The panel is shown with three answers, a target height of 200 and a start time of 1000 ms.
    p.show(3, false, 200, 1000.0, false);
    struct Step {
        double now;
        int height;
        PanelState state;
    } opening[] = {
        {1000, 0, PanelState::Opening},  // no time has passed
        {1050, 50, PanelState::Opening},
        {1100, 100, PanelState::Opening},
        {1200, 200, PanelState::Open},
        {1500, 200, PanelState::Open},
    };
    for (const Step& s : opening) {
        // The opening is linear: 200 px in 200 ms, so 1 px per ms. At 1050 the height is 50, and
        // from 1200 on it stays at the full 200.
        EXPECT_EQ(p.update(s.now), s.height) << s.now;
        EXPECT_EQ(p.state(), s.state) << s.now;
    }
    // Closing a second from now: nothing moves before then.
    p.close(2000.0, 1);
    EXPECT_EQ(p.update(2500.0), 200);
    // The close starts at 3000, so at 3100 it is 100 ms into a 200 ms close, and the height is 200
    // - 100 = 100.
    EXPECT_EQ(p.update(3100.0), 100);
    EXPECT_EQ(p.update(3200.0), 0);
    EXPECT_EQ(p.state(), PanelState::Closed);

    // The session reset closes with -1: closed at the next update.
    p.show(3, false, 200, 4000.0, false);
    p.update(4100.0);
    p.close(4100.0, -1);
    // With -1 the panel is closed at the very next update, even though no time has passed since
    // the close.
    EXPECT_EQ(p.update(4100.0), 0);
    EXPECT_EQ(p.state(), PanelState::Closed);

    // Showing over a panel that is still open collapses it and opens again from nothing.
    p.show(3, false, 200, 5000.0, false);
    p.update(5300.0);
    p.show(2, false, 150, 6000.0, false);
    EXPECT_EQ(p.height(), 0);
    // A height of 75 after 100 ms is half of the new target of 150. The open still takes 200 ms
    // whatever the height, here at 0.75 px per ms.
    EXPECT_EQ(p.update(6100.0), 75);
}

TEST(QuestionPanel, SingleAnswerClicksAndTheOkRule)
{
    QuestionPanel p;
    p.show(3, false, 200, 0.0, false);
    EXPECT_FALSE(p.okEnabled()) << "nothing ticked yet";
    p.answerChanged(0, true);
    EXPECT_TRUE(p.okEnabled());
    // In a single-answer panel, ticking answer 2 unticks answer 0, so the list of chosen indices
    // never holds more than one.
    p.answerChanged(2, true);
    EXPECT_EQ(p.selected(), (std::vector<bool>{false, false, true})) << "a second answer clears the first";
    EXPECT_EQ(p.chosen(), std::vector<int>{2});
    // Unticking the only ticked answer leaves none, so OK is disabled again.
    p.answerChanged(2, false);
    EXPECT_FALSE(p.okEnabled()) << "disabled again when none is ticked";

    QuestionPanel multi;
    multi.show(3, true, 200, 0.0, false);
    multi.answerChanged(0, true);
    multi.answerChanged(2, true);
    EXPECT_EQ(multi.chosen(), (std::vector<int>{0, 2})) << "a multi-answer question keeps both";
    EXPECT_TRUE(multi.okEnabled());

    QuestionPanel playback;
    // The last argument marks a played-back question: ticks still arrive, but OK stays disabled.
    playback.show(3, true, 200, 0.0, true);
    playback.answerChanged(1, true);
    EXPECT_FALSE(playback.okEnabled()) << "a played-back question is never answered again";
}

TEST(QuestionPanel, SelectionStopsAtTheEndsAndOkNeedsATick)
{
    QuestionPanel p;
    // Before show there is nothing to move over, and the arrow stays at 0.
    p.moveSelection(1);
    EXPECT_EQ(p.selection(), 0) << "a closed panel has no arrow to move";
    p.show(2, false, 200, 0.0, false);
    p.moveSelection(-1);
    EXPECT_EQ(p.selection(), 0) << "stops at the first answer";
    // Two answers plus OK give three places (0, 1, 2), so five moves stop at 2, the OK place.
    for (int i = 0; i < 5; ++i)
        p.moveSelection(1);
    EXPECT_EQ(p.selection(), 2);
    EXPECT_TRUE(p.selectionOnOk()) << "stops at OK";
    // Nothing is ticked yet, so activating OK does nothing.
    EXPECT_EQ(p.activateSelection().kind, SelectionActivation::Nothing) << "OK is disabled";

    p.moveSelection(-1);
    // On an answer, activation ticks or unticks it: here answer 1 becomes ticked.
    const SelectionActivation toggle = p.activateSelection();
    EXPECT_EQ(toggle.kind, SelectionActivation::ToggleAnswer);
    EXPECT_EQ(toggle.answer, 1);
    EXPECT_EQ(p.selected(), (std::vector<bool>{false, true}));
    p.moveSelection(1);
    // With answer 1 ticked, OK is enabled, and activating it reports a press.
    EXPECT_EQ(p.activateSelection().kind, SelectionActivation::PressOk);

    p.moveSelection(-1);
    p.activateSelection();
    // A second activation on the same answer removes its tick, so nothing is ticked and OK is
    // disabled.
    EXPECT_EQ(p.selected(), (std::vector<bool>{false, false})) << "the button toggles the tick off again";
    EXPECT_FALSE(p.okEnabled());
}

} // namespace
} // namespace zemora
