#pragma once
// The question panel's view of the running lesson: the goals score its answers, the scope control tells whether
// the inputs wait for it, the session clock runs again when an answer is ticked, the recording gives the choice
// a played-back question shows, and the review's Ok goes through the event queue like the handset's.
#include "ui/question/QuestionDisplay.h"

namespace zemora {

class SetupInfo;
class VelmorFrameListener;

class SessionQuestionHost : public QuestionHost {
public:
    // Both outlive the host (the scene owns all three).
    SessionQuestionHost(SetupInfo& setup, VelmorFrameListener& listener) : mSetup(setup), mListener(listener) {}

    bool answerQuestion(const std::vector<int>& answerIds) override;
    bool isPlayback() const override;
    bool scopeInputsPaused() const override;
    void resumeSessionClock() override;
    std::vector<ChosenAnswer> recordedChoice() const override;
    void postChoiceResultsOk() override;

private:
    SetupInfo& mSetup;
    VelmorFrameListener& mListener;
};

} // namespace zemora
