/*
 * Holds the GUI-free logic of the question panel: the answer order, word wrapping, the layout
 * computed from measured text, and QuestionPanel's Closed, Opening, Open, Closing cycle with its
 * ticked answers and selection. Text widths come from callbacks, so none of this needs a font or
 * window. The height animates linearly toward the target computed by layoutQuestion.
 */
#include "ui/question/QuestionPanel.h"

#include "content/GoalDefinition.h"

#include <algorithm>
#include <cmath>

namespace zemora {

namespace {

// The lowest content heights allowed, lower when the goal pauses scope inputs.
constexpr float kMinimumPausedContent = 165.0f;
constexpr float kMinimumContent = 225.0f;
constexpr double kAnimationPerMs = 0.005;  // 200 ms from closed to open

// Greedy wrapping: a line breaks only when it already holds a word, so a word wider than `width`
// still gets a line of its own. For example, with width 100, "aa bb" measuring 90 and "aa bb cc"
// measuring 130, the lines are "aa bb" and "cc". An empty paragraph adds one empty line.
void appendWrapped(const std::string& paragraph, float width, const TextWidth& measure,
                   std::vector<std::string>& lines)
{
    std::string current;
    size_t pos = 0;
    while (pos <= paragraph.size()) {
        const size_t space = paragraph.find(' ', pos);
        const std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        const std::string candidate = current.empty() ? word : current + " " + word;
        if (!current.empty() && measure(candidate) > width) {
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        if (space == std::string::npos)
            break;
        pos = space + 1;
    }
    lines.push_back(current);
}

} // namespace

std::vector<int> answerOrder(const GoalDefinition& goal, const std::function<unsigned()>& random)
{
    std::vector<int> order(goal.answers.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    if (goal.keepAnswersInOrder)
        return order;
    // Fisher-Yates with the C library's generator, as every shuffle of the program does.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[random() % i]);
    const auto& answers = goal.answers;
    // The first partition moves keep-last answers to the back, and the second moves keep-first
    // answers to the front. Both keep the shuffled order within each group, and an answer with
    // both flags ends up at the front.
    std::stable_partition(order.begin(), order.end(), [&](int i) { return !answers[size_t(i)].keepAnswerLast; });
    std::stable_partition(order.begin(), order.end(), [&](int i) { return answers[size_t(i)].keepAnswerFirst; });
    return order;
}

// Each newline starts a new paragraph, so "\n\n" yields empty lines and an empty text yields one
// empty line.
std::vector<std::string> wrapLines(const std::string& text, float width, const TextWidth& measure)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (true) {
        const size_t end = text.find('\n', pos);
        appendWrapped(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos), width, measure,
                      lines);
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return lines;
}

QuestionLayout layoutQuestion(const QuestionLayoutInput& in)
{
    QuestionLayout out;
    // Answers wrap 66 px narrower than their area.
    out.wrapWidth = in.answersWidth - 66.0f;
    float height = 0.0f;
    float widest = 0.0f;
    for (const std::string& text : in.answers) {
        const std::vector<std::string> lines = wrapLines(text, out.wrapWidth, in.measure);
        for (const std::string& line : lines)
            widest = std::max(widest, in.measure(line));
        const float h = in.lineHeight * float(lines.size());
        out.answers.push_back({0.0f, height, in.answersWidth, h});
        height += h;
    }
    // Centres the widest line inside the wrap width and then adds 33 px. For example, answersWidth
    // 400 gives a wrap width of 334; with a widest line of 234, shift = 50 + 33 = 83.
    const float shift = (out.wrapWidth - widest) / 2.0f + 33.0f;
    for (PanelRect& r : out.answers)
        r.x = shift;

    // Bottom up from the content's bottom edge: buttons, answers, question, title.
    const float answersHeight = height;
    // 60 px below the answers are kept for the button row.
    height += 60.0f;
    // Without its own font measure or line height, the question uses the answers' ones.
    const TextWidth& questionMeasure = in.questionMeasure ? in.questionMeasure : in.measure;
    const float questionLineHeight = in.questionLineHeight > 0.0f ? in.questionLineHeight : in.lineHeight;
    const std::vector<std::string> questionLines = wrapLines(in.question, in.questionWidth, questionMeasure);
    const float questionHeight = questionLineHeight * float(questionLines.size()) + 10.0f;
    // Only a one-line question is centred.
    out.questionCentred = questionLines.size() == 1;
    height += questionHeight;
    height += in.titleHeight;

    out.pauseInstructions = in.pausesInputs;
    const float minimum = in.pausesInputs ? kMinimumPausedContent : kMinimumContent;
    // Content shorter than the minimum is stretched to it; the target height adds 10 px around the
    // content.
    out.contentHeight = std::max(minimum, height);
    out.targetHeight = int(out.contentHeight + 10.0f);

    // Positions run upward from the content's bottom. Buttons start 45 px above it, answers sit
    // directly above the 60 px gap, then come the question and the title.
    const float bottom = out.contentHeight;
    out.buttons = {0.0f, bottom - 45.0f, in.answersWidth, 35.0f};
    out.answersArea = {0.0f, bottom - (answersHeight + 60.0f), in.answersWidth, answersHeight};
    out.question = {0.0f, out.answersArea.y - questionHeight, in.questionWidth, questionHeight};
    out.title = {0.0f, out.question.y - in.titleHeight, in.questionWidth, in.titleHeight};
    return out;
}

// Showing again restarts from a closed height of 0, even while the panel is open or closing.
void QuestionPanel::show(int answerCount, bool multipleAnswers, int targetHeight, double nowMs, bool playback)
{
    if (mState != PanelState::Closed) {
        mState = PanelState::Closed;
        mHeight = 0;
    }
    mMultiple = multipleAnswers;
    mPlayback = playback;
    mSelected.assign(size_t(std::max(answerCount, 0)), false);
    mOkEnabled = false;
    mTarget = targetHeight;
    mState = PanelState::Opening;
    mAnimationStart = nowMs;
    mSelection = 0;
}

// The offset moves the start of the closing animation. With -1 the start lies 1000 ms in the past,
// so the next update gives x = 1, height 0 and Closed.
void QuestionPanel::close(double nowMs, int offsetSeconds)
{
    if (mState == PanelState::Closed)
        return;
    mState = PanelState::Closing;
    mAnimationStart = nowMs + double(offsetSeconds) * 1000.0;
}

// The height is the target times the elapsed fraction, truncated. For example, target 300 after
// 100 ms gives 300 × 0.5 = 150. Clamping x to 1 guarantees the exact target or 0 is reached.
int QuestionPanel::update(double nowMs)
{
    if (mState != PanelState::Opening && mState != PanelState::Closing)
        return mHeight;
    const double elapsed = nowMs - mAnimationStart;
    // Before a delayed close starts, the height stays where it is.
    if (!(elapsed > 0.0))
        return mHeight;
    const double x = std::min(elapsed * kAnimationPerMs, 1.0);
    if (mState == PanelState::Opening) {
        mHeight = int(double(mTarget) * x);
        if (mHeight == mTarget)
            mState = PanelState::Open;
    } else {
        mHeight = int(double(mTarget) * (1.0 - x));
        if (mHeight == 0)
            mState = PanelState::Closed;
    }
    return mHeight;
}

void QuestionPanel::moveSelection(int step)
{
    if (!isShown())
        return;
    // The range runs to one past the last answer; with 3 answers the selection can be 0 to 3.
    mSelection = std::clamp(mSelection + step, 0, int(mSelected.size()));
}

SelectionActivation QuestionPanel::activateSelection()
{
    mSelection = std::clamp(mSelection, 0, int(mSelected.size()));
    if (selectionOnOk())
        return mOkEnabled ? SelectionActivation{SelectionActivation::PressOk, -1} : SelectionActivation{};
    const int index = mSelection;
    answerChanged(index, !mSelected[size_t(index)]);
    return {SelectionActivation::ToggleAnswer, index};
}

// Ticking in single-answer mode unticks every other answer, while unticking affects only that
// answer. In playback OK is never enabled.
void QuestionPanel::answerChanged(int index, bool selected)
{
    if (index < 0 || index >= int(mSelected.size()))
        return;
    mSelected[size_t(index)] = selected;
    if (!mMultiple && selected)
        for (size_t i = 0; i < mSelected.size(); ++i)
            mSelected[i] = int(i) == index;
    mOkEnabled = false;
    if (mPlayback)
        return;
    mOkEnabled = std::find(mSelected.begin(), mSelected.end(), true) != mSelected.end();
}

// Display indices of the ticked answers, in ascending order.
std::vector<int> QuestionPanel::chosen() const
{
    std::vector<int> out;
    for (size_t i = 0; i < mSelected.size(); ++i)
        if (mSelected[i])
            out.push_back(int(i));
    return out;
}

// Copies ticks without applying the single-answer rule or touching OK. Entries beyond the answer
// count are ignored.
void QuestionPanel::setSelected(const std::vector<bool>& selected)
{
    for (size_t i = 0; i < mSelected.size() && i < selected.size(); ++i)
        mSelected[i] = selected[i];
}

} // namespace zemora
