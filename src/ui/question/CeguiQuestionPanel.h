#pragma once
// The question panel on the GUI: one check box per answer in "Answers", the title, the question, OK and the
// selection arrow, laid out and animated as QuestionPanel decides. Also shows the review after each answer.
#include "ui/question/CeguiQuestionReview.h"
#include "ui/question/QuestionDisplay.h"
#include "ui/question/QuestionPanel.h"

#include <CEGUI/Event.h>

#include <vector>

namespace CEGUI {
class ToggleButton;
class Window;
}

namespace zemora {

class CeguiQuestionPanel : public QuestionDisplay {
public:
    CeguiQuestionPanel(QuestionHost& host, CeguiQuestionReview& review);
    ~CeguiQuestionPanel() override;
    CeguiQuestionPanel(const CeguiQuestionPanel&) = delete;
    CeguiQuestionPanel& operator=(const CeguiQuestionPanel&) = delete;

    void showQuestion(const GoalDefinition& goal) override;
    void closeQuestion(int offsetSeconds) override;
    void showQuestionReview(const GoalDefinition& goal, float fraction,
                            const std::vector<ChosenAnswer>& chosen) override;
    void updateQuestionPanel() override;
    bool isQuestionOpen() const override { return mPanel.isShown(); }
    void moveQuestionSelection(int step) override;
    void activateQuestionSelection() override;

    const QuestionPanel& panel() const { return mPanel; }

private:
    void placeContainer(int height);
    void layOut(const GoalDefinition& goal);
    void showRecordedChoice(const GoalDefinition& goal);
    void onAnswerClicked(int index);
    void confirmQuestion();
    void syncBoxes();
    void clearAnswers();

    QuestionHost& mHost;
    CeguiQuestionReview& mReview;
    QuestionPanel mPanel;
    QuestionLayout mLayout;
    std::vector<int> mAnswerIds;  // display order
    std::vector<CEGUI::ToggleButton*> mBoxes;
    std::vector<CEGUI::Event::Connection> mBoxConnections;
    CEGUI::Event::Connection mOkConnection;
};

} // namespace zemora
