#pragma once
// The review dialog after an answered question: the review document rendered into "RocketImage" of
// "Root/Dialogs/MMChoiceResults"; its Ok hands the close to the frame, which also lets the goals look again.
#include "assessment/GoalEvents.h"

#include <CEGUI/Event.h>

#include <functional>
#include <vector>

namespace zemora {

class DocumentText;
struct GoalDefinition;

class CeguiQuestionReview {
public:
    CeguiQuestionReview(DocumentText& text, std::function<void()> onOk);
    ~CeguiQuestionReview();
    CeguiQuestionReview(const CeguiQuestionReview&) = delete;
    CeguiQuestionReview& operator=(const CeguiQuestionReview&) = delete;

    void show(const GoalDefinition& goal, float fraction, const std::vector<ChosenAnswer>& chosen);

private:
    DocumentText& mText;
    CEGUI::Event::Connection mOkConnection;
};

} // namespace zemora
