#pragma once
// What a session asks of the question panel and its review: the goals open, close and review questions, the
// frame animates the panel, the handset's lever and button move and press its selection. The GUI implements
// it; a session without a GUI has none.
#include "assessment/GoalEvents.h"

#include <vector>

namespace zemora {

struct GoalDefinition;

class QuestionDisplay {
public:
    virtual ~QuestionDisplay() = default;
    // Fills and opens the panel with the goal's question; the goal's pause flag chooses the instructions.
    virtual void showQuestion(const GoalDefinition& goal) = 0;
    // Starts closing `offsetSeconds` from now; -1 has the panel closed at the next update.
    virtual void closeQuestion(int offsetSeconds) = 0;
    virtual void showQuestionReview(const GoalDefinition& goal, float fraction,
                                    const std::vector<ChosenAnswer>& chosen) = 0;
    // Once per frame.
    virtual void updateQuestionPanel() = 0;
    virtual bool isQuestionOpen() const = 0;
    virtual void moveQuestionSelection(int step) = 0;
    virtual void activateQuestionSelection() = 0;
};

// What the question panel needs from the running session.
class QuestionHost {
public:
    virtual ~QuestionHost() = default;
    // Scores the ticked answers (ids in display order) against the question's goal; false when no question waits.
    virtual bool answerQuestion(const std::vector<int>& answerIds) = 0;
    virtual bool isPlayback() const = 0;
    virtual bool scopeInputsPaused() const = 0;
    // An answer was ticked: a paused session clock runs again.
    virtual void resumeSessionClock() = 0;
    // In playback: the answers of the first recorded answer to a question after the current session time.
    virtual std::vector<ChosenAnswer> recordedChoice() const = 0;
    // The review's OK: the frame closes the review and the goals look at their areas again.
    virtual void postChoiceResultsOk() = 0;
};

} // namespace zemora
