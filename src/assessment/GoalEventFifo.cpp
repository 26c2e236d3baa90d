#include "assessment/GoalEventFifo.h"

#include "assessment/GoalTracker.h"

namespace zemora {

void GoalEventFifo::postGoalEvent(int code, int goalId)
{
    Event e{code, {}};
    e.answer.goalId = goalId;
    mQueue.push_back(std::move(e));
}

void GoalEventFifo::postQuestionAnswered(const QuestionAnswer& answer)
{
    mQueue.push_back({event::kQuestionAnswer, answer});
}

size_t GoalEventFifo::deliver(GoalTracker& tracker)
{
    std::vector<Event> batch;
    batch.swap(mQueue);
    for (const Event& e : batch)
        applyGoalEvent(tracker, e.code, e.answer);
    return batch.size();
}

bool applyGoalEvent(GoalTracker& tracker, int code, const QuestionAnswer& answer)
{
    const int id = answer.goalId;
    switch (code) {
    case event::kAreaEntered: tracker.onGoalAreaEntered(id); return true;
    case event::kAreaLeft: tracker.onGoalAreaLeft(id); return true;
    case event::kGoalAchieved: tracker.goalAchieved(id, 1.0f); return true;
    case event::kGoalFailed: tracker.goalAchieved(id, 0.0f); return true;
    case event::kQuestionAnswer: tracker.onQuestionAnswered(answer); return true;
    default: return false;
    }
}

}  // namespace zemora
