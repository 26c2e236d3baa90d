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
    mQueue.push_back({kEventQuestionAnswered, answer});
}

size_t GoalEventFifo::deliver(GoalTracker& tracker)
{
    std::vector<Event> batch;
    batch.swap(mQueue);
    for (const Event& e : batch) {
        const int id = e.answer.goalId;
        switch (e.code) {
        case kEventGoalAreaEntered: tracker.onGoalAreaEntered(id); break;
        case kEventGoalAreaLeft: tracker.onGoalAreaLeft(id); break;
        case kEventGoalAchieved: tracker.goalAchieved(id, 1.0f); break;
        case kEventGoalNotAchieved: tracker.goalAchieved(id, 0.0f); break;
        case kEventQuestionAnswered: tracker.onQuestionAnswered(e.answer); break;
        default: break;
        }
    }
    return batch.size();
}

}  // namespace zemora
