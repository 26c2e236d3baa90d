/*
 * Connects the GUI-free QuestionPanel (selection, ticked answers, open/close animation) to CEGUI
 * windows. showQuestion creates one check box per answer in shuffled order, keeps the answer ids
 * in mAnswerIds in that same display order, lays the panel out with layoutQuestion and starts the
 * panel opening. After that, updateQuestionPanel turns the animated height into the container's
 * area each frame. Mouse clicks and handset presses both change mPanel first, and syncBoxes then
 * copies mPanel's state back onto the boxes and the OK button. confirmQuestion maps the chosen
 * display indices to answer ids and hands them to the host.
 */
#include "ui/question/CeguiQuestionPanel.h"

#include "content/GoalDefinition.h"
#include "platform/Log.h"
#include "ui/GuiShell.h"
#include "ui/WindowPaths.h"
#include "ui/question/QuestionReviewDocument.h"

#include <CEGUI/CEGUI.h>

#include <chrono>
#include <cstdlib>

namespace zemora {

namespace {

// Steady-clock milliseconds with a microsecond fraction. Only differences between these values
// matter, since they serve as QuestionPanel's animation timestamps.
double nowMs()
{
    using namespace std::chrono;
    return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count()) * 1e-3;
}

// Hands the string's bytes to CEGUI as UTF-8, so non-ASCII answer and question texts keep their
// characters.
CEGUI::String guiString(const std::string& text)
{
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
}

// Sets an absolute pixel position and size. A null window is ignored, so a layout without, for
// example, the button row still works.
void place(CEGUI::Window* w, const PanelRect& r)
{
    if (!w)
        return;
    w->setPosition(CEGUI::UVector2(CEGUI::UDim(0, r.x), CEGUI::UDim(0, r.y)));
    w->setSize(CEGUI::USize(CEGUI::UDim(0, r.width), CEGUI::UDim(0, r.height)));
}

bool shown(const char* path)
{
    const CEGUI::Window* w = getWindow(path);
    return w && w->isVisible();
}

} // namespace

// Without the OK button no mouse confirmation is possible, which the warning records.
CeguiQuestionPanel::CeguiQuestionPanel(QuestionHost& host, CeguiQuestionReview& review)
    : mHost(host), mReview(review)
{
    if (CEGUI::Window* ok = getWindow(paths::kQuestionOk))
        mOkConnection = ok->subscribeEvent(CEGUI::PushButton::EventClicked, [this](const CEGUI::EventArgs&) {
            confirmQuestion();
            return true;
        });
    else
        logFormat("Warning: no question window \"%s\"; questions cannot be answered", paths::kQuestionOk);
}

// Disconnects every handler, since each lambda captures this and must not fire after destruction.
CeguiQuestionPanel::~CeguiQuestionPanel()
{
    if (mOkConnection.isValid())
        mOkConnection->disconnect();
    for (CEGUI::Event::Connection& c : mBoxConnections)
        c->disconnect();
}

// The boxes, their connections and their answer ids are indexed in parallel, so all three are
// cleared together before the container's children go.
void CeguiQuestionPanel::clearAnswers()
{
    for (CEGUI::Event::Connection& c : mBoxConnections)
        c->disconnect();
    mBoxConnections.clear();
    mBoxes.clear();
    mAnswerIds.clear();
    clearContainer(getWindow(paths::kQuestionAnswers));
}

void CeguiQuestionPanel::showQuestion(const GoalDefinition& goal)
{
    CEGUI::Window* container = getWindow(paths::kQuestionContainer);
    CEGUI::Window* answers = getWindow(paths::kQuestionAnswers);
    if (!container || !answers) {
        logMessage("Warning: the layout has no question panel; the question is not shown");
        return;
    }
    clearAnswers();
    // Indices into goal.answers, shuffled with std::rand unless the goal keeps the order.
    const std::vector<int> order = answerOrder(goal, [] { return unsigned(std::rand()); });
    const bool playback = mHost.isPlayback();
    for (int index : order) {
        const AnswerDefinition& answer = goal.answers[size_t(index)];
        // A box that cannot be created is skipped. Display indices come from mBoxes.size(), so
        // they stay dense even then.
        auto* box = static_cast<CEGUI::ToggleButton*>(createWindow("Velmor/pCheckbox"));
        if (!box)
            continue;
        answers->addChild(box);
        box->setText(guiString(answer.text));
        box->setProperty("HorzFormatting", "WordWrapLeftAligned");
        box->setProperty("VertFormatting", "TopAligned");
        // In playback the boxes cannot be clicked; showRecordedChoice fills them in instead.
        box->setEnabled(!playback);
        const int display = int(mBoxes.size());
        // The captured index is the box's position in mBoxes, which is also its position in
        // mAnswerIds and in mPanel's selection.
        mBoxConnections.push_back(box->subscribeEvent(CEGUI::Window::EventMouseClick, [this, display](const CEGUI::EventArgs&) {
            onAnswerClicked(display);
            return true;
        }));
        mBoxes.push_back(box);
        mAnswerIds.push_back(answer.id);
    }
    // Layout must come after the boxes exist, because it measures their texts with their font.
    layOut(goal);
    // OK stays disabled until an answer is ticked.
    if (CEGUI::Window* ok = getWindow(paths::kQuestionOk))
        ok->setEnabled(false);
    container->setVisible(true);
    container->moveToFront();
    // show resets the selection and starts the opening animation; placeContainer(0) makes the
    // panel start fully collapsed.
    mPanel.show(int(mBoxes.size()), goal.multipleAnswers, mLayout.targetHeight, nowMs(), playback);
    placeContainer(0);
    // A step of 0 only places the arrow for the reset selection.
    moveQuestionSelection(0);
    // Must follow mPanel.show, because show clears the ticked answers.
    if (playback)
        showRecordedChoice(goal);
}

void CeguiQuestionPanel::layOut(const GoalDefinition& goal)
{
    CEGUI::Window* content = getWindow(paths::kQuestionContent);
    CEGUI::Window* answers = getWindow(paths::kQuestionAnswers);
    CEGUI::Window* question = getWindow(paths::kQuestionText);
    CEGUI::Window* title = getWindow(paths::kQuestionTitle);
    if (!content || !answers || !question || !title)
        return;
    const float contentWidth = content->getPixelSize().d_width;
    // Measures with the first box's font, since the boxes are what the text appears in; with no
    // boxes, the answers container's font is used.
    const CEGUI::Font* answerFont = mBoxes.empty() ? answers->getFont() : mBoxes.front()->getFont();
    const CEGUI::Font* questionFont = question->getFont();
    QuestionLayoutInput in;
    for (CEGUI::ToggleButton* box : mBoxes)
        in.answers.push_back(box->getText().c_str());
    in.question = goal.questionText;
    in.answersWidth = contentWidth;
    in.questionWidth = contentWidth;
    in.titleHeight = title->getPixelSize().d_height;
    in.lineHeight = answerFont ? answerFont->getLineSpacing() : 20.0f;
    in.pausesInputs = goal.pauseScopeInputs;
    in.measure = [answerFont](const std::string& s) { return answerFont ? answerFont->getTextExtent(guiString(s)) : 0.0f; };
    in.questionLineHeight = questionFont ? questionFont->getLineSpacing() : 0.0f;
    in.questionMeasure = [questionFont](const std::string& s) {
        return questionFont ? questionFont->getTextExtent(guiString(s)) : 0.0f;
    };
    mLayout = layoutQuestion(in);

    // Each box is widened to the content's right edge from its centring shift, so the whole row to
    // the right of the shift belongs to the box.
    for (size_t i = 0; i < mBoxes.size() && i < mLayout.answers.size(); ++i) {
        PanelRect r = mLayout.answers[i];
        r.width = contentWidth - r.x;
        place(mBoxes[i], r);
    }
    place(answers, mLayout.answersArea);
    place(getWindow(paths::kQuestionButtons), mLayout.buttons);
    question->setText(guiString(goal.questionText));
    question->setProperty("HorzFormatting", mLayout.questionCentred ? "CentreAligned" : "WordWrapLeftAligned");
    place(question, mLayout.question);
    title->setText(guiString(goal.questionTitle));
    place(title, mLayout.title);
    // The content sits at the panel's bottom, so the panel unrolls downwards over it.
    content->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 12), CEGUI::UDim(1, -mLayout.contentHeight)));
    content->setSize(CEGUI::USize(CEGUI::UDim(1, -24), CEGUI::UDim(0, mLayout.contentHeight)));
    // Exactly one of the two instruction texts is visible, chosen by the goal's pause flag.
    if (CEGUI::Window* w = getWindow(paths::kQuestionNoPauseText))
        w->setVisible(mLayout.pauseInstructions);
    if (CEGUI::Window* w = getWindow(paths::kQuestionPauseText))
        w->setVisible(!mLayout.pauseInstructions);
}

// `height` is the animated height from QuestionPanel, from 0 up to the layout's target.
void CeguiQuestionPanel::placeContainer(int height)
{
    CEGUI::Window* container = getWindow(paths::kQuestionContainer);
    CEGUI::Window* bars = getWindow(paths::kStatBars);
    if (!container)
        return;
    // Beside the read-outs when one of them shows, else up to their right edge.
    float right = container->getParentPixelSize().d_width;
    if (bars && container->getParent()) {
        const CEGUI::Rectf barRect = bars->getUnclippedOuterRect().get();
        const float parentLeft = container->getParent()->getUnclippedOuterRect().get().left();
        // With a read-out visible, the panel stops 5 px left of the stat bars; otherwise it
        // reaches their right edge. Both are converted into the container parent's coordinates.
        right = (shown(paths::kOxygenReadout) || shown(paths::kPressureReadout)) ? barRect.left() - parentLeft - 5.0f
                                                                                   : barRect.right() - parentLeft;
    }
    container->setArea(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(0, right), CEGUI::UDim(0, float(height)));
}

// The arrow hides at once, while the panel itself keeps animating until it is closed.
void CeguiQuestionPanel::closeQuestion(int offsetSeconds)
{
    if (CEGUI::Window* arrow = getWindow(paths::kQuestionArrow))
        arrow->setVisible(false);
    mPanel.close(nowMs(), offsetSeconds);
}

// Only an opening or closing panel changes its area. The container is hidden only once the height
// has reached 0, so a closing panel stays visible while it rolls up.
void CeguiQuestionPanel::updateQuestionPanel()
{
    const PanelState before = mPanel.state();
    if (before != PanelState::Opening && before != PanelState::Closing)
        return;
    placeContainer(mPanel.update(nowMs()));
    if (mPanel.state() == PanelState::Closed)
        if (CEGUI::Window* container = getWindow(paths::kQuestionContainer))
            container->setVisible(false);
}

void CeguiQuestionPanel::moveQuestionSelection(int step)
{
    mPanel.moveSelection(step);
    CEGUI::Window* arrow = getWindow(paths::kQuestionArrow);
    if (!arrow)
        return;
    // The arrow is only for handset navigation: a shown panel, scope inputs paused, and not
    // playback.
    const bool visible = mPanel.isShown() && mHost.scopeInputsPaused() && !mHost.isPlayback();
    arrow->setVisible(visible);
    if (!visible)
        return;
    float x = 0.0f, y = 0.0f;
    const size_t selection = size_t(mPanel.selection());
    // The arrow sits 30 px left of the selected answer row, or of the OK button when the selection
    // is on OK. OK's relative x is converted against the button row's width.
    if (!mPanel.selectionOnOk() && selection < mLayout.answers.size()) {
        x = mLayout.answersArea.x + mLayout.answers[selection].x - 30.0f;
        y = mLayout.answersArea.y + mLayout.answers[selection].y;
    } else if (CEGUI::Window* ok = getWindow(paths::kQuestionOk)) {
        x = mLayout.buttons.x + CEGUI::CoordConverter::asAbsolute(ok->getXPosition(), mLayout.buttons.width) - 30.0f;
        y = mLayout.buttons.y;
    }
    arrow->setPosition(CEGUI::UVector2(CEGUI::UDim(0, x), CEGUI::UDim(0, y)));
    arrow->moveToFront();
}

void CeguiQuestionPanel::activateQuestionSelection()
{
    // A toggle resumes a paused session clock, just like a mouse click on a box.
    const SelectionActivation a = mPanel.activateSelection();
    if (a.kind == SelectionActivation::PressOk) {
        confirmQuestion();
    } else if (a.kind == SelectionActivation::ToggleAnswer) {
        if (!mHost.isPlayback())
            mHost.resumeSessionClock();
        syncBoxes();
    }
}

// Passes the box's current state to mPanel. syncBoxes then applies mPanel's rule, so in
// single-answer mode ticking one box unticks the others.
void CeguiQuestionPanel::onAnswerClicked(int index)
{
    if (index < 0 || size_t(index) >= mBoxes.size())
        return;
    if (!mHost.isPlayback())
        mHost.resumeSessionClock();
    mPanel.answerChanged(index, mBoxes[size_t(index)]->isSelected());
    syncBoxes();
}

// Only boxes whose state differs from mPanel are set. The OK button always follows
// mPanel.okEnabled.
void CeguiQuestionPanel::syncBoxes()
{
    const std::vector<bool>& selected = mPanel.selected();
    for (size_t i = 0; i < mBoxes.size() && i < selected.size(); ++i)
        if (mBoxes[i]->isSelected() != selected[i])
            mBoxes[i]->setSelected(selected[i]);
    if (CEGUI::Window* ok = getWindow(paths::kQuestionOk))
        ok->setEnabled(mPanel.okEnabled());
}

void CeguiQuestionPanel::confirmQuestion()
{
    // Blocks confirmation while nothing is ticked, in playback, and after a confirmation has
    // already disabled OK.
    if (!mPanel.okEnabled())
        return;
    std::vector<int> ids;
    // mPanel's indices are display positions, turned into answer ids through mAnswerIds.
    for (int index : mPanel.chosen())
        ids.push_back(mAnswerIds[size_t(index)]);
    if (!mHost.answerQuestion(ids))
        logMessage("Warning: OK pressed with no question waiting for an answer");
    // Disabled after answering, so the same question cannot be answered twice.
    if (CEGUI::Window* ok = getWindow(paths::kQuestionOk))
        ok->setEnabled(false);
}

void CeguiQuestionPanel::showRecordedChoice(const GoalDefinition& goal)
{
    // Matched by answer id, because the display order is shuffled. setSelected leaves OK disabled,
    // which keeps playback from confirming.
    const std::vector<ChosenAnswer> chosen = mHost.recordedChoice();
    std::vector<bool> selected(mBoxes.size(), false);
    for (size_t i = 0; i < mAnswerIds.size(); ++i)
        for (const AnswerDefinition& answer : goal.answers)
            if (answer.id == mAnswerIds[i])
                selected[i] = isChosen(answer, chosen);
    mPanel.setSelected(selected);
    syncBoxes();
}

// The review is a separate dialog; this panel only forwards the call to it.
void CeguiQuestionPanel::showQuestionReview(const GoalDefinition& goal, float fraction,
                                            const std::vector<ChosenAnswer>& chosen)
{
    mReview.show(goal, fraction, chosen);
}

} // namespace zemora
