// Turns the lesson's scoring components and the session's metrics into component percentages, stars and one
// final score.
#pragma once

#include <string>
#include <vector>

#include "content/ScoringComponent.h"
#include "content/Version.h"

namespace zemora {

class MetricsManager;

// One listed component of a result, in lesson order.
struct ComponentResult {
    std::string name;
    std::string text;  // the metric's score text, or the points a penalty component cost ("-30%")
    int percent = 0;
    bool hidden = false;
    bool singleStar = false;
};

// What scoring needs to know of a goal: whether the session counts as complete.
struct GoalOutcome {
    int id = 0;
    int score = 0;
    bool optional = false;
    bool orderPseudoGoal = false;  // area "CORRECT_ID_ORDER" or "INCORRECT_ID_ORDER"
    bool achieved = false;
};

constexpr int kIncompleteScore = -1;

// Complete when the finishing goal 4242 was achieved; without one, when every mandatory scored goal (not an order
// pseudo-goal) was achieved.
bool scenarioComplete(const std::vector<GoalOutcome>& goals);

bool componentApplies(const ScoringComponent& component, const Version& version);

// 0 to 3 stars for a percentage.
int starCount(int percent);

// The final score 0…100, or kIncompleteScore; fills `results` when given. `version` is that of the session's
// recording.
int computeFinalScore(const std::vector<ScoringComponent>& components, const MetricsManager& metrics,
                      const std::vector<GoalOutcome>& goals, const Version& version,
                      std::vector<ComponentResult>* results = nullptr);

}  // namespace zemora
