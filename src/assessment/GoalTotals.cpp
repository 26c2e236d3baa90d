#include "assessment/GoalTotals.h"

#include "content/GoalDefinition.h"

namespace zemora {
namespace {

void addGoal(const GoalDefinition& goal, GoalPossibles& possible)
{
    const float score = static_cast<float>(goal.score);
    if (goal.isQuestion()) {
        possible.objectives += score;
        possible.questionPoints += score;
    } else {
        possible.regular += score;
        if (goal.score > 0)
            possible.objectives += score;
        else if (goal.score < 0)
            possible.penalties -= score;
        else
            possible.instructionGoals += 1.0f;
    }
    for (const auto& child : goal.children)
        addGoal(*child, possible);
}

}  // namespace

GoalPossibles computeGoalPossibles(const GoalDefinition& root)
{
    GoalPossibles possible;
    addGoal(root, possible);
    return possible;
}

}  // namespace zemora
