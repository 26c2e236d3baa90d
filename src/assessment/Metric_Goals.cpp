/*
 * Exposes the session's goal totals as metric values. update copies the totals from the inputs,
 * and value derives counts and 0/1 flags from that copy and the lesson's possible amounts.
 * defaultWorst and defaultBest give each value's score range, and formatScore writes counts or
 * Yes/No instead of percentages. When the stored earned count is 0, the objective and
 * multiple-choice texts rebuild it from the normalized score.
 */
#include "assessment/Metric_Goals.h"

#include <cmath>
#include <limits>

#include "assessment/MetricValues.h"
#include "assessment/ScoreText.h"

namespace zemora {

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::string countOf(float numerator, float denominator)
{
    return formatCount(numerator) + "/" + formatCount(denominator);
}
}  // namespace

Metric_Goals::Metric_Goals() : Metric(8, kValueGoalsRegularTotal, kValueGoalsAnyMultichoiceWrong + 1) {}

// Totals are copied on each window; the possible amounts are read live from the inputs whenever
// they are needed.
void Metric_Goals::update(float, bool) { mTotals = inputs().goals; }

float Metric_Goals::value(int valueId) const
{
    const GoalPossibles& possible = inputs().possible;
    // Missed objectives are possible minus earned; 5 possible with 3 earned gives 2.
    const float missed = possible.objectives - mTotals.goalEarned;
    switch (valueId) {
    case kValueGoalsRegularTotal: return mTotals.goalMaximum;
    case kValueGoalsObjectives: return mTotals.goalEarned;
    // The "Any" values are 0/1 flags that are 1 only when the related total is positive.
    case kValueGoalsAnyObjectives: return mTotals.goalEarned > 0.0f ? 1.0f : 0.0f;
    case kValueGoalsMissedObjectives: return missed;
    case kValueGoalsAnyMissedObjectives: return missed > 0.0f ? 1.0f : 0.0f;
    case kValueGoalsPenalties: return mTotals.goalPenalties;
    case kValueGoalsAnyPenalties: return mTotals.goalPenalties > 0.0f ? 1.0f : 0.0f;
    case kValueGoalsInstructions: return mTotals.instructionsFollowed;
    case kValueGoalsMultichoiceTotal: return mTotals.questionMaximum;
    case kValueGoalsMultichoiceRight: return mTotals.questionEarned;
    case kValueGoalsAnyMultichoiceRight: return mTotals.questionEarned > 0.0f ? 1.0f : 0.0f;
    case kValueGoalsMultichoiceWrong: return mTotals.questionLost;
    case kValueGoalsAnyMultichoiceWrong: return mTotals.questionLost > 0.0f ? 1.0f : 0.0f;
    default: return Metric::value(valueId);
    }
}

// Worst ends are set only for the values where less is better, and for their flags; all other
// values get 0.
float Metric_Goals::defaultWorst(int valueId) const
{
    const GoalPossibles& possible = inputs().possible;
    switch (valueId) {
    case kValueGoalsMissedObjectives: return possible.objectives;
    case kValueGoalsPenalties: return possible.penalties;
    case kValueGoalsMultichoiceWrong: return possible.questionPoints;
    case kValueGoalsAnyMissedObjectives:
    case kValueGoalsAnyPenalties:
    case kValueGoalsAnyMultichoiceWrong: return 1.0f;
    default: return 0.0f;
    }
}

// Best ends are the possible amounts, or 1 for the flags where having any is good.
float Metric_Goals::defaultBest(int valueId) const
{
    const GoalPossibles& possible = inputs().possible;
    switch (valueId) {
    case kValueGoalsRegularTotal: return possible.regular;
    case kValueGoalsObjectives: return possible.objectives;
    case kValueGoalsAnyObjectives:
    case kValueGoalsAnyMultichoiceRight: return 1.0f;
    case kValueGoalsInstructions: return possible.instructionGoals;
    case kValueGoalsMultichoiceTotal:
    case kValueGoalsMultichoiceRight: return possible.questionPoints;
    // The any-penalties flag gets NaN as its best end instead of 0.
    case kValueGoalsAnyPenalties: return kNaN;
    default: return 0.0f;
    }
}

float Metric_Goals::rebuiltCount(float count, int valueId, float worst, float average, float best,
                                 std::optional<double> time, float possible) const
{
    // A nonzero count is taken as it is; only 0 triggers the rebuild.
    if (count != 0.0f)
        return count;
    const float score = normalizedScore(valueId, worst, average, best, time);
    if (!std::isnan(score) && score > 0.0f)
        return std::floor(score * possible + 0.5f);
    return count;
}

std::string Metric_Goals::formatScore(int valueId, float worst, float average, float best,
                                      std::optional<double> time) const
{
    const GoalPossibles& possible = inputs().possible;
    const float P = possible.objectives;
    const float Q = possible.questionPoints;
    const GoalTotals& t = mTotals;
    switch (valueId) {
    // Earned over possible objectives, with the penalties appended when there are any. For
    // example, 3 of 5 with one penalty reads "3/5 -1".
    case kValueGoalsRegularTotal: {
        std::string text = countOf(t.goalEarned, P);
        if (t.goalPenalties != 0.0f)
            text += " -" + formatCount(t.goalPenalties);
        return text;
    }
    case kValueGoalsObjectives:
        return countOf(rebuiltCount(t.goalEarned, valueId, worst, average, best, time, P), P);
    case kValueGoalsAnyObjectives: return t.goalEarned != 0.0f ? "Yes" : "No";
    case kValueGoalsAnyPenalties: return t.goalPenalties != 0.0f ? "Yes" : "No";
    case kValueGoalsAnyMultichoiceRight: return t.questionEarned != 0.0f ? "Yes" : "No";
    case kValueGoalsAnyMultichoiceWrong: return t.questionLost != 0.0f ? "Yes" : "No";
    case kValueGoalsMissedObjectives: return countOf(P - t.goalEarned, P);
    case kValueGoalsAnyMissedObjectives: return P - t.goalEarned != 0.0f ? "Yes" : "No";
    // No penalties reads "-", two reads "x2".
    case kValueGoalsPenalties: return t.goalPenalties == 0.0f ? "-" : "x" + formatCount(t.goalPenalties);
    case kValueGoalsInstructions: return countOf(t.instructionsFollowed, possible.instructionGoals);
    // This value uses the session's own question maximum as the denominator, not the lesson's
    // possible question points.
    case kValueGoalsMultichoiceTotal: return countOf(t.questionEarned, t.questionMaximum);
    case kValueGoalsMultichoiceRight:
        return countOf(rebuiltCount(t.questionEarned, valueId, worst, average, best, time, Q), Q);
    // No wrong answers reads "0"; otherwise the points lost are shown negated, such as "-2".
    case kValueGoalsMultichoiceWrong: return t.questionLost == 0.0f ? "0" : "-" + formatCount(t.questionLost);
    default: return "?";
    }
}

}  // namespace zemora
