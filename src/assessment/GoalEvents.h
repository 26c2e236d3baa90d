// Events the goals post into the session's event queue, and the interface that queue offers them. The queue
// applies them between frames by calling the goal tracker's handlers.
#pragma once

#include <string>
#include <vector>

namespace zemora {

constexpr int kEventGoalAreaEntered = 4002;
constexpr int kEventGoalAreaLeft = 4003;
constexpr int kEventGoalAchieved = 4004;
constexpr int kEventGoalNotAchieved = 4005;
constexpr int kEventQuestionAnswered = 10008;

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
    // One of the goal codes above, carrying a goal id.
    virtual void postGoalEvent(int code, int goalId) = 0;
    virtual void postQuestionAnswered(const QuestionAnswer& answer) = 0;
};

}  // namespace zemora
