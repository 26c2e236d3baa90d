// Events the goals post into the session's event queue, and the interface that queue offers them. The queue
// applies them between frames by calling the goal tracker's handlers.
#pragma once

#include "content/EventCodes.h"

#include <string>
#include <vector>

namespace zemora {

struct ChosenAnswer {
    int id = 0;
    std::string text;
};

// The OK button of a question: the goal, the fraction of its score earned and the answers chosen.
struct QuestionAnswer {
    int goalId = 0;
    float fraction = 0.0f;
    std::vector<ChosenAnswer> answers;
};

class GoalEventSink {
public:
    virtual ~GoalEventSink() = default;
    // A goal event (area entered or left, goal achieved or failed) carrying a goal id.
    virtual void postGoalEvent(int code, int goalId) = 0;
    virtual void postQuestionAnswered(const QuestionAnswer& answer) = 0;
};

}  // namespace zemora
