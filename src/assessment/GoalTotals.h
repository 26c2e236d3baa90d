// The goal score totals a session accumulates, and the totals a lesson's goal tree makes possible.
#pragma once

namespace zemora {

struct GoalDefinition;

// Zeroed at session start; the goal tracker adds to them as goals are achieved.
struct GoalTotals {
    float goalMaximum = 0.0f;           // score of every achieved goal without a question
    float goalEarned = 0.0f;            // achieved score of positive goals and of question goals
    float goalPenalties = 0.0f;         // minus the achieved score of negative goals (a positive number)
    float instructionsFollowed = 0.0f;  // achieved goals with score 0
    float questionMaximum = 0.0f;
    float questionEarned = 0.0f;
    float questionLost = 0.0f;
};

// Computed once per lesson over the whole goal tree.
struct GoalPossibles {
    float regular = 0.0f;           // sum of the scores of goals without a question
    float objectives = 0.0f;        // positive scores of goals without a question plus question goals' scores
    float penalties = 0.0f;         // minus the sum of negative scores
    float instructionGoals = 0.0f;  // goals without a question whose score is 0
    float questionPoints = 0.0f;    // sum of question goals' scores
};

GoalPossibles computeGoalPossibles(const GoalDefinition& root);

}  // namespace zemora
