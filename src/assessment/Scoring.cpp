/*
 * Decides whether a session is complete and combines the lesson's scoring components into one
 * weighted final percentage. computeFinalScore first asks scenarioComplete, then keeps only the
 * components whose release range holds the recording's version and sums their positive weights as
 * the divisor. It scores each kept component from its metric, and any component that cannot be
 * scored makes the whole result incomplete. Components with zero or negative weight act as
 * penalties: their shortfall from 100 percent takes points away instead of adding them.
 */
#include "assessment/Scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assessment/GoalIds.h"
#include "assessment/MetricValues.h"
#include "assessment/MetricsManager.h"
#include "assessment/VersionOrder.h"
#include "platform/Log.h"

namespace zemora {

bool scenarioComplete(const std::vector<GoalOutcome>& goals)
{
    // When the finishing goal is present, its outcome alone decides, whatever the other goals did.
    const auto finishing =
        std::find_if(goals.begin(), goals.end(), [](const GoalOutcome& g) { return g.id == kFinishingGoalId; });
    if (finishing != goals.end())
        return finishing->achieved;
    // Goals with no score, optional goals and order pseudo-goals never block completion; an empty
    // list counts as complete.
    return std::all_of(goals.begin(), goals.end(), [](const GoalOutcome& g) {
        return g.achieved || g.score <= 0 || g.optional || g.orderPseudoGoal;
    });
}

bool componentApplies(const ScoringComponent& component, const Version& version)
{
    // An unset bound leaves that side open, and both bounds are inclusive: a component whose
    // maximum equals the recording's version still applies.
    if (!isUnsetVersion(component.maxReleaseVersion) && compareVersions(component.maxReleaseVersion, version) < 0)
        return false;
    if (!isUnsetVersion(component.minReleaseVersion) && compareVersions(version, component.minReleaseVersion) < 0)
        return false;
    return true;
}

// Example: 100 gives 3 stars, 75 gives 2, 1 gives 1, and 0 or kIncompleteScore (-1) gives none.
int starCount(int percent)
{
    if (percent >= 100)
        return 3;
    if (percent >= 50)
        return 2;
    if (percent > 0)
        return 1;
    return 0;
}

int computeFinalScore(const std::vector<ScoringComponent>& components, const MetricsManager& metrics,
                      const std::vector<GoalOutcome>& goals, const Version& version,
                      std::vector<ComponentResult>* results)
{
    // Cleared first, so an early return never leaves rows from an earlier call.
    if (results)
        results->clear();
    if (!scenarioComplete(goals))
        return kIncompleteScore;

    std::vector<const ScoringComponent*> applicable;
    for (const ScoringComponent& c : components)
        if (componentApplies(c, version))
            applicable.push_back(&c);
    // Only positive weights form the divisor, so the positive components alone can reach 100 and
    // penalties only lower the total.
    double totalWeight = 0.0;
    for (const ScoringComponent* c : applicable)
        if (c->weight > 0.0f)
            totalWeight += c->weight;
    // Without a positive weight there is nothing to divide the points among: scored as a lesson without
    // components.
    if (!(totalWeight > 0.0))
        return 100;

    std::vector<ComponentResult> listed;
    double total = 0.0;
    bool allPerfect = true;
    for (const ScoringComponent* c : applicable) {
        // A metric without samples (one a recording did not hold) is missing: it has no value to score.
        const Metric* metric = metrics.findMetric(c->metric);
        if (metric && metric->sampleCount() == 0)
            metric = nullptr;
        const int valueId = valueIdByName(c->value);
        // A missing metric maps to NaN, so both a missing metric and an unscorable value lead to
        // the same incomplete result.
        const float score =
            metric ? metric->normalizedScore(valueId, c->worst, c->average, c->best, std::nullopt) : NAN;
        if (std::isnan(score)) {
            logFormat("Scoring: component \"%s\" (%s %s) cannot be scored", c->name.c_str(), c->metric.c_str(),
                      c->value.c_str());
            // Cleared again so that the caller never gets a partial list alongside
            // kIncompleteScore.
            if (results)
                results->clear();
            return kIncompleteScore;
        }
        // Example: a score of 0.874 gives 87; allPerfect stays true only while every component
        // reaches 100.
        int percent = static_cast<int>(std::round(std::clamp(static_cast<double>(score), 0.0, 1.0) * 100.0));
        allPerfect = allPerfect && percent > 99;
        if (results) {
            ComponentResult r;
            r.name = c->name;
            if (c->weight <= 0.0f) {
                char text[32];
                // A penalty row shows the points it cost: with totalWeight 2, percent 70 and
                // weight -1, (30 / 2) × -1 = -15, shown as "-15%".
                std::snprintf(text, sizeof text, "%d%%",
                              static_cast<int>(std::roundf(static_cast<float>((100 - percent) / totalWeight) *
                                                           c->weight)));
                r.text = text;
            } else {
                r.text = metric->formatScore(valueId, c->worst, c->average, c->best, std::nullopt);
            }
            r.percent = percent;
            // Hidden only when the component had no effect: a penalty at 100 percent, or a
            // positive component at 0.
            r.hidden = c->hideIfZero && ((c->weight < 0.0f && percent == 100) || (c->weight > 0.0f && percent == 0));
            r.singleStar = c->singleStar;
            results->push_back(r);
        }
        // A penalty counts its shortfall: with a negative weight it subtracts points, and with
        // weight zero it adds nothing.
        if (c->weight <= 0.0f)
            percent = 100 - percent;
        total += percent / totalWeight * c->weight;
    }
    // Example: two components of weight 1 at 90 and 100 percent give 95. A total that rounds to
    // 100 without every component perfect is held to 99.
    const int final = static_cast<int>(std::roundf(static_cast<float>(total)));
    return std::clamp(final, 0, allPerfect ? 100 : 99);
}

}  // namespace zemora
